/*
 * Makes a uniquely named folder, fills and inspects it through paths relative to its root, and
 * deletes the whole tree when the object goes. Either constructor sets root_ with a separator at
 * its end, so the helpers get a full path by plain joining. Setting up and writing throw on
 * failure; the destructor ignores errors.
 */
#include "tempdir.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#ifdef _WIN32
#include <random>
#else
#include <stdlib.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
// The tree's paths are WTF-8 like every name of the program; std::filesystem would read a
// narrow string in the ANSI code page.
fs::path native(const std::string& path)
{
    return fs::path(std::u8string(path.begin(), path.end()));
}

std::string fromNative(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}
#else
// A string argument becomes a temporary path, so the returned reference lasts only to the end of
// the calling expression: copy it to keep it.
const fs::path& native(const fs::path& path) { return path; }
#endif

}  // namespace

#ifdef _WIN32
TempTree::TempTree(const std::string& base)
{
    const fs::path parent = base.empty() ? fs::temp_directory_path() : native(base);
    std::random_device random;
    // create_directory gives false for a name already taken, which leads to another random name;
    // an empty root_ means none was made yet.
    for (int attempt = 0; attempt < 100 && root_.empty(); ++attempt) {
        const fs::path candidate = parent / ("zimro-test-" + std::to_string(random()));
        if (fs::create_directory(candidate))
            root_ = fromNative(candidate) + "\\";
    }
    if (root_.empty())
        throw std::runtime_error("cannot make a temporary folder in " + fromNative(parent));
}
#else
TempTree::TempTree(const std::string& base)
{
    // mkdtemp replaces the six X in place, so pattern must be writable and afterwards holds the
    // real name.
    std::string pattern = (base.empty() ? fs::temp_directory_path().string() : base) + "/zimro-test-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed for " + pattern);
    root_ = pattern + "/";
}
#endif

TempTree::~TempTree()
{
    std::error_code ec;
    // Permissions a test took away must not keep its tree on disk.
    for (auto it = fs::recursive_directory_iterator(native(root_), fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // A folder is visited before it is entered, so the rights added here open it in time.
        // Links are left out, or their targets outside the tree would change.
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(native(root_), ec);
}

void TempTree::file(std::string_view relative, std::string_view content) const
{
    const fs::path p = native(path(relative));
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << content;
    if (!out)
        throw std::runtime_error("cannot write " + p.string());
}

void TempTree::folder(std::string_view relative) const { fs::create_directories(native(path(relative))); }

// The target is stored as given, not joined to the root, so it may be missing.
void TempTree::symlink(std::string_view target, std::string_view relative) const
{
    const fs::path p = native(path(relative));
    fs::create_directories(p.parent_path());
#ifdef _WIN32
    fs::create_symlink(native(std::string(target)), p);
#else
    if (::symlink(std::string(target).c_str(), p.c_str()) != 0)
        throw std::runtime_error("cannot link " + p.string());
#endif
}

// A missing file reads as an empty text, like an empty one.
std::string TempTree::read(std::string_view relative) const
{
    std::ifstream in(native(path(relative)), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Looks at the entry itself, so a dangling link exists too.
bool TempTree::exists(std::string_view relative) const
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(native(path(relative)), ec));
}
