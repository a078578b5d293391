#include "forms/settings.h"

#include "forms/placement.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/places.h"
#include "platform/profile.h"
#include "platform/windowsystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QWidget>

#include <algorithm>
#include <charconv>

namespace {

const QString placementSection = QStringLiteral("WinPos");
constexpr Qt::WindowStates abnormalStates = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

// Qt keeps window positions and sizes within this range; a stored value beyond it would only
// overflow Qt's own geometry arithmetic.
int clampToWidgetRange(long long value, long long lowest)
{
    return int(std::clamp<long long>(value, lowest, QWIDGETSIZE_MAX));
}

int clientExtent(int outer, int frame) { return clampToWidgetRange(static_cast<long long>(outer) - frame, 0); }

std::string bytes(const QString& text) { return text.toUtf8().toStdString(); }

// Qt's own "/" serves as a separator on every system, beside the system's own.
bool hasFolderPart(const QString& name)
{
    return name.contains(QLatin1Char('/')) || name.contains(QLatin1Char(paths::separator));
}

}  // namespace

QString settings::settingsFilePath(const QString& name, const QString& executableFolder)
{
    if (hasFolderPart(name))
        return name;
    return executableFolder + (name.isEmpty() ? QStringLiteral("Default.INI") : name);
}

int settings::settingsInteger(const std::optional<std::string>& text, int fallback)
{
    if (!text || text->empty())
        return fallback;
    std::string_view digits = *text;
    int base = 10;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
        base = 16;
    } else if (digits.front() == '+') {
        digits.remove_prefix(1);
    }
    // from_chars would also take a minus sign after "0x" or "+".
    if (digits.empty() || (digits.data() != text->data() && digits.front() == '-'))
        return fallback;
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (error != std::errc() || end != digits.data() + digits.size())
        return fallback;
    return value;
}

QMargins settings::windowFrame(const QWidget& window, const QMargins& designed)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    if (outer == inner)
        return designed;
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

TDFINI::TDFINI(QWidget* owner, const QString& name)
    : QObject(owner), owner_(owner)
{
    setObjectName(name);
    setINIFileName(QString());
    owner_->installEventFilter(this);
}

bool TDFINI::eventFilter(QObject* watched, QEvent* event)
{
    // The window manager reports a new state before the new bounds, so every move seen in the
    // normal state is a normal position.
    if (watched == owner_ && event->type() == QEvent::Move && !(owner_->windowState() & abnormalStates))
        normalPos_ = owner_->pos();
    return QObject::eventFilter(watched, event);
}

// The owner's outer position and client size as they will be in the normal state: for a
// maximised, minimised or full-screen window the bounds it had before.
QRect TDFINI::restoredPlacement() const
{
    if (!(owner_->windowState() & abnormalStates) || !normalPos_)
        return {owner_->pos(), owner_->size()};
    return {*normalPos_, owner_->normalGeometry().size()};
}

void TDFINI::setINIFileName(const QString& name)
{
    const QString folder = places::executableFolder();
    iniFileName_ = settings::settingsFilePath(name, folder);
    readFallback_.clear();
    if (hasFolderPart(name))
        return;
    const places::SettingsPlaces where =
        places::settingsPlaces(iniFileName_.mid(folder.size()), folder, places::userSettingsFolder());
    iniFileName_ = where.writeTo;
    readFallback_ = where.readFallback;
}

QString TDFINI::readPath() const
{
    return readFallback_.isEmpty() || QFileInfo::exists(iniFileName_) ? iniFileName_ : readFallback_;
}

void TDFINI::takeNameAsCaption()
{
    if (caption_.isEmpty())
        caption_ = objectName();
}

// The frame between outer and client size. It is measured once, at the first read or write,
// and then kept: read and write convert with the same frame, so a size read at start-up (when
// only the designed frame is known) is written back unchanged at the end instead of creeping
// by the difference between the designed and the real frame on every run.
QMargins TDFINI::outerFrame()
{
    if (!frame_)
        frame_ = settings::windowFrame(*owner_, designedFrame_);
    return *frame_;
}

