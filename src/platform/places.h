#pragma once

// Where the program keeps its own files. A copy unpacked into a folder of its own keeps them
// beside the executable, as the program always did. An installed copy (bin/zimro with its data
// under share/zimro/) and a copy in a folder this user may not write keep the settings in the
// user's configuration folder instead; the help file of an installed copy lies in its data folder.
// Folders given and returned end in "/".

#include <QString>

namespace places {

// Where a settings file is written and read: it is written to writeTo and read from there
// while that file exists, else from readFallback (empty: no other place). With a fallback,
// writeTo is in the user's configuration folder, which the first write creates.
struct SettingsPlaces
{
    QString writeTo;
    QString readFallback;
};

// The places of the settings file fileName (no folder part) for the executable in
// executableFolder, with userFolder as the user's configuration folder.
SettingsPlaces settingsPlaces(const QString& fileName, const QString& executableFolder, const QString& userFolder);

// The user's configuration folder of the program (QStandardPaths::AppConfigLocation,
// normally ~/.config/zimro/).
QString userSettingsFolder();

// Creates folder and the folders on its way that are missing, readable by this user alone.
// Returns whether the folder exists afterwards.
bool makeUserFolder(const QString& folder);

// The folder of the running executable.
QString executableFolder();

// The help file fileName: beside the executable when it is there, else in the installed data
// folder when it is there, else the place beside the executable (whose viewer reports it missing).
QString helpFile(const QString& fileName, const QString& executableFolder);

}  // namespace places
