#pragma once

// Profile (INI) files, one value at a time, with the rules of the Windows profile functions:
// sections and keys match without regard to case, blanks around names and values are ignored,
// one pair of matching quotes around a value is removed, the first of duplicates wins and a
// line whose first non-blank character is ";" is a comment. A line ends at CR LF, at LF or at
// a lone CR, so a stray CR never becomes part of a value. Nothing is cached: every read
// reads the file and every write rewrites it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace profile {

// A read returns at most this many characters of a value.
inline constexpr std::size_t maxValueLength = 1023;

// The value of key in section of the file's text, or nullopt when the section or key is missing.
std::optional<std::string> findValue(std::string_view text, std::string_view section, std::string_view key);

// Whether section, key and value can be written without changing the file's structure
// (no line breaks, no "]" in a section, no "=" in a key, no empty names, no blanks around
// names: they would be read without them). Returns
// std::errc::invalid_argument when not.
std::error_code checkEntry(std::string_view section, std::string_view key, std::string_view value);

// The text with key in section set to value: an existing value is replaced in place, a new
// key goes after the last key of its section, a new section at the end. Every other byte
// stays as it was; the lines added end with CRLF, and a CRLF goes first where the line before
// them has no line end. The entry must pass checkEntry.
std::string withValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view value);

// One value from the file; nullopt when the file, the section or the key is missing or the
// file cannot be read.
std::optional<std::string> readString(const std::string& file, std::string_view section, std::string_view key);

// Sets one value in the file, creating the file when missing. The new content is written to a
// temporary file beside the old one and moved over it, so a failed write leaves the old file
// whole. A file that may not be written (no write permission, immutable, read-only mount) is
// left alone and its error returned. On Linux a symbolic link is written through and stays a
// link (a dangling one creates the file it names), but only where platform/links lets it be
// followed: a link planted by another user in a folder others may write is refused, and read
// as missing.
std::error_code writeString(const std::string& file, std::string_view section, std::string_view key,
                            std::string_view value);

}  // namespace profile
