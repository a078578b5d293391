#pragma once

// What the file list tests read of a list.

#include "widgets/filelistbox.h"

#include <string>
#include <vector>

using Names = std::vector<std::string>;

// The names the list shows, top to bottom.
inline Names entries(const FileListBox& list)
{
    Names result;
    for (int i = 0; i < list.count(); ++i)
        result.push_back(list.item(i));
    return result;
}

inline std::string withoutSlash(std::string path)
{
    path.pop_back();
    return path;
}
