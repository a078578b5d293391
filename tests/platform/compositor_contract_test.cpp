// Whether the desktop composes, as both twins answer it, built for each and run natively and
// under Wine: where no compositing manager is asked (no window, the offscreen platform) the
// answer is yes; on the system's own desktop with a compositor drawing it, yes too (Windows
// always composes; on X11 ctest runs this again on an X server of its own, with xcompmgr). That
// X11 also answers no, and follows a compositor that comes and goes, is compositor_x11_test's.

#include "platform/compositor.h"

#include "support/desktop.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace {

TEST(CompositorContract, WithoutAWindowTheDesktopComposes)
{
    EXPECT_TRUE(compositingActive(nullptr));
}

TEST(CompositorContract, OnTheSystemsDesktopWithACompositorAWindowIsComposed)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        QWindow window;
        window.create();
        EXPECT_TRUE(compositingActive(&window)) << "the offscreen platform composes";
        GTEST_SKIP() << "the system's own desktop is asked on its platform (run by ctest there)";
    }
    QWidget window;
    window.show();
    std::unique_ptr<desktop::Helper> compositor;
#ifndef _WIN32
    if (const std::string missing = desktop::missingForXServer(true, {"xcompmgr"}); !missing.empty())
        GTEST_SKIP() << missing;
    compositor = std::make_unique<desktop::Helper>(QStringLiteral("xcompmgr"), QStringList{},
                                                   [&window] { return compositingActive(window.windowHandle()); });
    ASSERT_TRUE(compositor->ready()) << "xcompmgr did not take the compositing selection";
#endif
    EXPECT_TRUE(compositingActive(window.windowHandle()));
}

}  // namespace
