#pragma once

// A fresh main window as assistive technology sees it over the accessibility bus (AT-SPI), and
// the python clients of this folder (atspi_common.py and the scripts built on it) run against
// it while its event loop goes on. ctest runs such a test on a virtual X server with a session
// bus of its own (session_bus.sh) and QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1; where any of that or
// the client's libraries is missing, every case skips and says why.

#include "form1_fixture.h"

#include "support/desktop.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <string>

class AtspiTest : public Form1Test
{
protected:
    void SetUp() override
    {
        if (const std::string missing = missingForAtspi(); !missing.empty())
            GTEST_SKIP() << missing;
        Form1Test::SetUp();
    }

    // Runs a program while the event loop answers the bus's questions, takes the mouse events
    // and runs what the actions started; returns its standard output. A loop of its own rather
    // than polling: a client's every call waits for the answer, and a pause between rounds of
    // events would add up over the many calls of one run.
    static QString runServing(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        process.start(program, arguments);
        if (!process.waitForStarted()) {
            ADD_FAILURE() << "cannot start " << program.toStdString();
            return {};
        }
        loop.exec();
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << program.toStdString() << " did not end within a minute";
        }
        // What the program's last calls started runs from the event loop afterwards.
        QTest::qWait(100);
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << program.toStdString();
        EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": "
                                         << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // Runs one of this folder's client scripts on this process, with the arguments after its id.
    static QString client(const char* script, const QStringList& arguments)
    {
        return runServing(python(), QStringList{scriptPath(script), QString::number(QCoreApplication::applicationPid())}
                                        + arguments);
    }

private:
    static QString python() { return QStringLiteral("/usr/bin/python3"); }
    static QString scriptPath(const char* script)
    {
        return QStringLiteral(ATSPI_SCRIPTS "/") + QString::fromLatin1(script);
    }

    // Why the window cannot be reached over the bus from here ("" when it can); the client's
    // libraries are looked for once per program.
    static std::string missingForAtspi()
    {
        if (std::string missing = desktop::missingForXServer(true); !missing.empty())
            return missing;
        // Qt's bridge comes up once it has reached the accessibility bus.
        QDeadlineTimer bridge(10000);
        while (!QAccessible::isActive() && !bridge.hasExpired())
            QTest::qWait(50);
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || !QAccessible::isActive())
            return "needs a session bus and QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1";
        static const std::string clientMissing = [] {
            // The shared client module alone exits with 77 where its libraries are missing.
            QProcess probe;
            probe.start(python(), {scriptPath("atspi_common.py")});
            if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit)
                return std::string("needs ") + python().toStdString();
            return probe.exitCode() == 0 ? std::string() : std::string("needs python3-gi and gir1.2-atspi-2.0");
        }();
        return clientMissing;
    }
};
