#pragma once

// Giving a small file a whole new content so that a failure loses nothing and a success keeps
// the file itself: its owner, mode, extended attributes, ACL and hard links.
//
// The new content is always written and flushed to a temporary file beside the old one first,
// so that a full disk or a failing device is found before the old file is touched. Then:
// - a file with one link whose owner, mode and attributes can all be carried onto the
//   temporary file is replaced by it in one rename (the old file is whole or replaced, never
//   half written);
// - any other file (more links than one, an owner or attribute that cannot be carried over)
//   is rewritten in place, with its space reserved first; the temporary copy goes only once
//   the rewritten file is on disk, so that until then one of the two holds the new text whole.

#include <string>
#include <string_view>
#include <system_error>

#include <sys/stat.h>

namespace filewrite {

// Creates the file path with content (mode 0666 less the umask).
std::error_code createFile(const std::string& path, std::string_view content);

// Gives the regular file path, whose status is old, the new content as described above.
std::error_code replaceContent(const std::string& path, const struct stat& old, std::string_view content);

}  // namespace filewrite
