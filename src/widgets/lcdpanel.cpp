/*
 * Draws a text as rows of 14-segment character cells. Each character is first turned into a bit
 * mask of lit bars, from tables for letters and digits and a switch for signs; paintEvent then
 * hands one mask per cell to paintCell, which draws the lit and the unlit bars alike. The
 * LcdSegment bits tie the two halves together: bar i of paintCell is tested against bit i, so both
 * orders must change together. The size setters keep their values at 1 or more, which the
 * divisions in paintEvent depend on.
 */
#include "widgets/lcdpanel.h"

#include "widgets/spokentext.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr std::uint16_t A = SegTop, B = SegUpperRight, C = SegLowerRight, D = SegBottom,
                        E = SegLowerLeft, F = SegUpperLeft, G1 = SegMiddleLeft,
                        G2 = SegMiddleRight, DUL = SegDiagUpperLeft, UC = SegUpperCentre,
                        DUR = SegDiagUpperRight, DLL = SegDiagLowerLeft, LC = SegLowerCentre,
                        DLR = SegDiagLowerRight;

// Takes 'A' to 'Z' only: the distance from 'A' is the index and is not checked here, so
// segmentsFor tests the range first. 'C' gives index 2 and lights A, D, E and F.
std::uint16_t letterSegments(char c)
{
    static constexpr std::array<std::uint16_t, 26> letters = {
        A | B | C | E | F | G1 | G2,   // A
        A | B | C | D | G2 | UC | LC,  // B
        A | D | E | F,                 // C
        A | B | C | D | UC | LC,       // D
        A | D | E | F | G1,            // E
        A | E | F | G1,                // F
        A | C | D | E | F | G2,        // G
        B | C | E | F | G1 | G2,       // H
        A | D | UC | LC,               // I
        B | C | D | E,                 // J
        E | F | G1 | DUR | DLR,        // K
        D | E | F,                     // L
        B | C | E | F | DUL | DUR,     // M
        B | C | E | F | DUL | DLR,     // N
        A | B | C | D | E | F,         // O
        A | B | E | F | G1 | G2,       // P
        A | B | C | D | E | F | DLR,   // Q
        A | B | E | F | G1 | G2 | DLR, // R
        A | C | D | F | G1 | G2,       // S
        A | UC | LC,                   // T
        B | C | D | E | F,             // U
        E | F | DLL | DUR,             // V
        B | C | E | F | DLL | DLR,     // W
        DUL | DUR | DLL | DLR,         // X
        DUL | DUR | LC,                // Y
        A | D | DUR | DLL,             // Z
    };
    return letters[static_cast<std::size_t>(c - 'A')];
}

std::uint16_t digitSegments(char c)
{
    // Indexed by the distance from '0', so the rows must stay in numeric order.
    static constexpr std::array<std::uint16_t, 10> digits = {
        A | B | C | D | E | F | DUR | DLL, // 0, slashed to tell it from O
        B | C | DUR,                       // 1
        A | B | D | E | G1 | G2,           // 2
        A | B | C | D | G2,                // 3
        B | C | F | G1 | G2,               // 4
        A | D | F | G1 | DLR,              // 5, unlike S
        A | C | D | E | F | G1 | G2,       // 6
        A | B | C,                         // 7
        A | B | C | D | E | F | G1 | G2,   // 8
        A | B | C | D | F | G1 | G2,       // 9
    };
    return digits[static_cast<std::size_t>(c - '0')];
}

// A sign takes a whole cell, the point included: "1.5" fills three cells. The blank and unlisted
// signs end in the default and light nothing.
std::uint16_t signSegments(char c)
{
    switch (c) {
    case '.': return SegPoint;
    case ',': return DLL;
    case '-': return G1 | G2;
    case '+': return G1 | G2 | UC | LC;
    case '*': return G1 | G2 | UC | LC | DUL | DUR | DLL | DLR;
    case '/': return DUR | DLL;
    case '\\': return DUL | DLR;
    case '_': return D;
    case '=': return G1 | G2 | D;
    case '(': case '<': return DUR | DLR;
    case ')': case '>': return DUL | DLL;
    case '\'': return UC;
    case '"': return UC | B;
    case '$': return A | C | D | F | G1 | G2 | UC | LC;
    default: return 0;
    }
}

// A bar from p to q, pointed at both ends so that neighbouring bars leave a clean gap.
QPolygonF bar(QPointF p, QPointF q, qreal thickness)
{
    const QPointF along = q - p;
    const qreal length = std::hypot(along.x(), along.y());
    // Two equal points have no direction, and the division below would be by zero. The empty
    // polygon draws nothing.
    if (length <= 0)
        return {};
    const QPointF unit = along / length;
    // The direction turned by a quarter, used to step from the middle line to both long edges.
    const QPointF normal(-unit.y(), unit.x());
    const qreal half = thickness / 2;
    // A tip is half the thickness long, but at most half the bar, so that the two tips never
    // overlap. At thickness 3 a bar of length 10 gets tips of 1.5; one of length 2 gets tips of 1
    // and becomes a diamond.
    const QPointF tip = unit * std::min(half, length / 2);
    return QPolygonF({p, p + tip + normal * half, q - tip + normal * half, q,
                      q - tip - normal * half, p + tip - normal * half});
}

} // namespace

