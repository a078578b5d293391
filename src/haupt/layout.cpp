// Building the main window: its controls at their places, the menu, the button column and the
// wiring of every event to its handler.

#include "haupt/haupt.h"

#include "buildinfo.h"
#include "forms/dirtree.h"
#include "platform/dialogs.h"
#include "widgets/bubblehint.h"
#include "widgets/designedfont.h"
#include "widgets/droppicture.h"
#include "widgets/filelistbox.h"
#include "widgets/filtercombobox.h"
#include "widgets/maskedit.h"
#include "widgets/menubar.h"
#include "widgets/panel.h"
#include "widgets/pictures.h"
#include "widgets/progressbar.h"
#include "widgets/rxslider.h"
#include "widgets/speedbutton.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QKeySequence>
#include <QMenuBar>
#include <QShortcut>
#include <QToolButton>

#include <algorithm>
#include <type_traits>
#include <utility>

namespace {

// The designed widths leave the middle controls the strip from 145 + 152 = 297 to 667 - 37 - 41 =
// 589. Image2 ends at 488 + 100 = 588, so a wider column or picture here makes the two touch.
constexpr int kClientWidth = 667;
constexpr int kClientHeight = 260;
constexpr int kTreeWidth = 145;
constexpr int kListWidth = 152;
constexpr int kSliderWidth = 41;
constexpr int kPanelWidth = 37;
// Below the designed width the tree and the list keep at least this much while they can.
constexpr int kLeastColumnWidth = 60;
// The designed left edges of the controls between the list and the slider.
constexpr int kImage1Left = 304;
constexpr int kImage2Left = 488;
constexpr int kBarsLeft = 312;

// The name fields' larger font is sized so that the desktop's sans, wider than the designed
// one, still fits the designed fields.
constexpr int kNameFontPixels = 16;

// Gives a control its name and, for the controls a person acts on, its accessible name.
template <class Control>
Control* named(Control* control, const char* name, const QString& accessible = {})
{
    control->setObjectName(QString::fromLatin1(name));
    // Resolved at compile time, because only widgets have setAccessibleName; a plain QObject
    // passed here gets just its object name.
    if constexpr (std::is_base_of_v<QWidget, Control>) {
        if (!accessible.isEmpty())
            control->setAccessibleName(accessible);
    }
    return control;
}

// Makes one field of the name group. The place counts from the parent's corner, not the client
// area's, and the font set here overrides the one inherited from the window.
template <class Edit>
Edit* nameField(QWidget* parent, const char* name, const QString& accessible, QRect place)
{
    auto* edit = named(new Edit(parent), name, accessible);
    edit->setGeometry(place);
    edit->setFont(designedFont(kNameFontPixels));
    edit->setTextMargins(0, 0, 0, 0);
    return edit;
}

}  // namespace

// Runs first in the constructor, and its own order matters: client_ is the parent of the controls,
// the filter box needs the file list, the button column needs Panel1, the window's height needs
// the filled menu bar, and the tab order needs every control in it to exist.
void TForm1::createControls()
{
    setWindowTitle(QStringLiteral("ZIMRO UXE Version ") + QLatin1String(zimro::version));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(designedFont());

    client_ = new QWidget(this);
    // From here on eventFilter sees each resize of client_. It places the columns through their
    // pointers, so those controls must exist before client_ gets its first resize event.
    client_->installEventFilter(this);
    setCentralWidget(client_);

    createBrowsing();
    createPictures();
    createNameGroup();
    Panel1 = named(new Panel(client_), "Panel1", QStringLiteral("Schaltflächen"));
    createButtonColumn();
    createMenu();
    DFHint1 = named(new BubbleHint(this), "DFHint1");
    DFHint1->setActive(true);

    createTabOrder();

    // The menu bar's height comes on top of the client area, so it is asked for only once the
    // menus are in. The constructor works out the designed frame from the result: with a bar of 20
    // the window is 280 high, and the top frame becomes 306 - 4 - 280 = 22.
    resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    move(4, 45);
    // Place the client area now, not only when the window is first shown.
    layout()->activate();
    // Qt holds back a hidden widget's resize event until it is shown, so the event filter has not
    // placed the columns yet. The call needs the size that activate has just given client_.
    layoutAlignedControls();
}

