// The sound cues on every system: the WAVE resources and how a cue finds its resource. The
// audio device is the system's: the cues go to the audio layer's observer instead.

#include "forms/sound.h"

#include "platform/audio.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

// A path that cannot be opened gives an empty array, just like an empty file, so callers that
// compare contents have to rule out emptiness themselves.
QByteArray resourceFile(const char* path)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads a little-endian number of up to four bytes, starting at the highest byte: 0x22 0x56 with
// width 2 gives 0x5622, which is 22050. The caller makes sure that the bytes lie inside the array.
std::uint32_t le(const QByteArray& bytes, qsizetype at, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | std::uint8_t(bytes[at + i]);
    return value;
}

// A chunk that is absent leaves its fields at zero or empty and parseWave still succeeds, so the
// test's own checks on format and length have to catch it.
struct Wave
{
    std::uint32_t riffSize = 0;
    std::uint32_t format = 0, channels = 0, rate = 0, byteRate = 0, blockAlign = 0, bits = 0;
    QByteArray samples;
};

// Walks the chunks of a RIFF WAVE file; nullopt when a chunk runs past the end.
std::optional<Wave> parseWave(const QByteArray& file)
{
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        return std::nullopt;
    Wave wave;
    wave.riffSize = le(file, 4, 4);
    // A chunk needs its eight bytes of tag and size to be read at all; a shorter remainder at the
    // end is ignored.
    for (qsizetype at = 12; at + 8 <= file.size();) {
        const QByteArray tag = file.mid(at, 4);
        const qsizetype size = le(file, at + 4, 4);
        if (at + 8 + size > file.size())
            return std::nullopt;
        if (tag == "fmt ") {
            wave.format = le(file, at + 8, 2);
            wave.channels = le(file, at + 10, 2);
            wave.rate = le(file, at + 12, 4);
            wave.byteRate = le(file, at + 16, 4);
            wave.blockAlign = le(file, at + 20, 2);
            wave.bits = le(file, at + 22, 2);
        } else if (tag == "data") {
            wave.samples = file.mid(at + 8, size);
        }
        // Chunks start at even offsets, so an odd size is followed by a pad byte that the size
        // does not count: 2929 bytes of samples advance by 8 + 2929 + 1 = 2938.
        at += 8 + size + size % 2;
    }
    return wave;
}

struct CueFormat
{
    const char* path;
    std::uint32_t rate;
    qsizetype sampleBytes;
};

TEST(SoundResources, AreMonoEightBitPcmOfTheStatedRatesAndLengthsFadedAndUnclipped)
{
    const CueFormat cues[] = {
        {":/WAVE/WAVE_3.wav", 22050, 2929},
        {":/WAVE/WAVE_5.wav", 11025, 4058},
        {":/WAVE/WAVE_8.wav", 11025, 1713},
    };
    for (const CueFormat& cue : cues) {
        SCOPED_TRACE(cue.path);
        const QByteArray file = resourceFile(cue.path);
        const std::optional<Wave> wave = parseWave(file);
        ASSERT_TRUE(wave);
        // The RIFF size leaves out the tag and the size field themselves, eight bytes.
        EXPECT_EQ(wave->riffSize, file.size() - 8);
        // 44 is 12 bytes of RIFF header, 24 of format chunk and 8 of data header, so there is no
        // room for further chunks. The 2929 samples make a file of 2974 bytes with the pad byte.
        EXPECT_EQ(file.size(), 44 + cue.sampleBytes + cue.sampleBytes % 2);
        EXPECT_EQ(wave->format, 1u);
        EXPECT_EQ(wave->channels, 1u);
        EXPECT_EQ(wave->bits, 8u);
        EXPECT_EQ(wave->rate, cue.rate);
        EXPECT_EQ(wave->byteRate, cue.rate);
        EXPECT_EQ(wave->blockAlign, 1u);
        // Fatal on a mismatch, because front() and back() below need at least one sample.
        ASSERT_EQ(wave->samples.size(), cue.sampleBytes);

        // Eight-bit PCM is unsigned, while the signedness of char depends on the platform.
        const auto* first = reinterpret_cast<const std::uint8_t*>(wave->samples.constData());
        const std::vector<std::uint8_t> samples(first, first + wave->samples.size());
        for (std::uint8_t s : samples)
            ASSERT_TRUE(s > 0 && s < 255) << "clipped sample " << int(s);
        // 128 is silence in unsigned samples; starting and ending within 2 of it avoids a click.
        EXPECT_NEAR(samples.front(), 128, 2);
        EXPECT_NEAR(samples.back(), 128, 2);
        int loudest = 0;
        for (std::uint8_t s : samples)
            loudest = std::max(loudest, std::abs(s - 128));
        EXPECT_GT(loudest, 40) << "audible";
    }
}

TEST(SoundResources, AreThreeDifferentSounds)
{
    const QByteArray a = resourceFile(":/WAVE/WAVE_3.wav");
    const QByteArray b = resourceFile(":/WAVE/WAVE_5.wav");
    const QByteArray c = resourceFile(":/WAVE/WAVE_8.wav");
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_NE(a, c);
}

// Every cue goes to the observer; the device is never touched.
class PlayWaveResourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The lambda holds the fixture itself, so TearDown has to remove it before the fixture is
        // destroyed.
        audio::setObserverForTesting([this](const QByteArray& image) { played.push_back(image); });
    }
    void TearDown() override { audio::setObserverForTesting({}); }
    std::vector<QByteArray> played;
};

TEST_F(PlayWaveResourceTest, FindsTheResourceWithoutRegardToCase)
{
    const struct { const char* name; const char* path; } cases[] = {
        {"Wave_3", ":/WAVE/WAVE_3.wav"}, {"WAVE_3", ":/WAVE/WAVE_3.wav"},
        {"wave_3", ":/WAVE/WAVE_3.wav"}, {"Wave_5", ":/WAVE/WAVE_5.wav"},
        {"wAvE_5", ":/WAVE/WAVE_5.wav"}, {"Wave_8", ":/WAVE/WAVE_8.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        played.clear();
        const QByteArray expected = resourceFile(c.path);
        // Without this a missing resource would match the empty result of a failed lookup, and the
        // comparison would pass.
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(waveResource(QString::fromLatin1(c.name)), expected);
        PlayWaveResource(QString::fromLatin1(c.name));
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played.front(), expected);
    }
}

TEST_F(PlayWaveResourceTest, PlaysTheSameCueAgainOnEveryCall)
{
    PlayWaveResource(QStringLiteral("Wave_8"));
    PlayWaveResource(QStringLiteral("Wave_3"));
    PlayWaveResource(QStringLiteral("Wave_8"));
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0], resourceFile(":/WAVE/WAVE_8.wav"));
    EXPECT_EQ(played[1], resourceFile(":/WAVE/WAVE_3.wav"));
    EXPECT_EQ(played[2], played[0]);
}

TEST_F(PlayWaveResourceTest, AMissingNamePlaysNothing)
{
    // Only case may differ: an added extension, a path, a trailing blank or a wildcard must not
    // lead to a resource.
    const char* names[] = {"Wave_4", "", "WAVE", "WAVE_3.wav", "WAVE_3.WAV", "../WAVE/WAVE_3",
                           ":/WAVE/WAVE_3.wav", "Wave_3 ", "Wave_*", "Wave_?"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(waveResource(QString::fromLatin1(name)).isEmpty());
        PlayWaveResource(QString::fromLatin1(name));
        // The second call shows that a failed lookup stays silent when repeated.
        PlayWaveResource(QString::fromLatin1(name));
    }
    EXPECT_TRUE(played.empty());
}

} // namespace
