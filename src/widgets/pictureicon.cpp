/*
 * An icon engine that chooses among PNG files of several sizes and modes. Adding a picture stores
 * its path; its size and its pixels are read separately at first need and kept in the entry. A
 * request first narrows the entries by mode, then picks one by area, and the result is scaled down
 * to fit but never up.
 */
#include "widgets/pictureicon.h"

#include <QApplication>
#include <QImageReader>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {

int area(const QSize& size) { return size.width() * size.height(); }

// A carried size as shown for an asked one: scaled down to fit, never up.
QSize fitted(QSize carried, const QSize& asked)
{
    // 48 by 32 asked for at 24 by 24 becomes 24 by 16.
    if (carried.width() > asked.width() || carried.height() > asked.height())
        carried.scale(asked, Qt::KeepAspectRatio);
    return carried;
}

}  // namespace

QImage readPng(const QString& file)
{
    QImageReader reader(file, "png");
    // Without detection the reader holds to PNG; a file it cannot read gives a null image.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QSize pngSize(const QString& file)
{
    // Asks the reader for the size alone, so the pixels need not be decoded.
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.size();
}

void PictureIconEngine::addPicture(const QString& file, QIcon::Mode mode)
{
    entries_.push_back({file, mode, std::nullopt, std::nullopt});
}

QSize PictureIconEngine::sizeOf(Entry& entry)
{
    if (!entry.size)
        entry.size = pngSize(entry.file);
    return *entry.size;
}

const QPixmap& PictureIconEngine::pixelsOf(Entry& entry)
{
    if (!entry.pixels)
        entry.pixels = QPixmap::fromImage(readPng(entry.file));
    return *entry.pixels;
}

// One picture of the asked mode is enough to shut out the Normal ones, even where those would fit
// the size better.
std::vector<PictureIconEngine::Entry*> PictureIconEngine::entriesFor(QIcon::Mode mode)
{
    std::vector<Entry*> own, normal;
    for (Entry& entry : entries_) {
        if (entry.mode == mode)
            own.push_back(&entry);
        else if (entry.mode == QIcon::Normal)
            normal.push_back(&entry);
    }
    return own.empty() ? normal : own;
}

// Prefers the smallest picture whose area covers the asked one, else the largest. For 24 by 24
// among 16, 32 and 48 pixel squares, 32 beats 16, which is too small, and then 48, which is larger
// than needed. No entries give null.
PictureIconEngine::Entry* PictureIconEngine::bestFor(const std::vector<Entry*>& entries, const QSize& size)
{
    Entry* best = nullptr;
    for (Entry* entry : entries) {
        if (!best) {
            best = entry;
            continue;
        }
        const int a = area(sizeOf(*best));
        const int b = area(sizeOf(*entry));
        const bool bothCover = std::min(a, b) >= area(size);
        if (bothCover ? b < a : b > a)
            best = entry;
    }
    return best;
}

QPixmap PictureIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State)
{
    Entry* entry = bestFor(entriesFor(mode), size);
    if (!entry)
        return {};
    QPixmap pixels = pixelsOf(*entry);
    if (const QSize shown = fitted(pixels.size(), size); shown != pixels.size())
        pixels = pixels.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Only a Normal picture standing in for another mode is restyled. The style belongs to
    // QApplication, so without one the picture stays as it is.
    if (entry->mode != mode && mode != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QStyleOption option;
        option.palette = QApplication::palette();
        pixels = QApplication::style()->generatedIconPixmap(mode, pixels, &option);
    }
    return pixels;
}

void PictureIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    // The rectangle is in logical units: 16 by 16 at ratio 2 asks for 32 by 32 pixels.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : qApp->devicePixelRatio();
    painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
}

QSize PictureIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State)
{
    Entry* entry = bestFor(entriesFor(mode), size);
    if (!entry)
        return {};
    // Must choose and fit as pixmap does, but needs no pixels.
    return fitted(sizeOf(*entry), size);
}

QList<QSize> PictureIconEngine::availableSizes(QIcon::Mode mode, QIcon::State)
{
    QList<QSize> sizes;
    for (Entry& entry : entries_) {
        // No fallback to Normal here: a mode without pictures of its own gives an empty list.
        if (entry.mode == mode)
            sizes.push_back(sizeOf(entry));
    }
    return sizes;
}

// The icon that asked takes the copy.
QIconEngine* PictureIconEngine::clone() const { return new PictureIconEngine(*this); }

QString PictureIconEngine::key() const { return QStringLiteral("PictureIconEngine"); }

bool PictureIconEngine::isNull() { return entries_.empty(); }
