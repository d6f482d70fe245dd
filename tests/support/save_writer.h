// Writes save images for the tests, built from the format: the header (magic,
// length, byte sum of everything after it) and tagged chunks each with the
// byte sum of its data; with the positions of the fields that tests damage
// on purpose.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace support {

struct SaveChunk {
    std::string tag; // four characters
    std::vector<uint8_t> data;
};

struct SaveImage {
    std::vector<uint8_t> bytes;
    std::vector<size_t> chunk_at; // where each chunk's header starts
};

constexpr size_t kSaveMagicAt = 0;
constexpr size_t kSaveLengthAt = 4;
constexpr size_t kSaveSumAt = 8;
constexpr size_t kSaveChunkLengthAt = 4; // within a chunk
constexpr size_t kSaveChunkSumAt = 8;
constexpr size_t kSaveHeaderBytes = 12;

// The chunks back to back after the header; every length and sum right.
SaveImage make_save(const std::vector<SaveChunk>& chunks, const std::string& magic = "KV98");
// The chunks of a layout given as (tag, size) pairs, each filled with bytes
// that start at seed and count up.
std::vector<SaveChunk> save_chunks(const std::vector<std::pair<std::string, uint32_t>>& layout, uint8_t seed);

uint32_t byte_sum(const uint8_t* data, size_t count);
void put_le32_at(std::vector<uint8_t>& bytes, size_t at, uint32_t value);
uint32_t get_le32_at(const std::vector<uint8_t>& bytes, size_t at);
// Recomputes the whole-image sum after a test changed the bytes.
void reseal_save(std::vector<uint8_t>& bytes);

// A saved image read back: where each chunk's header starts, in order (a
// length that does not fit ends the list), and the chunk of a tag's data.
std::vector<size_t> save_chunkplaces(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> save_chunkdata(const std::vector<uint8_t>& bytes, const std::string& tag);

} // namespace support
