// The file list and the number slider as assistive technology sees them in the real window:
// found over the accessibility bus (AT-SPI) by name, as a screen reader or a desktop test tool
// finds them, the list clicked with real mouse events (xdotool), the slider set as a screen
// reader sets it. ctest runs it on a virtual X server with a session bus of its own and
// QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1.

#include "form1_fixture.h"

#include "support/desktop.h"

#include <QAccessible>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>

namespace {

class ListOverAtspiTest : public Form1Test
{
protected:
    void SetUp() override
    {
        if (const std::string missing = desktop::missingForXServer(true, {"xdotool"}); !missing.empty())
            GTEST_SKIP() << missing;
        // Qt's bridge comes up once it has reached the accessibility bus.
        QDeadlineTimer bridge(10000);
        while (!QAccessible::isActive() && !bridge.hasExpired())
            QTest::qWait(50);
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || !QAccessible::isActive())
            GTEST_SKIP() << "needs a session bus and QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1";
        Form1Test::SetUp();
        tree.file("fotos/b.jpg");
        tree.file("fotos/a.jpg");
        tree.file("fotos/\xC3\x84rger.png");
        tree.file("fotos/Zebra.txt");
        showFolder("fotos/");
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // Runs a program while our event loop goes on (it answers the accessibility bus's questions
    // and takes the mouse events); returns its output, or skips when it says it cannot run here.
    QString run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForStarted()) << program.toStdString();
        QDeadlineTimer deadline(30000);
        while (process.state() != QProcess::NotRunning && !deadline.hasExpired())
            QTest::qWait(20);
        QTest::qWait(100);
        if (process.exitCode() == 77)
            throw std::runtime_error("skip");
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QStringList atspiSlider(const QStringList& value)
    {
        return run(QStringLiteral("/usr/bin/python3"),
                   QStringList{QStringLiteral(ATSPI_SLIDER_SCRIPT), QString::number(QCoreApplication::applicationPid()),
                               QStringLiteral("Nummer")} + value)
            .trimmed()
            .split(QLatin1Char(' '));
    }

    QString atspi(const QString& entry)
    {
        return run(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral(ATSPI_LIST_SCRIPT), QString::number(QCoreApplication::applicationPid()),
                    QStringLiteral("Dateien"), entry});
    }
};

// What Qt hands on to assistive technology from one object, recorded in place of the bridge.
class Announcements
{
public:
    struct Event
    {
        QAccessible::Event type;
        int child;
    };

    explicit Announcements(QObject* source) : source_(source)
    {
        current = this;
        QAccessible::installUpdateHandler(&Announcements::record);
    }
    ~Announcements()
    {
        QAccessible::installUpdateHandler(nullptr);
        current = nullptr;
    }
    Announcements(const Announcements&) = delete;
    Announcements& operator=(const Announcements&) = delete;

    // What was announced once the event loop's pending work is done.
    std::vector<Event> take()
    {
        QCoreApplication::processEvents();
        return std::exchange(events_, {});
    }

private:
    static void record(QAccessibleEvent* event)
    {
        if (current && event->object() == current->source_)
            current->events_.push_back({event->type(), event->child()});
    }

    static inline Announcements* current = nullptr;
    QObject* source_;
    std::vector<Event> events_;
};

}  // namespace

TEST_F(ListOverAtspiTest, EntriesAreFoundByNameAndAClickOnOneFoundSoMarksIt)
{
    try {
        EXPECT_EQ(atspi(QStringLiteral("-")).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                  (QStringList{"a.jpg", "Ärger.png", "b.jpg", "Zebra.txt"}));

        const QStringList found = atspi(QStringLiteral("b.jpg")).split(QLatin1Char(' '));
        ASSERT_EQ(found.size(), 6) << found.join(' ').toStdString();
        EXPECT_EQ(found[4].trimmed(), "0");  // not marked yet
        const QRect box(found[0].toInt(), found[1].toInt(), found[2].toInt(), found[3].toInt());
        const int row = indexOf("b.jpg");
        const QRect drawn = form->FileListBox1->entryRect(row);
        EXPECT_EQ(box, QRect(form->FileListBox1->viewport()->mapToGlobal(drawn.topLeft()), drawn.size()));

        run(QStringLiteral("xdotool"), {"mousemove", QString::number(box.center().x()), QString::number(box.center().y()),
                                        "sleep", "0.1", "click", "1"});
        EXPECT_TRUE(form->FileListBox1->isSelected(row));
        EXPECT_EQ(form->FileListBox1->selectedCount(), 1);
        EXPECT_EQ(form->Edit2->text(), ".jpg");
        const QStringList after = atspi(QStringLiteral("b.jpg")).split(QLatin1Char(' '));
        ASSERT_EQ(after.size(), 6);
        EXPECT_EQ(after[4].trimmed(), "1");  // marked
        EXPECT_EQ(after[5].trimmed(), "1");  // and holding the caret of the focused list
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "needs python3-gi and gir1.2-atspi-2.0";
    }
}

