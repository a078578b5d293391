#include "widgets/speedbutton.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDialog>
#include <QTest>
#include <QTimer>

namespace {

QAccessibleActionInterface* actionsOf(QWidget* widget)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->actionInterface() : nullptr;
}

}  // namespace

// Pressed by an assistive tool, the button clicks once the tool has its answer: a click that
// opens a box (the start number's, the information) runs from the event loop, not inside the
// tool's call, which would otherwise wait until the box was closed.
TEST(SpeedButtonToAssistiveTools, APushButtonThatClicksOnceTheCallHasReturned)
{
    SpeedButton button;
    button.setAccessibleName(QStringLiteral("Anfangszahl manuell eingeben"));
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Button);
    EXPECT_EQ(iface->text(QAccessible::Name), "Anfangszahl manuell eingeben");
    QAccessibleActionInterface* actions = actionsOf(&button);
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->actionNames().value(0), QAccessibleActionInterface::pressAction());

    int clicks = 0;
    bool boxWasOpen = false;
    QObject::connect(&button, &SpeedButton::clicked, [&] {
        ++clicks;
        QDialog box;
        QTimer::singleShot(0, &box, [&] {
            boxWasOpen = box.isVisible();
            box.accept();
        });
        box.exec();
    });
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 0) << "clicked inside the tool's call";
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(boxWasOpen);

    // A disabled button offers no press, and a press asked for anyway does nothing.
    button.setEnabled(false);
    EXPECT_FALSE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);
}

TEST(SpeedButtonToAssistiveTools, NamedByItsTextWhereItHasNoAccessibleName)
{
    SpeedButton button;
    button.setText(QStringLiteral("&Ende"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&button)->text(QAccessible::Name), "Ende");
}
