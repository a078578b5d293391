/*
 * Checks what the program sets up around Qt: its name, version, icon and German standard texts,
 * and that an exception thrown by an event handler ends in an error box while the event loop
 * carries on. The fixture has the boxes answered automatically, so nothing waits for a user, and
 * the tests read the recorded boxes back afterwards. No test here creates the application object;
 * they use the running one through Qt's static functions.
 */
#include "haupt/application.h"

#include "buildinfo.h"
#include "platform/dialogs.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace {

class ApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override { dialogs::answerAll(dialogs::Ok); }
    void TearDown() override
    {
        dialogs::stopAnswering();
        dialogs::clearRecorded();
    }

    // Returns the texts in the order the boxes were recorded. Kind and caption are checked with
    // EXPECT, so a wrong box fails the test but its text is still compared.
    static QStringList errorsShown()
    {
        QStringList texts;
        for (const auto& box : dialogs::recorded()) {
            EXPECT_EQ(box.kind, "error");
            EXPECT_EQ(box.caption, "application_test");
            texts << box.text;
        }
        return texts;
    }
};

// A widget whose press handler fails, like a handler whose file vanished.
class FailingWidget : public QWidget
{
public:
    int releases = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { throw std::runtime_error("Datei a.txt fehlt"); }
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
};

TEST_F(ApplicationTest, TitleComesFromTheExecutableName)
{
    EXPECT_EQ(dialogs::applicationTitle(), "application_test");
}

// The name chooses the user's configuration folder, the desktop entry the icon and name the
// desktop shows; every window carries the program's icon in the sizes of the icon theme.
TEST_F(ApplicationTest, NameDesktopEntryAndIcon)
{
    EXPECT_EQ(QCoreApplication::applicationName(), "zimro");
    EXPECT_EQ(QCoreApplication::applicationVersion(), zimro::version);
    EXPECT_EQ(QGuiApplication::desktopFileName(), "org.example.zimro");
    QList<QSize> sizes;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        sizes << QSize(size, size);
    EXPECT_EQ(QApplication::windowIcon().availableSizes(), sizes);
    QDialog dialog;
    QWidget window;
    // The cast gives both list elements one type; QDialog* beside QWidget* would not deduce.
    for (QWidget* w : {static_cast<QWidget*>(&dialog), &window}) {
        EXPECT_EQ(w->windowIcon().availableSizes(), sizes);
        EXPECT_EQ(w->windowIcon().pixmap(32).toImage(), QApplication::windowIcon().pixmap(32).toImage());
    }
}

TEST_F(ApplicationTest, QtStandardTextsAreGerman)
{
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove('&'), "Abbrechen");
}

TEST_F(ApplicationTest, ExceptionInATimerSlotShowsTheErrorBoxAndTheNextEventRuns)
{
    QEventLoop loop;
    bool nextRan = false;
    QTimer::singleShot(0, qApp, [] { throw std::runtime_error("Zugriff verweigert: ä"); });
    // An int has no what(), so this one must come out as the general text.
    QTimer::singleShot(0, qApp, [] { throw 42; });
    QTimer::singleShot(0, qApp, [&] {
        nextRan = true;
        loop.quit();
    });
    // Ends the loop if the third timer never fires; nextRan is then still false and the test fails
    // instead of hanging.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(nextRan);
    EXPECT_EQ(errorsShown(), QStringList({QString::fromUtf8("Zugriff verweigert: ä."),
                                          "Ein unbekannter Fehler ist aufgetreten."}));
}

TEST_F(ApplicationTest, ExceptionInAMouseHandlerShowsTheErrorBoxAndTheReleaseIsHandled)
{
    FailingWidget widget;
    widget.resize(100, 100);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    QTest::mouseClick(&widget, Qt::LeftButton);
    QTest::mouseClick(&widget, Qt::LeftButton);
    // Both presses throw, so two releases show that the exception did not stop the events after
    // it.
    EXPECT_EQ(widget.releases, 2);
    EXPECT_EQ(errorsShown(), QStringList({"Datei a.txt fehlt.", "Datei a.txt fehlt."}));
}

TEST_F(ApplicationTest, RunShowingErrorsReportsAndCarriesOn)
{
    EXPECT_TRUE(dialogs::runShowingErrors([] {}));
    EXPECT_FALSE(dialogs::runShowingErrors([] { throw std::logic_error("Kaputt"); }));
    EXPECT_EQ(errorsShown(), QStringList({"Kaputt."}));
}

}  // namespace
