// The info window and the help command on every system.

#include "helpfile_check.h"

#include "forms/info.h"

#include "buildinfo.h"
#include "forms/sound.h"
#include "platform/audio.h"
#include "platform/helpviewer.h"
#include "support/tempdir.h"
#include "widgets/lcdpanel.h"
#include "widgets/shadowlabel.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextLayout>
#include <QTextBrowser>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// ZIMRO_HELP_FILE comes from outside the source and must be a string literal, because
// QStringLiteral builds its data at compile time. The tests that read or show the help use this
// path; only LiesBesideTheExecutable asks helpFilePath().
const QString shippedHelpFile = QStringLiteral(ZIMRO_HELP_FILE);

// The main window as far as the info window sees it: a window with a button, and the
// "Töne" item whose data is the sound switch.
class InfoWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The observer holds this fixture's address, so TearDown has to replace it with an empty
        // one before the fixture goes.
        audio::setObserverForTesting([this](const QByteArray& wave) { played.push_back(wave); });
        main.resize(400, 300);
        probe->setGeometry(10, 10, 100, 30);
        QObject::connect(probe, &QPushButton::clicked, [this] { ++probeClicks; });
        // 0 is the switch position in which OK plays its cue, 1 the silent one;
        // OkPlaysItsCueOnlyWithSoundsOn tries both.
        ton1->setData(0);
        EXPECT_EQ(form.BitBtn1, nullptr) << "the controls wait for the first showing";
        // Polishing is the step Qt runs before a first showing, and here it is enough to create
        // the controls. Without it the tests that reach for form.Label1 or form.BitBtn1 on a
        // hidden form would meet null pointers.
        form.ensurePolished();
    }
    void TearDown() override { audio::setObserverForTesting({}); }

    // Shows the info window modally, runs whileOpen inside its loop and closes it if that
    // left it open. Returns the dialog's result.
    int runModal(const std::function<void()>& whileOpen)
    {
        // Queued before exec() blocks, so it runs as soon as the dialog's own event loop turns.
        // With form as context the call is dropped should the form be gone.
        QTimer::singleShot(0, &form, [&] {
            whileOpen();
            // Without this way out, a step that fails to close the window would keep exec() from
            // returning and hang the test run. The result -1 is neither Accepted (1) nor Rejected
            // (0), and leftOpen tells the test that its own action closed nothing.
            if (form.isVisible()) {
                leftOpen = true;
                form.done(-1);
            }
        });
        // Runs before the lambda above although it stands below it: the timer cannot fire until
        // exec() handles events.
        leftOpen = false;
        return form.exec();
    }

    // main must have been shown first, since windowHandle() is null until a native window exists.
    // The centre of the 100 x 30 button is (49, 14) in its own coordinates, so the click lands at
    // (59, 24) in main.
    void clickProbe()
    {
        // Through the window system, as a real click comes, so that modality applies.
        QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {},
                          probe->mapTo(&main, probe->rect().center()));
    }

    // topLevelWidgets() also lists hidden windows, so a viewer that was only hidden still counts.
    // AskingAgainBringsTheSameViewerBack relies on that to notice a second one.
    std::vector<HelpViewer*> viewers() const
    {
        std::vector<HelpViewer*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* viewer = qobject_cast<HelpViewer*>(w))
                found.push_back(viewer);
        return found;
    }

    // The order of these members matters. main comes first because it is the parent of the others;
    // form is destroyed before it and so leaves main's list of children. The other way round, main
    // would delete form, which is not on the heap.
    QWidget main;
    QPushButton* probe = new QPushButton(QStringLiteral("Probe"), &main);
    QAction* ton1 = new QAction(QStringLiteral("Töne"), &main);
    TForm2 form{ton1, &main};
    std::vector<QByteArray> played;
    int probeClicks = 0;
    bool leftOpen = false;
};

struct Rgb {
    int r, g, b;
};

// The bounds leave room for smoothed letter edges: pure red (255, 0, 0) passes, and so does a
// darker (160, 60, 60).
bool isRed(Rgb c) { return c.r > 150 && c.g < 110 && c.b < 110; }
bool isGrey(Rgb c)
{
    // The channels must nearly agree and the brightness must lie strictly between 70 and 190. So
    // (128, 128, 128) counts as shadow, while (192, 192, 192), white and black do not.
    return std::abs(c.r - c.g) < 16 && std::abs(c.g - c.b) < 16 && c.r > 70 && c.r < 190;
}

