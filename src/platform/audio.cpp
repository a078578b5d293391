/*
 * Sends each wave image to the observer if one is set, otherwise to the device.
 */
#include "platform/audio.h"

#include "platform/audiodevice.h"

#include <utility>

namespace audio {
namespace {

std::function<void(const QByteArray&)>& testObserver()
{
    // Made on first use, so it is ready whenever either function is called.
    static std::function<void(const QByteArray&)> observer;
    return observer;
}

}  // namespace

void playWave(const QByteArray& waveImage)
{
    if (const auto& observer = testObserver())
        observer(waveImage);
    else
        playOnDevice(waveImage);
}

void setObserverForTesting(std::function<void(const QByteArray&)> observer)
{
    testObserver() = std::move(observer);
}

}  // namespace audio
