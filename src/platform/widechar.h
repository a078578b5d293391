#pragma once

// Names as Windows keeps them (UTF-16 code units) carried in byte strings: WTF-8, that is
// UTF-8 that also encodes an unpaired surrogate as its own three bytes. Every name the system
// lists comes back to it with the very code units it had, even one that is not valid UTF-16.

#include <string>
#include <string_view>

namespace widechar {

// UTF-16 code units to WTF-8: pairs become one four-byte sequence, lone surrogates three bytes.
std::string toWtf8(std::u16string_view units);

// WTF-8 back to UTF-16 code units. Bytes that are no valid sequence (text that did not come
// from toWtf8) each become the code unit of their Latin-1 reading, so nothing is dropped.
std::u16string fromWtf8(std::string_view bytes);

// WTF-8 as the system's wide characters, for the Windows functions that take UTF-16 (wchar_t
// is a UTF-16 code unit there), and a name they give back as WTF-8.
inline std::wstring toWide(std::string_view wtf8)
{
    const std::u16string units = fromWtf8(wtf8);
    return std::wstring(units.begin(), units.end());
}
inline std::string fromWide(std::wstring_view units) { return toWtf8(std::u16string(units.begin(), units.end())); }

}  // namespace widechar
