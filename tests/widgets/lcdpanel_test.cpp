/*
 * Checks the LCD panel on two levels: the pure functions that map a character to segments and cut
 * text to the cells, and the picture the widget really paints. The painting tests grab the panel
 * into an image and count pixels of the lit and unlit colours cell by cell. They compare amounts
 * of light, not exact shapes, so the segment drawing may change in detail without breaking them.
 */
#include "widgets/lcdpanel.h"

#include <gtest/gtest.h>

#include <QImage>

#include <vector>

namespace {

const QColor lime(0x00, 0xFF, 0x00);
const QColor darkGreen(0x00, 0x40, 0x00);

QImage render(LcdPanel& panel)
{
    // The fixed format gives opaque pixels whatever the platform's pixmap format is, so colours
    // can be compared exactly.
    return panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// How many pixels of that exact colour each cell holds.
std::vector<int> countPerCell(const QImage& image, int cells, const QColor& color)
{
    std::vector<int> counts(static_cast<std::size_t>(cells), 0);
    // The division rounds down, and the loop below stops at cellWidth * cells, so leftover columns
    // at the right are not counted and the index stays in range. An image 300 wide with 12 cells
    // gives 25 columns each.
    const int cellWidth = image.width() / cells;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < cellWidth * cells; ++x)
            if (image.pixelColor(x, y) == color)
                ++counts[static_cast<std::size_t>(x / cellWidth)];
    return counts;
}

} // namespace

TEST(LcdSegments, LookAlikesStayApartAndUnknownsStayDark)
{
    EXPECT_NE(segmentsFor(u'0'), segmentsFor(u'O'));
    EXPECT_NE(segmentsFor(u'5'), segmentsFor(u'S'));
    EXPECT_NE(segmentsFor(u'8'), segmentsFor(u'B'));
    EXPECT_EQ(segmentsFor(u'Ö'), segmentsFor(u'O'));
    EXPECT_EQ(segmentsFor(u'ä'), segmentsFor(u'A'));
    // Zero means that no segment is lit, which is how a character without a pattern is shown.
    for (QChar c : {QChar(u'€'), QChar(u'\t'), QChar(u'#'), QChar(0x4E2D)})
        EXPECT_EQ(segmentsFor(c), 0) << int(c.unicode());
    for (char c = 'A'; c <= 'Z'; ++c) {
        EXPECT_NE(segmentsFor(QChar(c)), 0) << c;
        EXPECT_EQ(segmentsFor(QChar(c).toLower()), segmentsFor(QChar(c))) << "capitals and small letters look alike";
    }
    for (char c = '0'; c <= '9'; ++c)
        EXPECT_NE(segmentsFor(QChar(c)), 0) << c;
}

TEST(LcdSegments, TextBeyondTheCellsIsCutOff)
{
    EXPECT_EQ(lcdCellText(QStringLiteral("Version 1.08"), 12), QStringLiteral("Version 1.08"));
    EXPECT_EQ(lcdCellText(QStringLiteral("Version 1.08 beta"), 12), QStringLiteral("Version 1.08"));
    EXPECT_EQ(lcdCellText(QStringLiteral("Version"), 12), QStringLiteral("Version"));
    EXPECT_EQ(lcdCellText(QStringLiteral("Version"), 0), QString());

    LcdPanel panel;
    panel.setText(QStringLiteral("Version 1.08 beta"));
    EXPECT_EQ(panel.shownText(), QStringLiteral("Version 1.08"));
    // The text has 17 characters: one row of 12 cells cuts it, two rows offer 24 and hold it all.
    panel.setRows(2);
    EXPECT_EQ(panel.shownText(), QStringLiteral("Version 1.08 beta"));
}

TEST(LcdPanelPainting, EachCellLightsItsOwnCharacter)
{
    LcdPanel panel;
    panel.resize(300, 40);
    panel.setText(QStringLiteral("Version 1.08 beta"));
    const QImage image = render(panel);

    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black)) << "black background";
    // Cell numbers follow the cut text "Version 1.08": 5 is the o, 7 the blank, 8 the 1, 9 the
    // point and 11 the 8.
    const std::vector<int> lit = countPerCell(image, 12, lime);
    const std::vector<int> unlit = countPerCell(image, 12, darkGreen);
    for (std::size_t i = 0; i < 12; ++i)
        EXPECT_GT(unlit[i], 0) << "cell " << i << " shows its unlit bars";
    EXPECT_EQ(lit[7], 0) << "the blank lights nothing";
    EXPECT_GT(lit[9], 0) << "the point is lit";
    EXPECT_LT(lit[9], lit[8] / 3) << "the point is only a small dot";
    EXPECT_GT(lit[11], lit[8]) << "an 8 lights more than a 1";
    EXPECT_GT(lit[11], lit[5]) << "an 8 lights its middle bars on top of an O";
}

TEST(LcdPanelPainting, ColoursCanBeChanged)
{
    LcdPanel panel;
    panel.resize(100, 40);
    panel.setColumns(4);
    panel.setText(QStringLiteral("8"));
    panel.setHighColor(Qt::red);
    panel.setLowColor(Qt::blue);
    const QImage image = render(panel);
    const std::vector<int> red = countPerCell(image, 4, Qt::red);
    EXPECT_GT(red[0], 0);
    EXPECT_EQ(red[1], 0);
    // Cell 1 lies past the one-character text, so only its unlit bars are painted.
    EXPECT_GT(countPerCell(image, 4, Qt::blue)[1], 0);
    EXPECT_EQ(countPerCell(image, 4, lime)[0], 0);
}
