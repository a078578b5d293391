#pragma once

#include <string>
#include <string_view>

// A temporary folder tree on disk for one test, removed again when the test ends.
// Paths given to the helpers are relative to the root; folders on the way are created.
class TempTree
{
public:
    // base: where the tree is made (empty: the system's temporary folder).
    explicit TempTree(const std::string& base = {});
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    // The root folder, ending in "/".
    const std::string& root() const { return root_; }
    std::string path(std::string_view relative) const { return root_ + std::string(relative); }

    void file(std::string_view relative, std::string_view content = {}) const;
    void folder(std::string_view relative) const;
    void symlink(std::string_view target, std::string_view relative) const;
    std::string read(std::string_view relative) const;
    bool exists(std::string_view relative) const;

private:
    std::string root_;
};
