#pragma once

// The settings component over a settings file in a temporary folder, for the tests of both
// systems and Linux's own. Header only.

#include "forms/settings.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMargins>
#include <QRect>
#include <QWidget>

#include <string>

// A window laid out like the main window: designed at 4, 45 with an outer 675 x 306, and a
// sound switch that its handlers keep in the file, as the main window's do.
class SettingsTest : public ::testing::Test
{
protected:
    SettingsTest()
    {
        window.move(4, 45);
        window.resize(675 - frame.left() - frame.right(), 306 - frame.top() - frame.bottom());
        ton.setCheckable(true);
        ton.setChecked(true);
        zimro.setINIFileName(QString::fromStdString(file));
        zimro.setDesignedFrame(frame);
        zimro.OnReadINI = [this] {
            const int n = zimro.INIReadInteger("Ton", "AnAus", 0);
            if (n == 0 || n == 1) {
                ton.setData(n);
                ton.setChecked(n == 0);
            }
        };
        zimro.OnWriteINI = [this] {
            writtenSound = true;
            zimro.INIWriteInteger("Ton", "AnAus", ton.data().toInt());
        };
    }

    // The window's outer placement: left, top, width, height.
    QRect outer() const
    {
        const QMargins m = settings::windowFrame(window, frame);
        return {window.x(), window.y(), window.width() + m.left() + m.right(), window.height() + m.top() + m.bottom()};
    }

    // A file of the user's with a comment, blank lines, another section, spaces around names
    // and values, names in other cases and a key of its own.
    static constexpr const char* existingFile = "; zimro\n\n[Andere]\nschluessel = \"wert\"\n[ winpos ]\n"
                                                "  zimro_top = '1'\nZIMRO_Width=2\nUnbekannt=3\n\n[TON]\nanaus=1\n";

    TempTree tree;
    const std::string file = tree.path("ZIMRO.INI");
    const QMargins frame{4, 23, 4, 4};
    QWidget window;
    QAction ton{&window};
    TDFINI zimro{&window, "ZIMRO"};
    bool writtenSound = false;
};
