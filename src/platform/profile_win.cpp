#include "platform/profile.h"

#include "platform/widechar.h"

#include <windows.h>

#include <vector>

// The system's own profile functions, one value per call, on the full path of the file.

namespace profile {

namespace {

using widechar::fromWide;
using widechar::toWide;

// Handed as the default: a value no file holds (a control character in it), so that a missing
// key can be told from an empty value.
const wchar_t missingMarker[] = L"\x01zimro-missing\x01";

}  // namespace

std::optional<std::string> readString(const std::string& file, std::string_view section, std::string_view key)
{
    std::vector<wchar_t> buffer(maxValueLength + 1);
    const DWORD length = GetPrivateProfileStringW(toWide(section).c_str(), toWide(key).c_str(), missingMarker,
                                                  buffer.data(), static_cast<DWORD>(buffer.size()),
                                                  toWide(file).c_str());
    const std::wstring_view value(buffer.data(), length);
    if (value == missingMarker)
        return std::nullopt;
    return fromWide(value);
}

std::error_code writeString(const std::string& file, std::string_view section, std::string_view key,
                            std::string_view value)
{
    if (const std::error_code invalid = checkEntry(section, key, value))
        return invalid;
    if (WritePrivateProfileStringW(toWide(section).c_str(), toWide(key).c_str(), toWide(value).c_str(),
                                   toWide(file).c_str()))
        return {};
    const DWORD error = GetLastError();
    return {static_cast<int>(error ? error : ERROR_WRITE_FAULT), std::system_category()};
}

}  // namespace profile
