#pragma once

// The start-number dialog Form3: the user types the running number instead of moving the
// slider. It knows just the two controls of the main window it needs: the number field it
// copies once, when the dialog is made, and the slider it writes to. Its own controls are
// made when it is first polished (ensurePolished, or showing it).

#include <QDialog>
#include <QString>

#include <optional>

class MaskEdit;
class QLabel;
class QPushButton;
class RxSlider;

// A decimal integer from text: leading spaces and one sign, then digits up to the end.
// Anything after the digits, a space too, makes it no integer.
std::optional<int> parseInteger(const QString& text);

class TForm3 : public QDialog
{
    Q_OBJECT

public:
    TForm3(MaskEdit* mainNumberField, RxSlider* mainSlider, QWidget* parent = nullptr);

    // "OK": the entry, read through its mask, becomes the slider's value.
    void BitBtn1Click();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ensureControls();
    void createControls();
    void FormCreate();

    MaskEdit* mainNumberField_;
    RxSlider* mainSlider_;
    QString startNumber_;  // the main number field's text when the dialog was made
    QLabel* Label1 = nullptr;
    MaskEdit* MaskEdit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
};
