// The file list and the number slider as assistive technology sees them in the real window:
// found over the accessibility bus (AT-SPI) by name, as a screen reader or a desktop test tool
// finds them, the list clicked with real mouse events (xdotool), the slider set as a screen
// reader sets it. ctest runs it on a virtual X server with a session bus of its own and
// QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1.

#include "atspi_fixture.h"

#include "forms/info.h"
#include "forms/zahl.h"
#include "widgets/progressbar.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

class ListOverAtspiTest : public AtspiTest
{
protected:
    void SetUp() override
    {
        AtspiTest::SetUp();
        if (IsSkipped())
            return;
        tree.file("fotos/b.jpg");
        tree.file("fotos/a.jpg");
        tree.file("fotos/\xC3\x84rger.png");
        tree.file("fotos/Zebra.txt");
        showFolder("fotos/");
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    static QStringList atspiSlider(const QStringList& value)
    {
        return client("atspi_slider.py", QStringList{QStringLiteral("Nummer")} + value).trimmed().split(QLatin1Char(' '));
    }

    static QString atspi(const QString& entry) { return client("atspi_list.py", {QStringLiteral("Dateien"), entry}); }

    // atspi_act.py's lines for the command.
    static QStringList act(const QStringList& command)
    {
        return client("atspi_act.py", command).trimmed().split(QLatin1Char('\n'));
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
    if (!desktop::have("xdotool"))
        GTEST_SKIP() << "needs xdotool";
    EXPECT_EQ(atspi(QStringLiteral("-")).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{"a.jpg", "Ärger.png", "b.jpg", "Zebra.txt"}));

    const QStringList found = atspi(QStringLiteral("b.jpg")).split(QLatin1Char(' '));
    ASSERT_EQ(found.size(), 6) << found.join(' ').toStdString();
    EXPECT_EQ(found[4].trimmed(), "0");  // not marked yet
    const QRect box(found[0].toInt(), found[1].toInt(), found[2].toInt(), found[3].toInt());
    const int row = indexOf("b.jpg");
    const QRect drawn = form->FileListBox1->entryRect(row);
    EXPECT_EQ(box, QRect(form->FileListBox1->viewport()->mapToGlobal(drawn.topLeft()), drawn.size()));

    runServing(QStringLiteral("xdotool"), {"mousemove", QString::number(box.center().x()),
                                           QString::number(box.center().y()), "sleep", "0.1", "click", "1"});
    EXPECT_TRUE(form->FileListBox1->isSelected(row));
    EXPECT_EQ(form->FileListBox1->selectedCount(), 1);
    EXPECT_EQ(form->Edit2->text(), ".jpg");
    const QStringList after = atspi(QStringLiteral("b.jpg")).split(QLatin1Char(' '));
    ASSERT_EQ(after.size(), 6);
    EXPECT_EQ(after[4].trimmed(), "1");  // marked
    EXPECT_EQ(after[5].trimmed(), "1");  // and holding the caret of the focused list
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
    EXPECT_EQ(atspiSlider({}), (QStringList{"1", "32767", "1", "1"}));
    Announcements heard(form->RxSlider1);
    EXPECT_EQ(atspiSlider({QStringLiteral("42")}), (QStringList{"1", "32767", "1", "42"}));
    EXPECT_EQ(form->RxSlider1->value(), 42);
    EXPECT_EQ(numberText(), "00042");
    const auto events = heard.take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, QAccessible::ValueChanged);
}

TEST_F(ListOverAtspiTest, AScreenReaderMarksThroughTheSelectionAndDropsOnEachPicture)
{
    // The panel of buttons, no hidden filter holder, no control character, both pictures.
    EXPECT_EQ(act({"survey"}), QStringList{"1 0 0 2"});

    form->Edit1->setText(QStringLiteral("Ferien."));
    EXPECT_EQ(act({"select", "a.jpg", "b.jpg"}), QStringList{"2"});
    EXPECT_EQ(form->Edit2->text(), ".jpg");  // as marking by the keyboard sets it
    cues.clear();
    EXPECT_EQ(act({"press", "Datei umbenennen"}), QStringList{"Datei umbenennen"});
    EXPECT_EQ(cues, QStringList{"Wave_5"});
    EXPECT_TRUE(tree.exists("fotos/Ferien.00001.jpg"));
    EXPECT_TRUE(tree.exists("fotos/Ferien.00002.jpg"));
    EXPECT_FALSE(tree.exists("fotos/a.jpg"));
    EXPECT_FALSE(tree.exists("fotos/b.jpg"));

    EXPECT_EQ(act({"select", "Zebra.txt"}), QStringList{"1"});
    cues.clear();
    EXPECT_EQ(act({"press", QString::fromUtf8("Datei löschen")}), QStringList{QString::fromUtf8("Datei löschen")});
    EXPECT_EQ(cues, QStringList{"Wave_5"});
    EXPECT_FALSE(tree.exists("fotos/Zebra.txt"));
    EXPECT_TRUE(tree.exists("fotos/\xC3\x84rger.png"));
    EXPECT_TRUE(tree.exists("fotos/Ferien.00001.jpg"));
}

