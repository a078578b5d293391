/*
 * Drives the dialogs functions through real modal boxes and checks their text, icon, buttons,
 * focus and answers. A box call blocks in an event loop of its own, so a test first queues a
 * callback with onBox and then makes the call; the callback inspects and ends the box from inside
 * that loop. The title, the prepared answers and the recorded boxes are shared state, which the
 * fixture sets up before and clears after its tests. One test takes the other route, where
 * prepared answers replace the boxes and only a record is kept.
 */
#include "platform/dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using Act = std::function<void(QDialog*)>;

// Runs act on the modal box as soon as it shows. A box that act leaves open fails the test
// and is closed, so that a fault never hangs the run.
void onBox(Act act, int triesLeft = 400)
{
    // Has to be queued before the blocking call, whose event loop is what lets the timer fire.
    // Each miss queues another look 5 ms later: from 400 tries left down to 0 that makes 401
    // looks, at least two seconds.
    QTimer::singleShot(5, qApp, [act, triesLeft] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box) {
            if (triesLeft > 0)
                onBox(act, triesLeft - 1);
            else
                ADD_FAILURE() << "no box appeared";
            return;
        }
        act(box);
        // An ASSERT that fails inside act leaves only act, so the box can still be open here with
        // the blocked caller waiting behind it.
        if (box->isVisible()) {
            ADD_FAILURE() << "the box is still open";
            box->close();
        }
    });
}

QList<QPushButton*> buttonsOf(QDialog* box) { return box->findChildren<QPushButton*>(); }

QStringList textsOf(const QList<QPushButton*>& buttons)
{
    QStringList texts;
    for (const QPushButton* button : buttons)
        texts << button->text();
    return texts;
}

// The key goes where the user's key would go: to the control with the focus in the active box.
void press(QDialog* box, Qt::Key key)
{
    // On a timeout the ASSERT returns from press alone: no key is sent, and the box is left for
    // the caller or onBox to close.
    ASSERT_TRUE(QTest::qWaitFor([box] { return box->isActiveWindow() && QApplication::focusWidget(); }))
        << "the box never became active";
    QTest::keyClick(QApplication::focusWidget(), key);
}

QString shownText(QDialog* box)
{
    // A missing label gives an empty string, which then fails the comparison with the expected
    // text.
    const auto* label = box->findChild<QLabel*>(QStringLiteral("text"));
    return label ? label->text() : QString();
}

// True when the box shows the style's icon of that kind.
bool showsIcon(QDialog* box, QStyle::StandardPixmap kind)
{
    const auto* label = box->findChild<QLabel*>(QStringLiteral("icon"));
    if (!label)
        return false;
    const QImage shown = label->pixmap().toImage();
    // The expected icon is drawn at the size of the shown one, so that the two images can be
    // compared pixel by pixel. Two null images would compare equal, hence the extra check for
    // null.
    const QImage expected = box->style()->standardIcon(kind, nullptr, box).pixmap(shown.size()).toImage();
    return !shown.isNull() && shown == expected;
}

class DialogsTest : public ::testing::Test
{
protected:
    // Plain messages and error boxes carry this title; the question has a caption of its own,
    // "Warnung".
    void SetUp() override { dialogs::setApplicationTitle(QStringLiteral("Zimro")); }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT would otherwise leave its prepared answers on, and
        // the next test's box would not show.
        dialogs::stopAnswering();
        dialogs::clearRecorded();
    }
};

