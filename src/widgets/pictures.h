#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's own pictures, carried under ":/pictures/" as "<name>.png" with a twice as
// large "<name>@2x.png" beside it for high-density screens, and its icon, carried under
// ":/icons/" as "zimro-<size>.png".

// The picture for the given device pixel ratio: the @2x file above 1, else the plain one. The
// pixmap carries its ratio, so it lays out at the plain size either way.
QPixmap picture(const QString& name, qreal devicePixelRatio);

// The same for the application's ratio.
QPixmap picture(const QString& name);

// A button's glyph "glyph-<what>": its normal picture, and its disabled one where
// "glyph-<what>-disabled" exists (otherwise Qt greys the normal one), both at 1x and 2x.
QIcon buttonIcon(const QString& what);

// The program's icon in every size it is carried in; null where the icons are not linked in.
QIcon programIcon();
