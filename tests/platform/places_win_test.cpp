// Where the program keeps its files, as only Windows decides it (run under Wine): a settings
// file marked read-only, and a folder whose access rights refuse new files.

#include "platform/places_fixture.h"

#include <QDir>

#include <filesystem>

#include <windows.h>

namespace fs = std::filesystem;

namespace {

using PlacesWin = Places;

// A settings file the system marks read-only is one this user may not replace.
TEST_F(PlacesWin, AReadOnlySettingsFileSendsThemToTheUsersFolder)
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
TEST_F(PlacesWin, AFolderThisUserMayNotWriteSendsThemToTheUsersFolder)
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

}  // namespace
