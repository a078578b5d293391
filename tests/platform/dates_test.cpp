/*
 * Checks how a date becomes text under a given format and locale, and how that text becomes the
 * start of a file name. The cases go from the inside out: formatDate with format, separator and
 * locale all given, then the format and separator a locale yields together with the prefix
 * datePrefix makes of them, then nameSafe by itself. Expected strings are written out, except for
 * the short names of day and month and for today's date, which come from Qt at run time.
 */
#include "platform/dates.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char* format;
    QDate date;
    // Takes the place of each unquoted "/" in the format. Other punctuation is copied, so
    // "yyyy-MM-dd" with '/' still gives "2005-03-04".
    char separator;
    const char* expected;
};

TEST(FormatDate, LettersStandForDayMonthAndYearTheRestIsCopied)
{
    const QDate june19(1998, 6, 19);
    // Day and month below ten show the padding: "d" gives 4 where "dd" gives 04.
    const QDate march4(2005, 3, 4);
    // The length of a run sets the width: one or two year letters give two digits, three or four
    // give four, so "y yyy" turns 2005 into "05 2005". The null date in the last row gives an
    // empty text.
    const Case cases[] = {
        {"dd.MM.yy", june19, '.', "19.06.98"},
        {"M/d/yyyy", june19, '.', "6.19.1998"},
        {"M/d/yyyy", june19, '/', "6/19/1998"},
        {"d.M.yy", march4, '.', "4.3.05"},
        {"yyyy-MM-dd", march4, '/', "2005-03-04"},
        {"m/d/yy", march4, '/', "3/4/05"},           // the fallback, in its lower-case letters
        {"mm/dd/yyyy", march4, '-', "03-04-2005"},
        {"dd.mM.yy", march4, '.', "04.03.05"},       // both spellings of the month letter make one run
        {"y yyy", march4, '/', "05 2005"},
        {"yyyy", QDate(99, 1, 2), '/', "0099"},
        {"yy", QDate(2000, 1, 2), '/', "00"},
        {"'d/'d", march4, '.', "d/4"},                // quoted text is neither a letter nor the separator
        {"dd''MM", march4, '.', "04'03"},
        {"yyyy'年'M'月'd'日'", march4, '/', "2005年3月4日"},
        {"\"am\" d", march4, '/', "am 4"},
        {"d 'offen", march4, '/', "4 offen"},          // an unclosed quote runs to the end
        {"", march4, '/', ""},
        {"dd.MM.yy", QDate(), '.', ""},
    };
    const QLocale german(QLocale::German, QLocale::Germany);
    for (const Case& c : cases)
        EXPECT_EQ(dates::formatDate(QString::fromUtf8(c.format), c.date, QLatin1Char(c.separator), german),
                  QString::fromUtf8(c.expected))
            << c.format;
}

TEST(FormatDate, LongerRunsGiveTheLocaleNamesOfDayAndMonth)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    // Four letters give the full name, while the single "d" in the same format stays a number.
    EXPECT_EQ(dates::formatDate("dddd, d. MMMM yyyy", QDate(2005, 3, 4), '/', german),
              QString::fromUtf8("Freitag, 4. März 2005"));
    // The abbreviations are asked of QLocale, since their spelling depends on Qt's locale data.
    // Day 5 is Friday, as Qt counts from Monday as 1.
    EXPECT_EQ(dates::formatDate("ddd MMM", QDate(2005, 3, 4), '/', german),
              german.dayName(5, QLocale::ShortFormat) + ' ' + german.monthName(3, QLocale::ShortFormat));
}

TEST(DatePrefix, TheLocaleShortFormatMadeANameThenADot)
{
    const QDate june19(1998, 6, 19);
    const struct
    {
        const char* locale;
        const char* format;
        char separator;
        const char* prefix;
    } cases[] = {
        {"de_DE", "dd.MM.yy", '.', "19.06.98."},
        {"en_US", "M/d/yy", '/', "6-19-98."},      // "/" separates folders: the prefix takes "-"
        {"ja_JP", "yyyy/MM/dd", '/', "1998-06-19."},
        {"en_GB", "dd/MM/yyyy", '/', "19-06-1998."},
        {"fr_FR", "dd/MM/yyyy", '/', "19-06-1998."},
        {"sv_SE", "yyyy-MM-dd", '-', "1998-06-19."},
        {"C", "m/d/yy", '/', "6-19-98."},           // names no language's format: the fallback
    };
    // Format, separator and prefix are checked apart, so a failure shows which step went wrong.
    // For en_US, "M/d/yy" gives 6/19/98, the slashes become dashes and the dot is added:
    // "6-19-98.".
    for (const auto& c : cases) {
        const QLocale locale(QString::fromLatin1(c.locale));
        EXPECT_EQ(dates::shortDateFormat(locale), QString::fromLatin1(c.format)) << c.locale;
        EXPECT_EQ(dates::dateSeparator(locale), QLatin1Char(c.separator)) << c.locale;
        EXPECT_EQ(dates::datePrefix(june19, locale), QString::fromLatin1(c.prefix)) << c.locale;
    }
    EXPECT_EQ(dates::shortDateFormat(QLocale::c()), "m/d/yy");
    EXPECT_EQ(dates::todayPrefix(), dates::datePrefix(QDate::currentDate()));
}

TEST(NameSafe, EachCharacterANameCannotHoldBecomesADash)
{
#ifdef _WIN32
    EXPECT_EQ(dates::nameSafe(QStringLiteral("a\\b/c:d*e?f\"g<h>i|j")), "a-b-c-d-e-f-g-h-i-j");
#else
    // Characters are replaced one for one: two slashes in a row give two dashes.
    EXPECT_EQ(dates::nameSafe(QStringLiteral("a/b//c")), "a-b--c");
    EXPECT_EQ(dates::nameSafe(QStringLiteral("a\\b:c*d?e\"f<g>h|i")), "a\\b:c*d?e\"f<g>h|i");
#endif
    EXPECT_EQ(dates::nameSafe(QString::fromUtf8("19.06.98 – 1998年6月19日, ok")),
              QString::fromUtf8("19.06.98 – 1998年6月19日, ok"));
}

}  // namespace
