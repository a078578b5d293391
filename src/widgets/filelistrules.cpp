/*
 * Decides which names of a folder the list shows and how a press or pointer movement counts. A
 * folder's entries pass through listedNames, which drops directories, hidden and system files, and
 * then through applyMask, which collects the matches pattern by pattern and sorts them. A
 * NamePattern is prepared once in its constructor and then compares names either as ASCII bytes or
 * as case-folded code points. Nothing here keeps state between calls.
 */
#include "widgets/filelistbox.h"

#include "platform/collation.h"
#include "platform/files.h"

namespace filelist {

namespace {

// No real star position, so 0 stays usable for a pattern that begins with "*".
constexpr std::size_t none = static_cast<std::size_t>(-1);

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool isAscii(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Wildcard match with one step of backtracking to the last "*": linear for the patterns
// people write, never exponential.
template <class Char, class Fold>
bool wildcard(const Char* s, std::size_t n, const Char* p, std::size_t m, Fold fold)
{
    // Only the name goes through fold; the pattern must arrive folded already.
    std::size_t i = 0, j = 0, star = none, resume = 0;
    while (i < n) {
        // Tested before the literal comparison, or a "*" in the name would use up the wildcard as
        // a plain character.
        if (j < m && p[j] == Char('*')) {
            star = j++;
            resume = i;
        } else if (j < m && (p[j] == Char('?') || p[j] == fold(s[i]))) {
            ++i;
            ++j;
        } else if (star != none) {
            // The last star takes one more character and the rest is tried again: "*.txt" on
            // "a.b.txt" fails at "b" after the first dot, then succeeds from the second.
            j = star + 1;
            i = ++resume;
        } else {
            return false;
        }
    }
    while (j < m && p[j] == Char('*'))
        ++j;
    return j == m;
}

template <class Char, class Fold>
bool matchWithDotStar(std::basic_string_view<Char> name, std::basic_string_view<Char> pattern, Fold fold)
{
    if (wildcard(name.data(), name.size(), pattern.data(), pattern.size(), fold))
        return true;
    // The original platform's rules for a pattern's last dot: "x.*" also matches "x", which
    // makes "*.*" match every name, and "x." matches the names of x without an extension.
    const std::size_t m = pattern.size();
    // For "x.*" m is 3, so the name is compared with the first character alone.
    if (m >= 2 && pattern[m - 2] == Char('.') && pattern[m - 1] == Char('*'))
        return wildcard(name.data(), name.size(), pattern.data(), m - 2, fold);
    return m >= 1 && pattern[m - 1] == Char('.') && name.find(Char('.')) == name.npos
        && wildcard(name.data(), name.size(), pattern.data(), m - 1, fold);
}

std::u32string foldedWide(const QString& text)
{
    // Code points rather than UTF-16 units, so "?" takes a character outside the basic plane
    // whole.
    const QList<uint> ucs4 = text.toCaseFolded().toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

bool isValid(const QString& pattern)
{
    if (pattern.isEmpty())
        return false;
    for (const QChar c : pattern) {
        if (c.unicode() < 0x20 || QStringLiteral("<>:\"/\\|").contains(c))
            return false;
    }
    return true;
}

}  // namespace

NamePattern::NamePattern(const QString& pattern) : valid_(isValid(pattern))
{
    if (!valid_)
        return;
    const QByteArray utf8 = pattern.toUtf8();
    ascii_.reserve(static_cast<std::size_t>(utf8.size()));
    for (const char c : utf8)
        ascii_.push_back(lowerAscii(c));
    isAscii_ = isAscii(ascii_);
    wide_ = foldedWide(pattern);
    // Runs of stars count too; an empty pattern has already been turned away.
    matchesAll_ = ascii_ == "*.*" || ascii_.find_first_not_of('*') == std::string::npos;
}

bool NamePattern::matches(std::string_view name) const
{
    if (!valid_)
        return false;
    if (matchesAll_)
        return true;
    // Both sides must be ASCII: bytewise, "?" would take only half of a two-byte "ä".
    if (isAscii_ && isAscii(name))
        return matchWithDotStar(name, std::string_view(ascii_), lowerAscii);
    const QString decoded = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    const std::u32string folded = foldedWide(decoded);
    return matchWithDotStar(std::u32string_view(folded), std::u32string_view(wide_), [](char32_t c) { return c; });
}

std::vector<QString> splitPatterns(const QString& patterns)
{
    std::vector<QString> result;
    for (const QString& part : patterns.split(QLatin1Char(';')))
        result.push_back(part);
    return result;
}

bool matchesPattern(std::string_view name, const QString& pattern) { return NamePattern(pattern).matches(name); }

files::NameList applyMask(files::NameList names, const QString& patterns)
{
    std::vector<NamePattern> usable;
    for (const QString& text : splitPatterns(patterns)) {
        NamePattern pattern(text);
        if (pattern.valid())
            usable.push_back(std::move(pattern));
    }
    files::NameList result;
    // One match-all pattern needs no comparing; "*.*;*.txt" takes the loop, as "a.txt" must then
    // stand twice. Without a valid pattern the result stays empty.
    if (usable.size() == 1 && usable.front().matchesAll()) {
        result = std::move(names);
    } else {
        for (const NamePattern& pattern : usable)
            for (std::size_t i = 0; i < names.size(); ++i)
                if (pattern.matches(names[i]))
                    result.push_back(names[i]);
    }
    collation::sortNames(result);
    return result;
}

files::NameList listedNames(files::FolderEntries entries, const QString& patterns)
{
    // Has to come before the mask, which receives names without their kinds or folder.
    entries.names.keepIf([&entries](std::size_t i) {
        const files::Attributes a = files::attributesOf(entries.folder, entries.names[i], entries.kinds[i]);
        return !a.directory && !a.hidden && !a.system;
    });
    return applyMask(std::move(entries.names), patterns);
}

PressPlan planPress(bool entryMarked, Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    // The marks survive the press so that several entries can be dragged together.
    if (entryMarked && !shift)
        return {true, true};
    return {false, !shift && !ctrl};
}

bool dragThresholdReached(QPoint pressed, QPoint now)
{
    const QPoint d = now - pressed;
    // Each axis counts alone: a move of (5, 0) is enough, (4, 4) is not.
    return std::abs(d.x()) >= dragThreshold || std::abs(d.y()) >= dragThreshold;
}

}  // namespace filelist