// Positions are the outer (frame) top-left, as QWidget::pos() gives them for a window; sizes
// are the outer size, the client size plus windowFrame(). Each value is applied as soon as it
// is read, so the next one's default is the window as it now stands. A position whose frame
// would lie wholly off the screens gives way to the designed one, so that no stored value can
// put the window out of reach.
void TDFINI::ReadINI()
{
    takeNameAsCaption();
    if (!designedPos_)
        designedPos_ = owner_->pos();
    if (saveWinPos_ != swpNone) {
        const int top = INIReadInteger(placementSection, caption_ + "_Top", owner_->y());
        owner_->move(owner_->x(), clampToWidgetRange(top, -QWIDGETSIZE_MAX));
        const int left = INIReadInteger(placementSection, caption_ + "_Left", owner_->x());
        owner_->move(clampToWidgetRange(left, -QWIDGETSIZE_MAX), owner_->y());
    }
    const QMargins frame = outerFrame();
    if (saveWinPos_ == swpSizePosition) {
        const int height = INIReadInteger(placementSection, caption_ + "_Height",
                                          owner_->height() + frame.top() + frame.bottom());
        owner_->resize(owner_->width(), clientExtent(height, frame.top() + frame.bottom()));
        const int width = INIReadInteger(placementSection, caption_ + "_Width",
                                         owner_->width() + frame.left() + frame.right());
        owner_->resize(clientExtent(width, frame.left() + frame.right()), owner_->height());
    }
    const QList<QRect> screens = windowsystem::availableScreenAreas();
    if (saveWinPos_ != swpNone) {
        takenPos_ = placement::positionToTake(QRect(owner_->pos(), owner_->size().grownBy(frame)), *designedPos_, screens);
        owner_->move(*takenPos_);
    }
    // A window larger than its screen would keep part of itself, the button column at its
    // right edge among it, out of reach: it is made to fit, whatever the size read or designed.
    // The fitting belongs to this screen, not to the file (see WriteINI).
    const QRect read(owner_->pos(), owner_->size().grownBy(frame));
    fit_ = Fit{read, placement::frameToFit(read, screens)};
    owner_->resize(fit_->fitted.size().shrunkBy(frame));
    if (saveWinPos_ != swpNone)
        owner_->move(fit_->fitted.topLeft());
    if (OnReadINI)
        OnReadINI();
}

// Where the window system keeps positions to itself, the position taken at the read is
// written back; the height and width are the window's own either way. What the window still
// has of the fitting to a small screen is written as it was read.
void TDFINI::WriteINI()
{
    takeNameAsCaption();
    // A window hidden for its destruction no longer follows its state: the bounds of the
    // normal state are taken before the state is set back.
    const QRect placement = restoredPlacement();
    owner_->setWindowState(owner_->windowState() & ~abnormalStates);
    const QMargins frame = outerFrame();
    QRect outer(placement.topLeft(), placement.size().grownBy(frame));
    if (fit_)
        outer = placement::frameToStore(outer, fit_->fitted, fit_->read);
    if (saveWinPos_ != swpNone) {
        const QPoint position = placement::positionToStore(outer, windowsystem::windowPositionsKnown(),
                                                takenPos_.value_or(outer.topLeft()),
                                                designedPos_.value_or(outer.topLeft()), frame.top(),
                                                windowsystem::availableScreenAreas());
        INIWriteInteger(placementSection, caption_ + "_Top", position.y());
        INIWriteInteger(placementSection, caption_ + "_Left", position.x());
    }
    if (saveWinPos_ == swpSizePosition) {
        INIWriteInteger(placementSection, caption_ + "_Height", outer.height());
        INIWriteInteger(placementSection, caption_ + "_Width", outer.width());
    }
    if (OnWriteINI)
        OnWriteINI();
}

int TDFINI::INIReadInteger(const QString& section, const QString& key, int fallback) const
{
    return settings::settingsInteger(profile::readString(files::pathBytes(readPath()), bytes(section),
                                               bytes(key)),
                           fallback);
}

void TDFINI::INIWriteInteger(const QString& section, const QString& key, int value)
{
    // The user's configuration folder is made on the first write; where it cannot be, the
    // write below fails and says so.
    if (!readFallback_.isEmpty())
        places::makeUserFolder(QFileInfo(iniFileName_).path());
    if (profile::writeString(files::pathBytes(iniFileName_), bytes(section), bytes(key),
                             std::to_string(value)))
        throw EIniFileException(bytes(QStringLiteral("Kann nicht nach %1 schreiben").arg(QDir::toNativeSeparators(iniFileName_))));
}
