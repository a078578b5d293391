#pragma once

#include "paint.h"

#include <QString>

#include <vector>

// One picture to write: "<name>.png" and "<name>@2x.png", and with withDisabled also
// "<name>-disabled.png" and "<name>-disabled@2x.png".
struct PictureEntry
{
    QString name;
    QSize size;
    Painting paint;
    bool withDisabled = false;
};

std::vector<PictureEntry> glyphPictures();
std::vector<PictureEntry> targetPictures();
