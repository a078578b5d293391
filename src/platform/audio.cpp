#include "platform/audio.h"

#include <SDL.h>
#include <dlfcn.h>

#include <climits>
#include <memory>
#include <utility>
#include <vector>

namespace audio {
namespace {

constexpr Uint16 bufferFrames = 512; // small, so that a replacing cue is heard at once

void discardSdlLog(void*, int, SDL_LogPriority, const char*) {}

// ALSA prints its errors (no sound card, no configuration) on stderr by default. We do not link
// it; SDL loads it at run time, and so do we, to hand it a handler that says nothing.
void discardAlsaError(const char*, int, const char*, int, const char*, ...) {}

class QuietAlsa
{
public:
    QuietAlsa() : library_(dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL))
    {
        if (!library_)
            return;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(library_, "snd_lib_error_set_handler")))
            set(discardAlsaError);
    }
    ~QuietAlsa()
    {
        if (library_)
            dlclose(library_);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    void* library_;
};

// The audio device, opened on the first cue and closed at exit.
class Output
{
public:
    Output() = default;
    ~Output()
    {
        if (device_)
            SDL_CloseAudioDevice(device_);
        if (initialised_)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    void play(const QByteArray& waveImage)
    {
        if (!open())
            return;
        const std::vector<Uint8> samples = decode(waveImage);
        if (samples.empty())
            return;
        SDL_ClearQueuedAudio(device_);
        SDL_QueueAudio(device_, samples.data(), Uint32(samples.size()));
        SDL_PauseAudioDevice(device_, 0);
    }

private:
    // Tried once: a machine without sound stays silent without paying for the attempt per cue.
    bool open()
    {
        if (tried_)
            return device_ != 0;
        tried_ = true;
        alsa_ = std::make_unique<QuietAlsa>();
        SDL_LogSetOutputFunction(discardSdlLog, nullptr);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        initialised_ = true;
        SDL_AudioSpec wanted{};
        wanted.freq = outputRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = outputChannels;
        wanted.samples = bufferFrames;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &spec_, 0);
        return device_ != 0;
    }

    // The WAVE image converted to the device's format; empty when it is no WAVE file.
    std::vector<Uint8> decode(const QByteArray& waveImage) const
    {
        if (waveImage.isEmpty() || waveImage.size() > INT_MAX)
            return {};
        SDL_AudioSpec source{};
        Uint8* raw = nullptr;
        Uint32 length = 0;
        SDL_RWops* memory = SDL_RWFromConstMem(waveImage.constData(), int(waveImage.size()));
        if (!SDL_LoadWAV_RW(memory, 1, &source, &raw, &length))
            return {};
        const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> wave(raw, SDL_FreeWAV);
        // SDL_AudioCVT rather than SDL_AudioStream: the stream of SDL 2.26 drops the last part of
        // a resampled cue on flush.
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, source.format, source.channels, source.freq,
                              spec_.format, spec_.channels, spec_.freq) < 0)
            return {};
        std::vector<Uint8> converted(size_t(length) * size_t(cvt.len_mult));
        SDL_memcpy(converted.data(), wave.get(), length);
        cvt.buf = converted.data();
        cvt.len = int(length);
        if (SDL_ConvertAudio(&cvt) != 0)
            return {};
        converted.resize(size_t(cvt.len_cvt));
        return converted;
    }

    std::unique_ptr<QuietAlsa> alsa_; // declared first: outlives SDL's use of the library
    bool tried_ = false;
    bool initialised_ = false;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
};

struct Player
{
    std::function<void(const QByteArray&)> observer;
    Output output;
};

Player& player()
{
    static Player instance;
    return instance;
}

} // namespace

void playWave(const QByteArray& waveImage)
{
    Player& p = player();
    if (p.observer)
        p.observer(waveImage);
    else
        p.output.play(waveImage);
}

void setObserverForTesting(std::function<void(const QByteArray&)> observer)
{
    player().observer = std::move(observer);
}

} // namespace audio
