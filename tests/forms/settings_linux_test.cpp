// The settings component on Linux: a file the system refuses to change, links of other users
// on the way, and an executable's folder that is read-only in a mount table of the test's own.

#include "settings_fixture.h"

#include "platform/places.h"
#include "support/isolation.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include <fstream>
#include <sstream>

#include <pwd.h>
#include <stdlib.h>
#include <sys/mount.h>

namespace {

// The profile functions here change the values only: comments, blank lines, spaces and the
// case of names stay as the user wrote them, and new keys go to the end of their section.
TEST_F(SettingsTest, ExistingFileKeepsItsFormByteForByte)
{
    tree.file("ZIMRO.INI", existingFile);
    zimro.ReadINI();
    window.move(10, 20);
    window.resize(675 - 8, 306 - 27);
    zimro.WriteINI();
    EXPECT_EQ(tree.read("ZIMRO.INI"), "; zimro\n\n[Andere]\nschluessel = \"wert\"\n[ winpos ]\n  zimro_top = 20\n"
                                      "ZIMRO_Width=675\nUnbekannt=3\nZIMRO_Left=10\r\nZIMRO_Height=306\r\n\n"
                                      "[TON]\nanaus=1\n");
}

TEST_F(SettingsTest, ReadOnlyFileStopsTheWriteWithTheMessage)
{
    tree.file("ZIMRO.INI", "[Ton]\nAnAus=1\n");
    const ImmutableFlag immutable(file);
    if (!immutable.ok())
        GTEST_SKIP() << immutable.reason();
    try {
        zimro.WriteINI();
        FAIL() << "the write reported success";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(std::string(e.what()), "Kann nicht nach " + file + " schreiben");
    }
    EXPECT_FALSE(writtenSound) << "the values after the failed one are not written";
    EXPECT_EQ(tree.read("ZIMRO.INI"), "[Ton]\nAnAus=1\n");
}

// ZIMRO.INI, the user's own link, names shared/sub/z.ini, and sub is another user's link in
// the shared folder to a folder of that user's choosing: nothing is read from there, and the
// write is refused instead of going into that folder.
TEST_F(SettingsTest, AnotherUsersLinkOnTheWayIsNeitherReadNorWrittenThrough)
{
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody)
        GTEST_SKIP() << "needs root and the user nobody";
    const std::string planted = "[WinPos]\r\nZIMRO_Left=300\r\n";
    tree.file("theirs/z.ini", planted);
    tree.folder("shared");
    ::chmod(tree.path("shared").c_str(), 01777);
    tree.symlink(tree.path("theirs"), "shared/sub");
    ASSERT_EQ(::lchown(tree.path("shared/sub").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    tree.symlink("shared/sub/z.ini", "ZIMRO.INI");
    zimro.ReadINI();
    EXPECT_EQ(outer(), QRect(4, 45, 675, 306));
    EXPECT_THROW(zimro.WriteINI(), EIniFileException);
    EXPECT_EQ(tree.read("theirs/z.ini"), planted);
}

std::string fileText(const QString& path)
{
    std::ifstream in(QFile::encodeName(path).toStdString(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The executable's folder made read-only (in a mount table of the test's own) with an
// administrator's file in it: the settings go to the user's folder, read from the
// administrator's file until the user's exists.
TEST(SettingsPlace, WhereTheExecutablesFolderIsNotWritableTheUsersFolderServes)
{
    TempTree tree;
    const std::string config = tree.path("config");
    const std::string admin = "[Ton]\r\nAnAus=1\r\n";
    const std::string result = inOwnMountNamespace([&]() -> std::string {
        const std::string folder = QCoreApplication::applicationDirPath().toStdString();
        if (std::string skip = mountTinyTmpfs(folder, "1m"); !skip.empty())
            return skip;
        std::ofstream(folder + "/ZIMRO.INI", std::ios::binary) << admin;
        if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return "skip: cannot make the folder read-only";
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);

        QWidget window;
        TDFINI zimro(&window, "ZIMRO");
        zimro.setINIFileName("ZIMRO.INI");
        const QString mine = places::userSettingsFolder() + "ZIMRO.INI";
        if (zimro.INIFileName() != mine || !mine.startsWith(QString::fromStdString(config)))
            return "written to " + zimro.INIFileName().toStdString();
        if (zimro.INIReadInteger("Ton", "AnAus", 0) != 1)
            return "the administrator's file was not read";
        zimro.OnWriteINI = [&] { zimro.INIWriteInteger("Ton", "AnAus", 1); };
        zimro.WriteINI();
        const std::string written = fileText(mine);
        for (const char* key : {"ZIMRO_Top=", "ZIMRO_Left=", "ZIMRO_Height=", "ZIMRO_Width=", "AnAus=1"})
            if (written.find(key) == std::string::npos)
                return std::string("the user's file lacks ") + key + ": " + written;
        if (fileText(QString::fromStdString(folder + "/ZIMRO.INI")) != admin)
            return "the administrator's file changed";
        zimro.INIWriteInteger("Ton", "AnAus", 0);
        if (zimro.INIReadInteger("Ton", "AnAus", 1) != 0)
            return "once it exists, the user's file is read";
        return "";
    });
    if (result.rfind("skip: ", 0) == 0)
        GTEST_SKIP() << result;
    EXPECT_EQ(result, "");
}

}  // namespace
