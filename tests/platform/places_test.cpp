// Where the program keeps its files, on both systems (the Windows branch runs under Wine):
// beside a copy of its own, in the user's folder for an installed copy or where the settings
// file may not be replaced. Each system's own ways of refusing a write follow at the end.

#include "platform/places.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QString>

#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#else
#include "support/isolation.h"

#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace {

QString q(const std::string& path) { return QString::fromStdString(path); }

// A copy of the program in "copy/", an installed one in "prefix/bin/" with its data folder,
// and the user's configuration folder "config/".
class Places : public ::testing::Test
{
protected:
    Places()
    {
        tree.folder("copy");
        tree.folder("prefix/bin");
        tree.folder("prefix/share/zimro");
    }

    places::SettingsPlaces placesFor(const std::string& folder) const
    {
        return places::settingsPlaces("ZIMRO.INI", q(tree.path(folder)), user);
    }

    TempTree tree;
    const QString user = q(tree.path("config/zimro/"));
};

TEST_F(Places, AWritableCopyKeepsItsSettingsBesideItself)
{
    const auto where = placesFor("copy/");
    EXPECT_EQ(where.writeTo, q(tree.path("copy/ZIMRO.INI")));
    EXPECT_EQ(where.readFallback, QString());

    tree.file("copy/ZIMRO.INI", "[Ton]\nAnAus=1\n");
    EXPECT_EQ(placesFor("copy/").writeTo, q(tree.path("copy/ZIMRO.INI")));
}

// Even for root, who may write into its bin folder: the settings are each user's own.
TEST_F(Places, AnInstalledCopyKeepsThemInTheUsersFolder)
{
    for (bool withFile : {false, true}) {
        if (withFile)
            tree.file("prefix/bin/ZIMRO.INI", "[Ton]\nAnAus=1\n");
        const auto where = placesFor("prefix/bin/");
        EXPECT_EQ(where.writeTo, user + "ZIMRO.INI") << withFile;
        EXPECT_EQ(where.readFallback, q(tree.path("prefix/bin/ZIMRO.INI"))) << withFile;
    }
}

TEST_F(Places, AMissingFolderSendsThemToTheUsersFolder)
{
    const auto where = placesFor("missing/");
    EXPECT_EQ(where.writeTo, user + "ZIMRO.INI");
    EXPECT_EQ(where.readFallback, q(tree.path("missing/ZIMRO.INI")));
}

TEST_F(Places, TheHelpFileBesideTheExecutableComesFirst)
{
    const QString copy = q(tree.path("copy/"));
    const QString bin = q(tree.path("prefix/bin/"));
    const QString installed = QDir::cleanPath(q(tree.path("prefix/share/zimro/ZIMRO.HLP")));
    EXPECT_EQ(places::helpFile("ZIMRO.HLP", copy), copy + "ZIMRO.HLP") << "missing: the place beside it";
    EXPECT_EQ(places::helpFile("ZIMRO.HLP", bin), bin + "ZIMRO.HLP") << "missing in both";

    tree.file("prefix/share/zimro/ZIMRO.HLP", "<html/>");
    EXPECT_EQ(places::helpFile("ZIMRO.HLP", bin), installed);
    tree.file("prefix/bin/ZIMRO.HLP", "<html/>");
    EXPECT_EQ(places::helpFile("ZIMRO.HLP", bin), bin + "ZIMRO.HLP");
}

TEST_F(Places, TheUsersFolderIsMadeWithTheFoldersOnItsWay)
{
    ASSERT_TRUE(places::makeUserFolder(user));
    EXPECT_TRUE(fs::is_directory(tree.path("config/zimro")));
    EXPECT_TRUE(places::makeUserFolder(user)) << "an existing folder is fine";

    tree.file("plain", "x");
    EXPECT_FALSE(places::makeUserFolder(q(tree.path("plain/zimro/"))));
}

