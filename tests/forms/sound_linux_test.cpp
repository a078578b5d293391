// The sound cues on Linux: while the audio layer's observer takes the cues, the sound library
// is never loaded, for a cue that is found and for one that is not.

#include "forms/sound.h"

#include "platform/audio.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <vector>

namespace {

TEST(PlayWaveResourceObserved, NeverLoadsTheSoundLibrary)
{
    std::vector<QByteArray> played;
    audio::setObserverForTesting([&played](const QByteArray& image) { played.push_back(image); });
    for (const char* name : {"Wave_3", "wave_5", "Wave_8", "Wave_4", ""})
        PlayWaveResource(QString::fromLatin1(name));
    audio::setObserverForTesting({});
    EXPECT_EQ(played.size(), 3u);
    EXPECT_EQ(dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD), nullptr) << "the sound library was loaded";
}

}  // namespace
