/*
 * Checks the reading and writing of INI-style profiles, first as plain text and then as files. The
 * text tests pass whole strings to findValue and withValue without touching the disk, and read
 * changed texts back, so that the two must agree on where a value lies. The file tests run
 * writeString and readString in a temporary folder and look at the bytes that end up there. An
 * entry checkEntry refuses must make writeString fail with the same error.
 */
#include "platform/profile.h"

#include "platform/profile_cases.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using profile::findValue;
using profile::readString;
using profile::withValue;
using profile::writeString;

namespace {

TEST(ProfileText, ReadRules)
{
    for (const ProfileReadCase& c : profileReadCases())
        EXPECT_EQ(findValue(c.text, c.section, c.key), c.expected) << c.what;
}

// before and after are std::string because they may hold a zero byte, as in the garbage row, which
// gives its lengths for that reason.
struct WriteCase
{
    const char* what;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

TEST(ProfileText, WriteKeepsEveryOtherByte)
{
    // Added lines end in CR LF whatever the rest of the text uses. A last line with no end gets
    // one first, so "a=1" becomes "a=1\r\nk=2\r\n". A lone CR already counts as a line end, and
    // "a=1\r" becomes "a=1\rk=2\r\n".
    const WriteCase cases[] = {
        {"new text", "", "WinPos", "ZIMRO_Top", "45", "[WinPos]\r\nZIMRO_Top=45\r\n"},
        {"value in place, spelling and blanks kept", "; c\n[winpos]\n  zimro_top = \"12\"  \nX=1\n", "WinPos",
         "ZIMRO_Top", "45", "; c\n[winpos]\n  zimro_top = 45  \nX=1\n"},
        {"empty value filled", "[S]\nk=\r\n", "S", "k", "3", "[S]\nk=3\r\n"},
        {"new key after the last key, not after comments", "[S]\na=1\n; note\n\n[T]\n", "S", "k", "2",
         "[S]\na=1\nk=2\r\n; note\n\n[T]\n"},
        {"new key in a section with no keys", "[S]\n\n[T]\nk=1\n", "S", "k", "2", "[S]\nk=2\r\n\n[T]\nk=1\n"},
        {"new key after a last line with no line end", "[S]\na=1", "S", "k", "2", "[S]\na=1\r\nk=2\r\n"},
        {"new section at the end", "[S]\na=1\n", "Ton", "AnAus", "0", "[S]\na=1\n[Ton]\r\nAnAus=0\r\n"},
        {"new section after a text with no line end", "x", "Ton", "AnAus", "0", "x\r\n[Ton]\r\nAnAus=0\r\n"},
        {"first duplicate section changed", "[S]\nk=1\n[S]\nk=2\n", "S", "k", "9", "[S]\nk=9\n[S]\nk=2\n"},
        {"value before a stray CR replaced, the CR kept", "[WinPos]\r\nZIMRO_Left=100\r\r\n", "WinPos",
         "ZIMRO_Left", "4", "[WinPos]\r\nZIMRO_Left=4\r\r\n"},
        {"value in a file of lone CR line ends", "[WinPos]\rZIMRO_Left=110\r", "WinPos", "ZIMRO_Left", "4",
         "[WinPos]\rZIMRO_Left=4\r"},
        {"new key after a lone CR", "[S]\ra=1\r", "S", "k", "2", "[S]\ra=1\rk=2\r\n"},
        {"new section after a file ending in a lone CR", "[S]\ra=v\r", "Ton", "AnAus", "0",
         "[S]\ra=v\r[Ton]\r\nAnAus=0\r\n"},
        {"garbage kept", std::string("\0\xff\x01[", 4), "S", "k", "1", std::string("\0\xff\x01[\r\n[S]\r\nk=1\r\n", 16)},
    };
    for (const WriteCase& c : cases) {
        const std::string after = withValue(c.before, c.section, c.key, c.value);
        EXPECT_EQ(after, c.after) << c.what;
        EXPECT_EQ(findValue(after, c.section, c.key), c.value) << c.what;
    }
    // Another program's last value stays whole when a section is appended after it.
    EXPECT_EQ(findValue(withValue("[S]\ra=v\r", "Ton", "AnAus", "0"), "S", "a"), "v");
    // With no line end put in first, the value would read "v[Ton]".
    EXPECT_EQ(findValue(withValue("[S]\ra=v", "Ton", "AnAus", "0"), "S", "a"), "v");
}

// Lines that open a section and never close it: each line is looked at on its own, so a file
// of a million of them is read in one pass instead of searching back through the whole text
// from every line.
TEST(ProfileText, UnclosedSectionLinesAreSeenLineByLine)
{
    std::string text = "[S]\nk=1\n";
    // No closing bracket follows the first line, so searching to the end of the text from each of
    // these lines would pass over about 10^12 bytes.
    for (int i = 0; i < 1000000; ++i)
        text += "[\n";
    text += "[T\nk=2\n";
    EXPECT_EQ(findValue(text, "S", "k"), "1");
    // "[T" is never closed and opens no section, so the k=2 below it is not found under T.
    EXPECT_EQ(findValue(text, "T", "k"), std::nullopt);
    EXPECT_EQ(findValue(withValue(text, "S", "n", "3"), "S", "n"), "3");
}

TEST(ProfileText, EntriesThatWouldChangeTheStructureAreRefused)
{
    EXPECT_FALSE(profile::checkEntry("Ton", "AnAus", "1"));
    EXPECT_FALSE(profile::checkEntry("Ton", "AnAus", ""));
    // Written out, these would read back as something else: "An=Aus" as the key An with the value
    // "Aus=1", ";AnAus" as a comment, and " AnAus" without its blank, since blanks before a key
    // are skipped.
    const char* bad[][3] = {
        {"Ton", "AnAus", "1\r\n[Evil]"}, {"Ton", "An=Aus", "1"}, {"T]on", "AnAus", "1"}, {"", "AnAus", "1"},
        {"Ton", "", "1"},               {"Ton", ";AnAus", "1"},  {"Ton", " AnAus", "1"}, {"T\non", "AnAus", "1"},
        {"Ton ", "AnAus", "1"},         {"\x01 ", "b", ""},
    };
    for (const auto& b : bad)
        EXPECT_EQ(profile::checkEntry(b[0], b[1], b[2]), std::errc::invalid_argument) << b[0] << "/" << b[1];
}

TEST(ProfileFile, MissingFileIsCreatedAndEachCallSeesTheDisk)
{
    TempTree tree;
    const std::string file = tree.path("Z.INI");
    EXPECT_EQ(readString(file, "Ton", "AnAus"), std::nullopt);
    ASSERT_FALSE(writeString(file, "Ton", "AnAus", "1"));
    EXPECT_EQ(tree.read("Z.INI"), "[Ton]\r\nAnAus=1\r\n");
    tree.file("Z.INI", "[Ton]\nAnAus=0\n");
    // The file was replaced behind the program's back, so a remembered 1 would fail here; the
    // lower-case names must match too.
    EXPECT_EQ(readString(file, "ton", "anaus"), "0");
    EXPECT_EQ(std::distance(fs::directory_iterator(tree.root()), fs::directory_iterator()), 1) << "no temporary left";
}

TEST(ProfileFile, RefusedEntryLeavesTheFileAlone)
{
    TempTree tree;
    tree.file("Z.INI", "[Ton]\nAnAus=0\n");
    // A bare LF is enough for a refusal, and it must come before the file is changed.
    EXPECT_EQ(writeString(tree.path("Z.INI"), "Ton", "AnAus", "1\n[Evil]"), std::errc::invalid_argument);
    EXPECT_EQ(tree.read("Z.INI"), "[Ton]\nAnAus=0\n");
}

}  // namespace
