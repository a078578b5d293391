#include "platform/collationorder.h"

#include <QLocale>

#include <unicode/ucol.h>
#include <unicode/uset.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace collation {

namespace {

struct CollatorCloser
{
    void operator()(UCollator* collator) const { ucol_close(collator); }
};
using Collator = std::unique_ptr<UCollator, CollatorCloser>;

struct SetCloser
{
    void operator()(USet* set) const { uset_close(set); }
};

// The ICU name of a locale's collation; "" is the root, for C and POSIX.
std::string collationName(const QLocale& locale)
{
    if (locale.language() == QLocale::C)
        return {};
    return locale.bcp47Name().replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
}

// Set up as QCollator sets up its collator for case-insensitive comparison.
Collator openCollator(const QLocale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    Collator collator(ucol_open(collationName(locale).c_str(), &status));
    if (U_FAILURE(status))
        return nullptr;
    ucol_setAttribute(collator.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(collator.get(), UCOL_STRENGTH, UCOL_SECONDARY, &status);
    ucol_setAttribute(collator.get(), UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
    ucol_setAttribute(collator.get(), UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    return U_FAILURE(status) ? nullptr : std::move(collator);
}

constexpr unsigned char firstPrintable = 0x20;
constexpr unsigned char lastPrintable = 0x7E;

bool printableAscii(std::string_view name)
{
    return std::all_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= firstPrintable && u <= lastPrintable;
    });
}

// Whether the locale changes how any ASCII character collates (a contraction such as Czech "ch",
// an expansion, a new weight). The root collation itself maps each of them to one element.
bool tailorsAscii(const UCollator* collator)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<USet, SetCloser> tailored(ucol_getTailoredSet(collator, &status));
    if (U_FAILURE(status))
        return true;
    constexpr int32_t capacity = 64;
    UChar text[capacity];
    for (int32_t i = 0; i < uset_getItemCount(tailored.get()); ++i) {
        UChar32 start = 0, end = 0;
        status = U_ZERO_ERROR;
        const int32_t length = uset_getItem(tailored.get(), i, &start, &end, text, capacity, &status);
        if (U_FAILURE(status) || length > capacity)
            return true;
        if (length == 0 && start < 0x80)
            return true;
        if (std::any_of(text, text + length, [](UChar c) { return c < 0x80; }))
            return true;
    }
    return false;
}

using Ranks = std::array<unsigned char, 128>;

// Where every printable ASCII character collates as one element of its own that no level ignores,
// and two of them with the same primary weight are alike at every level the collator looks at,
// names of printable ASCII compare exactly as the sequences of their characters' primary ranks
// (1 and up). That holds for the root collation and most languages; elsewhere there are no ranks.
std::optional<Ranks> asciiRanks(const UCollator* collator)
{
    if (tailorsAscii(collator))
        return std::nullopt;
    struct Single
    {
        unsigned char c;
        std::string key;
        std::string_view primary() const { return std::string_view(key).substr(0, key.find('\x01')); }
    };
    std::vector<Single> singles;
    for (unsigned c = firstPrintable; c <= lastPrintable; ++c) {
        const UChar text = static_cast<UChar>(c);
        std::string key(32, '\0');
        const int32_t length = ucol_getSortKey(collator, &text, 1, reinterpret_cast<uint8_t*>(key.data()), 32);
        if (length <= 0 || length > 32)
            return std::nullopt;
        key.resize(static_cast<std::size_t>(length));
        singles.push_back({static_cast<unsigned char>(c), std::move(key)});
        if (singles.back().primary().empty())
            return std::nullopt;
    }
    std::sort(singles.begin(), singles.end(), [](const Single& a, const Single& b) { return a.key < b.key; });
    Ranks ranks{};
    unsigned char rank = 0;
    for (std::size_t i = 0; i < singles.size(); ++i) {
        const bool samePrimary = i > 0 && singles[i].primary() == singles[i - 1].primary();
        if (samePrimary && singles[i].key != singles[i - 1].key)
            return std::nullopt;
        if (!samePrimary)
            ++rank;
        ranks[singles[i].c] = rank;
    }
    return ranks;
}

const char* nameAt(const std::vector<std::string>& names, std::size_t i) { return names[i].c_str(); }
const char* nameAt(const files::NameList& names, std::size_t i) { return names.c_str(i); }

// The sort keys of all names, packed one after the other, each ending in a zero byte (no key
// holds one before its end), and the sort over them. Where ranks serve, a name's key is its
// characters' ranks, read from the name itself as the sort goes: no key is stored at all.
class KeyArena
{
public:
    explicit KeyArena(std::size_t count) { items_.reserve(count); }

    // Room for a key of up to n bytes after the last one.
    unsigned char* room(std::size_t n)
    {
        if (used_ + n + 1 > std::numeric_limits<std::uint32_t>::max())
            throw std::length_error("too many sort keys");
        bytes_.resize(used_ + n + 1);
        return bytes_.data() + used_;
    }

    // Keeps the first length bytes of the room as the key of names[index].
    void commit(std::uint32_t index, std::size_t length)
    {
        bytes_[used_ + length] = 0;
        items_.push_back({head(bytes_.data() + used_), static_cast<std::uint32_t>(used_), index});
        used_ += length + 1;
    }

    // The key of names[index] is the ranks of its characters; the first skip characters, which
    // every name shares, are left out.
    void commitRanked(std::uint32_t index, const char* name, const Ranks& ranks, std::size_t skip)
    {
        name += skip;
        unsigned char first[8] = {};
        for (std::size_t i = 0; i < 8 && name[i]; ++i)
            first[i] = ranks[static_cast<unsigned char>(name[i])];
        items_.push_back({head(first), 0, index});
        ranks_ = &ranks;
        skip_ = skip;
    }

