#include "platform/profile.h"

#include <algorithm>

// The rules on the file's text. The text is taken as bytes: a file of garbage is just a file
// with no matching lines.

namespace profile {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return lower(x) == lower(y);
    });
}

// A span [begin, end) of the text with its blanks on both sides left out.
struct Span
{
    std::size_t begin = 0;
    std::size_t end = 0;
};

Span trimmed(std::string_view text, std::size_t begin, std::size_t end)
{
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return {begin, end};
}

std::string_view part(std::string_view text, Span s) { return text.substr(s.begin, s.end - s.begin); }

enum class Kind { Other, Section, Key };

// One line: its content without the line end, and where the next line starts.
struct Line
{
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t next = 0;
    Kind kind = Kind::Other;
    Span name;   // the section's or key's name
    Span value;  // the key's value
};

Line lineAt(std::string_view text, std::size_t begin)
{
    Line line;
    line.begin = begin;
    // CR LF, LF and a lone CR each end a line, as the Windows functions read a file.
    const std::size_t stop = text.find_first_of("\r\n", begin);
    line.end = stop == std::string_view::npos ? text.size() : stop;
    line.next = line.end;
    if (line.next < text.size())
        line.next += text.substr(line.next, 2) == "\r\n" ? 2 : 1;

    const Span content = trimmed(text, begin, line.end);
    if (content.begin == content.end || text[content.begin] == ';')
        return line;
    if (text[content.begin] == '[') {
        // Searched within the line only: from a line without "]" a search over the text before
        // it would run back to the start of the file, once per line.
        const std::size_t close = part(text, content).rfind(']');
        if (close != std::string_view::npos && close > 0) {
            line.kind = Kind::Section;
            line.name = trimmed(text, content.begin + 1, content.begin + close);
        }
        return line;
    }
    const std::size_t eq = text.substr(0, content.end).find('=', content.begin);
    if (eq != std::string_view::npos) {
        line.kind = Kind::Key;
        line.name = trimmed(text, content.begin, eq);
        line.value = trimmed(text, eq + 1, content.end);
    }
    return line;
}

// Where a key is or would go in the text.
struct Place
{
    bool sectionFound = false;
    bool keyFound = false;
    Span value;                       // the key's value, when found
    std::size_t insertAfter = 0;      // the line after which a new key goes, when not found
};

Place locate(std::string_view text, std::string_view section, std::string_view key)
{
    Place place;
    bool inSection = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const Line line = lineAt(text, pos);
        pos = line.next;
        if (line.kind == Kind::Section) {
            if (inSection)
                break;  // the first section of that name wins
            inSection = !place.sectionFound && sameName(part(text, line.name), section);
            if (inSection) {
                place.sectionFound = true;
                place.insertAfter = line.begin;
            }
        } else if (inSection && line.kind == Kind::Key) {
            if (sameName(part(text, line.name), key)) {
                place.keyFound = true;
                place.value = line.value;
                return place;
            }
            place.insertAfter = line.begin;
        }
    }
    return place;
}

std::string_view unquoted(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

bool hasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

std::optional<std::string> findValue(std::string_view text, std::string_view section, std::string_view key)
{
    const Place place = locate(text, section, key);
    if (!place.keyFound)
        return std::nullopt;
    return std::string(unquoted(part(text, place.value)).substr(0, maxValueLength));
}

std::error_code checkEntry(std::string_view section, std::string_view key, std::string_view value)
{
    const Span s = trimmed(section, 0, section.size());
    const Span k = trimmed(key, 0, key.size());
    const bool valid = s.begin == 0 && s.end == section.size() && !section.empty() && section.find(']') == std::string_view::npos && !hasLineBreak(section)
                       && k.begin == 0 && k.end == key.size() && !key.empty()
                       && key.find('=') == std::string_view::npos && key.front() != ';' && key.front() != '['
                       && !hasLineBreak(key) && !hasLineBreak(value);
    return valid ? std::error_code() : std::make_error_code(std::errc::invalid_argument);
}

std::string withValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view value)
{
    const Place place = locate(text, section, key);
    std::string result(text);
    if (place.keyFound)
        return result.replace(place.value.begin, place.value.end - place.value.begin, value);

    const std::string entry = std::string(key) + "=" + std::string(value) + "\r\n";
    if (place.sectionFound) {
        const Line after = lineAt(text, place.insertAfter);
        const bool ended = after.next > after.end;
        result.insert(after.next, entry);
        if (!ended)
            result.insert(after.next, "\r\n");
        return result;
    }
    if (!result.empty() && result.back() != '\n' && result.back() != '\r')
        result.append("\r\n");
    result.append("[").append(section).append("]\r\n").append(entry);
    return result;
}

}  // namespace profile
