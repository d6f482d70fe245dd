// Writes chunked audio streams: "SCHl" headers with their tag lists, "SCCl"
// chunk counts, "SCDl" sample data, "SCEl" ends and chunks of other tags, and
// the block ADPCM (28-frame blocks) that compressed stretches are stored in.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace devdata {

struct StreamHeaderSpec {
    int32_t bits = 16;
    int32_t channels = 1;
    int32_t compression = 0;
    int32_t rate = 22050;
    int32_t total = -1;                            // tag 133; left out when negative
    bool listAt16 = false;                         // the tag list starts at byte 16 (bit 1 of byte 11 set)
    std::vector<std::pair<int32_t, int32_t>> more; // further tags and values
};

// A chunk of any tag: the tag, its size, then the body.
void stream_chunk(std::vector<uint8_t>& out, const char tag[4], const std::vector<uint8_t>& body);
void stream_header(std::vector<uint8_t>& out, const StreamHeaderSpec& desc);
void stream_count(std::vector<uint8_t>& out, int32_t chunks);
// A data chunk: its frame count in the third word, then the sample data.
void stream_data(std::vector<uint8_t>& out, int32_t frames, const std::vector<uint8_t>& data);
void stream_end(std::vector<uint8_t>& out);

// 16-bit samples in little-endian bytes.
std::vector<uint8_t> stream_pcm16(const std::vector<int16_t>& samples);
// Mono samples as one streamed block-ADPCM buffer: the 8 history bytes, then
// 15-byte blocks (the last one padded with silence), each with the predictor
// and scale that encode it best.
std::vector<uint8_t> stream_adpcm7(const std::vector<int16_t>& samples);

// The demo set's background music: a few seconds of a melody, mostly 16-bit
// chunks with one stretch in block ADPCM.
std::vector<uint8_t> demo_music();

} // namespace devdata
