// Writes speech clips: 16-bit samples encoded as 9-byte ADPCM blocks (16
// samples each, the filter and shift chosen per block), a clip's 4-byte
// header in front, and the speech archive "COMNTARY.DAT" of the demo set.
#pragma once

#include <cstdint>
#include <vector>

namespace devdata {

constexpr uint32_t SPEECH_BLOCKBYTES = 9;
constexpr uint32_t SPEECH_BLOCKSAMPLES = 16;

// The blocks of samples (the last one padded with silence); with endFlag the
// last block carries the end flags.
std::vector<uint8_t> speech_encode(const std::vector<int16_t>& samples, bool endFlag = true);
// A clip entry: the sample count as a 4-byte header, then the blocks.
std::vector<uint8_t> speech_clip(const std::vector<int16_t>& samples, bool endFlag = true);

// The demo set's speech archive: a few clips of chirps and tones at 22050 Hz.
constexpr uint32_t DEMO_SPEECHCLIPS = 4;
std::vector<uint8_t> demo_commentary();

} // namespace devdata
