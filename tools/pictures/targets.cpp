/*
 * Paints each target back to front in logical units: the opaque tile first, then sheets, badge and
 * sign, and the words last. Any other order would cover what was drawn before. targetPictures()
 * only hands out the paint functions; they run once per scale when the entries are rendered.
 */
#include "catalogue.h"

#include <QLinearGradient>
#include <QPainter>

// The two drop targets, 100 × 100: a tile with the action's picture above its two words.

namespace {

void paintTile(QPainter& p, QColor tint, QColor border)
{
    QLinearGradient fill(0, 0, 0, 100);
    fill.setColorAt(0, QColor(255, 255, 255));
    fill.setColorAt(1, tint);
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    // The half-pixel inset puts the 1-wide border exactly on the outermost pixels at 1x.
    p.drawRoundedRect(QRectF(0.5, 0.5, 99, 99), 8, 8);
}

void paintWords(QPainter& p, const QString& first, const QString& second, QColor secondColour)
{
    paintFittedText(p, QRectF(4, 56, 92, 18), first, pictureFont(14, true), QColor(40, 48, 60));
    paintFittedText(p, QRectF(4, 75, 92, 20), second, pictureFont(15, true), secondColour);
}

void paintArrow(QPainter& p, QPointF from, QPointF to, QColor colour)
{
    p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::FlatCap));
    // The shaft stops 5 short of the tip and the head reaches back 7, so they overlap by 2 without
    // the blunt end showing. The offsets are fixed along x, so the arrow must point right.
    p.drawLine(from, to - QPointF(5, 0));
    QPolygonF head;
    head << to << to + QPointF(-7, -5.5) << to + QPointF(-7, 5.5);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(head);
}

void paintRenameTarget(QPainter& p)
{
    const QColor blue(34, 92, 170);
    paintTile(p, QColor(220, 232, 248), QColor(110, 140, 180));
    paintDocument(p, QRectF(9.5, 10.5, 26, 34), 8, true);
    paintArrow(p, QPointF(39, 28), QPointF(59, 28), blue);
    paintDocument(p, QRectF(63.5, 10.5, 26, 34), 8, true);
    paintBadge(p, QPointF(84, 42), 9, blue);
    p.setFont(pictureFont(11, true));
    p.setPen(Qt::white);
    // The box is the square around the badge, 84 ± 9 by 42 ± 9, which centres the digit on it.
    p.drawText(QRectF(75, 33, 18, 18), Qt::AlignCenter, QStringLiteral("1"));
    paintWords(p, QStringLiteral("Datei"), QStringLiteral("umbenennen"), blue);
}

void paintDeleteTarget(QPainter& p)
{
    const QColor red(196, 30, 30);
    paintTile(p, QColor(248, 224, 224), QColor(180, 110, 110));
    paintDocument(p, QRectF(35.5, 8.5, 28, 36), 8, true);
    paintBadge(p, QPointF(62, 40), 11, red);
    paintCross(p, QPointF(62, 40), 4.5, 3, Qt::white);
    paintWords(p, QStringLiteral("Datei"), QStringLiteral("LÖSCHEN"), red);
}

}  // namespace

std::vector<PictureEntry> targetPictures()
{
    return {
        {QStringLiteral("rename"), QSize(100, 100), paintRenameTarget, false},
        {QStringLiteral("delete"), QSize(100, 100), paintDeleteTarget, false},
    };
}
