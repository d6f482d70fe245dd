// Writes save images for the tests from the format description.
#include "support/save_writer.h"

#include "support/support.h"

#include <algorithm>

namespace support {

// Builds save images in memory, reads their chunks back and sums them again after a change.
// make_save writes zeros where the header's length and sum belong and fills them in last, when the
// size and the bytes are final. The readers step from chunk to chunk by the stored lengths, which
// count a chunk's own 12 header bytes as well as its data.
uint32_t byte_sum(const uint8_t* data, size_t count)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < count; i++)
        sum += data[i];
    return sum;
}

void put_le32_at(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    // Low byte first; the caller keeps at + 3 inside the image.
    for (int i = 0; i < 4; i++)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t get_le32_at(const std::vector<uint8_t>& bytes, size_t at)
{
    // Cast before the shift, since bit 7 of the top byte would land in int's sign bit.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

void reseal_save(std::vector<uint8_t>& bytes)
{
    // Chunk sums stay as they are: changed chunk data needs its own sum renewed first.
    put_le32_at(bytes, kSaveSumAt, byte_sum(bytes.data() + kSaveHeaderBytes, bytes.size() - kSaveHeaderBytes));
}

std::vector<size_t> save_chunkplaces(const std::vector<uint8_t>& bytes)
{
    std::vector<size_t> places;
    for (size_t at = kSaveHeaderBytes; at + kSaveHeaderBytes <= bytes.size();) {
        uint32_t size = get_le32_at(bytes, at + kSaveChunkLengthAt);
        // A length of 0 would never move on. With 5 data bytes the length is 17, so a chunk at 12
        // is followed by one at 29.
        if (size < kSaveHeaderBytes || size > bytes.size() - at) break;
        places.push_back(at);
        at += size;
    }
    return places;
}

std::vector<uint8_t> save_chunkdata(const std::vector<uint8_t>& bytes, const std::string& tag)
{
    // The first match wins; an absent tag and a chunk without data both give an empty result.
    for (size_t at : save_chunkplaces(bytes))
        if (std::equal(tag.begin(), tag.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at)) && tag.size() == 4) {
            auto first = bytes.begin() + static_cast<std::ptrdiff_t>(at + kSaveHeaderBytes);
            return std::vector<uint8_t>(first,
                                        first + (get_le32_at(bytes, at + kSaveChunkLengthAt) - kSaveHeaderBytes));
        }
    return {};
}

SaveImage make_save(const std::vector<SaveChunk>& chunks, const std::string& magic)
{
    SaveImage image;
    std::vector<uint8_t>& out = image.bytes;
    for (size_t i = 0; i < 4; i++)
        out.push_back(i < magic.size() ? static_cast<uint8_t>(magic[i]) : 0);
    put_le32(out, 0);
    put_le32(out, 0);
    for (const SaveChunk& chunk : chunks) {
        image.chunk_at.push_back(out.size());
        for (size_t i = 0; i < 4; i++)
            out.push_back(i < chunk.tag.size() ? static_cast<uint8_t>(chunk.tag[i]) : 0);
        put_le32(out, static_cast<uint32_t>(chunk.data.size() + 12));
        put_le32(out, byte_sum(chunk.data.data(), chunk.data.size()));
        out.insert(out.end(), chunk.data.begin(), chunk.data.end());
    }
    put_le32_at(out, kSaveLengthAt, static_cast<uint32_t>(out.size()));
    reseal_save(out);
    return image;
}

std::vector<SaveChunk> save_chunks(const std::vector<std::pair<std::string, uint32_t>>& layout, uint8_t seed)
{
    std::vector<SaveChunk> chunks;
    for (const auto& [tag, size] : layout) {
        SaveChunk chunk{tag, std::vector<uint8_t>(size)};
        // Wraps past 255: seed 250 gives 250 to 255, then 0.
        for (uint32_t i = 0; i < size; i++)
            chunk.data[i] = static_cast<uint8_t>(seed + i);
        chunks.push_back(chunk);
        seed = static_cast<uint8_t>(seed + 37);
    }
    return chunks;
}

} // namespace support