    template <class Names>
    std::vector<std::uint32_t> order(const Names& names)
    {
        std::sort(items_.begin(), items_.end(), [&](const Item& a, const Item& b) {
            if (a.head != b.head)
                return a.head < b.head;
            if (const int c = compareTails(names, a, b); c != 0)
                return c < 0;
            return std::strcmp(nameAt(names, a.index), nameAt(names, b.index)) < 0;
        });
        std::vector<std::uint32_t> result;
        result.reserve(items_.size());
        for (const Item& item : items_)
            result.push_back(item.index);
        return result;
    }

private:
    struct Item
    {
        std::uint64_t head;  // the key's first eight bytes, big-endian, zero-padded
        std::uint32_t offset;
        std::uint32_t index;
    };

    static std::uint64_t head(const unsigned char* key)
    {
        std::uint64_t value = 0;
        bool ended = false;
        for (std::size_t i = 0; i < 8; ++i) {
            ended = ended || key[i] == 0;
            value = (value << 8) | (ended ? 0u : key[i]);
        }
        return value;
    }

    // For two equal heads: a head ending in a zero byte holds the whole key, and then the other
    // key, which has no zero byte before its end, is the same.
    template <class Names>
    int compareTails(const Names& names, const Item& a, const Item& b) const
    {
        if ((a.head & 0xFF) == 0)
            return 0;
        if (!ranks_)
            return std::strcmp(reinterpret_cast<const char*>(bytes_.data() + a.offset + 8),
                               reinterpret_cast<const char*>(bytes_.data() + b.offset + 8));
        const char* x = nameAt(names, a.index) + skip_ + 8;
        const char* y = nameAt(names, b.index) + skip_ + 8;
        for (;; ++x, ++y) {
            const int c = int(*x ? (*ranks_)[static_cast<unsigned char>(*x)] : 0)
                        - int(*y ? (*ranks_)[static_cast<unsigned char>(*y)] : 0);
            if (c != 0 || !*x)
                return c;
        }
    }

    std::vector<Item> items_;
    std::vector<unsigned char> bytes_;
    std::size_t used_ = 0;
    const Ranks* ranks_ = nullptr;
    std::size_t skip_ = 0;
};

// The number of leading bytes all names share, as the pictures of one camera share "IMG_0".
template <class Names>
std::size_t commonPrefix(const Names& names)
{
    if (names.empty())
        return 0;
    const char* first = nameAt(names, 0);
    std::size_t length = std::strlen(first);
    for (std::size_t i = 1; i < names.size() && length > 0; ++i) {
        const char* name = nameAt(names, i);
        std::size_t same = 0;
        while (same < length && name[same] == first[same])
            ++same;
        length = same;
    }
    return length;
}

// Names that share their first bytes are told apart by what follows, so the shared part is
// left out of the keys: the first eight bytes the sort compares are then the ones that differ.
template <class Names>
void rankKeys(KeyArena& keys, const Names& names, const Ranks& ranks)
{
    const std::size_t skip = commonPrefix(names);
    for (std::size_t i = 0; i < names.size(); ++i)
        keys.commitRanked(static_cast<std::uint32_t>(i), nameAt(names, i), ranks, skip);
}

template <class Names>
void collationKeys(KeyArena& keys, const Names& names, const UCollator* collator)
{
    std::vector<UChar> text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string_view name = names[i];
        text.resize(name.size() + 1);
        int32_t length = 0;
        UErrorCode status = U_ZERO_ERROR;
        // Bytes that are not UTF-8 become U+FFFD, as on the screen.
        u_strFromUTF8WithSub(text.data(), static_cast<int32_t>(text.size()), &length, name.data(),
                             static_cast<int32_t>(name.size()), 0xFFFD, nullptr, &status);
        if (U_FAILURE(status))
            length = 0;
        std::size_t room = 3 * static_cast<std::size_t>(length) + 16;
        auto needed = static_cast<std::size_t>(
            ucol_getSortKey(collator, text.data(), length, keys.room(room), static_cast<int32_t>(room)));
        if (needed > room) {
            room = needed;
            needed = static_cast<std::size_t>(
                ucol_getSortKey(collator, text.data(), length, keys.room(room), static_cast<int32_t>(room)));
        }
        // A sort key ends in a zero byte of its own; the arena keeps it out.
        keys.commit(static_cast<std::uint32_t>(i), needed > 0 ? needed - 1 : 0);
    }
}

// Without collation data the bytes decide alone.
template <class Names>
void byteKeys(KeyArena& keys, const Names& names)
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::memcpy(keys.room(names[i].size()), names[i].data(), names[i].size());
        keys.commit(static_cast<std::uint32_t>(i), names[i].size());
    }
}

}  // namespace

template <class Names>
std::vector<std::uint32_t> orderOf(const Names& names, const QLocale& locale)
{
    KeyArena keys(names.size());
    const Collator collator = openCollator(locale);
    std::optional<Ranks> ranks;
    bool ascii = true;
    for (std::size_t i = 0; i < names.size() && ascii; ++i)
        ascii = printableAscii(names[i]);
    if (collator && ascii)
        ranks = asciiRanks(collator.get());
    if (ranks)
        rankKeys(keys, names, *ranks);
    else if (collator)
        collationKeys(keys, names, collator.get());
    else
        byteKeys(keys, names);
    return keys.order(names);
}

template std::vector<std::uint32_t> orderOf(const std::vector<std::string>&, const QLocale&);
template std::vector<std::uint32_t> orderOf(const files::NameList&, const QLocale&);

}  // namespace collation
