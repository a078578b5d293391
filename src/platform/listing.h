#pragma once

// Inside the files unit: the one listing loop each system has (files_linux.cpp, files_win.cpp), on
// which listing.cpp builds forEachEntry, findEntry and readFolder for both.

#include "platform/files.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace files {

// Lists folder, without "." and "..", until stop(name, kind) returns true; identity, if given,
// gets the folder's.
std::error_code listUntil(const std::string& folder, const std::function<bool(std::string_view name, Kind kind)>& stop,
                          std::optional<FolderIdentity>* identity = nullptr);

}  // namespace files
