/*
 * Converts names between UTF-16 code units and WTF-8 bytes, in both directions without a failure
 * result. toWtf8 joins surrogate pairs before appendCode writes them; fromWtf8 lets decodeAt judge
 * each non-ASCII sequence and splits large code points into pairs again. Units survive the trip to
 * bytes and back, but invalid bytes do not: a lone 0xE9 becomes U+00E9, which is written as C3 A9.
 */
#include "platform/widechar.h"

namespace widechar {
namespace {

bool isHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

void appendCode(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The code point of the sequence at bytes[i], its length in n; 0 when it is no valid
// (shortest-form) sequence. Surrogates are taken, lone or not: that is what WTF-8 adds.
char32_t decodeAt(std::string_view bytes, std::size_t i, std::size_t& n)
{
    const auto b = [&bytes](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = b(i);
    // The leads 0xC0 and 0xC1 get length 2 here and fall only at the shortest-form check below.
    n = lead < 0xC0 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
    if (n == 0 || i + n > bytes.size()) {
        n = 0;
        return 0;
    }
    // Keeps the payload bits of the lead: the mask is 0x1F, 0x0F or 0x07 for n = 2, 3 or 4.
    char32_t c = lead & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) {
            n = 0;
            return 0;
        }
        c = (c << 6) | (b(i + k) & 0x3F);
    }
    // Indexed by n, the smallest code point that needs n bytes. C0 80 decodes to 0, below 0x80,
    // and is refused.
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[n] || c > 0x10FFFF) {
        n = 0;
        return 0;
    }
    return c;
}

}  // namespace

std::string toWtf8(std::u16string_view units)
{
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (isHigh(u) && i + 1 < units.size() && isLow(units[i + 1])) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            appendCode(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
            ++i;
        } else {
            appendCode(out, u);
        }
    }
    return out;
}

std::u16string fromWtf8(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            out.push_back(static_cast<unsigned char>(bytes[i++]));
            continue;
        }
        std::size_t n = 0;
        const char32_t c = decodeAt(bytes, i, n);
        if (n == 0) {
            // Steps over one byte only, so the bytes after a bad lead are judged afresh: E9 41
            // gives U+00E9 and then 'A'.
            out.push_back(static_cast<unsigned char>(bytes[i++]));
        } else if (c >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            i += n;
        } else {
            out.push_back(static_cast<char16_t>(c));
            i += n;
        }
    }
    return out;
}

}  // namespace widechar
