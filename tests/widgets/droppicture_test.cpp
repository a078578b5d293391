/*
 * Drives a DropPicture the ways someone without a mouse does, by key press and by the action
 * offered to assistive tools, and checks that each ends in the picture's dropped signal. The
 * fixture answers dragOver from its accept flag and counts dropped in drops, so a test sets
 * accept, acts, and reads the count. Key presses count at once, while the accessible action needs
 * a turn of the event loop first. The last test compares grabbed images with and without the
 * focus.
 */
#include "widgets/droppicture.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTest>

#include <memory>

namespace {

// A shown picture whose owner accepts drops while accept is set, counting the drops.
struct KeyboardPicture : ::testing::Test
{
    DropPicture picture;
    bool accept = true;
    int drops = 0;

    void SetUp() override
    {
        // The answer goes back through the pointer while the signal is being emitted. accept is
        // read afresh each time, so a test can change its mind between two drops.
        QObject::connect(&picture, &DropPicture::dragOver, [this](bool* ok) { *ok = accept; });
        QObject::connect(&picture, &DropPicture::dropped, [this] { ++drops; });
        picture.resize(100, 100);
        picture.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picture));
    }
};

}  // namespace

TEST_F(KeyboardPicture, SpaceAndEnterDropOntoItAsADragWould)
{
    EXPECT_EQ(picture.focusPolicy(), Qt::TabFocus);   // a click stays the drag's
    // Keypad Enter arrives with KeypadModifier and must drop, while Ctrl+Space must not, so
    // neither ignoring the modifiers nor demanding none would pass.
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool accepted;
        int drops;
    } cases[] = {
        {Qt::Key_Space, Qt::NoModifier, true, 1},      {Qt::Key_Return, Qt::NoModifier, true, 1},
        {Qt::Key_Enter, Qt::KeypadModifier, true, 1},  {Qt::Key_Space, Qt::NoModifier, false, 0},
        {Qt::Key_Space, Qt::ControlModifier, true, 0}, {Qt::Key_A, Qt::NoModifier, true, 0},
    };
    for (const auto& c : cases) {
        accept = c.accepted;
        drops = 0;
        // keyClick sends a press and a release, so an expected 1 also shows that the pair drops
        // only once.
        QTest::keyClick(&picture, c.key, c.modifiers);
        EXPECT_EQ(drops, c.drops) << c.key << " " << c.modifiers << " accepted " << c.accepted;
    }
}

TEST_F(KeyboardPicture, APushButtonToAssistiveToolsWhoseOneActionDrops)
{
    picture.setAccessibleName(QStringLiteral("Datei löschen"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&picture);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Button);
    EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8("Datei löschen"));
    QAccessibleActionInterface* actions = iface->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    // The drop comes once the tool has its answer, from the event loop: it may open a box.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(drops, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(drops, 1);
    accept = false;
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(drops, 1) << "refused as a drag over it would be";
}

// The picture can be gone by the time the event loop runs: nothing is dropped then.
TEST(PictureGone, APressOnAPictureThatIsGoneDropsNothing)
{
    int drops = 0;
    // Made on the heap and outside the fixture, so that it can be destroyed while the action is
    // still waiting. drops is declared first and outlives it.
    auto picture = std::make_unique<DropPicture>();
    QObject::connect(picture.get(), &DropPicture::dragOver, [](bool* ok) { *ok = true; });
    QObject::connect(picture.get(), &DropPicture::dropped, [&drops] { ++drops; });
    QAccessible::queryAccessibleInterface(picture.get())->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    picture.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(drops, 0);
}

TEST_F(KeyboardPicture, TheFocusMarkShowsWhileItHasTheFocus)
{
    QPixmap white(100, 100);
    white.fill(Qt::white);
    picture.setPixmap(white);
    picture.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&picture));
    // One fixed format without alpha, so that two grabs compare by their visible pixels alone.
    const auto look = [this] { return picture.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    picture.clearFocus();  // a window takes the focus itself when it becomes active
    const QImage without = look();
    picture.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(picture.hasFocus());
    EXPECT_NE(look(), without);
    picture.clearFocus();
    EXPECT_EQ(look(), without);
}
