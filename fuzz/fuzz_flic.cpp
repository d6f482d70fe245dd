// FLIC: a hostile animation opened and played as a picture plays it: frame
// after frame, then back to frame 2 once as a looping animation does.
#include "fuzzenv.h"
#include "graphics/flic.h"
#include "platform/heap.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 22)) return 0;
    fuzzenv::start(); // heap 0
    std::vector<uint8_t> bytes(data, data + size);
    auto* player = static_cast<FlicPlayer*>(MEM_alloc(0, sizeof(FlicPlayer)));
    std::memset(player, 0, sizeof *player);
    FLIC_open(bytes.data(), static_cast<uint32_t>(bytes.size()), player);

    bool looped = false;
    for (int played = 0; played < 300 && player->frame >= 0 && player->stream; played++) {
        FlicStream* stream = player->stream;
        int32_t next = player->frame + 1;
        if (next < player->framecount) {
            stream->offset += stream->lastsize;
            player->frame = static_cast<int16_t>(next);
        } else if (!looped) {
            stream->offset = stream->frame2;
            player->frame = 1;
            looped = true;
        } else {
            break;
        }
        FLIC_decodeframe(player);
    }
    FLIC_freeplayer(player);
    return 0;
}
