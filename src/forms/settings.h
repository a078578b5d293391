#pragma once

// The settings-file component TDFINI: it keeps its owner window's placement in a profile file
// and lets the owner store its own values through OnReadINI/OnWriteINI. Every value is one
// read or one write of the file; nothing is cached.

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

class QWidget;

// A value that could not be written: "Kann nicht nach <full path> schreiben".
class EIniFileException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

namespace settings {

// The full path of the settings file for the name given: a name with a path separator is
// used as it is, any other name goes into executableFolder (which ends in the separator), an
// empty name is "Default.INI".
QString settingsFilePath(const QString& name, const QString& executableFolder);

// An integer read from the file: decimal, or hexadecimal after "0x"/"0X" when the text is
// longer than two characters; missing, empty, non-numeric or out-of-range text gives fallback.
int settingsInteger(const std::optional<std::string>& text, int fallback);

// The frame around a window's client area: the real one where the window system reports a
// frame, else designed (a window not shown yet, or no window manager).
QMargins windowFrame(const QWidget& window, const QMargins& designed);

}  // namespace settings

class TDFINI : public QObject
{
    Q_OBJECT

public:
    enum TSaveWinPos { swpNone, swpPosition, swpSizePosition };

    // owner: the window whose placement is kept; name: the component's name ("ZIMRO").
    TDFINI(QWidget* owner, const QString& name);

    // The file written. A name with a folder is taken as it is; a bare name is the file beside
    // the executable, or, where that is not this user's to write, the user's own copy of it
    // (read from beside the executable until the user's copy exists).
    QString INIFileName() const { return iniFileName_; }
    void setINIFileName(const QString& name);

    QString Caption() const { return caption_; }
    void setCaption(const QString& caption) { caption_ = caption; }

    TSaveWinPos SaveWinPos() const { return saveWinPos_; }
    void setSaveWinPos(TSaveWinPos mode) { saveWinPos_ = mode; }

    // The owner's frame as designed, used when the window system reports none at the first
    // read or write.
    QMargins designedFrame() const { return designedFrame_; }
    void setDesignedFrame(const QMargins& frame) { designedFrame_ = frame; }

    // Restores the owner's placement, fitted to the screen it opens on, then calls OnReadINI.
    void ReadINI();
    // Sets the owner back to its normal state, stores its placement (what it still has of the
    // fitting as it was read), then calls OnWriteINI.
    // Throws EIniFileException at the first value that cannot be written.
    void WriteINI();

    int INIReadInteger(const QString& section, const QString& key, int fallback) const;
    void INIWriteInteger(const QString& section, const QString& key, int value);

    std::function<void()> OnReadINI;
    std::function<void()> OnWriteINI;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void takeNameAsCaption();
    QMargins outerFrame();
    QRect restoredPlacement() const;

    QString readPath() const;

    QWidget* owner_;
    QString iniFileName_;
    QString readFallback_;
    QString caption_;
    TSaveWinPos saveWinPos_ = swpSizePosition;
    QMargins designedFrame_;
    std::optional<QMargins> frame_;  // measured at first use, then kept
    std::optional<QPoint> designedPos_;  // the owner's position before the first read
    std::optional<QPoint> takenPos_;     // the position taken at the read, before any fitting
    struct Fit
    {
        QRect read, fitted;  // the outer frame as read, and as fitted to the screen
    };
    std::optional<Fit> fit_;
    std::optional<QPoint> normalPos_;  // the owner's last position in its normal state
};
