#include "platform/collation.h"

#include <gtest/gtest.h>

#include <QCollator>

#include <algorithm>
#include <random>

using Names = std::vector<std::string>;

namespace {

Names sorted(Names names, const char* locale)
{
    const std::vector<std::uint32_t> order = collation::sortedOrder(names, QLocale(QString::fromLatin1(locale)));
    Names result;
    for (const std::uint32_t i : order)
        result.push_back(names[i]);
    return result;
}

const char* const locales[] = {"C", "de_DE", "en_US", "cs_CZ", "da_DK", "sv_SE", "hu_HU", "th_TH", "ja_JP", "tr_TR"};

}  // namespace

TEST(Collation, CaseIgnoredByTheLocalesRulesTiesByTheBytes)
{
    const Names names = {"Zebra", "apfel", "\xC3\x84rger", "Apfel", "10", "9", "_x", "b", "\xC3\x96l", "a b", "ab",
                         "ch", "h", "i", "c"};
    struct Case
    {
        const char* locale;
        Names expected;
    };
    // Without a language (C), the root collation: Ärger with the A's, case ignored, "_" and the
    // digits before the letters, digit by digit. Czech sorts "ch" after "h"; Swedish puts Ö after Z.
    const Names root = {"_x", "10", "9", "a b", "ab", "Apfel", "apfel", "\xC3\x84rger", "b",
                        "c", "ch", "h", "i", "\xC3\x96l", "Zebra"};
    const Case cases[] = {
        {"C", root},
        {"de_DE", root},
        {"cs_CZ", {"_x", "10", "9", "a b", "ab", "Apfel", "apfel", "\xC3\x84rger", "b", "c", "h",
                   "ch", "i", "\xC3\x96l", "Zebra"}},
        {"sv_SE", {"_x", "10", "9", "a b", "ab", "Apfel", "apfel", "b", "c", "ch", "h", "i",
                   "Zebra", "\xC3\x84rger", "\xC3\x96l"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sorted(names, c.locale), c.expected) << c.locale;
    EXPECT_TRUE(sorted({}, "de_DE").empty());
}

// A name that is not UTF-8 is shown with U+FFFD, which collates last.
TEST(Collation, ANameThatIsNoUtf8CollatesAsTheScreenShowsIt)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows names are UTF-16: none holds bytes that are no UTF-8";
#endif
    for (const char* locale : {"C", "de_DE", "sv_SE"})
        EXPECT_EQ(sorted({"\xFF.jpg", "Zebra", "\xC3\x96l", "apfel"}, locale).back(), "\xFF.jpg") << locale;
}

// Names of plain ASCII take a shorter way to their keys; it must give the full collation's order,
// which a single name beyond ASCII in the list brings back.
TEST(Collation, AsciiNamesSortAsTheFullCollationDoes)
{
    std::mt19937 random(13);
    std::uniform_int_distribution<int> length(1, 6), character(0x20, 0x7E), common(0, 7);
    const std::string frequent = "aAcChH0_";
    Names names;
    for (int i = 0; i < 3000; ++i) {
        // Half begin alike, as a camera names its pictures, past the eight characters the sort
        // looks at first.
        std::string name = i % 2 ? "IMG_0000" : "";
        for (int n = length(random); n > 0; --n)
            name.push_back(common(random) < 4 ? frequent[std::size_t(common(random))] : char(character(random)));
        names.push_back(name);
    }
    const std::string beyondAscii = "\xC3\xA9t\xC3\xA9";
    for (const char* locale : locales) {
        Names full = names;
        full.push_back(beyondAscii);
        full = sorted(full, locale);
        full.erase(std::find(full.begin(), full.end(), beyondAscii));
        EXPECT_EQ(sorted(names, locale), full) << locale;
    }
}

// The order agrees with QCollator on the same locale with case ignored; the bytes decide only
// where the collator finds two names alike.
TEST(Collation, AgreesWithQCollator)
{
    const Names names = {"Zebra", "apfel", "\xC3\x84rger", "Apfel", "10", "9", "_x", "b", "\xC3\x96l", "\xC3\xA9t\xC3\xA9",
                         "ete", "\xC3\xA8te", "ETE", "\xC3\x9F", "ss", "SS", "x-y", "x y", "xy", "\xC5\x81\xC3\xB3\x64\xC5\xBA"};
    for (const char* locale : locales) {
        if (QLatin1String(locale) == QLatin1String("C"))
            continue;  // QCollator compares C by code units; the program uses the root collation there
        QCollator collator{QLocale(QString::fromLatin1(locale))};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        const Names order = sorted(names, locale);
        for (std::size_t i = 1; i < order.size(); ++i) {
            const int c = collator.compare(QString::fromStdString(order[i - 1]), QString::fromStdString(order[i]));
            EXPECT_TRUE(c < 0 || (c == 0 && order[i - 1] < order[i])) << locale << ": " << order[i - 1] << " before " << order[i];
        }
    }
}