// The smallest rectangle that holds every pixel the predicate picks.
QRect boundsOf(const QImage& image, bool (*pick)(Rgb))
{
    // Starts as a null rectangle, which a union ignores: the first hit becomes the box itself.
    // With no hit it stays empty, and callers test for that.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (pick({c.red(), c.green(), c.blue()}))
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

} // namespace

TEST_F(InfoWindow, ControlsSitWhereTheLayoutPutsThem)
{
    struct Place {
        const char* name;
        QRect bounds;
    };
    const Place places[] = {
        {"Image1", {0, 0, 300, 80}},      {"DFLCDPanel1", {0, 80, 300, 40}},
        {"DF3dLabel1", {8, 128, 289, 49}}, {"Label1", {8, 184, 161, 33}},
        {"BitBtn1", {208, 184, 75, 25}},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        // Found by object name, so renaming a control in the form breaks this lookup. The parent
        // check below makes sure that the geometry is measured from the form's own corner.
        auto* control = form.findChild<QWidget*>(QString::fromLatin1(p.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->parentWidget(), &form);
        EXPECT_EQ(control->geometry(), p.bounds);
        EXPECT_FALSE(control->accessibleName().isEmpty());
        // Read aloud, a line break is a blank: no name or description holds a control character.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
        for (const QString& said : {iface->text(QAccessible::Name), iface->text(QAccessible::Description)})
            EXPECT_FALSE(std::any_of(said.begin(), said.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
                << said.toStdString();
    }
    EXPECT_EQ(form.windowTitle(), QStringLiteral("ZIMRO Info"));
    EXPECT_EQ(form.pos(), QPoint(169, 58));
    EXPECT_EQ(form.font().pixelSize(), 11);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form.isHidden()) << "created hidden";
}

TEST_F(InfoWindow, ShowsLogoVersionProductAndMaker)
{
    // grab() paints the widget even while the form is hidden. It counts device pixels, so 300 x 80
    // holds at a pixel ratio of 1.
    const QImage logo = form.Image1->grab().toImage();
    EXPECT_EQ(logo.size(), QSize(300, 80));
    EXPECT_FALSE(boundsOf(logo, [](Rgb c) { return c.r > 240 && c.g > 240 && c.b > 240; }).isEmpty()) << "white letters";
    EXPECT_EQ(form.DFLCDPanel1->text(), QStringLiteral("Version ") + zimro::version);
    // "Version " takes eight of the twelve columns, which leaves four for the version itself.
    EXPECT_EQ(form.DFLCDPanel1->columns(), 12);
    EXPECT_EQ(form.DFLCDPanel1->rows(), 1);
    EXPECT_EQ(form.DFLCDPanel1->segmentSize(), 2);
    EXPECT_EQ(form.DFLCDPanel1->highColor(), QColor(0x00, 0xFF, 0x00));
    EXPECT_EQ(form.DFLCDPanel1->lowColor(), QColor(0x00, 0x40, 0x00));
    EXPECT_EQ(form.DFLCDPanel1->backgroundColor(), QColor(Qt::black));

    EXPECT_TRUE(form.DF3dLabel1->text().contains(QStringLiteral("ZIMRO UXE")));
    EXPECT_EQ(form.DF3dLabel1->textColor(), QColor(Qt::red));
    EXPECT_EQ(form.DF3dLabel1->shadowDepth(), 1);
    EXPECT_EQ(form.DF3dLabel1->font().pixelSize(), 13);

    EXPECT_TRUE(form.Label1->wordWrap());
    EXPECT_TRUE(form.Label1->text().contains(QStringLiteral("ZIMRO")));
    for (const QString& text : {form.DF3dLabel1->text(), form.Label1->text()})
        EXPECT_FALSE(text.contains(QStringLiteral("example."))) << "no placeholder address";
    EXPECT_EQ(form.BitBtn1->text(), QStringLiteral("OK"));
    EXPECT_FALSE(form.BitBtn1->icon().isNull());
    EXPECT_TRUE(form.BitBtn1->isDefault());
}

TEST_F(InfoWindow, ProductLineIsCentredWrappedAndShadowed)
{
    const QImage image = form.DF3dLabel1->grab().toImage();
    const QRect red = boundsOf(image, isRed);
    const QRect grey = boundsOf(image, isGrey);
    ASSERT_FALSE(red.isEmpty());
    ASSERT_FALSE(grey.isEmpty());
    // With a shadow depth of 1 the grey copy sticks out by one pixel: if the red letters end at
    // column 200, the grey must end at 201.
    EXPECT_EQ(grey.right(), red.right() + 1) << "the shadow lies one pixel to the right";
    EXPECT_EQ(grey.bottom(), red.bottom() + 1) << "and one pixel down";
    // Compares the two margins. In a picture 289 wide, letters from column 40 to 248 leave 40 on
    // the left and 289 - 1 - 248 = 40 on the right.
    EXPECT_NEAR(red.left(), image.width() - 1 - red.right(), 3) << "centred across";
    EXPECT_NEAR(red.top(), image.height() - 1 - red.bottom(), 3) << "centred up and down";
    // More than one and a half line heights of red cannot come from a single line: at a font
    // height of 16 the letters must span more than 24 pixels.
    EXPECT_GT(red.height(), form.DF3dLabel1->fontMetrics().height() * 3 / 2) << "wrapped";
}

// The lines a text is broken into in a box of that width, as the label lays it out.
QStringList linesOf(QString text, const QFont& font, int width)
{
    // QTextLayout forces a break at the line separator, not at a newline. One character replaces
    // one, so the positions used for mid() below still fit.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides how much text the line takes, so it must be set before the next
        // createLine(), which goes on where this line ended. After the last line createLine()
        // returns an invalid one and the loop stops.
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator).trimmed();
    }
    layout.endLayout();
    return lines;
}

