#include "platform/audio.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

QByteArray resourceFile(const char* path)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The 8-bit samples of one of our cue files (44-byte header, data to the end or the pad byte).
std::vector<std::uint8_t> cueSamples(const QByteArray& file, int count)
{
    const QByteArray data = file.mid(44, count);
    return {data.begin(), data.end()};
}

// The 16-bit frames the disk driver wrote into a file.
std::vector<std::int16_t> framesIn(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::int16_t> frames(bytes.size() / 2);
    if (!frames.empty())
        std::memcpy(frames.data(), bytes.data(), frames.size() * 2);
    return frames;
}

constexpr int silentAbove = 128; // half a step of the 8-bit cues, in 16-bit units

// SDL's disk driver writes what the device would play, in real time, into a file.
class DiskOutput : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        tree = std::make_unique<TempTree>();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", tree->path("out.raw").c_str(), 1);
    }
    static void TearDownTestSuite() { tree.reset(); }

    static std::vector<std::int16_t> output() { return framesIn(tree->path("out.raw")); }

    // The output written since `from`, once `done` holds for it or after a generous bound.
    template <typename Done>
    static std::vector<std::int16_t> outputOnce(size_t from, Done done)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            std::vector<std::int16_t> all = output();
            std::vector<std::int16_t> part(all.begin() + std::min(from, all.size()), all.end());
            if (done(part) || clock.elapsed() > 5000)
                return part;
            QThread::msleep(20);
        }
    }

    static inline std::unique_ptr<TempTree> tree;
};

// Where the 8-bit cue appears in the 16-bit output sample for sample (the same rate, so no
// resampling), allowing for the rounding of the conversion.
std::optional<size_t> findCue(const std::vector<std::int16_t>& out, const std::vector<std::uint8_t>& cue)
{
    for (size_t start = 0; start + cue.size() <= out.size(); ++start) {
        size_t i = 0;
        while (i < cue.size() && std::abs(out[start + i] - (cue[i] - 128) * 256) <= 300)
            ++i;
        if (i == cue.size())
            return start;
    }
    return std::nullopt;
}

// Sound followed by a quarter second of silence: the cue has played out.
bool playedOut(const std::vector<std::int16_t>& out)
{
    size_t quiet = 0;
    bool heard = false;
    for (std::int16_t s : out) {
        if (std::abs(s) > silentAbove) {
            heard = true;
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    return heard && quiet > size_t(audio::outputRate) / 4;
}

// First and last audible frame.
std::pair<size_t, size_t> audibleSpan(const auto& samples, auto isAudible)
{
    size_t first = samples.size(), last = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (isAudible(samples[i])) {
            first = std::min(first, i);
            last = i;
        }
    }
    return {first, last};
}

TEST_F(DiskOutput, ACueReachesTheOutputWhole)
{
    const QByteArray click = resourceFile(":/WAVE/WAVE_3.wav");
    const auto samples = cueSamples(click, 2929);
    const size_t before = output().size();
    audio::playWave(click);
    const auto out = outputOnce(before, playedOut);
    EXPECT_TRUE(findCue(out, samples));
}

TEST_F(DiskOutput, ACueOfAnotherRateIsPlayedAtItsOwnSpeed)
{
    const QByteArray sweep = resourceFile(":/WAVE/WAVE_5.wav");
    const auto samples = cueSamples(sweep, 4058);
    const auto [first, last] = audibleSpan(samples, [](std::uint8_t s) { return s != 128; });
    const double expected = double(last - first + 1) * audio::outputRate / 11025;

    const size_t before = output().size();
    audio::playWave(sweep);
    const auto out = outputOnce(before, playedOut);
    const auto [from, to] = audibleSpan(out, [](std::int16_t s) { return std::abs(s) > silentAbove; });
    ASSERT_LT(from, to);
    EXPECT_NEAR(double(to - from + 1), expected, 64 + expected * 0.02);
}

TEST_F(DiskOutput, ACueStartedDuringAnotherReplacesIt)
{
    const QByteArray sweep = resourceFile(":/WAVE/WAVE_5.wav");
    const QByteArray click = resourceFile(":/WAVE/WAVE_3.wav");
    const auto clickSamples = cueSamples(click, 2929);
    const size_t sweepFrames = 4058 * audio::outputRate / 11025;

    const size_t before = output().size();
    audio::playWave(sweep);
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    audio::playWave(click);
    const auto out = outputOnce(before, [&](const auto& part) {
        return playedOut(part) && findCue(part, clickSamples);
    });

    const std::optional<size_t> clickAt = findCue(out, clickSamples);
    ASSERT_TRUE(clickAt);
    const auto [sweepFrom, sweepTo] = audibleSpan(
        std::vector<std::int16_t>(out.begin(), out.begin() + *clickAt),
        [](std::int16_t s) { return std::abs(s) > silentAbove; });
    ASSERT_LT(sweepFrom, *clickAt) << "the first cue was heard";
    EXPECT_LT(*clickAt - sweepFrom, sweepFrames * 9 / 10) << "and cut short";
    const size_t clickEnd = *clickAt + clickSamples.size();
    for (size_t i = clickEnd; i < out.size(); ++i)
        ASSERT_LE(std::abs(out[i]), silentAbove) << "the first cue came back at " << i - clickEnd;
}

// Each case runs in a fresh process of its own, so that the device is opened for the first
// time there and everything it might print can be seen. This machine has no sound card: ALSA
// alone would print a page of errors.
TEST(SilentWithoutDevice, PrintsNothingAndPlaysNothing)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Qt's own note about a missing runtime folder is no concern of ours.
    const TempTree runtime;
    setenv("XDG_RUNTIME_DIR", runtime.root().c_str(), 1);
    for (const char* driver : {"alsa", "pulseaudio", "no-such-driver"}) {
        SCOPED_TRACE(driver);
        EXPECT_EXIT(
            {
                setenv("SDL_AUDIODRIVER", driver, 1);
                audio::playWave(resourceFile(":/WAVE/WAVE_8.wav"));
                audio::playWave(resourceFile(":/WAVE/WAVE_3.wav"));
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), ::testing::Eq(std::string()));
    }
}

