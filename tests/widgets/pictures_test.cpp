/*
 * Checks that the built-in pictures load at normal and double density, that button icons show the
 * right picture for the normal and the disabled state, and that the program icon scales from a
 * suitable carried size. Expected sizes come from a table of logical side lengths. Icon contents
 * are compared pixel by pixel with the pictures loaded directly, so any extra scaling or tinting
 * on the way would show.
 */
#include "widgets/pictures.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

struct Picture
{
    const char* name;
    int side;
};

const Picture pictures[] = {
    {"rename", 100}, {"delete", 100},
    {"glyph-reread", 16}, {"glyph-reread-disabled", 16},
    {"glyph-filter", 16}, {"glyph-filter-disabled", 16},
    {"glyph-rename", 16}, {"glyph-rename-disabled", 16},
    {"glyph-clear", 16}, {"glyph-clear-disabled", 16},
    {"glyph-number", 16}, {"glyph-number-disabled", 16},
    {"glyph-help", 20},
    {"glyph-info", 20}, {"glyph-info-disabled", 20},
    {"glyph-end", 20},
};

QImage pixels(const QPixmap& pixmap)
{
    // QImage counts images of different formats as unequal, so both sides of a comparison are
    // brought to one format first.
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

TEST(Pictures, EveryPictureLoadsAtOneAndTwoTimesItsSize)
{
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.name);
        const QSize logical(p.side, p.side);
        const QPixmap plain = picture(p.name, 1.0);
        ASSERT_FALSE(plain.isNull());
        EXPECT_EQ(plain.size(), logical);
        EXPECT_EQ(plain.devicePixelRatio(), 1.0);
        // Any ratio above 1 gets the double picture, not one made to measure: at 1.5 a 16 pixel
        // glyph still has 32 pixels and reports a ratio of 2.
        for (qreal ratio : {1.5, 2.0, 3.0}) {
            const QPixmap dense = picture(p.name, ratio);
            EXPECT_EQ(dense.size(), logical * 2);
            EXPECT_EQ(dense.devicePixelRatio(), 2.0);
            EXPECT_EQ(dense.deviceIndependentSize().toSize(), logical);
        }
    }
    EXPECT_EQ(picture("rename").deviceIndependentSize().toSize(), QSize(100, 100));
    // An unknown name gives a null pixmap, not a placeholder.
    EXPECT_TRUE(picture("nicht-da", 2.0).isNull());
}

TEST(Pictures, ButtonIconsCarryTheirOwnDisabledLookAtBothRatios)
{
    for (const char* what : {"reread", "filter", "rename", "clear", "number", "info"}) {
        SCOPED_TRACE(what);
        const QIcon icon = buttonIcon(what);
        const QString name = QStringLiteral("glyph-") + what;
        const QSize size = picture(name, 1.0).size();
        for (qreal ratio : {1.0, 2.0}) {
            const QPixmap normal = icon.pixmap(size, ratio, QIcon::Normal);
            const QPixmap disabled = icon.pixmap(size, ratio, QIcon::Disabled);
            EXPECT_EQ(normal.size(), size * ratio);
            EXPECT_EQ(pixels(normal), pixels(picture(name, ratio)));
            EXPECT_EQ(pixels(disabled), pixels(picture(name + "-disabled", ratio)));
            EXPECT_NE(pixels(disabled), pixels(normal));
        }
    }
    // These two have no disabled picture in the table above, so the test only asks that the
    // disabled look differs from the normal one.
    for (const char* what : {"help", "end"}) {
        SCOPED_TRACE(what);
        const QIcon icon = buttonIcon(what);
        const QPixmap normal = icon.pixmap(QSize(20, 20), 2.0, QIcon::Normal);
        EXPECT_EQ(normal.size(), QSize(40, 40));
        EXPECT_EQ(pixels(normal), pixels(picture(QStringLiteral("glyph-") + what, 2.0)));
        EXPECT_NE(pixels(icon.pixmap(QSize(20, 20), 1.0, QIcon::Disabled)), pixels(picture(QStringLiteral("glyph-") + what, 1.0)));
    }
}

TEST(Pictures, TheProgramIconServesEverySizeFromTheNextLargerOneItCarries)
{
    const QIcon icon = programIcon();
    ASSERT_FALSE(icon.isNull());
    struct Case { int asked; int drawnFrom; };
    // A size between two carried ones is scaled down from the larger: 20 comes from 22 and 40 from
    // 48. Above the largest nothing is enlarged, so 300 yields 256.
    for (const Case c : {Case{16, 16}, Case{20, 22}, Case{40, 48}, Case{256, 256}, Case{300, 256}}) {
        SCOPED_TRACE(c.asked);
        const QSize asked(c.asked, c.asked);
        const QSize shown(std::min(c.asked, 256), std::min(c.asked, 256));
        EXPECT_EQ(icon.actualSize(asked), shown);
        const QPixmap pixmap = icon.pixmap(asked);
        EXPECT_EQ(pixmap.size(), shown);
        const QImage carried(QStringLiteral(":/icons/zimro-%1.png").arg(c.drawnFrom));
        // The expected picture must be scaled with the same smooth mode, or the pixels would
        // differ although the source is right.
        EXPECT_EQ(pixels(pixmap), pixels(QPixmap::fromImage(carried).scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
}
