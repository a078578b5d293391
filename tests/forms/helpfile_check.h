#pragma once

// The check that a help file which cannot be shown is reported, shared by the tests of both
// systems and Linux's own. Header only.

#include "platform/helpviewer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QString>

struct HelpFileCase
{
    QString path;
    const char* reason;  // a part of the message, in UTF-8
};

// Asks for the help of c.path over owner: no viewer opens, and a box that blocks nobody names
// the file (in the system's form) and the reason. The box is closed again.
inline void expectReportedInABox(QWidget& owner, const HelpFileCase& c)
{
    SCOPED_TRACE(c.reason);
    showHelpContents(&owner, c.path);
    QMessageBox* box = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        EXPECT_EQ(qobject_cast<HelpViewer*>(w), nullptr) << "a viewer opened";
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
            box = b;
    }
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains(QDir::toNativeSeparators(c.path))) << box->text().toStdString();
    EXPECT_TRUE(box->text().contains(QString::fromUtf8(c.reason))) << box->text().toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    box->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
