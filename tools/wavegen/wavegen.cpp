// Writes the program's three sound cues as RIFF WAVE files (PCM, mono, 8 bits per sample).
// The sounds are computed, not recorded, so that the committed files can be made again
// byte for byte: cmake --build <build folder> --target sounds
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double pi = std::numbers::pi;

// A signal in [-1, 1] as a function of the time in seconds.
using Signal = std::function<double(double)>;

struct Cue
{
    const char* name;
    int rate;
    int sampleCount;
    double fadeInSeconds;
    double fadeOutSeconds;
    Signal signal;
};

// Raised-cosine ramp over the first and last samples, so that a cue starts and ends at the
// midpoint and never clicks against silence.
double fade(int i, int n, int fadeIn, int fadeOut)
{
    auto ramp = [](int k, int length) { return 0.5 - 0.5 * std::cos(pi * k / length); };
    double gain = 1.0;
    if (i < fadeIn)
        gain *= ramp(i, fadeIn);
    if (n - 1 - i < fadeOut)
        gain *= ramp(n - 1 - i, fadeOut);
    return gain;
}

// A short wooden tick for selections: two partials that die away quickly.
double click(double t)
{
    return 0.55 * std::sin(2 * pi * 1760 * t) * std::exp(-t / 0.012)
         + 0.25 * std::sin(2 * pi * 880 * t) * std::exp(-t / 0.030);
}

// A soft rising sweep for batch actions: 330 Hz to 990 Hz, swelling and fading.
double sweep(double t)
{
    constexpr double length = 4058.0 / 11025.0;
    constexpr double low = 330, high = 990;
    const double k = std::log(high / low) / length;
    const double phase = 2 * pi * low * (std::exp(k * t) - 1) / k;
    const double swell = std::sin(pi * t / length);
    return 0.6 * swell * swell * (std::sin(phase) + 0.2 * std::sin(2 * phase)) / 1.2;
}

// A bright blip for the list and the info window: one short note with a little overtone.
double blip(double t)
{
    const double phase = 2 * pi * 1046.5 * t;
    return 0.6 * std::exp(-t / 0.06) * (std::sin(phase) + 0.25 * std::sin(3 * phase)) / 1.25;
}

std::vector<std::uint8_t> render(const Cue& cue)
{
    const int fadeIn = static_cast<int>(cue.fadeInSeconds * cue.rate);
    const int fadeOut = static_cast<int>(cue.fadeOutSeconds * cue.rate);
    std::vector<std::uint8_t> samples(cue.sampleCount);
    for (int i = 0; i < cue.sampleCount; ++i) {
        const double value = cue.signal(double(i) / cue.rate) * fade(i, cue.sampleCount, fadeIn, fadeOut);
        samples[i] = static_cast<std::uint8_t>(128 + std::lround(127 * value));
    }
    return samples;
}

void put16(std::vector<std::uint8_t>& out, unsigned value)
{
    out.push_back(value & 0xff);
    out.push_back((value >> 8) & 0xff);
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

void putTag(std::vector<std::uint8_t>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

// A RIFF file: the "fmt " chunk, then the "data" chunk with its pad byte when the count is odd.
std::vector<std::uint8_t> waveFile(int rate, const std::vector<std::uint8_t>& samples)
{
    const auto dataSize = static_cast<std::uint32_t>(samples.size());
    const std::uint32_t pad = dataSize % 2;
    std::vector<std::uint8_t> out;
    putTag(out, "RIFF");
    put32(out, 4 + (8 + 16) + (8 + dataSize + pad));
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);     // PCM
    put16(out, 1);     // one channel
    put32(out, rate);
    put32(out, rate);  // bytes per second
    put16(out, 1);     // bytes per frame
    put16(out, 8);     // bits per sample
    putTag(out, "data");
    put32(out, dataSize);
    out.insert(out.end(), samples.begin(), samples.end());
    if (pad)
        out.push_back(0);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const Cue cues[] = {
        {"WAVE_3", 22050, 2929, 0.0015, 0.010, click},
        {"WAVE_5", 11025, 4058, 0.010, 0.010, sweep},
        {"WAVE_8", 11025, 1713, 0.004, 0.015, blip},
    };
    for (const Cue& cue : cues) {
        const std::string path = std::string(argv[1]) + "/" + cue.name + ".wav";
        const auto bytes = waveFile(cue.rate, render(cue));
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!file.flush()) {
            std::fprintf(stderr, "%s: cannot write\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