TEST_F(DialogsTest, QuestionShowsWarningWithButtonsInOrderFirstDefaultAndFocused)
{
    QWidget window;
    window.show();
    window.activateWindow();
    // The question is expected to take the active window as its parent, so the window must be
    // active before it is asked.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    onBox([&window](QDialog* box) {
        EXPECT_EQ(box->windowTitle(), "Warnung");
        EXPECT_EQ(shownText(box), "Kann Datei a.txt nicht umbenennen .Abbrechen ?");
        EXPECT_TRUE(showsIcon(box, QStyle::SP_MessageBoxWarning));
        EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(box->parentWidget(), &window);
        const auto buttons = buttonsOf(box);
        ASSERT_EQ(textsOf(buttons), QStringList({"&Ja", "&Ignorieren"}));
        // Together the two checks put the buttons side by side in one row, in the order in which
        // they were passed.
        EXPECT_LT(buttons[0]->geometry().right(), buttons[1]->geometry().left());
        EXPECT_EQ(buttons[0]->geometry().top(), buttons[1]->geometry().top());
        EXPECT_TRUE(buttons[0]->isDefault());
        EXPECT_FALSE(buttons[1]->isDefault());
        // Focus arrives with later events, so it is waited for and not read just once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == buttons[0]; }))
            << "the first button never got the focus";
        press(box, Qt::Key_Return);
    });
    EXPECT_EQ(dialogs::warningQuestion("Kann Datei a.txt nicht umbenennen .Abbrechen ?",
                                       {"&Ja", "&Ignorieren"}),
              dialogs::Yes);
}

// While another program is active, a box still opens over the program's own visible window,
// not over no window at all (and so somewhere on some screen).
TEST_F(DialogsTest, WithNoWindowActiveABoxOpensOverTheProgramsWindow)
{
    // Neither this window, which is not shown, nor the tool window below may become the box's
    // parent.
    QWidget hidden;
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWidget tool(&window, Qt::Tool);
    tool.show();
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    onBox([&window](QDialog* box) {
        EXPECT_EQ(box->parentWidget(), &window);
        box->close();
    });
    dialogs::errorBox(QStringLiteral("Fehler"));
}

TEST_F(DialogsTest, QuestionIgnoresEscapeAndAnswersCancelToTheCloseBox)
{
    // Closing the box answers Cancel although no button for it is offered, so a caller has to
    // expect that value as well.
    onBox([](QDialog* box) {
        press(box, Qt::Key_Escape);
        EXPECT_TRUE(box->isVisible()) << "Escape closed the question";
        box->close();
    });
    EXPECT_EQ(dialogs::warningQuestion("Frage", {"&Ja", "&Ignorieren"}), dialogs::Cancel);
}

TEST_F(DialogsTest, EachButtonOfTheQuestionGivesItsOwnAnswer)
{
    // Both lists run in parallel. The ampersand is part of the match: "Abbrechen" answers Cancel,
    // "&Abbrechen" answers Abort.
    const QStringList buttons{"OK",           "Abbrechen", "&Abbrechen", "&Wiederholen",
                              "&Ignorieren", "&Ja",       "&Nein"};
    const QList<int> answers{dialogs::Ok,     dialogs::Cancel, dialogs::Abort, dialogs::Retry,
                             dialogs::Ignore, dialogs::Yes,    dialogs::No};
    for (int i = 0; i < buttons.size(); ++i) {
        onBox([i](QDialog* box) { QTest::mouseClick(buttonsOf(box).at(i), Qt::LeftButton); });
        EXPECT_EQ(dialogs::warningQuestion("Frage", buttons), answers[i]) << buttons[i].toStdString();
    }
}

TEST_F(DialogsTest, PlainMessageHasTheTitleNoIconAndOneOkForEnterAndEscape)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        // Shows that the box ran during the call. Had plainMessage returned at once, the queued
        // callback could fire only in some later event loop.
        bool seen = false;
        onBox([key, &seen](QDialog* box) {
            seen = true;
            EXPECT_EQ(box->windowTitle(), "Zimro");
            EXPECT_EQ(shownText(box), "Konnte Datei a.txt nicht löschen !");
            EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("icon")), nullptr);
            EXPECT_EQ(textsOf(buttonsOf(box)), QStringList({"OK"}));
            press(box, key);
        });
        dialogs::plainMessage("Konnte Datei a.txt nicht löschen !");
        EXPECT_TRUE(seen);
    }
}

