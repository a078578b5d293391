#pragma once

// The info window: the product's logo, its version on an LCD panel, the product line and the
// maker's line, closed with its OK button or the close box. The help command's file name
// lives here too.

#include <QDialog>
#include <QPointer>
#include <QString>

class QAction;
class QKeyEvent;
class QLabel;
class QPushButton;
class LcdPanel;
class ShadowLabel;

// The help file: "ZIMRO.HLP" in the folder of the running executable, or in the data folder of
// an installed copy.
QString helpFilePath();

class TForm2 : public QDialog
{
    Q_OBJECT

public:
    // ton1: the main window's "Töne" item; its data is the sound switch (0 = sounds on).
    explicit TForm2(QAction* ton1, QWidget* parent = nullptr);

    // Made when the window is first polished (ensurePolished, or showing it); null before.

    QWidget* Image1 = nullptr;   // the logo, painted at the screen's pixel ratio
    LcdPanel* DFLCDPanel1 = nullptr;
    ShadowLabel* DF3dLabel1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* BitBtn1 = nullptr;

    void BitBtn1Click();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();

    QPointer<QAction> ton1_;
};
