#pragma once

// The places of a copy of the program in "copy/", an installed one in "prefix/bin/" with its
// data folder, and the user's configuration folder "config/", for the places tests of both
// systems. Header only.

#include "platform/places.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>

inline QString q(const std::string& path) { return QString::fromStdString(path); }

class Places : public ::testing::Test
{
protected:
    Places()
    {
        tree.folder("copy");
        tree.folder("prefix/bin");
        tree.folder("prefix/share/zimro");
    }

    places::SettingsPlaces placesFor(const std::string& folder) const
    {
        return places::settingsPlaces("ZIMRO.INI", q(tree.path(folder)), user);
    }

    TempTree tree;
    const QString user = q(tree.path("config/zimro/"));
};
