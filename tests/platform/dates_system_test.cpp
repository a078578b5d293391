// The default prefix through the system's own short date format, under the locale this run was
// started with: ctest runs it once per locale, with LANG set (on Windows under Wine, which
// takes its locale from LANG and asks GetLocaleInfoEx as Windows does).

#include "platform/dates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace {

TEST(SystemDatePrefix, IsANameUnderTheLocaleOfTheRun)
{
    // Windows' short formats give the year in four digits; Wine 8 keeps de-DE and ja-JP without
    // the leading zeros that Windows writes, so either spelling is the system's.
    const struct
    {
        const char* lang;
        const char* linuxPrefix;
        std::array<const char*, 2> windowsPrefixes;
    } cases[] = {
        {"de_DE.UTF-8", "19.06.98.", {"19.06.1998.", "19.6.1998."}},
        {"en_US.UTF-8", "6-19-98.", {"6-19-1998."}},
        {"ja_JP.UTF-8", "1998-06-19.", {"1998-06-19.", "1998-6-19."}},
        {"fr_FR.UTF-8", "19-06-1998.", {"19-06-1998."}},
        {"C.UTF-8", "6-19-98.", {"6-19-1998."}},  // Wine takes C for American English
        {"POSIX", "6-19-98.", {"6-19-1998."}},
    };
    const QString lang = qEnvironmentVariable("LANG");
    for (const auto& c : cases) {
        if (lang != QLatin1String(c.lang))
            continue;
        const std::string prefix = dates::datePrefix(QDate(1998, 6, 19)).toStdString();
#ifdef _WIN32
        const auto& expected = c.windowsPrefixes;
        EXPECT_TRUE(std::find(expected.begin(), expected.end(), prefix) != expected.end()) << prefix;
#else
        EXPECT_EQ(prefix, c.linuxPrefix);
#endif
        EXPECT_EQ(dates::todayPrefix(), dates::datePrefix(QDate::currentDate()));
        return;
    }
    FAIL() << "no case for LANG=" << lang.toStdString();
}

}  // namespace
