#include "platform/collationorder.h"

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

std::string sortKey(const wchar_t* locale, std::string_view name)
{
    const std::wstring text = widechar::toWide(name);
    const DWORD flags = LCMAP_SORTKEY | LINGUISTIC_IGNORECASE;
    const int size = LCMapStringEx(locale, flags, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                   nullptr, 0);
    if (size <= 0)
        return std::string(name);
    std::string key(static_cast<std::size_t>(size), '\0');
    LCMapStringEx(locale, flags, text.c_str(), static_cast<int>(text.size()), reinterpret_cast<LPWSTR>(key.data()),
                  size, nullptr, nullptr, 0);
    return key;
}

}  // namespace

// The order of the keys, ties broken by the names' bytes.
template <typename Names>
std::vector<std::uint32_t> orderOf(const Names& names, const QLocale& locale)
{
    const std::wstring name = localeName(locale);
    const wchar_t* which = name.empty() ? LOCALE_NAME_USER_DEFAULT : name.c_str();
    std::vector<std::string> keys;
    keys.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        keys.push_back(sortKey(which, std::string_view(names[i])));
    std::vector<std::uint32_t> order(names.size());
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (const int c = keys[a].compare(keys[b]); c != 0)
            return c < 0;
        return std::string_view(names[a]) < std::string_view(names[b]);
    });
    return order;
}

template std::vector<std::uint32_t> orderOf(const std::vector<std::string>&, const QLocale&);
template std::vector<std::uint32_t> orderOf(const files::NameList&, const QLocale&);

}  // namespace collation
