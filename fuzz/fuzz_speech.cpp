// Speech clips: a hostile clip as entry 0 of "COMNTARY.DAT", loaded in the
// background as the commentary loads a clip, decoded and played through the
// mixer until it ends or two seconds have passed, then stopped.
#include "devdata/archive_writer.h"
#include "fuzzenv.h"
#include "host/handover.h"
#include "host/sounddrv.h"
#include "platform/archive.h"
#include "sound/speech.h"
#include "support/sound_rig.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20)) return 0;
    fuzzenv::start();
    static support::SoundRig* rig = new support::SoundRig(0x2008, "null");
    if (rig->startResult() != 0) std::abort();
    std::vector<devdata::ArchiveMember> members = {devdata::stored_member(std::vector<uint8_t>(data, data + size)),
                                                   devdata::stored_member({0, 0, 0, 0})};
    std::vector<uint8_t> archive = devdata::make_archive(members).bytes;
    fuzzenv::put("COMNTARY.DAT", archive.data(), archive.size());
    SPCH_enable(1);
    SPCH_openarchive("COMNTARY.DAT", 2 * devdata::ARCHIVE_ENTRYBYTES);
    if (SPCH_archive() == ARC_NONE) std::abort();
    SPCH_loadclip(0);
    for (int32_t tick = 0; tick < 120; ++tick) {
        // The entry's reads finish on the device thread; reads that never end are a hang.
        if (!HOST_yielduntil([](void*) { return ARC_waitreads(1) == 0; }, nullptr, 10000)) std::abort();
        SPCH_update();
        if (SPCH_clipstate() == SPCH_CLIP_IDLE) break;
        HOST_sounddrvpumpticks(1);
    }
    SPCH_stop();
    SPCH_stopclip();
    SPCH_closearchive();
    SPCH_enable(0);
    fuzzenv::remove("COMNTARY.DAT");
    return 0;
}
