// The file list's wildcard patterns on any pattern and name: the input is the pattern, a NUL
// byte, then the name's bytes. Property: the matcher agrees with a plain table-filling matcher
// over the case-folded characters (with the rules of a last ".*" and a last "."), and the case
// of a name's letters never matters.

#include "input.h"

#include "widgets/filelistbox.h"

#include <QString>

#include <string>
#include <vector>

namespace {

std::u32string folded(const QString& text)
{
    const QList<uint> ucs4 = text.toCaseFolded().toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

// Every prefix of the name against every prefix of the pattern.
bool tableMatch(const std::u32string& name, const std::u32string& pattern)
{
    const std::size_t n = name.size(), m = pattern.size();
    std::vector<char> row(n + 1, 0), next(n + 1, 0);
    row[0] = 1;
    for (std::size_t j = 0; j < m; ++j) {
        next.assign(n + 1, 0);
        for (std::size_t i = 0; i <= n; ++i) {
            if (pattern[j] == U'*')
                next[i] = row[i] || (i > 0 && next[i - 1]);
            else if (i > 0)
                next[i] = row[i - 1] && (pattern[j] == U'?' || pattern[j] == name[i - 1]);
        }
        row.swap(next);
    }
    return row[n];
}

bool validPattern(const QString& pattern)
{
    if (pattern.isEmpty())
        return false;
    for (const QChar c : pattern)
        if (c.unicode() < 0x20 || QStringLiteral("<>:\"/\\|").contains(c))
            return false;
    return true;
}

bool expected(const QString& pattern, std::string_view name)
{
    if (!validPattern(pattern))
        return false;
    const std::u32string p = folded(pattern);
    const std::u32string s = folded(QString::fromUtf8(name.data(), qsizetype(name.size())));
    if (tableMatch(s, p))
        return true;
    if (p.size() >= 2 && p.substr(p.size() - 2) == U".*")
        return tableMatch(s, p.substr(0, p.size() - 2));
    // A last "." stands for "no extension".
    return p.back() == U'.' && s.find(U'.') == std::u32string::npos && tableMatch(s, p.substr(0, p.size() - 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto f = splitInput(data, size, 1);
    if (f[0].size() > 256 || f[1].size() > 512)
        return 0;  // longer than any file name or pattern; the table would only take longer
    const QString pattern = QString::fromUtf8(f[0].data(), qsizetype(f[0].size()));
    const std::string name(f[1]);
    const filelist::NamePattern compiled(pattern);
    const bool matched = compiled.matches(name);
    FUZZ_CHECK(matched == expected(pattern, name));

    std::string upper = name;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    FUZZ_CHECK(compiled.matches(upper) == matched);
    return 0;
}