TEST_F(DialogsTest, ErrorBoxAddsAPeriodAndShowsTheStopIconUnderTheTitle)
{
    onBox([](QDialog* box) {
        EXPECT_EQ(box->windowTitle(), "Zimro");
        // Messages name files, which may contain anything: shown as they are, never as markup.
        EXPECT_EQ(shownText(box), "<b>a.txt</b> & Co fehlt.");
        EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("text"))->textFormat(), Qt::PlainText);
        EXPECT_TRUE(showsIcon(box, QStyle::SP_MessageBoxCritical));
        const auto buttons = buttonsOf(box);
        ASSERT_EQ(textsOf(buttons), QStringList({"OK"}));
        QTest::mouseClick(buttons[0], Qt::LeftButton);
    });
    // Passed without a final period; the box is expected to show "fehlt." with one.
    dialogs::errorBox("<b>a.txt</b> & Co fehlt");
}

TEST(ApplicationTitle, FileNameCutAtFirstDotRestInLowerCase)
{
    // The folder goes first, then everything from the first dot on, then all letters but the first
    // are lowered: "ZIMRO.tar.gz" becomes "ZIMRO", then "Zimro". The first letter is not raised,
    // so "zimro" stays as it is, and a name that starts with a dot leaves nothing.
    const QList<std::pair<QString, QString>> cases{
        {"/usr/bin/ZIMRO.EXE", "Zimro"}, {"zimro", "zimro"},       {"ZIMRO.tar.gz", "Zimro"},
        {"", ""},                        {"/opt/a.b/ZiMrO", "Zimro"}, {"/home/u/.ZIMRO", ""},
        {"ÄRGER.EXE", "Ärger"},          {"/usr/bin/", ""},
    };
    for (const auto& [path, title] : cases)
        EXPECT_EQ(dialogs::applicationTitleFor(path), title) << path.toStdString();
}

TEST_F(DialogsTest, SeamAnswersWithoutShowingAndRecordsWhatWouldShow)
{
    // A box that did show would be closed here and fail the test.
    QTimer guard;
    // Fires only while an event loop runs, which in this test means that a box is blocking the
    // call.
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "a box was shown";
            box->close();
        }
    });
    guard.start(5);

    // The single answer is used up first, by Frage 1; the standing one then serves Frage 2.
    dialogs::answerNext(dialogs::Ignore);
    dialogs::answerAll(dialogs::Yes);
    EXPECT_EQ(dialogs::warningQuestion("Frage 1", {"&Ja", "&Ignorieren"}), dialogs::Ignore);
    EXPECT_EQ(dialogs::warningQuestion("Frage 2", {"&Ja", "&Ignorieren"}), dialogs::Yes);
    dialogs::plainMessage("Meldung");
    dialogs::errorBox("Fehler");
    guard.stop();

    const auto& seen = dialogs::recorded();
    ASSERT_EQ(seen.size(), 4);
    // The record holds the text as the box would show it, so "Fehler" comes back with its added
    // period.
    const QList<dialogs::Recorded> expected{{"question", "Warnung", "Frage 1"},
                                            {"question", "Warnung", "Frage 2"},
                                            {"message", "Zimro", "Meldung"},
                                            {"error", "Zimro", "Fehler."}};
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].kind, expected[i].kind);
        EXPECT_EQ(seen[i].caption, expected[i].caption);
        EXPECT_EQ(seen[i].text, expected[i].text);
    }
    dialogs::clearRecorded();
    EXPECT_TRUE(dialogs::recorded().isEmpty());

    // Once the seam stops answering, the real box runs again.
    dialogs::stopAnswering();
    // Button 1 is "&Ignorieren", so Ignore now comes from a real click. A box that really shows
    // leaves no record.
    onBox([](QDialog* box) { QTest::mouseClick(buttonsOf(box).at(1), Qt::LeftButton); });
    EXPECT_EQ(dialogs::warningQuestion("Frage 3", {"&Ja", "&Ignorieren"}), dialogs::Ignore);
    EXPECT_TRUE(dialogs::recorded().isEmpty());
}

}  // namespace
