#pragma once

#include <QByteArray>

#include <functional>

// Plays a complete RIFF WAVE file held in memory, asynchronously, on the system's audio output.
// The sound library is loaded and the device opened on first use; without a device, cues are
// silently dropped and the device is tried again at a cue a few seconds later. At the end of the
// program the last cue plays out (for at most half a second) before the device closes. Nothing
// is ever printed on the terminal.
namespace audio {

// The format every cue is converted to before it reaches the device: signed 16-bit samples in
// the machine's byte order, one channel. The system converts further when the hardware differs.
inline constexpr int outputRate = 22050;
inline constexpr int outputChannels = 1;

// Returns at once. A cue replaces whatever is still playing; an image that is not a WAVE file
// plays nothing and leaves the current cue alone.
void playWave(const QByteArray& waveImage);

// The seam at the system boundary, for tests: while set, every image handed to playWave goes to
// the observer and not to the device. An empty function restores the device.
void setObserverForTesting(std::function<void(const QByteArray&)> observer);

} // namespace audio
