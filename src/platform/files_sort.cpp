#include "files.h"

#include <algorithm>
#include <cstdint>

// The one order of file names, the same on every system: names are byte strings (WTF-8 where
// the system keeps UTF-16), compared by a folded key.

namespace files {

namespace {

// Case folding for sorting: ASCII, Latin-1 and basic Cyrillic capitals become small letters.
// Only whole, valid two-byte sequences are touched, so other bytes keep their order.
void appendFolded(std::string& key, std::string_view name)
{
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c >= 'A' && c <= 'Z') {
            key.push_back(static_cast<char>(c + 32));
        } else if (c < 0x80 || i + 1 >= name.size()) {
            key.push_back(static_cast<char>(c));
        } else {
            const auto d = static_cast<unsigned char>(name[i + 1]);
            unsigned code = ((c & 0x1Fu) << 6) | (d & 0x3Fu);
            const bool pair = (c & 0xE0u) == 0xC0u && (d & 0xC0u) == 0x80u && code >= 0x80;
            if (!pair) {
                key.push_back(static_cast<char>(c));
                continue;
            }
            if ((code >= 0xC0 && code <= 0xDE && code != 0xD7) || (code >= 0x410 && code <= 0x42F))
                code += 0x20;
            else if (code >= 0x400 && code <= 0x40F)
                code += 0x50;
            key.push_back(static_cast<char>(0xC0u | (code >> 6)));
            key.push_back(static_cast<char>(0x80u | (code & 0x3Fu)));
            ++i;
        }
    }
}

}  // namespace

void sortNoCase(std::vector<std::string>& names)
{
    // One buffer of folded keys, so that the comparisons touch no allocation.
    std::string keys;
    std::vector<std::pair<std::size_t, std::size_t>> spans(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::size_t start = keys.size();
        appendFolded(keys, names[i]);
        spans[i] = {start, keys.size() - start};
    }
    struct Item
    {
        std::string_view key;
        std::uint32_t index;
    };
    std::vector<Item> items(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        items[i] = {std::string_view(keys).substr(spans[i].first, spans[i].second), static_cast<std::uint32_t>(i)};
    std::sort(items.begin(), items.end(), [&names](const Item& a, const Item& b) {
        if (const int c = a.key.compare(b.key); c != 0)
            return c < 0;
        return names[a.index] < names[b.index];
    });
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (const Item& item : items)
        sorted.push_back(std::move(names[item.index]));
    names = std::move(sorted);
}

}  // namespace files
