#include "platform/audio.h"

#include <windows.h>
#include <mmsystem.h>

#include <utility>

// The system's own player: PlaySoundW from memory, asynchronously. The image must stay alive
// while it plays, so the last one handed over is kept until the next replaces it.

namespace audio {
namespace {

struct Player
{
    std::function<void(const QByteArray&)> observer;
    QByteArray playing;
};

Player& player()
{
    static Player instance;
    return instance;
}

// A WAVE image at least carries its RIFF and WAVE marks; anything else leaves the cue alone.
bool looksLikeWave(const QByteArray& image)
{
    return image.size() >= 12 && image.startsWith("RIFF") && image.mid(8, 4) == "WAVE";
}

}  // namespace

void playWave(const QByteArray& waveImage)
{
    Player& p = player();
    if (p.observer) {
        p.observer(waveImage);
        return;
    }
    if (!looksLikeWave(waveImage))
        return;
    // The running cue stops before its bytes go.
    PlaySoundW(nullptr, nullptr, 0);
    p.playing = waveImage;
    PlaySoundW(reinterpret_cast<LPCWSTR>(p.playing.constData()), nullptr, SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
}

void setObserverForTesting(std::function<void(const QByteArray&)> observer)
{
    player().observer = std::move(observer);
}

}  // namespace audio
