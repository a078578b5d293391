#include "platform/audiodevice.h"

#include <windows.h>
#include <mmsystem.h>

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

// A WAVE image at least carries its RIFF and WAVE marks; anything else leaves the cue alone.
bool looksLikeWave(const QByteArray& image)
{
    return image.size() >= 12 && image.startsWith("RIFF") && image.mid(8, 4) == "WAVE";
}

}  // namespace

void playOnDevice(const QByteArray& waveImage)
{
    if (!looksLikeWave(waveImage))
        return;
    // The running cue stops before its bytes go.
    PlaySoundW(nullptr, nullptr, 0);
    playing() = waveImage;
    PlaySoundW(reinterpret_cast<LPCWSTR>(playing().constData()), nullptr, SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
}

}  // namespace audio
