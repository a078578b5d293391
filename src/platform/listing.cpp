/*
 * Builds three ways of reading a folder on listUntil, which they steer by what their callbacks
 * return: true ends the listing, false goes on.
 */
#include "platform/listing.h"

namespace files {

std::error_code forEachEntry(const std::string& folder,
                             const std::function<void(std::string_view name, Kind kind)>& visit)
{
    return listUntil(folder, [&visit](std::string_view name, Kind kind) {
        visit(name, kind);
        return false;
    });
}

bool findEntry(const std::string& folder, const std::function<bool(std::string_view name, Kind kind)>& match)
{
    bool found = false;
    // The assignment keeps the answer and also stops at the first match. The result is false too
    // when listing fails before one.
    listUntil(folder, [&](std::string_view name, Kind kind) { return found = match(name, kind); });
    return found;
}

FolderEntries readFolder(const std::string& folder, std::error_code& error,
                         const std::function<void(std::size_t read)>& counted)
{
    FolderEntries entries;
    entries.folder = folder;
    // A name and its kind share one index. After an error the entries read so far are still
    // returned.
    error = listUntil(folder, [&](std::string_view name, Kind kind) {
        entries.names.push_back(name);
        entries.kinds.push_back(kind);
        if (counted)
            counted(entries.kinds.size());
        return false;
    }, &entries.identity);
    return entries;
}

}  // namespace files
