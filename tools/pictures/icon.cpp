#include "icon.h"

#include "paint.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

// The program's icon, drawn on a 256 × 256 canvas: a blue tile like the info window's logo
// band, a stack of two sheets and a round badge with the number 1, the first of the series.
// The lines are thick enough to stay visible at 16 × 16.

namespace {

void paintTile(QPainter& p)
{
    QLinearGradient band(0, 16, 0, 240);
    band.setColorAt(0, QColor(0x10, 0x30, 0x80));
    band.setColorAt(1, QColor(0x40, 0x80, 0xd0));
    p.setPen(QPen(QColor(0x08, 0x18, 0x48), 6));
    p.setBrush(band);
    p.drawRoundedRect(QRectF(16, 16, 224, 224), 44, 44);
}

void paintSheet(QPainter& p, const QRectF& sheet, QColor paper)
{
    const qreal fold = sheet.width() / 3.5;
    p.setPen(QPen(QColor(0x20, 0x2c, 0x40), 7, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(paper);
    p.drawPath(sheetOutline(sheet, fold));
    p.setBrush(paper.darker(125));
    p.drawPath(sheetCorner(sheet, fold));

    p.setPen(QPen(QColor(0x8c, 0x98, 0xaa), 8, Qt::SolidLine, Qt::FlatCap));
    const qreal margin = sheet.width() / 6;
    for (qreal y = sheet.top() + fold + 18; y < sheet.bottom() - 14; y += 22)
        p.drawLine(QPointF(sheet.left() + margin, y), QPointF(sheet.right() - margin, y));
}

void paintNumberBadge(QPainter& p)
{
    const QPointF centre(176, 172);
    const qreal radius = 50;
    QRadialGradient fill(centre - QPointF(16, 16), radius * 1.4);
    fill.setColorAt(0, QColor(0xff, 0xd8, 0x50));
    fill.setColorAt(1, QColor(0xf0, 0x90, 0x10));
    p.setPen(QPen(QColor(0x90, 0x4c, 0x00), 7));
    p.setBrush(fill);
    p.drawEllipse(centre, radius, radius);

    // The digit as an outline, so that the scalable icon needs no font where it is shown.
    QPainterPath digit;
    digit.addText(0, 0, pictureFont(76, true), QStringLiteral("1"));
    digit.translate(centre - digit.boundingRect().center());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x5a, 0x2c, 0x00));
    p.drawPath(digit);
}

}  // namespace

void paintProgramIcon(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    paintTile(p);
    paintSheet(p, QRectF(94, 40, 100, 128), QColor(0xe2, 0xe8, 0xf0));
    paintSheet(p, QRectF(56, 72, 104, 136), Qt::white);
    paintNumberBadge(p);
}
