#pragma once

// A text as assistive tools read it: each control character (the line break of a two-line
// hint or label) a blank, so that no accessible name or description holds one.

#include <QString>

inline QString spokenText(const QString& text)
{
    QString spoken = text;
    for (QChar& c : spoken)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return spoken;
}
