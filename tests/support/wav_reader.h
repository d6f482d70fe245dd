// Reading 16-bit PCM WAV files back, and measuring a tone in them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace support {

struct WavData {
    bool valid = false;
    int32_t rate = 0;
    int32_t channels = 0;
    int32_t bits = 0;
    uint32_t dataBytes = 0;       // as the header says
    std::vector<int16_t> samples; // interleaved
};

// Reads the RIFF header, the "fmt " chunk and the "data" chunk; valid is
// false for anything else or a truncated file.
WavData wav_read(const std::filesystem::path& path);

// The amplitude of the freq Hz component of channel c over frames first..first+count-1
// (a single-bin DFT: 2 |X| / count).
double wav_toneamplitude(const WavData& wav, int32_t c, int32_t first, int32_t count, double freq);

} // namespace support
