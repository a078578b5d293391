// Whether the desktop composes, as only X11 answers it, on an X server of its own: no while no
// compositing manager owns the screen's selection, yes while xcompmgr runs, and no again once it
// has gone, asked of the X server each time.

#include "platform/compositor.h"

#include "support/desktop.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>

namespace {

TEST(CompositorX11, FollowsACompositorThatComesAndGoes)
{
    if (const std::string missing = desktop::missingForXServer(true, {"xcompmgr"}); !missing.empty())
        GTEST_SKIP() << missing;
    QWidget window;
    window.show();
    QWindow* handle = window.windowHandle();
    EXPECT_FALSE(compositingActive(handle)) << "nothing composes yet";
    {
        const desktop::Helper compositor(QStringLiteral("xcompmgr"), {}, [handle] { return compositingActive(handle); });
        EXPECT_TRUE(compositor.ready()) << "xcompmgr's selection was not seen";
    }
    EXPECT_TRUE(desktop::waitFor([handle] { return !compositingActive(handle); })) << "the compositor's end was not seen";
}

}  // namespace
