/*
 * Starts and ends the main window against a temporary settings file and checks what it reads at
 * the start, what it shows and what it writes back. The window writes its settings when it is
 * destroyed, so a test resets the form before it reads or replaces the file, and constructs a new
 * one to see a start. Tests that change HOME do so only around that construction and put it back
 * before their checks. Error boxes are read from the recorded dialogs, which are cleared just
 * before the step under test.
 */
#include "form1_fixture.h"

#include "forms/dirtree.h"
#include "forms/settings.h"
#include "platform/dates.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <QDir>
#include <QTreeWidgetItem>

#include <fstream>

#ifndef _WIN32
#include <stdlib.h>
#include <sys/inotify.h>
#include <unistd.h>
#endif

class StartupTest : public Form1Test
{
protected:
    std::string settings() const { return tree.path("ZIMRO.INI"); }

    // Ends the running window (which writes its settings) and starts a new one on the file as
    // given.
    void restartWith(const std::string& content)
    {
        // The old window must end before the file is replaced, or its own write would overwrite
        // the content given here.
        form.reset();
        // Binary mode keeps the line ends as given on Windows too, and the temporary stream closes
        // with this statement, so the file is complete before the new window reads it.
        std::ofstream(settings(), std::ios::binary) << content;
        form = std::make_unique<TForm1>(QString::fromStdString(settings()));
    }

    // The window's rectangle with its frame: pos() already counts the frame, size() does not, so
    // only the size is grown.
    QRect outer() const
    {
        const QMargins frame = settings::windowFrame(*form, form->ZIMRO->designedFrame());
        return QRect(form->pos(), form->size().grownBy(frame));
    }
};

TEST_F(StartupTest, StartsWithTheDesignedStateAndTheHomeFolder)
{
    EXPECT_EQ(numberText(), "00001");
    EXPECT_EQ(form->RxSlider1->value(), 1);
    EXPECT_TRUE(form->Edit1->text().endsWith('.'));
    EXPECT_EQ(form->Edit2->text(), "");
    EXPECT_TRUE(form->Ton1->isChecked());
    EXPECT_FALSE(form->Dateifilterein1->isChecked());
    // Drive C on Windows, the home folder elsewhere.
    const std::string start = paths::treeForm(paths::withSeparator(files::startFolder()));
    EXPECT_EQ(form->dir->Directory(), start);
    EXPECT_EQ(paths::withSeparator(form->FileListBox1->directory()), start);
}

#ifndef _WIN32
// Counts the times a folder itself is opened for reading.
class FolderOpens
{
public:
    // Non-blocking, so that the read in count() fails on an empty queue and ends its loop instead
    // of waiting.
    explicit FolderOpens(const std::string& folder) : fd_(inotify_init1(IN_NONBLOCK))
    {
        // The closes keep the opens apart: inotify folds an event into an unread identical one.
        EXPECT_GE(inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_CLOSE_NOWRITE), 0);
    }
    ~FolderOpens() { close(fd_); }
    FolderOpens(const FolderOpens&) = delete;
    FolderOpens& operator=(const FolderOpens&) = delete;

    // Empties the event queue as it counts, so a second call would report only the opens since the
    // first.
    int count() const
    {
        alignas(inotify_event) char buffer[4096];
        int opens = 0;
        for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) {
            // One read can return several events of different length, each a header followed by
            // len bytes of name.
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                opens += event->len == 0 && (event->mask & IN_OPEN);  // the folder, not an entry in it
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return opens;
    }

private:
    int fd_;
};

TEST_F(StartupTest, OneReadOfTheHomeFolderServesTheTreeAndTheList)
{
    tree.file("home/bild.jpg");
    tree.file("home/Album.png");
    tree.folder("home/urlaub");
    const std::string home = tree.path("home/");
    const char* was = getenv("HOME");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = was ? was : "";
    setenv("HOME", home.c_str(), 1);
    // The fixture's window ends before the watch begins, so only the new window's opens are
    // counted.
    form.reset();
    const FolderOpens opens(home);
    form = std::make_unique<TForm1>(QString::fromStdString(settings()));
    was ? setenv("HOME", saved.c_str(), 1) : unsetenv("HOME");

    EXPECT_EQ(opens.count(), 1);
    EXPECT_EQ(form->dir->Directory(), home);
    QTreeWidgetItem* root = form->dir->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(root->child(0)->text(0), "urlaub");
    EXPECT_EQ(entries(), (std::vector<std::string>{"Album.png", "bild.jpg"}));
}

#endif

