/*
 * Takes the profile functions through real files, each test in a temporary tree of its own, so
 * none depends on another. A write returns an error that is false on success, which is why
 * EXPECT_FALSE stands for a write that worked; what it stored is then read back or compared byte
 * for byte.
 */
#include "platform/profile.h"

#include "platform/profile_cases.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace {

// The whole table once more through a real file and the system's read function: on Windows
// GetPrivateProfileStringW, which answers every row as our parser does (under Wine 8).
TEST(ProfileSystem, TheTableReadThroughARealFile)
{
    TempTree tree;
    int index = 0;
    for (const ProfileReadCase& c : profileReadCases()) {
        const std::string name = "case" + std::to_string(index++) + ".ini";
        tree.file(name, c.text);
        EXPECT_EQ(profile::readString(tree.path(name), c.section, c.key), c.expected) << c.what;
        // The same text straight from memory: a row that fails only one of the two checks shows
        // that file reading and parser disagree.
        EXPECT_EQ(profile::findValue(c.text, c.section, c.key), c.expected) << c.what;
    }
}

TEST(ProfileSystem, WritesCreateTheFileAndKeepWhatElseItHolds)
{
    TempTree tree;
    const std::string file = tree.path("ZIMRO.INI");
    EXPECT_FALSE(profile::writeString(file, "WinPos", "ZIMRO_Top", "45"));
    EXPECT_FALSE(profile::writeString(file, "Ton", "AnAus", "1"));
    EXPECT_EQ(profile::readString(file, "WinPos", "ZIMRO_Top"), "45");
    EXPECT_EQ(profile::readString(file, "Ton", "AnAus"), "1");
    EXPECT_EQ(profile::readString(file, "Ton", "Other"), std::nullopt);

    // Only the 0 may turn into 1; the comment, the other key and the CR LF stay.
    tree.file("other.ini", "; mine\r\n[Ton]\r\nAnAus=0\r\nX=y\r\n");
    EXPECT_FALSE(profile::writeString(tree.path("other.ini"), "Ton", "AnAus", "1"));
    EXPECT_EQ(tree.read("other.ini"), "; mine\r\n[Ton]\r\nAnAus=1\r\nX=y\r\n");
}

TEST(ProfileSystem, AFolderInPlaceOfTheFileGivesAnError)
{
    TempTree tree;
    tree.folder("ZIMRO.INI");
    EXPECT_TRUE(profile::writeString(tree.path("ZIMRO.INI"), "Ton", "AnAus", "1"));
    EXPECT_EQ(profile::readString(tree.path("ZIMRO.INI"), "Ton", "AnAus"), std::nullopt);
}

}  // namespace
