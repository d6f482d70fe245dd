// Hearing what the sound code wrote: a recording decoded by sox (a decoder
// of its own, not ours) and measured, and the runs of silence in it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "support/wav_reader.h"

namespace support {

// Whether sox is installed.
bool sox_available();
// The WAV file decoded by sox into 16-bit PCM and read back; valid is false
// when sox fails.
WavData sox_decode(const std::filesystem::path& wav);

// Channel c of the recording as one sample per frame.
std::vector<int16_t> wav_channel(const WavData& wav, int32_t c);
// The frames from the first to the last sample above level (inclusive), and
// the longest run of samples at or below it between them.
struct Sounding {
    int64_t first = -1;
    int64_t last = -1;
    int64_t longestQuiet = 0;
    int64_t quietAt = -1; // where that run starts
};
Sounding wav_sounding(const std::vector<int16_t>& samples, int32_t level);

} // namespace support