TEST_F(StartupTest, FirstRunUsesTheDesignedPlacementAndWritesTheFileAtTheEnd)
{
    EXPECT_EQ(outer(), QRect(4, 45, 675, 306));
    form.reset();
    EXPECT_EQ(tree.read("ZIMRO.INI"),
              "[WinPos]\r\nZIMRO_Top=45\r\nZIMRO_Left=4\r\nZIMRO_Height=306\r\nZIMRO_Width=675\r\n"
              "[Ton]\r\nAnAus=0\r\n");
}

TEST_F(StartupTest, TheStoredPlacementAndSoundSwitchAreRestored)
{
    // Only "1" switches the sounds off; other text, even none, leaves them on. The tag holds the
    // stored form, 1 for off.
    const struct
    {
        const char* anAus;
        bool soundsOn;
    } cases[] = {{"0", true}, {"1", false}, {"7", true}, {"x", true}, {"", true}};
    for (const auto& c : cases) {
        // With the top at -5000 and the designed height of 306, the frame ends at -4694. The
        // stored left is dropped along with the top, while the width of 780 is kept.
        restartWith(std::string("[WinPos]\nZIMRO_Left=0x10\nZIMRO_Top=-5000\nZIMRO_Width=780\n[Ton]\nAnAus=") + c.anAus + "\n");
        EXPECT_EQ(form->Ton1->isChecked(), c.soundsOn) << c.anAus;
        EXPECT_EQ(TForm1::tagOf(form->Ton1), c.soundsOn ? 0 : 1) << c.anAus;
        // A frame wholly above every screen gives way to the designed position.
        EXPECT_EQ(outer(), QRect(4, 45, 780, 306)) << c.anAus;
    }
    form.reset();
#ifdef _WIN32
    // The system's writer rewrites the whole file with its own line ends (seen under Wine).
    EXPECT_EQ(tree.read("ZIMRO.INI"),
              "[WinPos]\r\nZIMRO_Left=4\r\nZIMRO_Top=45\r\nZIMRO_Width=780\r\nZIMRO_Height=306\r\n[Ton]\r\nAnAus=0\r\n");
#else
    // Values are replaced in place, so the order of the keys and their bare line feeds stay. Only
    // the height, which the file lacked, is added at the end of its section with a CR LF.
    EXPECT_EQ(tree.read("ZIMRO.INI"),
              "[WinPos]\nZIMRO_Left=4\nZIMRO_Top=45\nZIMRO_Width=780\nZIMRO_Height=306\r\n[Ton]\nAnAus=0\n");
#endif
}

TEST_F(StartupTest, ASettingsFileThatCannotBeWrittenIsReportedAndTheProgramEnds)
{
    form.reset();
    const std::string unreachable = tree.path("missing/ZIMRO.INI");
    form = std::make_unique<TForm1>(QString::fromStdString(unreachable));
    // Cleared after the start, so that the one box expected below comes from the write at the end.
    dialogs::clearRecorded();
    form.reset();
    ASSERT_EQ(dialogs::recorded().size(), 1);
    EXPECT_EQ(dialogs::recorded()[0].kind, "error");
    EXPECT_EQ(dialogs::recorded()[0].text,
              "Kann nicht nach " + QDir::toNativeSeparators(QString::fromStdString(unreachable)) + " schreiben.");
    // The failed write must not create the folder either.
    EXPECT_FALSE(tree.exists("missing"));
}

#ifndef _WIN32
TEST_F(StartupTest, WithoutAUsableHomeTheFirstRootThatCanBeEnteredTakesItsPlace)
{
    tree.file("not-a-folder");
    const QByteArray home = qgetenv("HOME");
    // One path does not exist, the other exists but is a file; both must lead to the same
    // fallback.
    for (const char* unusable : {"missing", "not-a-folder"}) {
        form.reset();
        qputenv("HOME", QByteArray::fromStdString(tree.path(unusable)));
        dialogs::clearRecorded();
        form = std::make_unique<TForm1>(QString::fromStdString(settings()));
        qputenv("HOME", home);

        EXPECT_EQ(form->dir->Directory(), "/") << unusable;
        EXPECT_EQ(form->FileListBox1->directory(), "/") << unusable;
        EXPECT_EQ(files::currentFolder(), "/") << unusable;
        EXPECT_EQ(form->Edit1->text(), dates::todayPrefix()) << unusable;
        // One message for the whole start, although both the tree and the list fall back.
        ASSERT_EQ(dialogs::recorded().size(), 1) << unusable;
        EXPECT_EQ(dialogs::recorded()[0].kind, "error");
        EXPECT_TRUE(dialogs::recorded()[0].text.contains(QString::fromStdString(tree.path(unusable))))
            << dialogs::recorded()[0].text.toStdString();
    }
}
#endif
