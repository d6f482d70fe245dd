// Stream slots for the sound tests: chunk images built with the stream
// writer, a slot opened in memory of the test's own, and the pump run against
// the driver paced by hand.
#pragma once

#include <cstdint>
#include <vector>

#include "devdata/stream_writer.h"
#include "sound/streams.h"

namespace support {

// A slot's memory and the slot opened in it (-1 when the open failed).
struct StreamSlotMemory {
    std::vector<uint64_t> memory;
    int32_t slot = -1;
    StreamSlotMemory(int32_t items, int32_t entries, uint32_t bufferBytes, const StreamVoiceRequest* request = nullptr);
    ~StreamSlotMemory();
    StreamSlotMemory(const StreamSlotMemory&) = delete;
    StreamSlotMemory& operator=(const StreamSlotMemory&) = delete;
};

// ticks times: one pass of the pump, then one engine tick of output.
void stream_run(int32_t ticks);
// Runs until the item's status is 3 (at most limit ticks); the ticks it took, or -1.
int32_t stream_rununtilover(int32_t item, int32_t limit);

// A stream item of one header and data chunks of frames frames each, cut from
// samples (16-bit mono PCM unless desc says otherwise), and its end.
std::vector<uint8_t> stream_pcmimage(const std::vector<int16_t>& samples, int32_t chunkFrames,
                                     const devdata::StreamHeaderSpec& desc = {});
// Frames of a recording's channel 0 whose magnitude exceeds level.
int32_t stream_loudframes(const std::vector<int16_t>& samples, int32_t level);

} // namespace support
