#include "platform/audiodevice.h"

#include <QtEndian>

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <utility>

// The system's own player: PlaySoundW from memory, asynchronously. The image must stay alive
// while it plays, so the last one handed over is kept until the next replaces it.

namespace audio {
namespace {

using Clock = std::chrono::steady_clock;

// At the end the last cue (the end cue itself) may play out, but the program does not linger.
constexpr auto drainAtMost = std::chrono::milliseconds(500);

// A whole WAVE file and how long it plays.
struct Wave
{
    QByteArray image;
    Clock::duration length{};
};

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
Wave playableWave(const QByteArray& image)
{
    if (image.size() < 12 || !image.startsWith("RIFF") || image.mid(8, 4) != "WAVE")
        return {};
    std::uint32_t bytesPerSecond = 0;
    for (qsizetype at = 12; at + 8 <= image.size();) {
        const std::uint32_t size = field32(image, at + 4);
        const qsizetype body = at + 8;
        const qsizetype left = image.size() - body;
        const QByteArray id = image.mid(at, 4);
        if (id == "data") {
            if (bytesPerSecond == 0)
                return {};
            QByteArray whole = image.left(body + std::min<qsizetype>(size, left));
            const auto data = static_cast<std::uint32_t>(whole.size() - body);
            qToLittleEndian(data, whole.data() + at + 4);
            qToLittleEndian(static_cast<std::uint32_t>(whole.size() - 8), whole.data() + 4);
            return {whole, std::chrono::milliseconds(std::uint64_t(data) * 1000 / bytesPerSecond)};
        }
        if (qsizetype(size) > left || (id == "fmt " && !playableFormat(image, body, size)))
            return {};
        if (id == "fmt ")
            bytesPerSecond = std::max<std::uint32_t>(field32(image, body + 8), 1);
        at = body + qsizetype(size) + qsizetype(size & 1);
    }
    return {};
}

// The cue that plays. At the end of the program it plays out (for half a second at most), and
// stops before its image goes.
class Player
{
public:
    Player() = default;
    ~Player()
    {
        const Clock::time_point now = Clock::now();
        if (ends_ > now)
            std::this_thread::sleep_for(std::min<Clock::duration>(ends_ - now, drainAtMost));
        PlaySoundW(nullptr, nullptr, 0);
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    void play(Wave wave)
    {
        // The running cue stops before its bytes go.
        PlaySoundW(nullptr, nullptr, 0);
        image_ = std::move(wave.image);
        ends_ = Clock::now() + wave.length;
        PlaySoundW(reinterpret_cast<LPCWSTR>(image_.constData()), nullptr, SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
    }

private:
    QByteArray image_;
    Clock::time_point ends_;
};

}  // namespace

void playOnDevice(const QByteArray& waveImage)
{
    Wave wave = playableWave(waveImage);
    if (wave.image.isEmpty())
        return;
    static Player player;
    player.play(std::move(wave));
}

}  // namespace audio
