#pragma once

// What the audio device played, read back from a file that stands for the device, for the audio
// tests of both systems: the cues' samples and WAVE images, the 16-bit mono frames at the output
// rate that the device wrote, and where a cue appears in them. Header only.

#include "platform/audio.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace audiotest {

inline QByteArray resourceFile(const char* path)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The 8-bit samples of one of our cue files (44-byte header, data to the end or the pad byte).
inline std::vector<std::uint8_t> cueSamples(const QByteArray& file, int count)
{
    const QByteArray data = file.mid(44, count);
    return {data.begin(), data.end()};
}

// A WAVE image of 8-bit mono samples at the given rate.
inline QByteArray waveOf(const QByteArray& samples, std::uint32_t rate = 11025)
{
    auto le = [](std::uint32_t v, int width) {
        QByteArray bytes;
        for (int i = 0; i < width; ++i)
            bytes += char(v >> (8 * i));
        return bytes;
    };
    auto le32 = [&](std::uint32_t v) { return le(v, 4); };
    auto le16 = [&](std::uint16_t v) { return le(v, 2); };
    return "RIFF" + le32(36 + std::uint32_t(samples.size())) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(rate) +
           le32(rate) + le16(1) + le16(8) + "data" + le32(std::uint32_t(samples.size())) + samples;
}

// A square tone of the given length at the output rate (no resampling, so every frame is
// loud), as an 8-bit WAVE image.
inline QByteArray toneOf(int milliseconds)
{
    QByteArray tone(audio::outputRate * milliseconds / 1000, char(128));
    for (qsizetype i = 0; i < tone.size(); ++i)
        tone[i] = char(i % 20 < 10 ? 200 : 56);
    return waveOf(tone, audio::outputRate);
}

// The 16-bit frames the device wrote into a file.
inline std::vector<std::int16_t> framesIn(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::int16_t> frames(bytes.size() / 2);
    if (!frames.empty())
        std::memcpy(frames.data(), bytes.data(), frames.size() * 2);
    return frames;
}

inline constexpr int silentAbove = 128;  // half a step of the 8-bit cues, in 16-bit units

inline bool audible(std::int16_t s) { return std::abs(s) > silentAbove; }

// First and last audible frame; first > last when none is.
inline std::pair<std::size_t, std::size_t> audibleSpan(const auto& samples, auto isAudible)
{
    std::size_t first = samples.size(), last = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (isAudible(samples[i])) {
            first = std::min(first, i);
            last = i;
        }
    }
    return {first, last};
}

inline std::size_t audibleFrames(const std::vector<std::int16_t>& out)
{
    return std::size_t(std::count_if(out.begin(), out.end(), audible));
}

// Where the 8-bit cue appears in the 16-bit output sample for sample (the same rate, so no
// resampling), allowing for the rounding of the conversion.
inline std::optional<std::size_t> findCue(const std::vector<std::int16_t>& out, const std::vector<std::uint8_t>& cue)
{
    for (std::size_t start = 0; start + cue.size() <= out.size(); ++start) {
        std::size_t i = 0;
        while (i < cue.size() && std::abs(out[start + i] - (cue[i] - 128) * 256) <= 300)
            ++i;
        if (i == cue.size())
            return start;
    }
    return std::nullopt;
}

// The output written to file since frame `from`, once it has played out: sound followed by a
// quarter second of silence (a device that goes on writing silence) or by half a second in
// which nothing more came (one that writes only what it plays); after ten seconds at most.
inline std::vector<std::int16_t> playedOut(const std::string& file, std::size_t from)
{
    QElapsedTimer clock, still;
    clock.start();
    still.start();
    std::size_t lastSize = 0;
    for (;;) {
        const std::vector<std::int16_t> all = framesIn(file);
        const std::vector<std::int16_t> part(all.begin() + std::ptrdiff_t(std::min(from, all.size())), all.end());
        if (part.size() != lastSize) {
            lastSize = part.size();
            still.restart();
        }
        const auto [first, last] = audibleSpan(part, audible);
        const bool heard = first <= last;
        if ((heard && part.size() - last > std::size_t(audio::outputRate) / 4) || (heard && still.elapsed() > 500) ||
            clock.elapsed() > 10000)
            return part;
        QThread::msleep(20);
    }
}

}  // namespace audiotest
