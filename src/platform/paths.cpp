/*
 * Pure string work on paths: nothing here asks the file system, so links and missing entries make
 * no difference. The separator test and the case rule sit at the bottom, and comparing, splitting
 * and joining rest on them. The length of the root is measured first wherever a path is cut, so
 * that no cut goes into the root. The fullest user is the normalising function, which joins,
 * splits below the root and rebuilds.
 */
#include "platform/paths.h"

#include <algorithm>

namespace paths {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool sameChar(char a, char b)
{
    if (isSeparator(a) && isSeparator(b))
        return true;
    return foldsCase ? upper(a) == upper(b) : a == b;
}

// The length of path's root: "/" here; "C:\" or "\\server\share\" on Windows; 0 for none.
std::size_t rootLength(std::string_view path)
{
    if (!foldsCase)
        return !path.empty() && path[0] == '/' ? 1 : 0;
    if (path.size() >= 3 && path[1] == ':' && isSeparator(path[2]))
        return 3;
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        // For "\\srv\share\x" the first pass stops after "srv\" at 6 and the second after "share\"
        // at 12. A path that ends sooner is all root.
        std::size_t at = 2;
        for (int part = 0; part < 2 && at < path.size(); ++part) {
            while (at < path.size() && !isSeparator(path[at]))
                ++at;
            if (at < path.size())
                ++at;
        }
        return at;
    }
    return 0;
}

}  // namespace

bool isSeparator(char c) { return c == separator || (foldsCase && c == '/'); }

bool endsWithSeparator(std::string_view path) { return !path.empty() && isSeparator(path.back()); }

std::string withSeparator(std::string path)
{
    if (!endsWithSeparator(path))
        path.push_back(separator);
    return path;
}

std::string treeForm(std::string path)
{
    if (foldsCase)
        std::transform(path.begin(), path.end(), path.begin(), upper);
    return path;
}

bool same(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameChar);
}

bool startsWith(std::string_view path, std::string_view prefix)
{
    return path.size() >= prefix.size() && same(path.substr(0, prefix.size()), prefix);
}

std::string childFolder(const std::string& folder, std::string_view name)
{
    return treeForm(withSeparator(folder) + std::string(name) + separator);
}

std::string join(const std::string& folder, std::string_view name)
{
    // An empty folder adds no separator, which would turn a relative name into an absolute path.
    if (folder.empty() || endsWithSeparator(folder))
        return folder + std::string(name);
    return folder + separator + std::string(name);
}

std::vector<std::string> componentsBelow(const std::string& root, const std::string& path)
{
    std::vector<std::string> names;
    // Only root's length counts, its text is not compared; the minimum keeps a root longer than
    // path from starting past the end.
    std::size_t start = std::min(root.size(), path.size());
    while (start < path.size()) {
        std::size_t end = start;
        while (end < path.size() && !isSeparator(path[end]))
            ++end;
        if (end > start)
            names.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// The result is a view into path's characters, so they must outlive it.
std::string_view lastName(std::string_view path)
{
    const std::size_t root = rootLength(path);
    while (path.size() > root && isSeparator(path.back()))
        path.remove_suffix(1);
    if (path.size() <= root)
        return {};
    std::size_t start = path.size();
    while (start > root && !isSeparator(path[start - 1]))
        --start;
    return path.substr(start);
}

std::string folderOf(const std::string& path)
{
    std::size_t end = path.size();
    while (end > 0 && !isSeparator(path[end - 1]))
        --end;
    if (end == 0)
        return ".";
    const std::size_t root = rootLength(path);
    // "/a/b" has end 3 and gives "/a"; "/a" has end 1, within the root, and gives "/".
    return end <= root ? path.substr(0, root) : path.substr(0, end - 1);
}

bool isAbsolute(std::string_view path) { return rootLength(path) > 0; }

std::string normalised(const std::string& folder, const std::string& base)
{
    const std::string whole = isAbsolute(folder) ? folder : join(base, folder);
    const std::size_t root = rootLength(whole);
    std::vector<std::string> names;
    for (std::string& name : componentsBelow(whole.substr(0, root), whole)) {
        if (name == ".")
            continue;
        // A ".." takes away the name before it, unless that is itself a kept "..". With none left
        // it is dropped below a root but kept in a relative path: "/a/../../b" gives "/b",
        // "a/../../b" gives "../b".
        if (name == ".." && !names.empty() && names.back() != "..")
            names.pop_back();
        else if (name != ".." || root == 0)
            names.push_back(std::move(name));
    }
    std::string result = whole.substr(0, root);
    if (foldsCase)
        std::replace(result.begin(), result.end(), '/', separator);
    for (std::size_t i = 0; i < names.size(); ++i)
        result += (i == 0 ? "" : std::string(1, separator)) + names[i];
    return result.empty() ? std::string(".") : result;
}

}  // namespace paths
