#include "forms/placement.h"

#include <gtest/gtest.h>

namespace {

// Two screens side by side, the right one lower and with a panel at its top.
const QList<QRect> screens{QRect(0, 0, 1280, 1024), QRect(1280, 200, 1920, 1000)};

TEST(PlacementRules, FrameAndTitleBarOnTheScreens)
{
    const struct
    {
        QRect frame;
        bool frameOn, titleOn;
    } cases[] = {
        {{4, 45, 675, 306}, true, true},
        {{-3, -30, 675, 306}, true, false},      // the title bar above the screen
        {{-3, -20, 675, 306}, true, true},       // a part of it still shows
        {{-675, 45, 675, 306}, false, false},    // wholly left of the first screen
        {{-674, 45, 675, 306}, true, true},      // one column shows
        {{0, 1024, 675, 306}, false, false},     // below it
        {{1500, 0, 675, 150}, false, false},     // above the second screen, beside the first
        {{1500, 100, 675, 306}, true, false},    // the title bar in the gap above the second
        {{1000, 900, 675, 306}, true, true},     // across both
        {{90000, -5000, 300, 200}, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(placement::frameOnScreens(c.frame, screens), c.frameOn) << c.frame.x() << "," << c.frame.y();
        EXPECT_EQ(placement::titleBarOnScreens(c.frame, 23, screens), c.titleOn) << c.frame.x() << "," << c.frame.y();
    }
    EXPECT_TRUE(placement::frameOnScreens({90000, 0, 10, 10}, {})) << "no screens known: nothing to check";
    EXPECT_TRUE(placement::titleBarOnScreens({0, 0, 100, 100}, 0, screens)) << "a bar of at least one pixel";
    EXPECT_FALSE(placement::titleBarOnScreens({0, -1, 100, 100}, 0, screens));
}

TEST(PlacementRules, PositionTakenAtStart)
{
    const QPoint designed(4, 45);
    EXPECT_EQ(placement::positionToTake({100, 200, 675, 306}, designed, screens), QPoint(100, 200));
    EXPECT_EQ(placement::positionToTake({-3, -30, 675, 306}, designed, screens), QPoint(-3, -30));
    EXPECT_EQ(placement::positionToTake({0, -5000, 675, 306}, designed, screens), designed);
    EXPECT_EQ(placement::positionToTake({5000, 0, 675, 306}, designed, screens), designed);
}

TEST(PlacementRules, PositionStoredAtTheEnd)
{
    const QPoint designed(4, 45);
    const QSize size(675, 306);
    const struct
    {
        QPoint now;
        bool known;
        QPoint taken, stored;
    } cases[] = {
        {{300, 400}, true, {100, 200}, {300, 400}},   // the window's own
        {{-3, -30}, false, {100, 200}, {100, 200}},   // Wayland: what was taken
        {{-3, -30}, false, {4, 45}, {4, 45}},         // Wayland, first run: the design
        {{-3, -30}, true, {100, 200}, designed},      // X11, the title bar off the screen
        {{0, 0}, false, {-3, -30}, designed},         // Wayland with a bad position taken
        {{1500, 300}, true, {100, 200}, {1500, 300}}, // on the second screen
    };
    for (const auto& c : cases)
        EXPECT_EQ(placement::positionToStore(QRect(c.now, size), c.known, c.taken, designed, 23, screens), c.stored)
            << c.now.x() << "," << c.now.y() << " known " << c.known;
}

// A frame larger than the screen it opens on is made to fit on the longer axes only; it opens
// on the screen holding the most of it, else on the first.
TEST(PlacementRules, FrameFittedToItsScreen)
{
    const QList<QRect> small{QRect(0, 0, 640, 400), QRect(640, 0, 1920, 1080)};
    const struct
    {
        const char* what;
        QRect frame, fitted;
    } cases[] = {
        {"fits already", {4, 45, 630, 306}, {4, 45, 630, 306}},
        {"fits, partly off the screen", {100, 200, 630, 306}, {100, 200, 630, 306}},
        {"wider than the small screen", {-10, 45, 675, 306}, {0, 45, 640, 306}},
        {"higher too", {4, 45, 675, 900}, {0, 0, 640, 400}},
        {"mostly on the large screen", {400, 45, 675, 306}, {400, 45, 675, 306}},
        {"larger than both, mostly on the large one", {500, -50, 3000, 2000}, {640, 0, 1920, 1080}},
        {"off every screen: the first", {5000, 5000, 700, 500}, {0, 0, 640, 400}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(placement::frameToFit(c.frame, small), c.fitted) << c.what;
    EXPECT_EQ(placement::screenAreaFor({5000, 5000, 10, 10}, small), small.front());
    EXPECT_EQ(placement::frameToFit({0, 0, 9000, 9000}, {}), QRect(0, 0, 9000, 9000)) << "no screens known: as it is";
}

// A window opened over another is centred on it, then moved and shrunk onto the available
// area of the parent's screen: the help viewer over the main window near the top of a 1280 x
// 800 screen beside a larger one, and the same at 200 %.
TEST(PlacementRules, AWindowOverItsParentLiesOnTheParentsScreen)
{
    const QList<QRect> two{QRect(0, 0, 1280, 800), QRect(1280, 100, 1920, 1080)};
    const QRect main(4, 45, 675, 306);
    const struct
    {
        const char* what;
        QSize frame;
        QRect parent, placed;
    } cases[] = {
        {"centred where it fits", {319, 245}, main, {182, 75, 319, 245}},
        {"the help viewer: moved down", {648, 551}, main, {18, 0, 648, 551}},
        {"near the right edge: moved left", {648, 551}, {700, 300, 560, 306}, {632, 177, 648, 551}},
        {"near the bottom: moved up", {319, 245}, {4, 700, 675, 306}, {182, 555, 319, 245}},
        {"higher than the screen: shrunk", {648, 900}, main, {18, 0, 648, 800}},
        {"on the second screen, below its top", {648, 551}, {1300, 110, 675, 306}, {1314, 100, 648, 551}},
        {"the parent mostly on the second screen", {648, 551}, {1000, 300, 675, 306}, {1280, 177, 648, 551}},
    };
    for (const auto& c : cases) {
        const QRect placed = placement::frameOverParent(c.frame, c.parent, two);
        EXPECT_EQ(placed, c.placed) << c.what << ": " << placed.x() << "," << placed.y() << " " << placed.width()
                                    << "x" << placed.height();
    }
    const QList<QRect> small{QRect(0, 0, 640, 400)};
    EXPECT_EQ(placement::frameOverParent({648, 551}, {0, 45, 640, 306}, small), QRect(0, 0, 640, 400)) << "200 %";
    EXPECT_EQ(placement::frameOverParent({100, 100}, {0, 0, 300, 300}, {}), QRect(100, 100, 100, 100)) << "no screens known";
}

}  // namespace