// Also where the window's font is wider or narrower than here: no line starts with a
// separator and the team's name is never broken at its hyphen.
TEST_F(InfoWindow, TextsBreakWhereAReaderExpects)
{
    for (const int pixels : {9, 11, 13, 16}) {
        // The product line is measured one pixel narrower than its widget, as much as its shadow
        // is deep.
        const struct { const char* name; QString text; QFont font; int width; } boxes[] = {
            {"DF3dLabel1", form.DF3dLabel1->text(), form.DF3dLabel1->font(), form.DF3dLabel1->width() - 1},
            {"Label1", form.Label1->text(), form.Label1->font(), form.Label1->contentsRect().width()},
        };
        for (auto box : boxes) {
            // 11 is the form's own font size, so at 11 nothing changes. The division is in whole
            // numbers: the 13 pixel product line becomes 13 * 9 / 11 = 10 at the small end and 13
            // * 16 / 11 = 18 at the large one.
            box.font.setPixelSize(box.font.pixelSize() * pixels / 11);
            const QStringList lines = linesOf(box.text, box.font, box.width);
            SCOPED_TRACE(std::string(box.name) + " at " + std::to_string(pixels) + " px: " + lines.join(" | ").toStdString());
            for (const QString& line : lines) {
                // Must hold before front() and back() are called below, which need at least one
                // character.
                ASSERT_FALSE(line.isEmpty());
                EXPECT_FALSE(QStringLiteral("·–—-‑,;:").contains(line.front())) << "a line starts with a separator";
                EXPECT_FALSE(QStringLiteral("-‑").contains(line.back())) << "broken at a hyphen";
                // Applies only to a text that names the team at all; there, each line with "ZIMRO"
                // must also hold "Team".
                if (line.contains(QStringLiteral("ZIMRO")) && box.text.contains(QStringLiteral("Team"))) {
                    EXPECT_TRUE(line.contains(QStringLiteral("Team")));
                }
            }
        }
    }
}