#ifdef _WIN32
// A settings file the system marks read-only is one this user may not replace.
TEST_F(Places, AReadOnlySettingsFileSendsThemToTheUsersFolder)
{
    tree.file("copy/ZIMRO.INI", "[Ton]\nAnAus=1\n");
    const std::wstring file = fs::path(tree.path("copy/ZIMRO.INI")).wstring();
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    const auto where = placesFor("copy/");
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(where.writeTo, user + "ZIMRO.INI");
    EXPECT_EQ(where.readFallback, q(tree.path("copy/ZIMRO.INI")));
}

// A folder whose access rights refuse new files (a copy put into Program Files by hand), made
// by the test's CMake fixture (under Wine: immutable on the Linux side, the only refusal a
// process of root meets) and named in ZIMRO_LOCKED_FOLDER. A writable folder keeps no trace
// of the check.
TEST_F(Places, AFolderThisUserMayNotWriteSendsThemToTheUsersFolder)
{
    const QString locked = qEnvironmentVariable("ZIMRO_LOCKED_FOLDER");
    if (locked.isEmpty())
        GTEST_SKIP() << "no locked folder (ZIMRO_LOCKED_FOLDER unset)";
    const QString folder = QDir::fromNativeSeparators(locked) + '/';
    const auto where = places::settingsPlaces("ZIMRO.INI", folder, user);
    EXPECT_EQ(where.writeTo, user + "ZIMRO.INI");
    EXPECT_EQ(where.readFallback, folder + "ZIMRO.INI");

    EXPECT_EQ(placesFor("copy/").writeTo, q(tree.path("copy/ZIMRO.INI")));
    EXPECT_TRUE(fs::is_empty(tree.path("copy"))) << "the probe file is gone";
}
#else
TEST_F(Places, AFolderOrFileThisUserMayNotWriteSendsThemToTheUsersFolder)
{
    tree.folder("locked");
    tree.file("filelocked/ZIMRO.INI", "[Ton]\nAnAus=1\n");
    const std::string locked = tree.path("locked");
    const std::string fileLocked = tree.path("filelocked/ZIMRO.INI");
    expectPassed(inOwnMountNamespace([&]() -> std::string {
        if (std::string skip = bindReadOnly(locked); !skip.empty())
            return skip;
        for (const std::string& folder : {std::string("locked/"), std::string("filelocked/")}) {
            if (folder == "filelocked/") {
                if (std::string skip = bindReadOnly(fileLocked); !skip.empty())
                    return skip;
            }
            const auto where = placesFor(folder);
            if (where.writeTo != user + "ZIMRO.INI" || where.readFallback != q(tree.path(folder + "ZIMRO.INI")))
                return folder + ": " + where.writeTo.toStdString() + " / " + where.readFallback.toStdString();
        }
        return "";
    }));
}

// Where others may write beside the executable, they could put a file or a link in the
// settings' place: the settings go to the user's folder, even where this user may write there.
// A link of the user's own beside a private copy is kept, a dangling one too, while the file
// it leads to can be made.
TEST_F(Places, AFolderOthersMayWriteSendsThemToTheUsersFolder)
{
    for (const mode_t mode : {01777, 0777, 0775}) {
        ::chmod(tree.path("copy").c_str(), mode);
        const auto where = placesFor("copy/");
        EXPECT_EQ(where.writeTo, user + "ZIMRO.INI") << std::oct << mode;
        EXPECT_EQ(where.readFallback, q(tree.path("copy/ZIMRO.INI"))) << std::oct << mode;
    }
    ::chmod(tree.path("copy").c_str(), 0755);
    tree.folder("kept");
    tree.symlink(tree.path("kept/zimro.ini"), "copy/ZIMRO.INI");
    EXPECT_EQ(placesFor("copy/").writeTo, q(tree.path("copy/ZIMRO.INI")));
    fs::remove(tree.path("kept"));
    EXPECT_EQ(placesFor("copy/").writeTo, user + "ZIMRO.INI") << "a link into a folder that is gone";
}

TEST_F(Places, TheUsersFolderIsForThisUserAlone)
{
    ASSERT_TRUE(places::makeUserFolder(user));
    struct stat st {};
    ASSERT_EQ(::stat(tree.path("config/zimro").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(tree.path("config").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}
#endif

}  // namespace
