// STREAM_ chunks: hostile chunk data streamed from memory and from a file
// into a two-tap stream (tags whose last character is 'X' go to tap 2), every
// chunk taken and given back as a consumer would, until the end chunk
// "ENDS" or the end of the data.
#include "fuzzenv.h"
#include "platform/stream.h"
#include "platform/thrd.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr uint32_t ENDTAG = 'E' | 'N' << 8 | 'D' << 16 | uint32_t{'S'} << 24;

// Takes and gives back every chunk of both taps until the stream has ended;
// a stream that never ends is a hang.
void drain(StreamTap* stream)
{
    StreamTap* taps[2] = {stream, STREAM_taphandle(stream, 2)};
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        bool idle = true;
        for (StreamTap* tap : taps)
            while (uint8_t* chunk = STREAM_get(tap)) {
                STREAM_release(tap, chunk);
                idle = false;
            }
        if (idle && STREAM_isendofstream(taps[0]) == 1 && STREAM_isendofstream(taps[1]) == 1) return;
        if (std::chrono::steady_clock::now() > until) std::abort(); // the stream never ends
        if (idle) THRD_sleep(0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A memory request of 0 bytes reads up to the end chunk wherever it lies.
    if (size == 0 || size > (1 << 20)) return 0;
    fuzzenv::start();
    static std::vector<uint64_t> block(STREAM_headersize(4, 2, 2) / 8 + STREAM_MINDATA / 8 + 1);
    StreamTap* stream = STREAM_create(4, 2, 2, block.data(), static_cast<int32_t>(block.size() * 8));
    if (stream == nullptr) std::abort();
    STREAM_setfilter(stream, 1, 0xFF000000u, uint32_t{'X'} << 24, 2);

    std::vector<uint8_t> memory(data, data + size);
    if (STREAM_queuemem(stream, memory.data(), static_cast<int32_t>(memory.size()), ENDTAG) != 0) drain(stream);

    fuzzenv::put("fuzz.str", data, size);
    if (STREAM_queuefile(stream, "T:\\game\\fuzz.str", 0, ENDTAG) != 0) drain(stream);
    STREAM_destroy(stream);
    return 0;
}
