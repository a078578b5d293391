// What only the Linux player does: SDL loaded at the first cue and never before, no word on the
// terminal without a device and the device tried again a few seconds later, and the last cue's
// playing out at the end for half a second at most (SDL's disk driver writes in real time, so
// the half second can be read off its frames). What both players promise is audio_contract_test's.

#include "platform/audio.h"

#include "platform/audio_output.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>

using namespace audiotest;

namespace {

// Each case runs in a fresh process of its own, so that the device is opened for the first
// time there and everything it might print can be seen. This machine has no sound card: ALSA
// alone would print a page of errors.
TEST(SilentWithoutDevice, CuesAreDroppedWithoutAWord)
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

TEST_F(FreshProcess, ALongCueKeepsTheEndWaitingHalfASecondAtMost)
{
    const QByteArray image = toneOf(5000);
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

}  // namespace