// A one-thread client presses the rename picture, is answered at once, finds the box the press
// opened and answers it, all over the bus: the first new name is taken, "Ignorieren" goes on to
// the next file.
TEST_F(ListOverAtspiTest, APressIsAnsweredAtOnceAndTheBoxItOpensIsAnsweredOverTheBus)
{
    tree.file("fotos/Ferien.00001.jpg", "vorher");
    showFolder("fotos/");
    form->Edit1->setText(QStringLiteral("Ferien."));
    EXPECT_EQ(act({"select", "a.jpg", "b.jpg"}), QStringList{"2"});
    dialogs::stopAnswering();  // the real box, for the client to answer
    const QStringList answered = act({"answer", "Datei umbenennen", "Warnung", "Ignorieren"});
    ASSERT_EQ(answered.size(), 3) << answered.join('|').toStdString();
    EXPECT_LT(answered[0].toDouble(), 1.0) << "seconds the press took to return";
    EXPECT_LT(answered[1].toDouble(), 1.0) << "seconds the answer took to return";
    EXPECT_EQ(answered[2], "Kann Datei a.jpg nicht umbenennen .Abbrechen ?");
    EXPECT_TRUE(dialogs::recorded().isEmpty());
    EXPECT_TRUE(tree.exists("fotos/a.jpg"));
    EXPECT_EQ(tree.read("fotos/Ferien.00001.jpg"), "vorher");
    EXPECT_TRUE(tree.exists("fotos/Ferien.00002.jpg"));
    EXPECT_FALSE(tree.exists("fotos/b.jpg"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A speed button's press too: the start-number dialog it opens is filled in and closed over the
// bus, its field taking the text through its mask.
TEST_F(ListOverAtspiTest, ASpeedButtonsDialogIsFilledInAndClosedOverTheBus)
{
    TForm2 info(form->Ton1, form.get());
    TForm3 number(form->MaskEdit1, form->RxSlider1, form.get());
    form->setDialogs(&info, &number);
    dialogs::stopAnswering();
    const QStringList answered = act({"answer", "Anfangszahl manuell eingeben", "ZIMRO", "OK", "Anfangswert", "00042"});
    ASSERT_GE(answered.size(), 2) << answered.join('|').toStdString();
    EXPECT_LT(answered[0].toDouble(), 1.0);
    EXPECT_LT(answered[1].toDouble(), 1.0);
    EXPECT_EQ(form->RxSlider1->value(), 42);
    EXPECT_EQ(numberText(), "00042");
    EXPECT_FALSE(number.isVisible());
    EXPECT_TRUE(dialogs::recorded().isEmpty());
}

// The number is the slider's to set: no way of the editable text reaches the read-only field,
// and the next new name carries the slider's number. The progress bar only shows its value.
TEST_F(ListOverAtspiTest, TheReadOnlyNumberAndTheProgressBarTakeNothingFromOutside)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("99"));
    const QStringList written = act({"write", "Nummer", "12ab"});
    ASSERT_EQ(written.size(), 6) << written.join('|').toStdString();
    for (const char* way : {"SetTextContents", "InsertText", "DeleteText", "CutText", "PasteText"})
        EXPECT_TRUE(written.contains(QStringLiteral("%1 org.freedesktop.DBus.Error.UnknownInterface 00001").arg(way)))
            << way << ": " << written.join('|').toStdString();
    EXPECT_TRUE(written[5].split(' ').contains("Text"));
    EXPECT_FALSE(written[5].split(' ').contains("EditableText"));
    EXPECT_EQ(numberText(), "00001");

    form->Edit1->setText(QStringLiteral("Neu."));
    form->Edit2->setText(QStringLiteral(".jpg"));
    mark({"a.jpg"});
    form->Image1DragDrop();
    EXPECT_TRUE(tree.exists("fotos/Neu.00001.jpg"));

    const QStringList bar = act({"value", "Fortschritt"});
    ASSERT_EQ(bar.size(), 6) << bar.join('|').toStdString();
    EXPECT_TRUE(bar[0].split(' ').contains("Value"));
    EXPECT_FALSE(bar[0].split(' ').contains("Action"));
    EXPECT_EQ(bar.mid(1), (QStringList{"DoAction org.freedesktop.DBus.Error.UnknownInterface",
                                       "Get org.freedesktop.DBus.Error.UnknownInterface",
                                       "Set org.freedesktop.DBus.Error.PropertyReadOnly",
                                       "SetCurrentValue org.freedesktop.DBus.Error.PropertyReadOnly", "0"}));
    EXPECT_EQ(form->ProgressBar1->position(), 0);
    EXPECT_EQ(form->ProgressBar1->value(), 0);
}

// A Selection call with arguments of any other type or number is refused and marks nothing, so
// the delete picture then deletes nothing.
TEST_F(ListOverAtspiTest, ASelectionCallWithOtherArgumentsIsRefusedAndMarksNothing)
{
    const QStringList answers = act({"badselect"});
    ASSERT_EQ(answers.size(), 11) << answers.join('|').toStdString();
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(answers[i].endsWith(" org.freedesktop.DBus.Error.InvalidArgs")) << answers[i].toStdString();
    EXPECT_EQ(answers[10], "marked 0");
    EXPECT_EQ(form->FileListBox1->selectedCount(), 0);
    EXPECT_EQ(act({"press", QString::fromUtf8("Datei löschen")}), QStringList{QString::fromUtf8("Datei löschen")});
    QTest::qWait(100);
    EXPECT_EQ(entries().size(), 4u);
    EXPECT_TRUE(tree.exists("fotos/a.jpg"));
}

// Calls that ended the program (too few arguments) or hung it (a range of 2^31 characters) are
// refused, and the program answers on.
TEST_F(ListOverAtspiTest, MalformedCallsAreRefusedAndTheProgramAnswersOn)
{
    const QString prefix = form->Edit1->text();
    const QStringList answers = act({"malformed"});
    ASSERT_EQ(answers.size(), 8) << answers.join('|').toStdString();
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(answers[i].endsWith(" org.freedesktop.DBus.Error.InvalidArgs")) << answers[i].toStdString();
    EXPECT_EQ(answers[7], "Dateien");
    EXPECT_EQ(form->Edit1->text(), prefix);
}

// Names with a line feed, a tab, an escape and U+009C (which cut a drawn name off) read as the
// list draws them, and no name or description anywhere holds a control character.
TEST_F(ListOverAtspiTest, NamesWithControlCharactersReadAsTheListShowsThem)
{
    for (const char* name : {"zeile\numbruch.txt", "tab\there.txt", "esc\x1b.txt", "ende\xC2\x9Cweg.txt"})
        tree.file(std::string("namen/") + name);
    showFolder("namen/");
    QStringList names;
    for (const QJsonValue& name : QJsonDocument::fromJson(act({"names"}).join('\n').toUtf8()).array())
        names << name.toString();
    names.sort();
    EXPECT_EQ(names, (QStringList{QString::fromUtf8("ende\xEF\xBF\xBDweg.txt"), QString::fromUtf8("esc\xEF\xBF\xBD.txt"),
                                  "tab here.txt", "zeile umbruch.txt"}));
    EXPECT_EQ(act({"survey"}), QStringList{"1 0 0 2"});
}

TEST_F(ListOverAtspiTest, TheCaretsEntryIsFocusedOnlyWhileTheListHasTheFocus)
{
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->FileListBox1->setFocus();
    form->FileListBox1->setCaret(indexOf("b.jpg"));
    EXPECT_TRUE(atspi(QStringLiteral("b.jpg")).trimmed().endsWith(" 1"));
    form->Edit1->setFocus();
    ASSERT_TRUE(form->Edit1->hasFocus());
    EXPECT_TRUE(atspi(QStringLiteral("b.jpg")).trimmed().endsWith(" 0"));
}
