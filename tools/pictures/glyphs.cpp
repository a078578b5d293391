/*
 * Paints the button glyphs with QPainter and lists them, with name, size and painter function, for
 * the picture writer. Each function draws in the logical pixels of its 16 or 20 unit square, back
 * to front, with shared shapes such as badge, document and cross taken from paint.h. Pen and brush
 * are not restored between the steps, so every step sets what it needs before it draws.
 */
#include "catalogue.h"

#include <QLinearGradient>
#include <QPainter>

// The button glyphs: 16 × 16 for the five tool buttons, 20 × 20 for help, info and end.

namespace {

const QColor outline(52, 64, 80);

void paintFolder(QPainter& p)
{
    QPainterPath folder;
    // A pen one unit wide reaches half a unit to each side, so coordinates ending in .5 make the
    // straight edges fill whole pixels.
    folder.moveTo(1.5, 3.5);
    folder.lineTo(5.5, 3.5);
    folder.lineTo(7, 5);
    folder.lineTo(13.5, 5);
    folder.lineTo(13.5, 12.5);
    folder.lineTo(1.5, 12.5);
    folder.closeSubpath();
    QLinearGradient fill(0, 3, 0, 13);
    fill.setColorAt(0, QColor(255, 221, 120));
    fill.setColorAt(1, QColor(232, 176, 52));
    p.setPen(QPen(QColor(150, 104, 20), 1));
    p.setBrush(fill);
    p.drawPath(folder);
}

void paintRefreshArrow(QPainter& p, QPointF centre, qreal radius)
{
    const QColor green(30, 140, 60);
    // The white disc extends 1.5 beyond the arc's radius and separates the arrow from the folder
    // beneath.
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(centre, radius + 1.5, radius + 1.5);
    p.setPen(QPen(green, 1.6, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock. The arc runs
    // from 100 degrees over left and bottom to 370, which leaves the upper right open for the
    // head.
    p.drawArc(box, 100 * 16, 270 * 16);
    QPolygonF head;
    // The head sits on the top of the circle and points right, so the arrow turns clockwise.
    head << QPointF(centre.x() - 0.5, centre.y() - radius - 2.5) << QPointF(centre.x() + 2.8, centre.y() - radius)
         << QPointF(centre.x() - 0.5, centre.y() - radius + 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawPolygon(head);
}

void paintReread(QPainter& p)
{
    paintFolder(p);
    paintRefreshArrow(p, QPointF(11.5, 11.5), 3.2);
}

void paintCheck(QPainter& p, QPointF at)
{
    // The same tick is drawn twice: the white one, 3.2 wide, leaves a rim of 0.75 on each side of
    // the green one, 1.7 wide, and keeps it readable on the funnel.
    p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPolygonF tick;
    tick << at + QPointF(-3, 0) << at + QPointF(-1, 2) << at + QPointF(3, -2.5);
    p.drawPolyline(tick);
    p.setPen(QPen(QColor(30, 140, 60), 1.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(tick);
}

void paintFilter(QPainter& p)
{
    QPolygonF funnel;
    funnel << QPointF(1.5, 1.5) << QPointF(13.5, 1.5) << QPointF(8.5, 7.5) << QPointF(8.5, 13.5)
           << QPointF(6.5, 14.5) << QPointF(6.5, 7.5);
    QLinearGradient fill(1, 0, 14, 0);
    fill.setColorAt(0, QColor(120, 170, 230));
    fill.setColorAt(1, QColor(40, 96, 170));
    p.setPen(QPen(QColor(24, 56, 110), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(fill);
    p.drawPolygon(funnel);
    paintCheck(p, QPointF(12, 12));
}

void paintPencil(QPainter& p)
{
    // The pencil is drawn lying along the x axis and then turned, so the transformation has to be
    // undone at the end.
    p.save();
    p.translate(9.5, 8.5);
    p.rotate(-45);
    const QRectF body(-5, -1.8, 9, 3.6);
    p.setPen(QPen(QColor(120, 80, 10), 0.8));
    p.setBrush(QColor(250, 196, 40));
    p.drawRect(body);
    p.setBrush(QColor(230, 120, 130));
    p.drawRect(QRectF(4, -1.8, 2, 3.6));
    QPolygonF tip;
    // Turned by -45 degrees about (9.5, 8.5), the point at (-8, 0) lands near (3.8, 14.2), at the
    // lower left, and the eraser end at the upper right.
    tip << QPointF(-5, -1.8) << QPointF(-8, 0) << QPointF(-5, 1.8);
    p.setBrush(QColor(240, 214, 170));
    p.drawPolygon(tip);
    p.restore();
}

void paintRename(QPainter& p)
{
    paintDocument(p, QRectF(2.5, 1.5, 9, 13), 3, true);
    paintPencil(p);
}

// The erase-to-the-left key of a keyboard: a tag pointing left with a cross in it.
void paintClear(QPainter& p)
{
    QPolygonF tag;
    tag << QPointF(0.5, 8.5) << QPointF(5.5, 3.5) << QPointF(15.5, 3.5) << QPointF(15.5, 13.5) << QPointF(5.5, 13.5);
    QLinearGradient fill(0, 3, 0, 13);
    fill.setColorAt(0, QColor(232, 84, 72));
    fill.setColorAt(1, QColor(186, 36, 30));
    p.setPen(QPen(QColor(130, 24, 20), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(fill);
    p.drawPolygon(tag);
    // Centred on the tag's rectangular part, which runs from 5.5 to 15.5, and not on the whole tag
    // with its point.
    paintCross(p, QPointF(10.5, 8.5), 2, 1.5, Qt::white);
}

void paintNumber(QPainter& p)
{
    p.setPen(QPen(QColor(40, 96, 170), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(0.5, 2.5, 15, 11), 2, 2);
    QFont font = pictureFont(9, true);
    // Condensed letters and the negative spacing narrow the three digits to fit the frame.
    font.setStretch(QFont::Condensed);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
    p.setFont(font);
    p.setPen(outline);
    p.drawText(QRectF(0, 2, 16, 12), Qt::AlignCenter, QStringLiteral("123"));
}

void paintHelp(QPainter& p)
{
    paintBadge(p, QPointF(10, 10), 8.5, QColor(40, 110, 200));
    p.setFont(pictureFont(14, true));
    p.setPen(Qt::white);
    // The box is shifted down by half a unit, so the question mark is centred slightly below the
    // badge's centre.
    p.drawText(QRectF(0, 0.5, 20, 20), Qt::AlignCenter, QStringLiteral("?"));
}

void paintInfo(QPainter& p)
{
    paintBadge(p, QPointF(10, 10), 8.5, QColor(40, 110, 200));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(10, 5.5), 1.6, 1.6);
    p.drawRect(QRectF(8.5, 8, 3, 7));
    // This short bar and the next one are the serifs of the i, at the stem's upper left and across
    // its foot.
    p.drawRect(QRectF(7.5, 8, 2, 1.5));
    p.drawRect(QRectF(7.5, 14, 5, 1.5));
}

void paintEnd(QPainter& p)
{
    paintBadge(p, QPointF(10, 10), 8.5, QColor(200, 40, 40));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The arc runs from 125 to 415 degrees, so a gap of 70 degrees stays open around the top,
    // where the upright line enters.
    p.drawArc(QRectF(5.5, 6, 9, 9), 125 * 16, 290 * 16);
    p.drawLine(QPointF(10, 4), QPointF(10, 9.5));
}

}  // namespace

std::vector<PictureEntry> glyphPictures()
{
    const QSize small(16, 16);
    const QSize large(20, 20);
    // The last field asks for a disabled picture as well; help and end go without. The pictures
    // test looks these names up with the prefix "glyph-", so a name changed here must change there
    // too.
    return {
        {QStringLiteral("glyph-reread"), small, paintReread, true},
        {QStringLiteral("glyph-filter"), small, paintFilter, true},
        {QStringLiteral("glyph-rename"), small, paintRename, true},
        {QStringLiteral("glyph-clear"), small, paintClear, true},
        {QStringLiteral("glyph-number"), small, paintNumber, true},
        {QStringLiteral("glyph-help"), large, paintHelp, false},
        {QStringLiteral("glyph-info"), large, paintInfo, true},
        {QStringLiteral("glyph-end"), large, paintEnd, false},
    };
}
