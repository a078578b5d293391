#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QSize>

#include <functional>

class QPainter;

// Drawing helpers shared by the pictures. Every picture is painted in its logical size with
// coordinates on half pixels for one-pixel lines, so that it is crisp at 1x and scales to 2x.

using Painting = std::function<void(QPainter&)>;

// Paints a picture of the logical size at the given scale onto a transparent image.
QImage render(QSize logicalSize, int scale, const Painting& paint);

// The disabled look of a glyph: its colours washed out to grey.
QImage disabledLook(const QImage& normal);

// DejaVu Sans (installed with the build's packages), so that the output does not depend on
// the desktop's fonts.
QFont pictureFont(qreal pixelSize, bool bold);

// The outline of a sheet with its top-right corner folded over by fold, and the folded corner.
QPainterPath sheetOutline(const QRectF& sheet, qreal fold);
QPainterPath sheetCorner(const QRectF& sheet, qreal fold);

// A sheet of paper with a folded top-right corner.
void paintDocument(QPainter& painter, const QRectF& sheet, qreal fold, bool withLines);

// A round badge: a filled circle with a darker rim and a light top.
void paintBadge(QPainter& painter, QPointF centre, qreal radius, QColor colour);

// A cross of two round-capped strokes.
void paintCross(QPainter& painter, QPointF centre, qreal half, qreal width, QColor colour);

// A line of text centred in a rectangle, shrunk until it fits the rectangle's width.
void paintFittedText(QPainter& painter, const QRectF& box, const QString& text, QFont font, QColor colour);
