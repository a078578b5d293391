#include "forms/zahl.h"

#include "platform/dialogs.h"
#include "widgets/designedfont.h"
#include "widgets/maskedit.h"
#include "widgets/rxslider.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <climits>

std::optional<int> parseInteger(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    qint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        magnitude = magnitude * 10 + (c.unicode() - '0');
        if (magnitude > qint64(INT_MAX) + 1)
            return std::nullopt;
    }
    const qint64 value = negative ? -magnitude : magnitude;
    if (value > INT_MAX)
        return std::nullopt;
    return int(value);
}

namespace {

// The desktop's sans font runs wider than the designed one: the label's lines are kept on
// their designed lines, above the entry field, by a smaller size where needed.
QFont fittingFont(const QFont& font, const QString& lines, int width)
{
    QFont fitted = font;
    const QStringList split = lines.split(QLatin1Char('\n'));
    const auto widest = [&] {
        const QFontMetrics metrics(fitted);
        int w = 0;
        for (const QString& line : split)
            w = qMax(w, metrics.horizontalAdvance(line));
        return w;
    };
    while (fitted.pixelSize() > 8 && widest() > width)
        fitted.setPixelSize(fitted.pixelSize() - 1);
    return fitted;
}

}  // namespace

TForm3::TForm3(MaskEdit* mainNumberField, RxSlider* mainSlider, QWidget* parent)
    : QDialog(parent)
    , mainNumberField_(mainNumberField)
    , mainSlider_(mainSlider)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("ZIMRO"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setFont(designedFont());
    // Left 133, Top 106, 229 × 168 with its frame: a client area of 221 × 141.
    move(133, 106);
    resize(221, 141);
    startNumber_ = mainNumberField_->readThroughMask();
}

bool TForm3::event(QEvent* event)
{
    // The controls are made when the dialog is first polished, just before it is first shown,
    // so that the program's start does not wait for their fonts.
    if (event->type() == QEvent::Polish)
        ensureControls();
    return QDialog::event(event);
}

void TForm3::ensureControls()
{
    if (MaskEdit1)
        return;
    createControls();
    FormCreate();
}

void TForm3::createControls()
{
    Label1 = new QLabel(QStringLiteral("Bitte gewünschten Anfangswert eingeben\n"
                                       "Bitte 5-stellig (z.B. 00001).\n"
                                       "Höchster Wert 32767 !!!!"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setFont(fittingFont(font(), Label1->text(), 201));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setGeometry(8, 8, 201, 78);

    MaskEdit1 = new MaskEdit(this);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    MaskEdit1->setAccessibleName(QStringLiteral("Anfangswert"));
    MaskEdit1->setEditMask(QStringLiteral("00000;1;_"));
    MaskEdit1->setMaxLength(5);
    MaskEdit1->setFont(designedFont(19));
    QPalette black = MaskEdit1->palette();
    black.setColor(QPalette::Text, Qt::black);
    MaskEdit1->setPalette(black);
    MaskEdit1->setGeometry(64, 56, 65, 32);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAccessibleName(QStringLiteral("OK"));
    BitBtn1->setDefault(true);
    BitBtn1->setGeometry(56, 96, 83, 33);
    BitBtn1->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        BitBtn1Click();
        accept();
    });

    setTabOrder(MaskEdit1, BitBtn1);
    MaskEdit1->setFocus();
}

void TForm3::FormCreate()
{
    MaskEdit1->assign(startNumber_);
}

void TForm3::BitBtn1Click()
{
    ensureControls();
    const QString entry = MaskEdit1->readThroughMask();
    const std::optional<int> number = parseInteger(entry);
    if (!number) {
        dialogs::errorBox(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(entry));
        return;
    }
    mainSlider_->setValue(*number);
}

void TForm3::keyPressEvent(QKeyEvent* event)
{
    // Escape does not close this dialog; only "OK" and the close box do.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TForm3::eventFilter(QObject* watched, QEvent* event)
{
    // A press on "OK" that took the focus from an entry with a blank position is no click:
    // the entry takes the focus back and reports, and the dialog stays open.
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (watched == BitBtn1 && press && MaskEdit1->isRefusingLeave())
        return true;
    return QDialog::eventFilter(watched, event);
}
