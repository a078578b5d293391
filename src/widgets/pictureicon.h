#pragma once

#include <QIcon>
#include <QImage>
#include <QIconEngine>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

// An icon made of picture files, each read only when it is first wanted: its size when the
// icon is asked for its sizes, its pixels when it is first drawn. Qt's own file icon decodes
// every file when it is added, which at start-up costs the program icon's eight sizes.
class PictureIconEngine : public QIconEngine
{
public:
    void addPicture(const QString& file, QIcon::Mode mode);

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;
    bool isNull() override;

private:
    struct Entry
    {
        QString file;
        QIcon::Mode mode;
        std::optional<QSize> size;
        std::optional<QPixmap> pixels;
    };

    static QSize sizeOf(Entry& entry);
    static const QPixmap& pixelsOf(Entry& entry);
    // The entries drawn for a mode: its own, else the normal ones, which then get the look Qt
    // gives that mode.
    std::vector<Entry*> entriesFor(QIcon::Mode mode);
    // Of the entries, the smallest that covers the size, else the largest.
    static Entry* bestFor(const std::vector<Entry*>& entries, const QSize& size);

    std::vector<Entry> entries_;
};

// A picture file read as PNG, which it always is: naming the format keeps Qt from loading
// every image plugin it has to ask whether one of them knows the file better.
QImage readPng(const QString& file);
// Its size, read from its header.
QSize pngSize(const QString& file);