// The designed order first; then, for those who cannot drag or click, the two pictures and
// the button column from top to bottom, and round to the tree again.
void TForm1::createTabOrder()
{
    // The buttons stand by their place in the column and not by their number: SpeedButton7 at 72
    // comes before SpeedButton3 at 104. A button moved in createButtonColumn has to move here too.
    QWidget* const order[] = {dir, FileListBox1, RxSlider1, Edit1, MaskEdit1, Edit2, Image1, Image2,
                              SpeedButton1, SpeedButton2, SpeedButton7, SpeedButton3, SpeedButton8,
                              SpeedButton4, SpeedButton5, SpeedButton6, dir};
    // Links each entry to its successor and stops one short of the end; the 17 entries make 16
    // links, the last one back to dir.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
}

// The tree, the list and the slider get no geometry here, since layoutAlignedControls sets it on
// every resize.
void TForm1::createBrowsing()
{
    dir = named(new Tdirtree(client_), "dir", QStringLiteral("Ordner"));
    FileListBox1 = named(new FileListBox(client_), "FileListBox1", QStringLiteral("Dateien"));
    FileListBox1->setItemHeight(13);
    FilterComboBox1 = named(new FilterComboBox(client_), "FilterComboBox1");
    // This place lies across the tree and the list. The box is created after both, so it stacks
    // above them when shown. It starts hidden, in step with the unticked Dateifilterein1, and does
    // not shift when the window narrows.
    FilterComboBox1->setGeometry(64, 16, 145, 21);
    FilterComboBox1->setFileList(FileListBox1);
    FilterComboBox1->hide();
    RxSlider1 = named(new RxSlider(client_), "RxSlider1", QStringLiteral("Nummer"));
    setHint(RxSlider1, QStringLiteral("Stellt die Nummer ein. Feinabstimmung mit Pfeiltasten hoch/runter."));
}

void TForm1::createPictures()
{
    Image1 = named(new DropPicture(client_), "Image1", QStringLiteral("Datei umbenennen"));
    Image1->setPixmap(picture(QStringLiteral("rename")));
    // Only the top and the size last: layoutAlignedControls sets the left edge anew from the same
    // constant and keeps the rest.
    Image1->setGeometry(kImage1Left, 16, 100, 100);
    Image2 = named(new DropPicture(client_), "Image2", QStringLiteral("Datei löschen"));
    Image2->setPixmap(picture(QStringLiteral("delete")));
    Image2->setGeometry(kImage2Left, 24, 100, 100);
    Image2->setAutoDrag(true);
    ProgressBar1 = named(new ProgressBar(client_), "ProgressBar1", QStringLiteral("Fortschritt"));
    ProgressBar1->setGeometry(kBarsLeft, 136, 273, 17);
}

void TForm1::createNameGroup()
{
    GroupBox1 = named(new QGroupBox(QStringLiteral("Der erste neue Name würde lauten: "), client_), "GroupBox1");
    GroupBox1->setGeometry(kBarsLeft, 176, 273, 73);
    Edit1 = nameField<QLineEdit>(GroupBox1, "Edit1", QStringLiteral("Präfix"), {8, 25, 113, 32});
    MaskEdit1 = nameField<MaskEdit>(GroupBox1, "MaskEdit1", QStringLiteral("Nummer"), {128, 25, 57, 32});
    MaskEdit1->setEditMask(QStringLiteral("!90000;1;0"));
    // Five digits hold every number up to the slider's roll-over at 32767.
    MaskEdit1->setMaxLength(5);
    // The number is not typed in here; FormCreate and RxSlider1Change put the slider's value in
    // with assign.
    MaskEdit1->setReadOnly(true);
    Edit2 = nameField<QLineEdit>(GroupBox1, "Edit2", QStringLiteral("Dateianhang"), {192, 25, 73, 32});
}

void TForm1::createButtonColumn()
{
    struct Button
    {
        // The address of the form's member, so that the loop can store each new button where the
        // handlers and wireControls look for it.
        QToolButton** slot;
        const char* name;
        int top;
        const char* glyph;
        int glyphSize;
        const char* hint;
    };
    // The tops are 32 apart, which leaves 7 pixels between buttons 25 high. The last ends at 232 +
    // 25 = 257, so the designed height of 260 has no room for a ninth.
    const Button buttons[] = {
        {&SpeedButton1, "SpeedButton1", 8, "reread", 16, "Verzeichnisse neu einlesen"},
        {&SpeedButton2, "SpeedButton2", 40, "filter", 16, "Nur bestimmte Dateien auswählen und alle Dateien markieren"},
        {&SpeedButton7, "SpeedButton7", 72, "rename", 16, "Dateien umbenennen"},
        {&SpeedButton3, "SpeedButton3", 104, "clear", 16, "Dateianhangfeld löschen"},
        {&SpeedButton8, "SpeedButton8", 136, "number", 16, "Anfangszahl manuell eingeben"},
        {&SpeedButton4, "SpeedButton4", 168, "help", 20, "Hilfe aufrufen"},
        {&SpeedButton5, "SpeedButton5", 200, "info", 20, "Information"},
        {&SpeedButton6, "SpeedButton6", 232, "end", 20, "Ende"},
    };
    for (const Button& b : buttons) {
        // The hint serves as accessible name as well. FormCreate later gives SpeedButton2 a hint
        // of two lines, while the name set here stays.
        auto* button = named(new SpeedButton(Panel1), b.name, QString::fromUtf8(b.hint));
        button->setGeometry(8, b.top, 25, 25);
        button->setIcon(buttonIcon(QString::fromLatin1(b.glyph)));
        button->setIconSize(QSize(b.glyphSize, b.glyphSize));
        setHint(button, QString::fromUtf8(b.hint));
        *b.slot = button;
    }
}

