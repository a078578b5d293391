#include "forms/info.h"

#include "buildinfo.h"
#include "forms/sound.h"
#include "platform/places.h"
#include "widgets/designedfont.h"
#include "widgets/lcdpanel.h"
#include "widgets/shadowlabel.h"

#include <QAction>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

namespace {

// The logo: the product name in large letters on a blue band, painted here so that it needs
// no picture file, looks the same on every machine with the same fonts, and is drawn afresh at
// the pixel ratio of the screen it is on (crisp at 200 % too).
class Logo : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient band(0, 0, 0, height());
        band.setColorAt(0, QColor(0x10, 0x30, 0x80));
        band.setColorAt(1, QColor(0x40, 0x80, 0xd0));
        painter.fillRect(rect(), band);

        QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setBold(true);
        font.setPixelSize(height() * 3 / 4);
        font.setLetterSpacing(QFont::PercentageSpacing, 115);
        painter.setFont(font);
        painter.setPen(QColor(0x00, 0x10, 0x40));
        painter.drawText(rect().translated(3, 3), Qt::AlignCenter, QStringLiteral("ZIMRO"));
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("ZIMRO"));
    }
};

} // namespace

QString helpFilePath()
{
    return places::helpFile(QStringLiteral("ZIMRO.HLP"), places::executableFolder());
}

TForm2::TForm2(QAction* ton1, QWidget* parent)
    : QDialog(parent)
    , ton1_(ton1)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("ZIMRO Info"));
    setAccessibleName(QStringLiteral("ZIMRO Info"));
    setFont(designedFont());
    // The border of an ordinary window: a dialog would get no minimise and maximise boxes.
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    // Outer size 319 × 245 with the platform's frame: a client area of 311 × 218.
    move(169, 58);
    resize(311, 218);
}

bool TForm2::event(QEvent* event)
{
    // The controls are made when the window is first polished, just before it is first shown,
    // so that the program's start does not wait for them.
    if (event->type() == QEvent::Polish && !BitBtn1)
        createControls();
    return QDialog::event(event);
}

void TForm2::createControls()
{
    Image1 = new Logo(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("ZIMRO-Logo"));
    Image1->setGeometry(0, 0, 300, 80);

    DFLCDPanel1 = new LcdPanel(this);
    DFLCDPanel1->setObjectName(QStringLiteral("DFLCDPanel1"));
    DFLCDPanel1->setAccessibleName(QStringLiteral("Version"));
    DFLCDPanel1->setGeometry(0, 80, 300, 40);
    DFLCDPanel1->setText(QStringLiteral("Version ") + QLatin1String(zimro::version));

    DF3dLabel1 = new ShadowLabel(this);
    DF3dLabel1->setObjectName(QStringLiteral("DF3dLabel1"));
    DF3dLabel1->setGeometry(8, 128, 289, 49);
    DF3dLabel1->setFont(designedFont(13));
    DF3dLabel1->setTextColor(Qt::red);
    DF3dLabel1->setShadowColor(Qt::gray);
    DF3dLabel1->setShadowDepth(1);
    // Broken where a reader expects it: the edition on a line of its own.
    DF3dLabel1->setText(QStringLiteral("ZIMRO UXE\nDateien in Serie umbenennen"));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAccessibleName(QStringLiteral("Hersteller"));
    Label1->setGeometry(8, 184, 161, 33);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The years on the first line, the team on the second; a non-breaking hyphen keeps the
    // team's name whole wherever a font's width would wrap it.
    Label1->setText(QStringLiteral("© 1998–2026\nDas ZIMRO\u2011Team"));

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                              QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAccessibleName(QStringLiteral("OK"));
    BitBtn1->setGeometry(208, 184, 75, 25);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm2::BitBtn1Click);
}

void TForm2::BitBtn1Click()
{
    if (ton1_ && ton1_->data().toInt() == 0)
        PlayWaveResource(QStringLiteral("Wave_3"));
    accept();
}

void TForm2::keyPressEvent(QKeyEvent* event)
{
    // The window has no cancel button: Escape leaves it open.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
