#include "haupt/haupt.h"

#include "forms/dirtree.h"
#include "forms/info.h"
#include "forms/settings.h"
#include "forms/windowplacer.h"
#include "forms/sound.h"
#include "forms/zahl.h"
#include "platform/dates.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/helpviewer.h"
#include "platform/paths.h"
#include "widgets/filelistbox.h"
#include "widgets/maskedit.h"
#include "widgets/rxslider.h"
#include "widgets/spokentext.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QToolButton>

namespace {
constexpr int kRollOver = 32767;
constexpr int kDesignedHeight = 306;
}

std::string composeNewName(const QString& prefix, const QString& numberText, const std::string& extension)
{
    return (prefix + numberText).toStdString() + extension;
}

std::string extensionForName(const QString& fieldText, const std::string& filledFrom)
{
    return fieldText == files::displayName(filledFrom) ? filledFrom : fieldText.toStdString();
}

void setHint(QWidget* control, const QString& hint)
{
    control->setToolTip(hint);
    control->setAccessibleDescription(spokenText(hint));
}

TForm1::TForm1(const QString& settingsFile, QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    createControls();
    // The windows opened over this one open on its screen, wholly.
    qApp->installEventFilter(new WindowPlacer(this));
    ZIMRO = new TDFINI(this, QStringLiteral("ZIMRO"));
    ZIMRO->setINIFileName(settingsFile);
    // Where the window system reports no frame, the designed one: 675 x 306 outside.
    ZIMRO->setDesignedFrame(QMargins(4, kDesignedHeight - 4 - height(), 4, 4));
    ZIMRO->OnReadINI = [this] { ZIMROReadINI(); };
    ZIMRO->OnWriteINI = [this] { ZIMROWriteINI(); };
    wireControls();
    // An error while starting is reported like any other; the window is created all the same.
    dialogs::runShowingErrors([this] { FormCreate(); });
}

TForm1::~TForm1()
{
    hide();
    // A settings file that cannot be written is reported, and the program still ends.
    dialogs::runShowingErrors([this] { FormDestroy(); });
}

void TForm1::setDialogs(TForm2* info, TForm3* startNumber)
{
    Form2 = info;
    Form3 = startNumber;
}

int TForm1::tagOf(const QAction* item) { return item->data().toInt(); }
void TForm1::setTag(QAction* item, int tag) { item->setData(tag); }

void TForm1::cue(const char* name) const
{
    if (tagOf(Ton1) == 0)
        PlayWaveResource(QString::fromLatin1(name));
}

void TForm1::FormCreate()
{
    ZIMRO->ReadINI();
    MaskEdit1->assign(QString::number(RxSlider1->value()));
    setHint(SpeedButton2, QStringLiteral("Nur bestimmte Dateien auswählen\rund alle Dateien markieren"));
    const std::exception_ptr listError = showStartFolder();
    Edit1->setText(dates::todayPrefix());
    if (listError)
        std::rethrow_exception(listError);
}

// The start folder: drive C on Windows; elsewhere the home folder, which stands where the first
// fixed drive stood. Where the list cannot enter it (no home, or one that is gone), the next
// root it can enter takes its place, "/" at the latest; the first error comes back, to be
// reported once the rest of start-up has run. Each folder tried is read once: the tree's root
// and the file list both take its entries.
std::exception_ptr TForm1::showStartFolder()
{
    std::exception_ptr first;
    std::vector<std::string> folders{files::startFolder()};
    for (const files::Root& root : files::roots()) {
        if (!paths::same(root.path, paths::withSeparator(folders.front())))
            folders.push_back(root.path);
    }
    for (const std::string& folder : folders) {
        std::error_code error;
        files::FolderEntries entries = files::readFolder(folder, error);
        if (error)
            entries = {};  // each control reads, and reports, on its own
        dir->setDirectory(folder, &entries);
        if (!paths::same(dir->Directory(), paths::withSeparator(folder)))
            continue;
        try {
            FileListBox1->setFileName(dir->Directory(), std::move(entries));
            break;
        } catch (const files::IoError&) {
            if (!first)
                first = std::current_exception();
        }
    }
    return first;
}

void TForm1::FormDestroy()
{
    ZIMRO->WriteINI();
}

void TForm1::RxSlider1Change()
{
    MaskEdit1->assign(QString::number(RxSlider1->value()));
    if (RxSlider1->value() == kRollOver) {
        Edit1->setText(QStringLiteral("Serie 2"));
        RxSlider1->setValue(1);
    }
}

void TForm1::closeEvent(QCloseEvent* event)
{
    event->accept();
    QCoreApplication::quit();
}

void TForm1::Beenden1Click()
{
    cue("Wave_5");
    close();
}

void TForm1::SpeedButton6Click()
{
    cue("Wave_5");
    close();
}

void TForm1::ZIMROReadINI()
{
    switch (ZIMRO->INIReadInteger(QStringLiteral("Ton"), QStringLiteral("AnAus"), 0)) {
    case 0:
        setTag(Ton1, 0);
        Ton1->setChecked(true);
        break;
    case 1:
        setTag(Ton1, 1);
        Ton1->setChecked(false);
        break;
    default:
        break;
    }
}

void TForm1::ZIMROWriteINI()
{
    ZIMRO->INIWriteInteger(QStringLiteral("Ton"), QStringLiteral("AnAus"), tagOf(Ton1));
}

void TForm1::Ton1Click()
{
    if (tagOf(Ton1) == 0)
        cue("Wave_5");
    if (Ton1->isChecked()) {
        Ton1->setChecked(false);
        setTag(Ton1, 1);
    } else {
        Ton1->setChecked(true);
        setTag(Ton1, 0);
    }
}

void TForm1::Info1Click()
{
    cue("Wave_8");
    if (Form2)
        Form2->exec();
}

void TForm1::SpeedButton5Click()
{
    cue("Wave_8");
    if (Form2)
        Form2->exec();
}

void TForm1::Hilfeaufrufen1Click()
{
    cue("Wave_8");
    showHelpContents(this, helpFilePath());
}

void TForm1::SpeedButton4Click()
{
    cue("Wave_8");
    Hilfeaufrufen1Click();
}

void TForm1::SpeedButton8Click()
{
    if (Form3)
        Form3->exec();
}
