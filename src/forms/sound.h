#pragma once

#include <QByteArray>
#include <QString>

// The sound cues: WAVE resources carried in the executable under ":/WAVE/", named like
// "WAVE_3.wav" and found by their name without extension, without regard to case.

// The bytes of the WAVE resource of that name; empty when there is none.
QByteArray waveResource(const QString& name);

// Hands the resource of that name to the audio output and returns at once; a missing resource
// plays nothing and reports nothing.
void PlayWaveResource(const QString& name);
