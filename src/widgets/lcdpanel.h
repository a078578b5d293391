#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <cstdint>

// The bars of one 14-segment character cell, one bit each. The straight bars run round the
// cell like a seven-segment digit, the middle bar is split in two halves, and six more bars
// meet in the centre: two verticals and four diagonals to the corners. The last bit is the
// point, a small dot at the foot of the cell.
enum LcdSegment : std::uint16_t {
    SegTop = 1u << 0,              // A
    SegUpperRight = 1u << 1,       // B
    SegLowerRight = 1u << 2,       // C
    SegBottom = 1u << 3,           // D
    SegLowerLeft = 1u << 4,        // E
    SegUpperLeft = 1u << 5,        // F
    SegMiddleLeft = 1u << 6,       // G1
    SegMiddleRight = 1u << 7,      // G2
    SegDiagUpperLeft = 1u << 8,    // centre to the top left corner
    SegUpperCentre = 1u << 9,      // centre up to the top bar
    SegDiagUpperRight = 1u << 10,  // centre to the top right corner
    SegDiagLowerLeft = 1u << 11,   // centre to the bottom left corner
    SegLowerCentre = 1u << 12,     // centre down to the bottom bar
    SegDiagLowerRight = 1u << 13,  // centre to the bottom right corner
    SegPoint = 1u << 14,
};

inline constexpr int lcdSegmentCount = 15;

// The lit bars for one character. Letters are shown as capitals; a character the display
// cannot form (and the blank) lights nothing.
std::uint16_t segmentsFor(QChar c);

// What the cells show of a text: one character per cell, cut off after `cells` characters.
QString lcdCellText(const QString& text, int cells);

// A panel of 14-segment character cells: lit bars in the high colour, unlit bars in the low
// colour, each bar outlined in black, on the panel's background colour.
class LcdPanel : public QWidget
{
    Q_OBJECT

public:
    explicit LcdPanel(QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);

    int columns() const { return columns_; }
    void setColumns(int columns);
    int rows() const { return rows_; }
    void setRows(int rows);
    // The thickness of a bar, one pixel more than this.
    int segmentSize() const { return segmentSize_; }
    void setSegmentSize(int size);

    QColor highColor() const { return high_; }
    void setHighColor(const QColor& color);
    QColor lowColor() const { return low_; }
    void setLowColor(const QColor& color);
    QColor backgroundColor() const { return background_; }
    void setBackgroundColor(const QColor& color);

    // What the cells show now: the text as far as it fits.
    QString shownText() const { return lcdCellText(text_, columns_ * rows_); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintCell(QPainter& painter, const QRectF& cell, std::uint16_t lit) const;

    QString text_;
    int columns_ = 12;
    int rows_ = 1;
    int segmentSize_ = 2;
    QColor high_{0x00, 0xFF, 0x00};
    QColor low_{0x00, 0x40, 0x00};
    QColor background_{Qt::black};
};