// Painted at the pixel ratio of a 200 % screen, the letters' edges fall on device pixels: a
// picture made at 100 % and blown up has its edges between pairs of equal pixels (blocky) or
// spread over two pixels (blurred).
TEST_F(InfoWindow, TheLogoIsCrispAtTwiceThePixelRatio)
{
    auto render = [&](qreal ratio) {
        QImage image(QSize(300, 80) * ratio, QImage::Format_RGB32);
        // With the ratio set, the widget paints in its usual 300 x 80 units while the image holds
        // ratio times as many pixels each way.
        image.setDevicePixelRatio(ratio);
        form.Image1->render(&image);
        image.setDevicePixelRatio(1);
        return image;
    };
    // Steps of more than half the range inside a pair of device pixels that a pixel at 100 %
    // would cover.
    auto stepsWithinPairs = [](const QImage& image) {
        // Only the pairs (0,1), (2,3) and so on are compared. Greys 0, 0, 255, 255 give no step,
        // as the edge lies between two pairs; 0, 255 inside one pair gives one.
        int steps = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x + 1 < image.width(); x += 2)
                steps += std::abs(qGray(image.pixel(x + 1, y)) - qGray(image.pixel(x, y))) > 128;
        return steps;
    };
    const QImage single = render(1);
    const QImage twice = render(2);
    ASSERT_EQ(twice.size(), QSize(600, 160));
    const int crisp = stepsWithinPairs(twice);
    // Plain doubling has no steps within pairs, so the comparison below would already pass with a
    // single one. This floor demands real detail.
    EXPECT_GT(crisp, 100);
    for (const Qt::TransformationMode mode : {Qt::FastTransformation, Qt::SmoothTransformation})
        EXPECT_GT(crisp, 2 * stepsWithinPairs(single.scaled(600, 160, Qt::IgnoreAspectRatio, mode))) << int(mode);
}

TEST_F(InfoWindow, ShownTwiceItShowsTheSame)
{
    std::vector<QImage> looks;
    for (int round = 0; round < 2; ++round) {
        const int result = runModal([&] {
            // Taken before the click, so both pictures show the window as it opens. The same form
            // is used in both rounds, which would reveal controls created twice or moved.
            looks.push_back(form.grab().toImage());
            QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        });
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_FALSE(leftOpen);
    }
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_EQ(looks[0], looks[1]);
}

TEST_F(InfoWindow, IsModalWhileOpen)
{
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    runModal([&] {
        EXPECT_EQ(QApplication::activeModalWidget(), &form);
        clickProbe();
        EXPECT_EQ(probeClicks, 0) << "the main window takes no input";
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    });
    EXPECT_FALSE(leftOpen);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The counterpart to the click above: the same click now arrives, so the earlier 0 came from
    // the modal window and not from a missed button.
    clickProbe();
    EXPECT_EQ(probeClicks, 1) << "once the window is closed the main window answers again";
}

TEST_F(InfoWindow, EnterPressesOkEscapeDoesNothingCloseBoxCloses)
{
    // The key goes to the form, not to the button, so this depends on BitBtn1 being the default
    // button.
    EXPECT_EQ(runModal([&] { QTest::keyClick(&form, Qt::Key_Return); }), QDialog::Accepted);
    EXPECT_FALSE(leftOpen);

    bool openAfterEscape = false;
    runModal([&] {
        QTest::keyClick(&form, Qt::Key_Escape);
        // Read inside the loop, before close() hides the window. A QDialog normally closes on
        // Escape, so the form has to hold that key back.
        openAfterEscape = form.isVisible();
        form.close();
    });
    EXPECT_TRUE(openAfterEscape);
    EXPECT_FALSE(leftOpen) << "the close box closes";
}

TEST_F(InfoWindow, OkPlaysItsCueOnlyWithSoundsOn)
{
    const QByteArray wave3 = waveResource(QStringLiteral("Wave_3"));
    ASSERT_FALSE(wave3.isEmpty());
    struct Case {
        int tag;
        std::size_t plays;
    };
    for (const Case c : {Case{1, 0}, Case{0, 1}}) {
        SCOPED_TRACE(c.tag);
        played.clear();
        // Set after the form was built, so the form must read the switch when OK is clicked rather
        // than keep an early copy.
        ton1->setData(c.tag);
        EXPECT_EQ(runModal([&] { QTest::mouseClick(form.BitBtn1, Qt::LeftButton); }),
                  QDialog::Accepted);
        // Stops the test on a wrong count, since front() on an empty vector is undefined.
        ASSERT_EQ(played.size(), c.plays);
        if (c.plays) {
            EXPECT_EQ(played.front(), wave3);
        }
    }
}

