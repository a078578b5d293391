/*
 * Turns paint functions into images and supplies the shapes and text they are built from. render()
 * sets up the painter and its scale, so the helpers work in logical units and never see the pixel
 * size. The helpers set the pen, brush or font they need and leave it set, so a caller must set
 * its own before drawing further.
 */
#include "paint.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

QImage render(QSize logicalSize, int scale, const Painting& paint)
{
    // The image has the physical size, so 100 × 100 at scale 2 gives 200 × 200 pixels, and the
    // painter is scaled to match. A new QImage holds undefined pixels, hence the fill before
    // painting.
    QImage image(logicalSize * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    paint(painter);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage disabledLook(const QImage& normal)
{
    // Straight alpha is needed here: with premultiplied pixels the grey would depend on the
    // opacity. The input stays untouched, because scanLine() detaches the copy.
    QImage out = normal.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            // Maps brightness 0–255 to 120–240, so black becomes 120 and white 240. Alpha 255
            // drops to 191, and transparent pixels stay transparent.
            const int grey = 120 + qGray(p) * 120 / 255;
            line[x] = qRgba(grey, grey, grey, qAlpha(p) * 3 / 4);
        }
    }
    return out;
}

QFont pictureFont(qreal pixelSize, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(qRound(pixelSize));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QPainterPath sheetOutline(const QRectF& sheet, qreal fold)
{
    QPainterPath outline;
    outline.moveTo(sheet.topLeft());
    outline.lineTo(sheet.right() - fold, sheet.top());
    outline.lineTo(sheet.right(), sheet.top() + fold);
    outline.lineTo(sheet.bottomRight());
    outline.lineTo(sheet.bottomLeft());
    outline.closeSubpath();
    return outline;
}

QPainterPath sheetCorner(const QRectF& sheet, qreal fold)
{
    // Left open on purpose: filling closes the triangle by itself, while the pen draws only the
    // two inner edges. The diagonal is already stroked by the outline.
    QPainterPath corner;
    corner.moveTo(sheet.right() - fold, sheet.top());
    corner.lineTo(sheet.right() - fold, sheet.top() + fold);
    corner.lineTo(sheet.right(), sheet.top() + fold);
    return corner;
}

void paintDocument(QPainter& painter, const QRectF& sheet, qreal fold, bool withLines)
{
    const QPainterPath outline = sheetOutline(sheet, fold);

    QLinearGradient paper(sheet.topLeft(), sheet.bottomRight());
    paper.setColorAt(0, QColor(255, 255, 255));
    paper.setColorAt(1, QColor(226, 232, 240));
    const qreal pen = sheet.width() > 20 ? 1.5 : 1.0;
    painter.setPen(QPen(QColor(70, 82, 98), pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(paper);
    painter.drawPath(outline);

    painter.setBrush(QColor(200, 208, 220));
    painter.drawPath(sheetCorner(sheet, fold));

    if (!withLines)
        return;
    painter.setPen(QPen(QColor(140, 152, 170), sheet.width() > 20 ? 2.0 : 1.0, Qt::SolidLine, Qt::FlatCap));
    const qreal margin = sheet.width() / 5;
    const qreal step = sheet.width() > 20 ? 5 : 2;
    // Lines start one step below the fold and stop half a step above the bottom edge. A sheet 34
    // high at y 10.5 with fold 8 and step 5 gets lines at 23.5, 28.5, 33.5 and 38.5.
    for (qreal y = sheet.top() + fold + step; y < sheet.bottom() - step / 2; y += step)
        painter.drawLine(QPointF(sheet.left() + margin, y), QPointF(sheet.right() - margin, y));
}

void paintBadge(QPainter& painter, QPointF centre, qreal radius, QColor colour)
{
    // The centre of the gradient sits up and to the left, which places the light spot there; the
    // opposite rim gets the full colour.
    QRadialGradient fill(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
    fill.setColorAt(0, colour.lighter(135));
    fill.setColorAt(1, colour);
    painter.setPen(QPen(colour.darker(150), radius > 8 ? 1.5 : 1.0));
    painter.setBrush(fill);
    painter.drawEllipse(centre, radius, radius);
}

void paintCross(QPainter& painter, QPointF centre, qreal half, qreal width, QColor colour)
{
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre + QPointF(-half, -half), centre + QPointF(half, half));
    painter.drawLine(centre + QPointF(-half, half), centre + QPointF(half, -half));
}

void paintFittedText(QPainter& painter, const QRectF& box, const QString& text, QFont font, QColor colour)
{
    // Shrinks by whole pixels and stops at 6 even if the text is still too wide. The font is
    // passed by value, so the caller's copy keeps its size.
    while (QFontMetricsF(font).horizontalAdvance(text) > box.width() && font.pixelSize() > 6)
        font.setPixelSize(font.pixelSize() - 1);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignCenter, text);
}
