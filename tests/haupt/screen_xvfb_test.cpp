// The window on a small screen at a large scale: 1280 x 800 device pixels at 200 % leave 640 x 400
// for a window designed 675 x 306. Under a window manager (openbox) on a real X server; ctest
// runs it on a virtual X server of that size with QT_SCALE_FACTOR=2.

#include "form1_fixture.h"

#include "support/desktop.h"
#include "widgets/panel.h"

#include <QScreen>

#include <cstring>
#include <string>
#include <utility>
#include <QTest>
#include <QToolButton>

namespace {

class SmallScreenTest : public Form1Test
{
protected:
    void SetUp() override
    {
        if (const std::string missing = desktop::missingForXServer(true, {"wmctrl", "openbox"}); !missing.empty())
            GTEST_SKIP() << missing;
        openbox = std::make_unique<desktop::WindowManager>();
        ASSERT_TRUE(openbox->ready());
        Form1Test::SetUp();
    }

    // A new window that reads the settings file as it stands, shown.
    void restart()
    {
        form.reset();
        form = std::make_unique<TForm1>(QString::fromStdString(tree.path("ZIMRO.INI")));
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QTest::qWait(300);  // the window manager's frame arrives after the window
    }

    static QRect onScreen(QWidget* control) { return QRect(control->mapToGlobal(QPoint(0, 0)), control->size()); }

    std::unique_ptr<desktop::WindowManager> openbox;
};

}  // namespace

// The fitting is used, not stored: the file keeps the size the window was read with, and the
// next start on this screen fits it again to the same size.
TEST_F(SmallScreenTest, TheDesignedAndAStoredSizeAreMadeToFitButNotStored)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_EQ(screen->devicePixelRatio(), 2.0) << "run with QT_SCALE_FACTOR=2";
    ASSERT_EQ(screen->geometry().size(), QSize(640, 400)) << "run on a 1280 x 800 screen";
    const QRect area = screen->availableGeometry();
    const struct
    {
        std::string file;
        int width, height;  // as read, and as stored at the end
    } cases[] = {
        {"", 675, 306},  // the designed size
        {"[WinPos]\r\nZIMRO_Top=45\r\nZIMRO_Left=300\r\nZIMRO_Height=900\r\nZIMRO_Width=1500\r\n", 1500, 900},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.empty() ? "designed" : "stored");
        form.reset();  // the window before writes its own placement as it goes
        if (!c.file.empty())
            tree.file("ZIMRO.INI", c.file);
        restart();
        const QRect frame = form->frameGeometry();
        EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                          << frame.height();
        EXPECT_TRUE(area.contains(onScreen(form->Panel1)));
        EXPECT_TRUE(area.contains(onScreen(form->SpeedButton6))) << "\"Ende\" in view";
        const QSize had = form->size();
        form.reset();
        const std::string written = tree.read("ZIMRO.INI");
        for (const auto& [key, read] : {std::pair{"ZIMRO_Width=", c.width}, std::pair{"ZIMRO_Height=", c.height}}) {
            const std::size_t at = written.find(key);
            ASSERT_NE(at, std::string::npos) << written;
            EXPECT_EQ(std::stoi(written.substr(at + std::strlen(key))), read) << written;
        }
        restart();
        EXPECT_EQ(form->size(), had) << written;
    }
}
