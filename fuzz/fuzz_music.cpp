// Background music files: hostile "pcbgm.asf" bytes streamed from the program
// folder through a stream slot into a voice, the pump and the mixer run until
// the item is over or a second of output has passed, then the slot closed.
#include "fuzzenv.h"
#include "host/handover.h"
#include "host/sounddrv.h"
#include "platform/stream.h"
#include "sound/music.h"
#include "sound/streams.h"
#include "support/sound_rig.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20)) return 0;
    fuzzenv::start();
    static support::SoundRig* rig = new support::SoundRig(0x808, "null");
    if (rig->startResult() != 0) std::abort();
    static std::vector<uint64_t> memory((SSTR_memsize(MUS_ITEMS, MUS_ENTRIES) + 65536) / 8 + 1);
    fuzzenv::put("pcbgm.asf", data, size);
    int32_t slot = SSTR_open(nullptr, MUS_ITEMS, MUS_ENTRIES, memory.data(), static_cast<int32_t>(memory.size() * 8));
    if (slot < 0) std::abort();
    int32_t item = SSTR_queue(slot, MUS_PREBUFFERMS, "T:\\game\\pcbgm.asf", 0, SSTR_FILE);
    StreamTap* stream = SSTR_slot(slot)->stream;
    for (int32_t tick = 0; item >= 0 && tick < 100; ++tick) {
        // The file's reads finish on the device thread; a stream that never stops reading is a hang.
        if (!HOST_yielduntil([](void* s) { return STREAM_state(static_cast<StreamTap*>(s)) != STREAM_RUNNING; }, stream,
                             10000))
            std::abort();
        SSTR_pump(0, 0);
        HOST_sounddrvpumpticks(1);
        StreamStatus status;
        if (SSTR_status(item, &status) != 0) std::abort();
        if (status.state == 3) break;
    }
    if (SSTR_close(slot) != 0) std::abort();
    fuzzenv::remove("pcbgm.asf");
    return 0;
}