TEST(HelpFile, LiesBesideTheExecutable)
{
    // Only paths are compared; the file itself need not exist there.
    const QFileInfo help(helpFilePath());
    EXPECT_EQ(help.fileName(), QStringLiteral("ZIMRO.HLP"));
    EXPECT_EQ(help.absolutePath(), QFileInfo(QCoreApplication::applicationFilePath()).absolutePath());
    EXPECT_TRUE(help.isAbsolute());
}

TEST(HelpFile, EveryContentsLinkHasItsSection)
{
    QFile file(shippedHelpFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    // Both id="x" and name="x" count as a target x. Only attributes in double quotes are
    // recognised, here and for the links.
    const QRegularExpression anchor(QStringLiteral("(?:id|name)=\"([^\"]+)\""));
    const QRegularExpression link(QStringLiteral("href=\"#([^\"]+)\""));
    QSet<QString> anchors;
    // All targets are gathered first, because a table of contents points forward to sections
    // further down.
    for (const auto& m : anchor.globalMatch(html))
        anchors.insert(m.captured(1));
    int links = 0;
    for (const auto& m : link.globalMatch(html)) {
        EXPECT_TRUE(anchors.contains(m.captured(1))) << m.captured(1).toStdString();
        ++links;
    }
    // Keeps the test from passing on a page in which no link was recognised.
    EXPECT_GT(links, 10);
}

TEST_F(InfoWindow, HelpViewerShowsTheContentsPage)
{
    // The viewer becomes a child of main and goes with it, so the next test starts without one.
    showHelpContents(&main, shippedHelpFile);
    const auto open = viewers();
    ASSERT_EQ(open.size(), 1u);
    HelpViewer* viewer = open.front();
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_FALSE(viewer->isModal());
    EXPECT_EQ(viewer->parentWidget(), &main);
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("ZIMRO-Hilfe"));
    EXPECT_EQ(viewer->browser()->source(), QUrl::fromLocalFile(QFileInfo(shippedHelpFile).absoluteFilePath()));
    EXPECT_EQ(viewer->browser()->verticalScrollBar()->value(), 0);
    const QString text = viewer->browser()->toPlainText();
    for (const char* part : {"Inhalt", "Serie 2", "ZIMRO.INI", "Anfangszahl", "Datei LÖSCHEN"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the viewer blocks nobody";
}

TEST_F(InfoWindow, AskingAgainBringsTheSameViewerBack)
{
    showHelpContents(&main, shippedHelpFile);
    ASSERT_EQ(viewers().size(), 1u);
    HelpViewer* viewer = viewers().front();
    // Made small so that the page is longer than the view. Otherwise the scroll bar could not
    // leave 0, and the final check would prove nothing.
    viewer->resize(400, 200);
    viewer->browser()->scrollToAnchor(QStringLiteral("einstellungen"));
    ASSERT_GT(viewer->browser()->verticalScrollBar()->value(), 0);
    viewer->hide();

    showHelpContents(&main, shippedHelpFile);
    ASSERT_EQ(viewers().size(), 1u);
    EXPECT_EQ(viewers().front(), viewer);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->browser()->verticalScrollBar()->value(), 0) << "back on the contents page";
}

TEST_F(InfoWindow, HelpFileThatCannotBeShownIsReportedByTheViewer)
{
    TempTree tree;
    // A folder with the help file's name: the path exists but cannot be read as a file. The other
    // case lacks even the folder around the file.
    tree.folder("ZIMRO.HLP/");
    const HelpFileCase cases[] = {
        {QString::fromStdString(tree.path("fehlt/ZIMRO.HLP")), "nicht vorhanden"},
        {QString::fromStdString(tree.path("ZIMRO.HLP")), "Ordner"},
    };
    // The helper closes its box before it returns, so the second case finds only its own. A fatal
    // failure inside ends the helper alone, and the next case still runs.
    for (const HelpFileCase& c : cases)
        expectReportedInABox(main, c);
}
