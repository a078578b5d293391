#include "platform/paths.h"
#include "platform/widechar.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Names = std::vector<std::string>;

#ifdef _WIN32
TEST(Paths, DriveRootsBackslashesAndCaseFolded)
{
    EXPECT_EQ(paths::withSeparator("C:"), "C:\\");
    EXPECT_EQ(paths::withSeparator("C:\\A\\"), "C:\\A\\");
    EXPECT_EQ(paths::childFolder("C:\\", "Fotos"), "C:\\FOTOS\\");
    EXPECT_EQ(paths::childFolder("C:\\X\\", "\xc3\xa4rger"), "C:\\X\\\xc3\xa4RGER\\");  // only a-z change
    EXPECT_TRUE(paths::same("c:\\fotos\\", "C:\\FOTOS\\"));
    EXPECT_TRUE(paths::same("C:/Fotos/", "C:\\FOTOS\\"));
    EXPECT_FALSE(paths::same("C:\\FOTO\\", "C:\\FOTOS\\"));
    EXPECT_TRUE(paths::startsWith("c:\\fotos\\x\\", "C:\\"));
    EXPECT_EQ(paths::componentsBelow("C:\\", "C:\\A\\B\\"), (Names{"A", "B"}));
    EXPECT_EQ(paths::lastName("C:\\A\\Bild\\"), "Bild");
    EXPECT_EQ(paths::lastName("C:\\"), "");
    EXPECT_TRUE(paths::isAbsolute("C:\\x"));
    EXPECT_TRUE(paths::isAbsolute("\\\\server\\share\\x"));
    EXPECT_FALSE(paths::isAbsolute("x\\y"));
    EXPECT_EQ(paths::join("C:\\", "a"), "C:\\a");
    EXPECT_EQ(paths::join("C:\\x", "a"), "C:\\x\\a");
    EXPECT_EQ(paths::normalised("C:\\A\\B\\", "C:\\X"), "C:\\A\\B");
    EXPECT_EQ(paths::normalised("C:\\", "C:\\X"), "C:\\");
    EXPECT_EQ(paths::normalised("C:/A//./B/../C", "C:\\X"), "C:\\A\\C");
    EXPECT_EQ(paths::normalised("sub\\", "D:\\x"), "D:\\x\\sub");
    EXPECT_EQ(paths::normalised("\\\\srv\\share\\a\\", "C:\\"), "\\\\srv\\share\\a");
}
#else
TEST(Paths, OneRootSlashesAndExactBytes)
{
    EXPECT_EQ(paths::withSeparator("/a"), "/a/");
    EXPECT_EQ(paths::withSeparator("/"), "/");
    EXPECT_EQ(paths::childFolder("/home/u/", "Fotos"), "/home/u/Fotos/");
    EXPECT_EQ(paths::childFolder("/x", "a\xff"), "/x/a\xff/");
    EXPECT_FALSE(paths::same("/fotos/", "/FOTOS/"));
    EXPECT_TRUE(paths::same("/Fotos/", "/Fotos/"));
    EXPECT_TRUE(paths::startsWith("/home/u/x/", "/home/u/"));
    EXPECT_FALSE(paths::startsWith("/home/U/x/", "/home/u/"));
    EXPECT_EQ(paths::componentsBelow("/", "/a/b/"), (Names{"a", "b"}));
    EXPECT_EQ(paths::componentsBelow("/home/u/", "/home/u/a//b/"), (Names{"a", "b"}));
    EXPECT_EQ(paths::lastName("/a/Bild/"), "Bild");
    EXPECT_EQ(paths::lastName("/"), "");
    EXPECT_TRUE(paths::isAbsolute("/x"));
    EXPECT_FALSE(paths::isAbsolute("C:\\x"));
    EXPECT_EQ(paths::join("/", "a"), "/a");
    EXPECT_EQ(paths::join("/x", "a"), "/x/a");
    EXPECT_EQ(paths::normalised("/a/b/", "/x"), "/a/b");
    EXPECT_EQ(paths::normalised("/", "/x"), "/");
    EXPECT_EQ(paths::normalised("/a//b/./", "/x"), "/a/b");
    EXPECT_EQ(paths::normalised("/a/b/../c", "/x"), "/a/c");
    EXPECT_EQ(paths::normalised("/..", "/x"), "/");
    EXPECT_EQ(paths::normalised("sub/", "/x"), "/x/sub");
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
    EXPECT_EQ(widechar::toWtf8(u"\U0001F600"), "\xf0\x9f\x98\x80");
}

// Bytes that never came from a name (not WTF-8) keep one code unit each.
TEST(WideChar, ForeignBytesAreKeptOneUnitEach)
{
    EXPECT_EQ(widechar::fromWtf8("a\xff" "b"), (std::u16string{u'a', char16_t(0xFF), u'b'}));
    EXPECT_EQ(widechar::fromWtf8("\xc0\x80"), (std::u16string{char16_t(0xC0), char16_t(0x80)}));  // overlong
    EXPECT_EQ(widechar::fromWtf8("\xe2\x82"), (std::u16string{char16_t(0xE2), char16_t(0x82)}));  // cut short
}

}  // namespace
