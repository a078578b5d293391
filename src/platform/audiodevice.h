#pragma once

// Inside the audio unit: each system's own output (audio_linux.cpp, audio_win.cpp), on which
// audio.cpp builds playWave and its test seam for both.

#include <QByteArray>

namespace audio {

// Hands the image to the system's audio output, as playWave promises.
void playOnDevice(const QByteArray& waveImage);

}  // namespace audio
