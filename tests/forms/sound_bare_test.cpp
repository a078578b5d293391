// This executable carries no WAVE resources: every cue must stay silent.
#include "forms/sound.h"

#include "platform/audio.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PlayWaveResourceWithoutResources, FindsNothingAndPlaysNothing)
{
    std::vector<QByteArray> played;
    audio::setObserverForTesting([&played](const QByteArray& image) { played.push_back(image); });
    for (const char* name : {"Wave_3", "Wave_5", "Wave_8", "WAVE_3"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(waveResource(QString::fromLatin1(name)).isEmpty());
        PlayWaveResource(QString::fromLatin1(name));
    }
    // The observer captures the local vector by reference, so an empty one replaces it before the
    // vector goes out of scope; a later cue would otherwise write to a dead object.
    audio::setObserverForTesting({});
    EXPECT_TRUE(played.empty());
}

} // namespace