void TForm1::createMenu()
{
    // Every item starts with tag 0, which for Ton1 means that the sounds are on.
    auto item = [this](QMenu* menu, const char* caption, const char* name) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        setTag(action, 0);
        return action;
    };
    auto* bar = new MenuBar(this);
    setMenuBar(bar);
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* datei = bar->addMenu(QStringLiteral("Datei"));
    datei->setObjectName(QStringLiteral("Datei1"));
    Beenden1 = item(datei, "Beenden", "Beenden1");

    QMenu* optionen = bar->addMenu(QStringLiteral("Optionen"));
    optionen->setObjectName(QStringLiteral("Optionen"));
    Dateifilterein1 = item(optionen, "Dateifilter ein", "Dateifilterein1");
    Dateifilterein1->setCheckable(true);
    Ton1 = item(optionen, "Töne", "Ton1");
    Ton1->setCheckable(true);
    // The tick has to agree with tag 0. ZIMROReadINI sets both from the settings file, and a
    // stored value other than 0 or 1 leaves this state standing.
    Ton1->setChecked(true);

    QMenu* aktion = bar->addMenu(QStringLiteral("Aktion"));
    aktion->setObjectName(QStringLiteral("Aktion1"));
    Auswahl = item(aktion, "Alle Dateien auswählen", "Auswahl");
    Verzeichnisneueinlesen1 = item(aktion, "Verzeichnis neu einlesen", "Verzeichnisneueinlesen1");

    QMenu* hilfe = bar->addMenu(QStringLiteral("Hilfe"));
    hilfe->setObjectName(QStringLiteral("Hilfe1"));
    Info1 = item(hilfe, "Info", "Info1");
    Hilfeaufrufen1 = item(hilfe, "Hilfe aufrufen", "Hilfeaufrufen1");

    // F10 opens the first menu, as on the desktop; Alt alone is the menu bar's own.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, bar, &MenuBar::openFirstMenu);
}

