/*
 * Keeps the text of all names in one buffer and reorders them by rearranging only their start
 * offsets.
 */
#include "platform/namelist.h"

#include <limits>
#include <stdexcept>

namespace files {

void NameList::push_back(std::string_view name)
{
    name = name.substr(0, name.find('\0'));
    // Checked before either member changes, so a refused name leaves the list as it was.
    if (bytes_.size() + name.size() + 1 > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("too many names for one list");
    starts_.push_back(static_cast<std::uint32_t>(bytes_.size()));
    bytes_.append(name);
    bytes_.push_back('\0');
}

void NameList::reorder(const std::vector<std::uint32_t>& order)
{
    std::vector<std::uint32_t> starts(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        starts[i] = starts_[order[i]];
    starts_ = std::move(starts);
}

}  // namespace files
