#pragma once

// The form of paths on this system, so that nothing above the platform layer knows a
// separator. On Windows: drive roots ("C:\"), "\" between names, paths of the folder tree in
// upper case (a-z only) and compared without regard to case, as the system compares them.
// Elsewhere: "/" between names, paths spelled and compared exactly as the file system keeps
// them (a case-sensitive file system would lose folders to upper-casing).

#include <string>
#include <string_view>
#include <vector>

namespace paths {

#ifdef _WIN32
inline constexpr char separator = '\\';
inline constexpr bool foldsCase = true;
// What a name cannot hold: the folder separators and the characters the system refuses.
inline constexpr std::string_view refusedInNames = "\\/:*?\"<>|";
#else
inline constexpr char separator = '/';
inline constexpr bool foldsCase = false;
inline constexpr std::string_view refusedInNames = "/";
#endif

// Whether c separates names ("/" is taken on Windows too, as the system takes it).
bool isSeparator(char c);
bool endsWithSeparator(std::string_view path);

// path with one separator at its end.
std::string withSeparator(std::string path);

// The path in the folder tree's form: upper case where the system folds case (a-z only),
// unchanged elsewhere.
std::string treeForm(std::string path);

// Whether two paths name the same entry by the system's rule of case.
bool same(std::string_view a, std::string_view b);

// Whether path starts with prefix by the same rule.
bool startsWith(std::string_view path, std::string_view prefix);

// The folder path of name inside folder (ending in the separator), in the tree's form.
std::string childFolder(const std::string& folder, std::string_view name);

// folder + separator + name, without doubling a separator already there.
std::string join(const std::string& folder, std::string_view name);

// The names of path below root, one per level ("/a/b/" below "/" gives a, b).
std::vector<std::string> componentsBelow(const std::string& root, const std::string& path);

// The last name of a path, its trailing separators left out ("" for a root).
std::string_view lastName(std::string_view path);

// The folder part of a path: "." for a bare name, the root for a name in the root.
std::string folderOf(const std::string& path);

// Whether path is absolute: from "/" here, from a drive root ("C:\") or a share ("\\") on
// Windows.
bool isAbsolute(std::string_view path);

// The folder as the file list keeps and enters it: absolute (a relative one taken from base),
// no trailing separator except a root's, "." and empty parts dropped, "x\.." taken away.
std::string normalised(const std::string& folder, const std::string& base);

}  // namespace paths
