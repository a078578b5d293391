#pragma once

// The font the windows were laid out for: 8 pt at 96 dots per inch, 11 pixels high. Here the
// desktop's default sans at a size in pixels, so that the designed pixel layout holds at any
// screen resolution.

#include <QFont>
#include <QGuiApplication>

constexpr int designedFontPixels = 11;

inline QFont designedFont(int pixelHeight = designedFontPixels)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixelHeight);
    return font;
}
