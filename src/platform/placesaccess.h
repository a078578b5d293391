#pragma once

// Inside the places unit: what each system answers about its folders and files
// (places_linux.cpp, places_win.cpp), on which places.cpp builds where the settings go for both.

#include <QString>

#include <optional>

namespace places {

// Whether this user may make new files in folder.
bool mayMakeFilesIn(const QString& folder);

// Whether this user may change the existing file.
bool mayChange(const QString& file);

// Makes the one folder path, for this user alone where the system has such rights; true when
// it was made or stood there already.
bool makeFolder(const QString& path);

// The file that a write to fileName beside the executable in folder would change (a link
// followed), or nullopt where others could steer that write into another file.
std::optional<QString> settingsFileBeside(const QString& folder, const QString& fileName);

}  // namespace places