TEST_F(ListOverAtspiTest, MarksTheCaretAndANewReadingAreAnnounced)
{
    FileListBox* list = form->FileListBox1;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
    Announcements heard(list);
    const auto only = [&](QAccessible::Event type, int child) {
        const auto events = heard.take();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, type);
        EXPECT_EQ(events[0].child, child);
    };
    list->setSelected(2, true);
    only(QAccessible::Selection, 2);

    // Marking every entry in one go makes one event, however long the list.
    form->AuswahlClick();
    only(QAccessible::SelectionWithin, -1);

    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    list->setFocus();
    ASSERT_TRUE(list->hasFocus());
    QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);  // moves the caret only
    const auto events = heard.take();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().type, QAccessible::Focus);
    EXPECT_EQ(events.back().child, 1);
    EXPECT_EQ(iface->focusChild(), iface->child(1));

    const QAccessible::Id before = QAccessible::uniqueId(iface->child(3));
    tree.file("fotos/neu.txt");
    form->Verzeichnisneueinlesen1Click();
    only(QAccessible::TableModelChanged, -1);
    EXPECT_EQ(QAccessible::accessibleInterface(before), nullptr);  // the entries made before are gone
    EXPECT_EQ(iface->childCount(), 5);
    EXPECT_EQ(iface->child(3)->text(QAccessible::Name), "neu.txt");
}

TEST_F(ListOverAtspiTest, TheSliderIsReadAndSetAsAScreenReaderDoes)
{
    try {
        EXPECT_EQ(atspiSlider({}), (QStringList{"1", "32767", "1", "1"}));
        Announcements heard(form->RxSlider1);
        EXPECT_EQ(atspiSlider({QStringLiteral("42")}), (QStringList{"1", "32767", "1", "42"}));
        EXPECT_EQ(form->RxSlider1->value(), 42);
        EXPECT_EQ(numberText(), "00042");
        const auto events = heard.take();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, QAccessible::ValueChanged);
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "needs python3-gi and gir1.2-atspi-2.0";
    }
}

TEST_F(ListOverAtspiTest, AScreenReaderMarksThroughTheSelectionAndDropsOnEachPicture)
{
    try {
        const auto act = [this](const QStringList& command) {
            return run(QStringLiteral("/usr/bin/python3"),
                       QStringList{QStringLiteral(ATSPI_ACT_SCRIPT), QString::number(QCoreApplication::applicationPid())}
                           + command)
                .trimmed();
        };
        // The panel of buttons, no hidden filter holder, no control character, both pictures.
        EXPECT_EQ(act({"survey"}), "1 0 0 2");

        form->Edit1->setText(QStringLiteral("Ferien."));
        EXPECT_EQ(act({"select", "a.jpg", "b.jpg"}), "2");
        EXPECT_EQ(form->Edit2->text(), ".jpg");  // as marking by the keyboard sets it
        cues.clear();
        EXPECT_EQ(act({"press", "Datei umbenennen"}), "Datei umbenennen");
        EXPECT_EQ(cues, QStringList{"Wave_5"});
        EXPECT_TRUE(tree.exists("fotos/Ferien.00001.jpg"));
        EXPECT_TRUE(tree.exists("fotos/Ferien.00002.jpg"));
        EXPECT_FALSE(tree.exists("fotos/a.jpg"));
        EXPECT_FALSE(tree.exists("fotos/b.jpg"));

        EXPECT_EQ(act({"select", "Zebra.txt"}), "1");
        cues.clear();
        EXPECT_EQ(act({"press", QString::fromUtf8("Datei löschen")}), QString::fromUtf8("Datei löschen"));
        EXPECT_EQ(cues, QStringList{"Wave_5"});
        EXPECT_FALSE(tree.exists("fotos/Zebra.txt"));
        EXPECT_TRUE(tree.exists("fotos/\xC3\x84rger.png"));
        EXPECT_TRUE(tree.exists("fotos/Ferien.00001.jpg"));
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "needs python3-gi and gir1.2-atspi-2.0";
    }
}
