#pragma once

// A list of names packed into one buffer, each followed by a NUL byte: a folder of a million
// files costs the names' bytes and four bytes of offset each, not a heap string apiece. File
// names hold no NUL byte, so the NUL ends each name.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace files {

class NameList
{
public:
    std::size_t size() const { return starts_.size(); }
    bool empty() const { return starts_.empty(); }

    const char* c_str(std::size_t i) const { return bytes_.data() + starts_[i]; }
    std::string_view operator[](std::size_t i) const { return c_str(i); }

    // Appends the name up to its first NUL byte, if it has one. Throws std::length_error once
    // the buffer would pass 4 GiB.
    void push_back(std::string_view name);

    // Keeps the names i for which keep(i) is true, in their order (the bytes stay put).
    template <class Keep>
    void keepIf(Keep keep)
    {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < starts_.size(); ++i) {
            if (keep(i))
                starts_[kept++] = starts_[i];
        }
        starts_.resize(kept);
    }

    // Puts the names in the given order, a permutation of 0 .. size() - 1.
    void reorder(const std::vector<std::uint32_t>& order);

private:
    std::string bytes_;
    std::vector<std::uint32_t> starts_;
};

}  // namespace files
