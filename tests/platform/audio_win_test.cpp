// The Windows player against the system's own PlaySoundW (run under Wine): cues in quick
// succession, each replacing the one still playing, and images that are no WAVE file reach
// the system without harm. (The test seam above both players is audio_test's.)

#include "platform/audio.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtEndian>

#include <cstdint>

namespace {

// A complete WAVE image: 8-bit mono at the output rate, a short rising tone.
QByteArray waveImage(int samples)
{
    const auto le32 = [](std::uint32_t v) {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    const auto le16 = [](std::uint16_t v) {
        QByteArray b(2, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    QByteArray data;
    for (int i = 0; i < samples; ++i)
        data.append(static_cast<char>(128 + (i % 64)));
    return "RIFF" + le32(36 + static_cast<std::uint32_t>(data.size())) + "WAVE" + "fmt " + le32(16) + le16(1) + le16(1) +
           le32(audio::outputRate) + le32(audio::outputRate) + le16(1) + le16(8) + "data" +
           le32(static_cast<std::uint32_t>(data.size())) + data;
}

// What the system plays cannot be heard here: this shows that every call comes back at once
// (a blocking or crashing call would not) and that the images may go when the calls return.
TEST(AudioWin, CuesReplaceEachOtherAndWhatIsNoWaveIsLeftAlone)
{
    const QByteArray first = waveImage(22050);
    const QByteArray second = waveImage(2205);
    for (int round = 0; round < 20; ++round) {
        audio::playWave(first);
        audio::playWave(second);  // stops the first before its image goes
    }
    for (const QByteArray& odd : {QByteArray(), QByteArray("RIFF"), QByteArray("RIFF\0\0\0\0WAVE", 12),
                                  QByteArray("RIFX\0\0\0\0WAVE", 12), QByteArray(100, 'x')})
        audio::playWave(odd);
    // The image handed to the system may go as soon as the call returns: the player keeps its own.
    {
        const QByteArray passing = waveImage(4410);
        audio::playWave(passing);
    }
    audio::playWave(waveImage(10));
}

}  // namespace
