/*
 * Checks path handling and the conversion between UTF-16 and WTF-8 through fixed inputs and
 * expected results. Shared path cases are written with "/" and pass through one helper that
 * respells them for the running system, so a single table serves both platforms. Rules that
 * differ, such as case folding and drive roots, sit in a block compiled for one system only. The
 * conversion tests need no such split, since they compare plain code units and bytes.
 */
#include "platform/paths.h"
#include "platform/widechar.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// A path written the Linux way in this system's spelling: on Windows "/" at the start is the
// drive root "C:\" and every other "/" a backslash.
std::string spelt(std::string_view path)
{
#ifdef _WIN32
    std::string result;
    // Only a slash at index 0 becomes the drive root: "/a/b" turns into "C:\a\b", while
    // "sub/b.jpg" turns into "sub\b.jpg" and stays relative.
    for (std::size_t i = 0; i < path.size(); ++i)
        result += path[i] != '/' ? std::string(1, path[i]) : i == 0 ? std::string("C:\\") : std::string("\\");
    return result;
#else
    return std::string(path);
#endif
}

// What both systems do with a path, each in its own spelling.
TEST(Paths, SeparatorsRootsAndDotsTheSameWayOnEverySystem)
{
    const struct
    {
        // Owns its text, so no row depends on the temporary strings from spelt, which are gone
        // once the table is built.
        std::string got;
        const char* expected;
    } cases[] = {
        {paths::withSeparator(spelt("/a")), "/a/"},
        {paths::withSeparator(spelt("/a/")), "/a/"},
        {paths::withSeparator(spelt("/")), "/"},
        {std::string(paths::lastName(spelt("/a/Bild/"))), "Bild"},
        {std::string(paths::lastName(spelt("/"))), ""},
        {paths::folderOf(spelt("/a/b.jpg")), "/a"},
        {paths::folderOf(spelt("/b.jpg")), "/"},
        {paths::folderOf("b.jpg"), "."},
        {paths::folderOf(spelt("sub/b.jpg")), "sub"},
        {paths::join(spelt("/"), "a"), "/a"},
        {paths::join(spelt("/x"), "a"), "/x/a"},
        {paths::normalised(spelt("/a/b/"), spelt("/x")), "/a/b"},
        {paths::normalised(spelt("/"), spelt("/x")), "/"},
        {paths::normalised(spelt("/a//b/./"), spelt("/x")), "/a/b"},
        {paths::normalised(spelt("/a/b/../c"), spelt("/x")), "/a/c"},
        {paths::normalised(spelt("sub/"), spelt("/x")), "/x/sub"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, spelt(c.expected));
    // The base folder itself is not listed, and the trailing separator adds no empty name.
    EXPECT_EQ(paths::componentsBelow(spelt("/"), spelt("/a/b/")), (Names{"a", "b"}));
    EXPECT_TRUE(paths::isAbsolute(spelt("/x")));
    EXPECT_FALSE(paths::isAbsolute(spelt("x/y")));
    EXPECT_TRUE(paths::same(spelt("/Fotos/"), spelt("/Fotos/")));
    EXPECT_TRUE(paths::startsWith(spelt("/home/u/x/"), spelt("/home/u/")));
}

#ifdef _WIN32
TEST(Paths, DrivesSharesAndCaseFoldedOnWindows)
{
    EXPECT_EQ(paths::withSeparator("C:"), "C:\\");
    EXPECT_EQ(paths::childFolder("C:\\", "Fotos"), "C:\\FOTOS\\");
    EXPECT_EQ(paths::childFolder("C:\\X\\", "\xc3\xa4rger"), "C:\\X\\\xc3\xa4RGER\\");  // only a-z change
    EXPECT_TRUE(paths::same("c:\\fotos\\", "C:\\FOTOS\\"));
    EXPECT_TRUE(paths::same("C:/Fotos/", "C:\\FOTOS\\"));
    // A common beginning is not enough: the whole path must match.
    EXPECT_FALSE(paths::same("C:\\FOTO\\", "C:\\FOTOS\\"));
    EXPECT_TRUE(paths::startsWith("c:\\fotos\\x\\", "C:\\"));
    EXPECT_EQ(paths::componentsBelow("C:\\", "C:\\A\\B\\"), (Names{"A", "B"}));
    EXPECT_TRUE(paths::isAbsolute("\\\\server\\share\\x"));
    // The empty part and "." drop out and ".." cancels B, which leaves A and C.
    EXPECT_EQ(paths::normalised("C:/A//./B/../C", "C:\\X"), "C:\\A\\C");
    EXPECT_EQ(paths::normalised("sub\\", "D:\\x"), "D:\\x\\sub");
    // The leading double backslash marks a share and must survive, although doubled separators
    // further in collapse to one.
    EXPECT_EQ(paths::normalised("\\\\srv\\share\\a\\", "C:\\"), "\\\\srv\\share\\a");
}
#else
TEST(Paths, ExactBytesAndCaseOnLinux)
{
    EXPECT_EQ(paths::childFolder("/home/u/", "Fotos"), "/home/u/Fotos/");
    // The parent gains its missing separator, and a byte that is not valid UTF-8 passes through
    // untouched.
    EXPECT_EQ(paths::childFolder("/x", "a\xff"), "/x/a\xff/");
    EXPECT_FALSE(paths::same("/fotos/", "/FOTOS/"));
    EXPECT_FALSE(paths::startsWith("/home/U/x/", "/home/u/"));
    EXPECT_EQ(paths::componentsBelow("/home/u/", "/home/u/a//b/"), (Names{"a", "b"}));
    EXPECT_FALSE(paths::isAbsolute("C:\\x"));
    // At the root ".." has nothing to remove, so the result stays "/".
    EXPECT_EQ(paths::normalised("/..", "/x"), "/");
    EXPECT_EQ(paths::normalised("?", "/x"), "/x/?");
}
#endif

// Every sequence of UTF-16 code units, lone surrogates included, comes back unchanged.
TEST(WideChar, CodeUnitsSurviveTheRoundTrip)
{
    const std::vector<std::u16string> cases = {
        u"", u"plain", u"\u00e4\u00df\u20ac", u"\U0001F600 pair",
        std::u16string(1, char16_t(0xD800)), std::u16string(1, char16_t(0xDFFF)),
        std::u16string{u'a', char16_t(0xDC00), char16_t(0xD800), u'b'},  // low before high: two lone ones
        std::u16string{char16_t(0xD83D)} + u"x",
    };
    for (const std::u16string& units : cases)
        EXPECT_EQ(widechar::fromWtf8(widechar::toWtf8(units)), units);
    EXPECT_EQ(widechar::toWtf8(u"\u00e4"), "\xc3\xa4");
    EXPECT_EQ(widechar::toWtf8(std::u16string(1, char16_t(0xD800))), "\xed\xa0\x80");
    // The pair D83D DE00 is joined into one code point and written as four bytes; encoding each
    // half alone would give six.
    EXPECT_EQ(widechar::toWtf8(u"\U0001F600"), "\xf0\x9f\x98\x80");
}

// Bytes that never came from a name (not WTF-8) keep one code unit each.
TEST(WideChar, ForeignBytesAreKeptOneUnitEach)
{
    // The literal is split because "\xffb" would be read as one longer hex escape.
    EXPECT_EQ(widechar::fromWtf8("a\xff" "b"), (std::u16string{u'a', char16_t(0xFF), u'b'}));
    EXPECT_EQ(widechar::fromWtf8("\xc0\x80"), (std::u16string{char16_t(0xC0), char16_t(0x80)}));  // overlong
    // These two bytes begin a three-byte sequence, such as E2 82 AC for the euro sign.
    EXPECT_EQ(widechar::fromWtf8("\xe2\x82"), (std::u16string{char16_t(0xE2), char16_t(0x82)}));  // cut short
}

}  // namespace