// The cases below run in a fresh process of their own (gtest's threadsafe death tests start the
// test binary again), with the disk driver writing into a file that the parent process chose:
// the child finds its name in the environment it inherits.
class FreshProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        if (!std::getenv("ZIMRO_TEST_AUDIO_FOLDER")) {
            folder = std::make_unique<TempTree>();
            setenv("ZIMRO_TEST_AUDIO_FOLDER", folder->root().c_str(), 1);
            // Qt's own note about a missing runtime folder is no concern of ours.
            setenv("XDG_RUNTIME_DIR", folder->root().c_str(), 1);
        }
        file = std::string(std::getenv("ZIMRO_TEST_AUDIO_FOLDER")) + "out.raw";
        std::remove(file.c_str());
    }
    void TearDown() override
    {
        if (folder)
            unsetenv("ZIMRO_TEST_AUDIO_FOLDER");
    }

    void useDisk() const
    {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    bool fileExists() const { return std::ifstream(file).good(); }
    std::vector<std::int16_t> output() const { return framesIn(file); }

    std::unique_ptr<TempTree> folder;
    std::string file;
};

// A child's way of failing: the reason on stderr, where the parent's matcher shows it.
[[noreturn]] void endChild(const char* failure)
{
    if (failure)
        std::fputs(failure, stderr);
    std::exit(failure ? 1 : 0);
}

bool sdlLoaded() { return dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD) != nullptr; }

TEST_F(FreshProcess, TheSoundLibraryIsLoadedAtTheFirstCueOnly)
{
    EXPECT_EXIT(
        {
            useDisk();
            if (sdlLoaded())
                endChild("loaded before any cue");
            audio::playWave(resourceFile(":/WAVE/WAVE_8.wav"));
            endChild(sdlLoaded() ? nullptr : "not loaded by a cue");
        },
        ::testing::ExitedWithCode(0), ::testing::Eq(std::string()));
}

TEST_F(FreshProcess, AFailedOpenIsTriedAgainAtACueSomeSecondsLater)
{
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
            audio::playWave(resourceFile(":/WAVE/WAVE_8.wav"));
            useDisk();   // the sound server has come up
            audio::playWave(resourceFile(":/WAVE/WAVE_8.wav"));
            if (fileExists())
                endChild("tried again at once");
            std::this_thread::sleep_for(std::chrono::milliseconds(2100));
            audio::playWave(resourceFile(":/WAVE/WAVE_3.wav"));
            endChild(fileExists() ? nullptr : "not tried again");
        },
        ::testing::ExitedWithCode(0), ::testing::Eq(std::string()));
}

