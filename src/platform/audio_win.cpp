#include "platform/audiodevice.h"

#include <QtEndian>

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cstdint>
#include <utility>

// The system's own player: PlaySoundW from memory, asynchronously. The image must stay alive
// while it plays, so the last one handed over is kept until the next replaces it.

namespace audio {
namespace {

// The image that plays.
QByteArray& playing()
{
    static QByteArray image;
    return image;
}

std::uint32_t field32(const QByteArray& image, qsizetype at) { return qFromLittleEndian<std::uint32_t>(image.constData() + at); }
std::uint16_t field16(const QByteArray& image, qsizetype at) { return qFromLittleEndian<std::uint16_t>(image.constData() + at); }

// A format chunk the player can take: channels, a rate and a block size, none of them zero.
bool playableFormat(const QByteArray& image, qsizetype body, std::uint32_t size)
{
    return size >= 16 && field16(image, body + 2) > 0 && field32(image, body + 4) > 0 && field16(image, body + 12) > 0;
}

// The image as the system may be given it: a RIFF WAVE file with a format chunk before its data
// chunk, all within the image, the data chunk's size cut to the bytes there are (the system
// reads as many as it says); empty for anything else, which leaves the cue that plays alone.
QByteArray playableWave(const QByteArray& image)
{
    if (image.size() < 12 || !image.startsWith("RIFF") || image.mid(8, 4) != "WAVE")
        return {};
    bool format = false;
    for (qsizetype at = 12; at + 8 <= image.size();) {
        const std::uint32_t size = field32(image, at + 4);
        const qsizetype body = at + 8;
        const qsizetype left = image.size() - body;
        const QByteArray id = image.mid(at, 4);
        if (id == "data") {
            if (!format)
                return {};
            QByteArray whole = image.left(body + std::min<qsizetype>(size, left));
            qToLittleEndian(static_cast<std::uint32_t>(whole.size() - body), whole.data() + at + 4);
            qToLittleEndian(static_cast<std::uint32_t>(whole.size() - 8), whole.data() + 4);
            return whole;
        }
        if (qsizetype(size) > left || (id == "fmt " && !playableFormat(image, body, size)))
            return {};
        format = format || id == "fmt ";
        at = body + qsizetype(size) + qsizetype(size & 1);
    }
    return {};
}

}  // namespace

void playOnDevice(const QByteArray& waveImage)
{
    QByteArray image = playableWave(waveImage);
    if (image.isEmpty())
        return;
    // The running cue stops before its bytes go.
    PlaySoundW(nullptr, nullptr, 0);
    playing() = std::move(image);
    PlaySoundW(reinterpret_cast<LPCWSTR>(playing().constData()), nullptr, SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
}

}  // namespace audio