// The constructor calls this after createControls, as connecting needs the controls, and before
// FormCreate, so that start-up already runs with the handlers connected.
void TForm1::wireControls()
{
    auto onMenu = [this](QAction* action, void (TForm1::*handler)()) {
        connect(action, &QAction::triggered, this, [this, action, handler] {
            // The switches' ticks belong to their handlers, not to Qt's automatic toggling.
            if (action->isCheckable())
                action->setChecked(!action->isChecked());
            // The handler finds the tick as it was before the click. With Ton1 ticked, Qt unticks
            // it, the lines above tick it again, and Ton1Click then unticks it and sets tag 1.
            // Without that step Ton1Click would see it unticked and tick it again, and the sounds
            // could not be switched off here.
            dialogs::runShowingErrors([this, handler] { (this->*handler)(); });
        });
    };
    onMenu(Beenden1, &TForm1::Beenden1Click);
    onMenu(Dateifilterein1, &TForm1::Dateifilterein1Click);
    onMenu(Ton1, &TForm1::Ton1Click);
    onMenu(Auswahl, &TForm1::AuswahlClick);
    onMenu(Verzeichnisneueinlesen1, &TForm1::Verzeichnisneueinlesen1Click);
    onMenu(Info1, &TForm1::Info1Click);
    onMenu(Hilfeaufrufen1, &TForm1::Hilfeaufrufen1Click);

    auto onClick = [this](QToolButton* button, void (TForm1::*handler)()) {
        connect(button, &QToolButton::clicked, this, [this, handler] { dialogs::runShowingErrors([this, handler] { (this->*handler)(); }); });
    };
    onClick(SpeedButton1, &TForm1::SpeedButton1Click);
    onClick(SpeedButton2, &TForm1::SpeedButton2Click);
    onClick(SpeedButton3, &TForm1::SpeedButton3Click);
    onClick(SpeedButton4, &TForm1::SpeedButton4Click);
    onClick(SpeedButton5, &TForm1::SpeedButton5Click);
    onClick(SpeedButton6, &TForm1::SpeedButton6Click);
    onClick(SpeedButton7, &TForm1::SpeedButton7Click);
    onClick(SpeedButton8, &TForm1::SpeedButton8Click);

    connect(dir, &Tdirtree::OnClick, this, [this] { dialogs::runShowingErrors([this] { dirClick(); }); });
    connect(FileListBox1, &FileListBox::clicked, this, [this] { dialogs::runShowingErrors([this] { FileListBox1Click(); }); });
    connect(FilterComboBox1, &FilterComboBox::changed, this, [this] { dialogs::runShowingErrors([this] { FilterComboBox1Change(); }); });
    connect(RxSlider1, &RxSlider::changed, this, [this] { RxSlider1Change(); });
    // Connected directly to the handler, which runs within the signal's emission, so what it
    // writes through the bool pointer is there when the emission returns.
    connect(Image1, &DropPicture::dragOver, this, &TForm1::Image1DragOver);
    connect(Image2, &DropPicture::dragOver, this, &TForm1::Image2DragOver);
    connect(Image1, &DropPicture::dropped, this, [this] { dialogs::runShowingErrors([this] { Image1DragDrop(); }); });
    connect(Image2, &DropPicture::dropped, this, [this] { dialogs::runShowingErrors([this] { Image2DragDrop(); }); });
}

// At 500, 167 pixels are missing: the list gives 92 and keeps 60, the tree gives 75 and keeps 70,
// and the middle moves left by 167. Image1 then starts at 137, past the list's end at 130, and
// Image2 ends at 421, before the slider at 422.
ClientColumns clientColumns(int clientWidth)
{
    ClientColumns c{kTreeWidth, kListWidth, 0, clientWidth - kPanelWidth - kSliderWidth, clientWidth - kPanelWidth};
    // Zero at the designed width and above; there the columns keep their widths and only the
    // slider and the panel move right.
    int missing = std::max(0, kClientWidth - clientWidth);
    const auto give = [&missing](int& width, int least) {
        // Takes what the column can spare above its least width, but no more than is still
        // missing, so missing never drops below zero and later calls do nothing once it is used
        // up.
        const int given = std::clamp(width - least, 0, missing);
        width -= given;
        missing -= given;
    };
    give(c.listWidth, kLeastColumnWidth);
    give(c.treeWidth, kLeastColumnWidth);
    // The second round starts below 490, when both columns are down to 60. At 420, 70 are still
    // missing: the list gives its last 60 and the tree 10, which leaves it 50. At 370 both are
    // gone, and the shift stays at 297 from there on.
    give(c.listWidth, 0);
    give(c.treeWidth, 0);
    c.middleShift = kTreeWidth + kListWidth - c.treeWidth - c.listWidth;
    return c;
}

void TForm1::layoutAlignedControls()
{
    // The tree takes the left edge and the list the strip beside it; the button panel takes
    // the right edge and the slider the strip beside it. Everything else keeps its place, or
    // below the designed width moves left as far as the list and the tree gave way.
    const int h = client_->height();
    const ClientColumns c = clientColumns(client_->width());
    dir->setGeometry(0, 0, c.treeWidth, h);
    FileListBox1->setGeometry(c.treeWidth, 0, c.listWidth, h);
    Panel1->setGeometry(c.panelLeft, 0, kPanelWidth, h);
    RxSlider1->setGeometry(c.sliderLeft, 0, kSliderWidth, h);
    const std::pair<QWidget*, int> middle[] = {
        {Image1, kImage1Left}, {Image2, kImage2Left}, {ProgressBar1, kBarsLeft}, {GroupBox1, kBarsLeft}};
    // Counted from the designed left edge and not from the present one, so repeated resizes do not
    // add up and widening the window brings the controls back.
    for (const auto& [control, left] : middle)
        control->move(left - c.middleShift, control->y());
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Watches the client area and not the window, because the columns are measured in its size,
    // without the menu bar.
    if (watched == client_ && event->type() == QEvent::Resize)
        layoutAlignedControls();
    // The event is passed on and not swallowed, so client_ still handles its own resize.
    return QMainWindow::eventFilter(watched, event);
}
