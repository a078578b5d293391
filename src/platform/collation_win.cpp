#include "collation.h"

#include "platform/widechar.h"

#include <windows.h>

#include <algorithm>
#include <numeric>

// The system's own collation: sort keys from LCMapStringEx with case ignored, in the user's
// locale (or the one asked for), made once per name and compared as bytes.

namespace collation {

namespace {

// Empty for the user's own locale.
std::wstring localeName(const QLocale& locale)
{
    return locale == QLocale::system() ? std::wstring() : locale.bcp47Name().toStdWString();
}

std::string sortKey(const wchar_t* locale, const std::string& name)
{
    const std::u16string units = widechar::fromWtf8(name);
    const std::wstring text(units.begin(), units.end());
    const DWORD flags = LCMAP_SORTKEY | LINGUISTIC_IGNORECASE;
    const int size = LCMapStringEx(locale, flags, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                   nullptr, 0);
    if (size <= 0)
        return name;
    std::string key(static_cast<std::size_t>(size), '\0');
    LCMapStringEx(locale, flags, text.c_str(), static_cast<int>(text.size()), reinterpret_cast<LPWSTR>(key.data()),
                  size, nullptr, nullptr, 0);
    return key;
}

}  // namespace

std::vector<std::uint32_t> sortedOrder(const std::vector<std::string>& names, const QLocale& locale)
{
    const std::wstring name = localeName(locale);
    const wchar_t* which = name.empty() ? LOCALE_NAME_USER_DEFAULT : name.c_str();
    std::vector<std::string> keys;
    keys.reserve(names.size());
    for (const std::string& n : names)
        keys.push_back(sortKey(which, n));
    std::vector<std::uint32_t> order(names.size());
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (const int c = keys[a].compare(keys[b]); c != 0)
            return c < 0;
        return names[a] < names[b];
    });
    return order;
}

void sortNames(std::vector<std::string>& names)
{
    const std::vector<std::uint32_t> order = sortedOrder(names);
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (const std::uint32_t i : order)
        sorted.push_back(std::move(names[i]));
    names = std::move(sorted);
}

}  // namespace collation