std::uint16_t segmentsFor(QChar c)
{
    // Accented letters show their base letter: the display has no room for the marks.
    if (c.decompositionTag() != QChar::NoDecomposition && !c.decomposition().isEmpty())
        c = c.decomposition().front();
    // Comes after the accent is dropped, so that 'é' becomes 'e' and then 'E'. What is still
    // outside ASCII after this lights nothing.
    c = c.toUpper();
    if (c.unicode() > 0x7f)
        return 0;
    const char latin = c.toLatin1();
    if (latin >= 'A' && latin <= 'Z')
        return letterSegments(latin);
    if (latin >= '0' && latin <= '9')
        return digitSegments(latin);
    return signSegments(latin);
}

QString lcdCellText(const QString& text, int cells)
{
    // QString::left returns the whole string for a negative count, hence the lower bound of 0.
    return text.left(std::max(cells, 0));
}

LcdPanel::LcdPanel(QWidget* parent)
    : QWidget(parent)
{
    // Qt does not clear the widget before painting, so paintEvent has to cover the whole rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LcdPanel::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    // The description is made from the whole text, including what is cut off on the display.
    setAccessibleDescription(spokenText(text_));
    update();
}

void LcdPanel::setColumns(int columns)
{
    columns_ = std::max(columns, 1);
    update();
}

void LcdPanel::setRows(int rows)
{
    rows_ = std::max(rows, 1);
    update();
}

void LcdPanel::setSegmentSize(int size)
{
    // With at least 1 here, a bar is at least 2 pixels thick.
    segmentSize_ = std::max(size, 1);
    update();
}

void LcdPanel::setHighColor(const QColor& color)
{
    high_ = color;
    update();
}

void LcdPanel::setLowColor(const QColor& color)
{
    low_ = color;
    update();
}

void LcdPanel::setBackgroundColor(const QColor& color)
{
    background_ = color;
    update();
}

QSize LcdPanel::sizeHint() const
{
    // 25 by 40 pixels for a cell: the default 12 columns and 1 row ask for 300 by 40.
    return {columns_ * 25, rows_ * 40};
}

void LcdPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), background_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));

    const QString shown = shownText();
    const qreal cellWidth = qreal(width()) / columns_;
    const qreal cellHeight = qreal(height()) / rows_;
    // Cells are filled row by row: with 12 columns, index 13 is the second cell of the second row.
    // Cells past the end of the text are still painted, with no bar lit.
    for (int i = 0; i < columns_ * rows_; ++i) {
        const QRectF cell((i % columns_) * cellWidth, (i / columns_) * cellHeight, cellWidth,
                          cellHeight);
        paintCell(painter, cell, i < shown.size() ? segmentsFor(shown.at(i)) : 0);
    }
}

void LcdPanel::paintCell(QPainter& painter, const QRectF& cell, std::uint16_t lit) const
{
    const qreal t = segmentSize_ + 1.0;
    const qreal gap = 0.75;
    const qreal dot = t;
    // The glyph leaves room on its right for the point.
    const qreal marginX = std::max(1.0, cell.width() * 0.06);
    const qreal marginY = std::max(1.0, cell.height() * 0.1);
    const qreal left = cell.left() + marginX + t / 2;
    // Takes off the margin, the point, one pixel between them and half a bar. In a 25 by 40 cell
    // at the origin with segment size 2, t is 3, left is 3 and right is 18; the point then spans
    // 20.5 to 23.5, which leaves the margin of 1.5.
    const qreal right = cell.right() - marginX - dot - 1 - t / 2;
    const qreal top = cell.top() + marginY + t / 2;
    const qreal bottom = cell.bottom() - marginY - t / 2;
    const qreal middle = (top + bottom) / 2;
    const qreal centre = (left + right) / 2;
    const qreal d = t / 2 + gap; // how far a diagonal stays off the bars around it

    // In the bit order of LcdSegment, from SegTop to SegDiagLowerRight. The point, the last of the
    // 15 bits, is no bar and is drawn separately below.
    const std::array<QPolygonF, lcdSegmentCount - 1> bars = {
        bar({left + gap, top}, {right - gap, top}, t),
        bar({right, top + gap}, {right, middle - gap}, t),
        bar({right, middle + gap}, {right, bottom - gap}, t),
        bar({left + gap, bottom}, {right - gap, bottom}, t),
        bar({left, middle + gap}, {left, bottom - gap}, t),
        bar({left, top + gap}, {left, middle - gap}, t),
        bar({left + gap, middle}, {centre - gap, middle}, t),
        bar({centre + gap, middle}, {right - gap, middle}, t),
        bar({centre - d, middle - d}, {left + d, top + d}, t * 0.9),
        bar({centre, middle - gap}, {centre, top + gap}, t),
        bar({centre + d, middle - d}, {right - d, top + d}, t * 0.9),
        bar({centre - d, middle + d}, {left + d, bottom - d}, t * 0.9),
        bar({centre, middle + gap}, {centre, bottom - gap}, t),
        bar({centre + d, middle + d}, {right - d, bottom - d}, t * 0.9),
    };
    for (std::size_t i = 0; i < bars.size(); ++i) {
        painter.setBrush((lit & (1u << i)) ? high_ : low_);
        painter.drawPolygon(bars[i]);
    }
    // The point is centred on the line of the bottom bar.
    painter.setBrush((lit & SegPoint) ? high_ : low_);
    painter.drawEllipse(QRectF(right + t / 2 + 1, bottom - dot / 2, dot, dot));
}
