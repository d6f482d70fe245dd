// Reading 16-bit PCM WAV files and measuring tones in them.
#include "support/wav_reader.h"

#include <cmath>
#include <complex>
#include <cstring>

#include "support/support.h"

namespace support {

namespace {

// Walks a WAV file's chunks to fill in its format and samples, and correlates those samples with a
// rotating phasor to measure one frequency. The little-endian helpers check no bounds, so the walk
// tests sizes before it reads. Valid is set only once the samples are copied; an earlier return
// may leave format fields filled.
uint32_t le16(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint32_t>(b[at] | b[at + 1] << 8);
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at)
{
    return le16(b, at) | le16(b, at + 2) << 16;
}

} // namespace

WavData wav_read(const std::filesystem::path& path)
{
    WavData out;
    std::vector<uint8_t> b = read_file(path);
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return out;
    size_t at = 12;
    bool format = false;
    while (at + 8 <= b.size()) {
        uint32_t size = le32(b, at + 4);
        size_t body = at + 8;
        // Subtracting cannot wrap, as the loop condition keeps body within the file.
        if (size > b.size() - body) return out;
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16) {
            if (le16(b, body) != 1) return out;
            out.channels = static_cast<int32_t>(le16(b, body + 2));
            out.rate = static_cast<int32_t>(le32(b, body + 4));
            out.bits = static_cast<int32_t>(le16(b, body + 14));
            format = true;
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            // The format chunk must come before the data.
            if (!format || out.bits != 16) return out;
            out.dataBytes = size;
            // Into a vector of its final size, read straight from the bytes:
            // sample by sample through push_back, a whole game's recording
            // took seconds under the sanitizers.
            out.samples.resize(size / 2);
            const uint8_t* from = b.data() + body;
            for (int16_t& sample : out.samples) {
                sample = static_cast<int16_t>(from[0] | from[1] << 8);
                from += 2;
            }
            out.valid = true;
            return out;
        }
        // Chunks are padded to even length: a 5-byte body at 20 puts the next header at 26.
        at = body + size + (size & 1);
    }
    return out;
}

double wav_toneamplitude(const WavData& wav, int32_t c, int32_t first, int32_t count, double freq)
{
    std::complex<double> sum = 0;
    for (int32_t i = 0; i < count; ++i) {
        size_t at = static_cast<size_t>(first + i) * static_cast<size_t>(wav.channels) + static_cast<size_t>(c);
        // Frames past the end add nothing but still count in the divisor, so they act as silence.
        if (at >= wav.samples.size()) break;
        double phase = -2 * M_PI * freq * (first + i) / wav.rate;
        sum += static_cast<double>(wav.samples[at]) * std::polar(1.0, phase);
    }
    // Over whole periods a tone of amplitude 1000 sums to 500 * count in magnitude, since half its
    // energy lies at the negative frequency; doubling restores 1000.
    return 2 * std::abs(sum) / count;
}

} // namespace support
