#pragma once

// What every call into the system needs, for the platform units' own use: the error of the
// last call that failed (errno; GetLastError on Windows) as an error code, and the guard for
// names that a C string would cut short.

#include <string_view>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

namespace platform {

inline std::error_code lastError()
{
#ifdef _WIN32
    return {static_cast<int>(GetLastError()), std::system_category()};
#else
    return {errno, std::generic_category()};
#endif
}

// A name holding a NUL byte would reach the system cut short and act on another entry.
inline bool holdsNul(std::string_view name) { return name.find('\0') != std::string_view::npos; }

}  // namespace platform
