// The profile reader and writer on any text: the input is section, key, value, a second
// section and key to look up, each ended by a NUL byte, then the file's text.
// Properties: a written value reads back, writing it again changes nothing, and every other
// value of the file reads as before (the bytes outside the written entry are kept).

#include "input.h"

#include "platform/profile.h"

#include <algorithm>
#include <string>

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return lower(x) == lower(y);
    });
}

bool hasOuterBlanks(std::string_view value)
{
    return !value.empty() && (value.front() == ' ' || value.front() == '\t' || value.back() == ' ' || value.back() == '\t');
}

// A value that reads back as written: no blanks to trim, no quotes to take off, not too long.
bool readsBackAsWritten(std::string_view value)
{
    if (value.size() > profile::maxValueLength || hasOuterBlanks(value))
        return false;
    return !(value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto f = splitInput(data, size, 5);
    const std::string_view section = f[0], key = f[1], value = f[2], probeSection = f[3], probeKey = f[4], text = f[5];

    const auto before = profile::findValue(text, probeSection, probeKey);
    FUZZ_CHECK(!before || before->size() <= profile::maxValueLength);
    if (profile::checkEntry(section, key, value))
        return 0;

    const std::string written = profile::withValue(text, section, key, value);
    if (readsBackAsWritten(value))
        FUZZ_CHECK(profile::findValue(written, section, key) == std::string(value));
    if (!hasOuterBlanks(value))  // blanks around a value are read as none, so they would add up
        FUZZ_CHECK(profile::withValue(written, section, key, value) == written);
    if (!(sameName(probeSection, section) && sameName(probeKey, key)))
        FUZZ_CHECK(profile::findValue(written, probeSection, probeKey) == before);

    // A new entry only adds bytes: the old text stands in the new one, cut in one place.
    if (!profile::findValue(text, section, key)) {
        const std::size_t prefix = std::size_t(std::mismatch(text.begin(), text.end(), written.begin()).first - text.begin());
        const std::size_t suffix = std::size_t(std::mismatch(text.rbegin(), text.rend(), written.rbegin()).first - text.rbegin());
        FUZZ_CHECK(written.size() > text.size() && prefix + suffix >= text.size());
    }
    return 0;
}
