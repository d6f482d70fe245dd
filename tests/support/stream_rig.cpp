// Stream slots for the sound tests.
#include "support/stream_rig.h"

#include <cstdlib>

#include "host/sounddrv.h"

namespace support {

StreamSlotMemory::StreamSlotMemory(int32_t items, int32_t entries, uint32_t bufferBytes,
                                   const StreamVoiceRequest* request)
{
    uint32_t bytes = SSTR_memsize(items, entries) + bufferBytes;
    // Whole 8-byte words keep the block aligned, rounded up: 17 bytes take 3 words. The slot is
    // still told the exact byte count.
    memory.assign((bytes + 7) / 8, 0);
    slot = SSTR_open(request, items, entries, memory.data(), static_cast<int32_t>(bytes));
}

StreamSlotMemory::~StreamSlotMemory()
{
    // The slot closes before its memory goes, as the vector is freed only after this body.
    if (slot >= 0) SSTR_close(slot);
}

void stream_run(int32_t ticks)
{
    for (int32_t i = 0; i < ticks; ++i) {
        SSTR_pump(0, 0);
        HOST_sounddrvpumpticks(1);
    }
}

int32_t stream_rununtilover(int32_t item, int32_t limit)
{
    for (int32_t t = 0; t < limit; ++t) {
        StreamStatus status;
        // A failed status query also counts as over, and state is then not read. The check comes
        // before each tick, so an item already over gives 0, and one that ends during the last
        // allowed tick gives -1.
        if (SSTR_status(item, &status) != 0 || status.state == 3) return t;
        stream_run(1);
    }
    return -1;
}

std::vector<uint8_t> stream_pcmimage(const std::vector<int16_t>& samples, int32_t chunkFrames,
                                     const devdata::StreamHeaderSpec& desc)
{
    std::vector<uint8_t> out;
    devdata::StreamHeaderSpec header = desc;
    // A negative total asks for the count of samples; any other value is written as given.
    if (header.total < 0) header.total = static_cast<int32_t>(samples.size());
    devdata::stream_header(out, header);
    for (size_t at = 0; at < samples.size(); at += static_cast<size_t>(chunkFrames)) {
        // The last chunk may be short: 2500 samples in chunks of 1000 give 1000, 1000 and 500.
        // chunkFrames must be above 0 for the loop to advance.
        size_t end = std::min(samples.size(), at + static_cast<size_t>(chunkFrames));
        std::vector<int16_t> piece(samples.begin() + static_cast<std::ptrdiff_t>(at),
                                   samples.begin() + static_cast<std::ptrdiff_t>(end));
        devdata::stream_data(out, static_cast<int32_t>(piece.size()), devdata::stream_pcm16(piece));
    }
    devdata::stream_end(out);
    return out;
}

int32_t stream_loudframes(const std::vector<int16_t>& samples, int32_t level)
{
    int32_t n = 0;
    for (int16_t s : samples)
        n += std::abs(s) > level ? 1 : 0;
    return n;
}

} // namespace support
