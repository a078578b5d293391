#pragma once

// The mime type of the program's own drags. They carry nothing: the drop targets act on the
// file list's marks.
inline constexpr const char* fileDragMimeType = "application/x-zimro-files";