// The end cue: the program ends right after starting it.
TEST_F(FreshProcess, TheLastCuePlaysOutBeforeTheProcessEnds)
{
    const QByteArray sweep = resourceFile(":/WAVE/WAVE_5.wav");
    EXPECT_EXIT(
        {
            useDisk();
            audio::playWave(sweep);
            endChild(nullptr);
        },
        ::testing::ExitedWithCode(0), ::testing::Eq(std::string()));
    const auto samples = cueSamples(sweep, 4058);
    const auto [first, last] = audibleSpan(samples, [](std::uint8_t s) { return s != 128; });
    const double expected = double(last - first + 1) * audio::outputRate / 11025;
    const auto out = output();
    const auto [from, to] = audibleSpan(out, [](std::int16_t s) { return std::abs(s) > silentAbove; });
    ASSERT_LT(from, to) << "nothing was heard";
    EXPECT_NEAR(double(to - from + 1), expected, 64 + expected * 0.02);
}

// A WAVE image of 8-bit mono samples at 11025 Hz.
QByteArray waveOf(const QByteArray& samples)
{
    auto le = [](std::uint32_t v, int width) {
        QByteArray bytes;
        for (int i = 0; i < width; ++i)
            bytes += char(v >> (8 * i));
        return bytes;
    };
    auto le32 = [&](std::uint32_t v) { return le(v, 4); };
    auto le16 = [&](std::uint16_t v) { return le(v, 2); };
    return "RIFF" + le32(36 + std::uint32_t(samples.size())) + "WAVEfmt " + le32(16) + le16(1) + le16(1)
         + le32(11025) + le32(11025) + le16(1) + le16(8) + "data" + le32(std::uint32_t(samples.size())) + samples;
}

TEST_F(FreshProcess, ALongCueKeepsTheEndWaitingHalfASecondAtMost)
{
    QByteArray tone(11025 * 5, char(128));   // five seconds
    for (qsizetype i = 0; i < tone.size(); ++i)
        tone[i] = char(i % 20 < 10 ? 200 : 56);
    const QByteArray image = waveOf(tone);
    EXPECT_EXIT(
        {
            useDisk();
            audio::playWave(image);
            endChild(nullptr);
        },
        ::testing::ExitedWithCode(0), ::testing::Eq(std::string()));
    const auto out = output();
    const auto [from, to] = audibleSpan(out, [](std::int16_t s) { return std::abs(s) > silentAbove; });
    ASSERT_LT(from, to);
    EXPECT_LT(to - from, size_t(audio::outputRate) * 7 / 10) << "played on for too long";
    EXPECT_GT(to - from, size_t(audio::outputRate) * 4 / 10) << "cut off too soon";
}

TEST(AudioSeam, HandsEveryImageToTheObserverUntilCleared)
{
    std::vector<QByteArray> seen;
    audio::setObserverForTesting([&seen](const QByteArray& image) { seen.push_back(image); });
    audio::playWave("not a wave file");
    audio::playWave(QByteArray());
    audio::setObserverForTesting({});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], QByteArray("not a wave file"));
    EXPECT_TRUE(seen[1].isEmpty());
}

TEST_F(DiskOutput, BadImagesPlayNothingAndDoNotCrash)
{
    QByteArray truncated = resourceFile(":/WAVE/WAVE_8.wav").left(30);
    QByteArray lyingSize = resourceFile(":/WAVE/WAVE_8.wav");
    lyingSize[40] = char(0xff); // data chunk claims far more bytes than there are
    lyingSize[41] = char(0xff);
    lyingSize[42] = char(0xff);
    const size_t before = output().size();
    for (const QByteArray& image : {QByteArray(), QByteArray("RIFF"), truncated, lyingSize})
        audio::playWave(image);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto out = outputOnce(before, [](const auto&) { return true; });
    const auto [from, to] = audibleSpan(out, [](std::int16_t s) { return std::abs(s) > silentAbove; });
    // A lying size may still play what is there; never more than the real samples.
    EXPECT_TRUE(from > to || to - from <= size_t(1713 * 2 + 64));
}

} // namespace
