#include "platform/audiodevice.h"

#include "platform/audio.h"
#include "platform/sdllibrary_linux.h"

#include <dlfcn.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace audio {
namespace {

using Clock = std::chrono::steady_clock;

constexpr Uint16 bufferFrames = 512; // small, so that a replacing cue is heard at once
// A sound server that is not up yet at the first cue may be up at a later one; asking on every
// click would cost a failed connection each time.
constexpr auto retryAfter = std::chrono::seconds(2);
// At the end the last cue (the end cue itself) may play out, but the program does not linger.
constexpr auto drainAtMost = std::chrono::milliseconds(500);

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

// The audio device, opened on the first cue (again a while after a failed attempt) and closed
// at exit once the last cue has played.
class Output
{
public:
    Output() = default;
    ~Output()
    {
        drain();
        close();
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
        sdl_->ClearQueuedAudio(device_);
        sdl_->QueueAudio(device_, samples.data(), Uint32(samples.size()));
        sdl_->PauseAudioDevice(device_, 0);
    }

private:
    bool open()
    {
        if (device_)
            return true;
        if (attempted_ && Clock::now() - lastAttempt_ < retryAfter)
            return false;
        attempted_ = true;
        lastAttempt_ = Clock::now();
        if (!alsa_)
            alsa_ = std::make_unique<QuietAlsa>();
        if (!sdl_)
            sdl_ = SdlLibrary::load();
        if (!sdl_)
            return false;
        sdl_->LogSetOutputFunction(discardSdlLog, nullptr);
        if (sdl_->InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        SDL_AudioSpec wanted{};
        wanted.freq = outputRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = outputChannels;
        wanted.samples = bufferFrames;
        device_ = sdl_->OpenAudioDevice(nullptr, 0, &wanted, &spec_, 0);
        if (!device_)
            sdl_->QuitSubSystem(SDL_INIT_AUDIO);
        return device_ != 0;
    }

    // Waits until what was queued has gone to the device, then for the device's own buffer.
    void drain() const
    {
        if (!device_)
            return;
        const auto deadline = Clock::now() + drainAtMost;
        while (sdl_->GetQueuedAudioSize(device_) > 0 && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (spec_.freq > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1000 * spec_.samples / spec_.freq + 1));
    }

    void close()
    {
        if (!device_)
            return;
        sdl_->CloseAudioDevice(device_);
        sdl_->QuitSubSystem(SDL_INIT_AUDIO);
        device_ = 0;
    }

    // The WAVE image converted to the device's format; empty when it is no WAVE file.
    std::vector<Uint8> decode(const QByteArray& waveImage) const
    {
        if (waveImage.isEmpty() || waveImage.size() > INT_MAX)
            return {};
        SDL_AudioSpec source{};
        Uint8* raw = nullptr;
        Uint32 length = 0;
        SDL_RWops* memory = sdl_->RWFromConstMem(waveImage.constData(), int(waveImage.size()));
        if (!sdl_->LoadWAV_RW(memory, 1, &source, &raw, &length))
            return {};
        const std::unique_ptr<Uint8, decltype(sdl_->FreeWAV)> wave(raw, sdl_->FreeWAV);
        // SDL_AudioCVT rather than SDL_AudioStream: the stream of SDL 2.26 drops the last part of
        // a resampled cue on flush.
        SDL_AudioCVT cvt;
        if (sdl_->BuildAudioCVT(&cvt, source.format, source.channels, source.freq,
                                spec_.format, spec_.channels, spec_.freq) < 0)
            return {};
        std::vector<Uint8> converted(size_t(length) * size_t(cvt.len_mult));
        std::memcpy(converted.data(), wave.get(), length);
        cvt.buf = converted.data();
        cvt.len = int(length);
        if (sdl_->ConvertAudio(&cvt) != 0)
            return {};
        converted.resize(size_t(cvt.len_cvt));
        return converted;
    }

    std::unique_ptr<QuietAlsa> alsa_; // declared first: outlives SDL's use of the library
    std::unique_ptr<SdlLibrary> sdl_;
    bool attempted_ = false;
    Clock::time_point lastAttempt_;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
};

Output& output()
{
    static Output instance;
    return instance;
}

} // namespace

void playOnDevice(const QByteArray& waveImage) { output().play(waveImage); }

} // namespace audio
