// What both players promise, built for each and run natively and under Wine, against a device
// that writes what it plays into a file: on Linux SDL's disk driver, under Wine the ALSA device
// that ctest routes into a file (its configuration in ALSA_CONFIG_PATH, the file's Windows name
// in ZIMRO_AUDIO_OUTPUT), both as 16-bit mono frames at the output rate. What only the Linux
// player does (the library loaded at the first cue, the silence without a device, the half
// second at the end) is audio_linux_test's.

#include "platform/audio.h"

#include "platform/audio_output.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

using namespace audiotest;

namespace {

class DeviceOutput : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
#ifdef _WIN32
        file = qEnvironmentVariable("ZIMRO_AUDIO_OUTPUT").toStdString();
#else
        // A process that gtest started again for a case finds the file in what it inherits.
        if (const char* inherited = std::getenv("ZIMRO_TEST_AUDIO_FILE")) {
            file = inherited;
            return;
        }
        tree = std::make_unique<TempTree>();
        file = tree->path("out.raw");
        setenv("ZIMRO_TEST_AUDIO_FILE", file.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
#endif
    }
    static void TearDownTestSuite() { tree.reset(); }

    void SetUp() override
    {
        if (file.empty())
            GTEST_SKIP() << "no device writes into a file here (ctest names one in ZIMRO_AUDIO_OUTPUT)";
    }

    static std::size_t written() { return framesIn(file).size(); }

    // What the device wrote from frame `from` until it played out.
    static std::vector<std::int16_t> output(std::size_t from) { return playedOut(file, from); }

    static inline std::unique_ptr<TempTree> tree;
    static inline std::string file;
};

TEST_F(DeviceOutput, ACueReachesTheOutputWhole)
{
    const QByteArray click = resourceFile(":/WAVE/WAVE_3.wav");
    const std::size_t before = written();
    audio::playWave(click);
    EXPECT_TRUE(findCue(output(before), cueSamples(click, 2929)));
}

// The player keeps what it plays: the caller's image may go as soon as the call returns.
TEST_F(DeviceOutput, TheImageMayGoWhenTheCallReturns)
{
    const std::size_t before = written();
    {
        QByteArray passing = resourceFile(":/WAVE/WAVE_3.wav");
        passing.detach();
        audio::playWave(passing);
        passing.fill('\0');
    }
    EXPECT_TRUE(findCue(output(before), cueSamples(resourceFile(":/WAVE/WAVE_3.wav"), 2929)));
}

TEST_F(DeviceOutput, ACueOfAnotherRateIsPlayedAtItsOwnSpeed)
{
    const QByteArray sweep = resourceFile(":/WAVE/WAVE_5.wav");
    const auto samples = cueSamples(sweep, 4058);
    const auto [first, last] = audibleSpan(samples, [](std::uint8_t s) { return s != 128; });
    const double expected = double(last - first + 1) * audio::outputRate / 11025;

    const std::size_t before = written();
    audio::playWave(sweep);
    const auto out = output(before);
    const auto [from, to] = audibleSpan(out, audible);
    ASSERT_LT(from, to);
    EXPECT_NEAR(double(to - from + 1), expected, 64 + expected * 0.02);
}

// A long tone, and a click started while it plays: the tone is cut short, the click heard whole,
// and the tone never comes back.
TEST_F(DeviceOutput, ACueStartedDuringAnotherReplacesIt)
{
    const QByteArray click = resourceFile(":/WAVE/WAVE_3.wav");
    const auto clickSamples = cueSamples(click, 2929);
    const std::size_t toneFrames = std::size_t(audio::outputRate) * 5;

    const std::size_t before = written();
    audio::playWave(toneOf(5000));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    audio::playWave(click);
    const auto out = output(before);

    const std::optional<std::size_t> clickAt = findCue(out, clickSamples);
    ASSERT_TRUE(clickAt) << "the click was not heard whole";
    const std::vector<std::int16_t> beforeClick(out.begin(), out.begin() + std::ptrdiff_t(*clickAt));
    EXPECT_GT(audibleFrames(beforeClick), 0u) << "the tone was not heard";
    EXPECT_LT(audibleFrames(beforeClick), toneFrames * 9 / 10) << "the tone was not cut short";
    const std::vector<std::int16_t> afterClick(out.begin() + std::ptrdiff_t(*clickAt + clickSamples.size()), out.end());
    EXPECT_EQ(audibleFrames(afterClick), 0u) << "the tone came back";
}

// Images that are no WAVE file, handed over while a tone plays: the tone plays on to its end.
TEST_F(DeviceOutput, WhatIsNoWaveFilePlaysNothingAndLeavesTheCueAlone)
{
    const QByteArray header = resourceFile(":/WAVE/WAVE_8.wav").left(30);
    const QByteArray odd[] = {QByteArray(), QByteArray("RIFF"), header, QByteArray("RIFX\0\0\0\0WAVE", 12),
                              QByteArray("RIFF\0\0\0\0WAVE", 12), QByteArray(100, 'x')};
    const int toneMs = 1500;
    const std::size_t before = written();
    audio::playWave(toneOf(toneMs));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (const QByteArray& image : odd)
        audio::playWave(image);
    const auto out = output(before);
    const double toneFrames = double(audio::outputRate) * toneMs / 1000;
    EXPECT_NEAR(double(audibleFrames(out)), toneFrames, toneFrames * 0.03) << "the tone was cut or more was played";
}

// A data chunk that claims far more bytes than there are: what is there may play, never more.
TEST_F(DeviceOutput, AWaveFileThatLiesAboutItsSizePlaysNoMoreThanItHolds)
{
    QByteArray lyingSize = resourceFile(":/WAVE/WAVE_8.wav");
    lyingSize[40] = char(0xff);
    lyingSize[41] = char(0xff);
    lyingSize[42] = char(0xff);
    const std::size_t before = written();
    audio::playWave(lyingSize);
    audio::playWave(resourceFile(":/WAVE/WAVE_3.wav"));  // something to hear, so that the output ends
    const auto out = output(before);
    EXPECT_LE(audibleFrames(out), std::size_t(1713 * 2 + 2929 + 64));
}

// The end cue: the program ends right after starting it (in a process of its own, which gtest
// starts again from the test's executable), and the cue still plays out.
TEST_F(DeviceOutput, TheLastCuePlaysOutBeforeTheProcessEnds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QByteArray sweep = resourceFile(":/WAVE/WAVE_5.wav");
    const std::size_t before = written();
    EXPECT_EXIT(
        {
            audio::playWave(sweep);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    const auto samples = cueSamples(sweep, 4058);
    const auto [first, last] = audibleSpan(samples, [](std::uint8_t s) { return s != 128; });
    const double expected = double(last - first + 1) * audio::outputRate / 11025;
    const auto out = output(before);
    const auto [from, to] = audibleSpan(out, audible);
    ASSERT_LT(from, to) << "nothing was heard";
    EXPECT_NEAR(double(to - from + 1), expected, 64 + expected * 0.02);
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

}  // namespace
