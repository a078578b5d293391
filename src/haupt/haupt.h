#pragma once

// The main window: it holds the whole state of the program in its controls (the folder tree,
// the file list, the number slider, the three new-name fields, the menu switches) and carries
// every handler that acts on it. The dialogs reach into it only through the controls they are
// handed at start-up.

#include <QMainWindow>
#include <QString>

#include <exception>
#include <string>

class QAction;
class QGroupBox;
class QLineEdit;
class QMenu;
class QToolButton;
class BubbleHint;
class DropPicture;
class FileListBox;
class FilterComboBox;
class MaskEdit;
class Panel;
class ProgressBar;
class RxSlider;
class TDFINI;
class TForm2;
class TForm3;
class Tdirtree;

// The name the next renamed file gets: prefix, the number field's raw text and the extension,
// with nothing between them.
std::string composeNewName(const QString& prefix, const QString& numberText, const std::string& extension);

// The extension a new name gets from the extension field: the exact bytes the field was filled
// with from a file while its text is still their decoded form (a name that is not UTF-8 keeps
// its bytes), otherwise the text as the user typed it.
std::string extensionForName(const QString& fieldText, const std::string& filledFrom);

// The extension of a name or path: from the last "." to the end, provided no ":" or path
// separator comes after it; otherwise empty.
std::string extensionOf(const std::string& name);

// Gives a control its hint, shown in the bubble, and the same text as its description (which
// assistive tools read with each line break a blank).
void setHint(QWidget* control, const QString& hint);

// The filter texts of the extension filter ("description|pattern list").
QString filterTextFor(const QString& extension);
QString allFilesFilterText();

// Where the columns of the client area stand at a client width: the tree and the list at the
// left edge, the slider and the button panel at the right. Narrower than designed, the list
// and then the tree give up the room, first down to a least width each, then wholly, and the
// controls between the list and the slider move left by as much (middleShift), so that
// nothing overlaps down to the width of those controls, the slider and the panel.
struct ClientColumns
{
    int treeWidth, listWidth, middleShift, sliderLeft, panelLeft;
};
ClientColumns clientColumns(int clientWidth);

// Public is the form's interface: what the program's start calls, the components and the event
// handlers under the names the program's design gives them (which stay), and the menu items'
// tags. Tests and benchmarks drive the form through these alone, calling a handler where the
// user's event would; nothing is public for them only. Private is how the window is built and
// what the handlers share; no test reaches it.
class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    // settingsFile: the settings file's name as the settings component takes it (a bare name
    // goes beside the executable).
    explicit TForm1(const QString& settingsFile = QStringLiteral("ZIMRO.INI"), QWidget* parent = nullptr);
    ~TForm1() override;

    // The two dialogs are created after the main window and handed back to it.
    void setDialogs(TForm2* info, TForm3* startNumber);

    // The components. The program's start hands Ton1 to the info window and MaskEdit1 and
    // RxSlider1 to the start-number dialog; the rest are the form's own.
    Tdirtree* dir = nullptr;
    FileListBox* FileListBox1 = nullptr;
    RxSlider* RxSlider1 = nullptr;
    DropPicture* Image1 = nullptr;
    DropPicture* Image2 = nullptr;
    ProgressBar* ProgressBar1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    MaskEdit* MaskEdit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    FilterComboBox* FilterComboBox1 = nullptr;
    Panel* Panel1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QToolButton* SpeedButton6 = nullptr;
    QToolButton* SpeedButton7 = nullptr;
    QToolButton* SpeedButton8 = nullptr;
    QAction* Beenden1 = nullptr;
    QAction* Dateifilterein1 = nullptr;
    QAction* Ton1 = nullptr;
    QAction* Auswahl = nullptr;
    QAction* Verzeichnisneueinlesen1 = nullptr;
    QAction* Info1 = nullptr;
    QAction* Hilfeaufrufen1 = nullptr;
    BubbleHint* DFHint1 = nullptr;
    TDFINI* ZIMRO = nullptr;

    // The event handlers, each wired to its component's event in wireControls (layout.cpp),
    // where an error it throws goes to the error box.

    // Start-up and end (haupt.cpp).
    void FormCreate();
    void FormDestroy();
    void RxSlider1Change();
    void Beenden1Click();
    void SpeedButton6Click();
    void ZIMROReadINI();
    void ZIMROWriteINI();
    void Ton1Click();
    void Info1Click();
    void SpeedButton5Click();
    void Hilfeaufrufen1Click();
    void SpeedButton4Click();
    void SpeedButton8Click();

    // Batch rename and delete (batch.cpp).
    void Image1DragOver(bool* accept);
    void Image1DragDrop();
    void SpeedButton7Click();
    void Image2DragOver(bool* accept);
    void Image2DragDrop();

    // Folders, files, extension and filter (browse.cpp).
    void dirClick();
    void FileListBox1Click();
    void Dateifilterein1Click();
    void FilterComboBox1Change();
    void AuswahlClick();
    void SpeedButton2Click();
    void SpeedButton1Click();
    void Verzeichnisneueinlesen1Click();
    void SpeedButton3Click();

    // A menu item's integer tag (its action's data), which holds the switches' flags: Ton1's is
    // 0 while the sounds are on, as the info window reads it.
    static int tagOf(const QAction* item);
    static void setTag(QAction* item, int tag);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Building the window (layout.cpp).
    void createControls();
    void createTabOrder();
    void createBrowsing();
    void createPictures();
    void createNameGroup();
    void createMenu();
    void createButtonColumn();
    void wireControls();
    void layoutAlignedControls();
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The handlers' helpers.
    std::exception_ptr showStartFolder();
    // Plays a cue while the sound switch is on.
    void cue(const char* name) const;
    void updateExtensionField();

    // The bytes Edit2 was last filled with from a file (see extensionForName).
    std::string extensionFilled_;

    QWidget* client_ = nullptr;
    TForm2* Form2 = nullptr;
    TForm3* Form3 = nullptr;
};
