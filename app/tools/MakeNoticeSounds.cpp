// Writes the two short sounds of the window's notices, as 16-bit mono PCM WAV files, into the
// folder named on the command line: stopped.wav (a run was stopped) and saved.wav (a result
// was saved). They are made from a few decaying sine tones, so nothing recorded is shipped.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kSampleRate = 22050;

struct Tone {
    double start;      // seconds
    double length;     // seconds
    double frequency;  // hertz
    double level;      // 0 to 1
    double decay;      // per second, of the exponential fade
};

std::vector<std::int16_t> render(const std::vector<Tone>& tones, double seconds) {
    std::vector<double> mix(static_cast<std::size_t>(seconds * kSampleRate), 0.0);
    for (const Tone& tone : tones) {
        const auto first = static_cast<std::size_t>(tone.start * kSampleRate);
        const auto count = static_cast<std::size_t>(tone.length * kSampleRate);
        for (std::size_t k = 0; k < count && first + k < mix.size(); ++k) {
            const double t = static_cast<double>(k) / kSampleRate;
            // A 5 ms rise keeps the start of every tone free of clicks; the end fades out the same way.
            const double rise = std::min(1.0, t / 0.005);
            const double fall = std::min(1.0, (tone.length - t) / 0.005);
            const double envelope = rise * fall * std::exp(-tone.decay * t);
            mix[first + k] += tone.level * envelope * std::sin(2.0 * std::numbers::pi * tone.frequency * t);
        }
    }
    std::vector<std::int16_t> samples;
    samples.reserve(mix.size());
    for (double value : mix) {
        const double clipped = std::max(-1.0, std::min(1.0, value));
        samples.push_back(static_cast<std::int16_t>(std::lround(clipped * 32000.0)));
    }
    return samples;
}

void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int k = 0; k < bytes; ++k) {
        out.push_back(static_cast<char>((value >> (8 * k)) & 0xFFU));
    }
}

bool writeWav(const std::string& path, const std::vector<std::int16_t>& samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out;
    out += "RIFF";
    putLittleEndian(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    putLittleEndian(out, 16, 4);           // size of the format block
    putLittleEndian(out, 1, 2);            // PCM
    putLittleEndian(out, 1, 2);            // mono
    putLittleEndian(out, kSampleRate, 4);  // frames per second
    putLittleEndian(out, kSampleRate * 2, 4);
    putLittleEndian(out, 2, 2);   // bytes per frame
    putLittleEndian(out, 16, 2);  // bits per sample
    out += "data";
    putLittleEndian(out, dataBytes, 4);
    for (std::int16_t sample : samples) {
        putLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];

    // Stopped: a short rising call, G4 then a C major chord.
    const std::vector<Tone> stopped = {
        {0.00, 0.12, 392.00, 0.30, 6.0},
        {0.12, 0.60, 523.25, 0.22, 4.0},
        {0.12, 0.60, 659.25, 0.18, 4.0},
        {0.12, 0.60, 783.99, 0.16, 4.0},
    };
    // Saved: two bright bell strokes, each a tone with a fifth above it.
    const std::vector<Tone> saved = {
        {0.00, 0.35, 880.00, 0.30, 9.0},
        {0.00, 0.35, 1318.51, 0.12, 12.0},
        {0.38, 0.45, 1174.66, 0.30, 8.0},
        {0.38, 0.45, 1760.00, 0.12, 11.0},
    };
    const bool written = writeWav(folder + "/stopped.wav", render(stopped, 0.75)) &&
                         writeWav(folder + "/saved.wav", render(saved, 0.85));
    if (!written) {
        std::fprintf(stderr, "%s: cannot write the sounds into %s\n", argv[0], folder.c_str());
        return 1;
    }
    return 0;
}
