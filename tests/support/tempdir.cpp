#include "tempdir.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <stdlib.h>
#include <unistd.h>

namespace fs = std::filesystem;

TempTree::TempTree(const std::string& base)
{
    std::string pattern = (base.empty() ? fs::temp_directory_path().string() : base) + "/zimro-test-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed for " + pattern);
    root_ = pattern + "/";
}

TempTree::~TempTree()
{
    std::error_code ec;
    // Permissions a test took away must not keep its tree on disk.
    for (auto it = fs::recursive_directory_iterator(root_, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(root_, ec);
}

void TempTree::file(std::string_view relative, std::string_view content) const
{
    const fs::path p = path(relative);
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << content;
    if (!out)
        throw std::runtime_error("cannot write " + p.string());
}

void TempTree::folder(std::string_view relative) const { fs::create_directories(path(relative)); }

void TempTree::symlink(std::string_view target, std::string_view relative) const
{
    const fs::path p = path(relative);
    fs::create_directories(p.parent_path());
    if (::symlink(std::string(target).c_str(), p.c_str()) != 0)
        throw std::runtime_error("cannot link " + p.string());
}

std::string TempTree::read(std::string_view relative) const
{
    std::ifstream in(path(relative), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool TempTree::exists(std::string_view relative) const
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(path(relative), ec));
}
