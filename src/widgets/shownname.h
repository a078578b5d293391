#pragma once

// A file name as the file list shows it and assistive tools read it: decoded for the screen,
// each character that breaks or spaces the line (tab, line feed, carriage return, the line and
// paragraph separators) a blank, as a one-line entry draws it, and each other control character
// the replacement character, as a byte that is no UTF-8 shows. Drawn as it came, an escape
// would be the font's empty box and U+009C would cut the rest of the name off.

#include "platform/files.h"

#include <QString>

#include <string_view>

inline QString shownName(std::string_view bytes)
{
    QString shown = files::displayName(bytes);
    for (QChar& c : shown) {
        const QChar::Category kind = c.category();
        if (kind == QChar::Other_Control || kind == QChar::Separator_Line || kind == QChar::Separator_Paragraph)
            c = c.isSpace() ? QChar(QLatin1Char(' ')) : QChar(QChar::ReplacementCharacter);
    }
    return shown;
}
