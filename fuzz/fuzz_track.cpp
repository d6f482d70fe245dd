// Music tracks and sequences, the two kinds of sound-set entry that are not
// banks: a hostile track image handed to the track player as the sound sets
// hand it an archive entry (its bytes and size), played with its markers,
// levels and fades for a while and closed; and a hostile sequence
// registered the same way, played as two songs on a patch bank and a drum
// bank until they end or time runs out, then stopped and unregistered.
#include "fuzzenv.h"
#include "sound/engine.h"
#include "sound/sequence.h"
#include "sound/track.h"
#include "support/sound_banks.h"
#include "support/sound_rig.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Exactly as large as the entry: the address sanitizer sees a read past it.
std::unique_ptr<uint8_t[]> entry(const uint8_t* data, size_t size)
{
    auto bytes = std::make_unique<uint8_t[]>(size ? size : 1);
    if (size) std::memcpy(bytes.get(), data, size);
    return bytes;
}

void ticks(int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        SND_tick(0);
}

} // namespace

// The input: the track image's length (2 bytes, little-endian), the track
// image, then the sequence (the rest).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > (1 << 20)) return 0;
    fuzzenv::start();
    static support::SoundRig* rig = new support::SoundRig(0x2008, "null");
    static support::SoundBanks* banks = new support::SoundBanks;
    static int32_t bank = -1, drums = -1;
    if (rig->startResult() != 0) std::abort();
    if (bank < 0) {
        if (banks->link(support::sound_musicpatches(), &bank) != SND_LINKFIXED) std::abort();
        std::vector<devdata::SoundPatchDesc> kit(6, {false, false, {support::sound_loopedlayer()}});
        if (banks->link(kit, &drums) != SND_LINKFIXED) std::abort();
        if (SEQ_start() != 0) std::abort();
    }
    const size_t tracksize = std::min<size_t>(data[0] | data[1] << 8, size - 2);
    auto track = entry(data + 2, tracksize);
    if (TRK_open(bank, track.get(), static_cast<uint32_t>(tracksize)) == 0) {
        TRK_play(100);
        for (int32_t marker : {0, 1, 5, 15, 16}) {
            TRK_marker(marker);
            ticks(8);
        }
        TRK_level(400);
        ticks(20);
        TRK_fadeout(4);
        ticks(6);
        TRK_fadein(3);
        TRK_setvolume(90);
        ticks(6);
        TRK_stop();
    }
    TRK_close();

    const size_t seqsize = size - 2 - tracksize;
    auto sequence = entry(data + 2 + tracksize, seqsize);
    const int32_t handle = SEQ_register(bank, drums, sequence.get(), static_cast<uint32_t>(seqsize));
    if (handle >= 0) {
        const int32_t a = SEQ_play(handle, 64, 127, 64);
        ticks(3);
        const int32_t b = SEQ_play(handle, 0, 60, 10);
        for (int32_t t = 0; t < 300 && (SEQ_state(a) == SEQ_PLAYING || SEQ_state(b) == SEQ_PLAYING); ++t)
            ticks(1);
        if (a >= 0) SEQ_stopsong(a);
        if (b >= 0) SEQ_stopsong(b);
        if (SEQ_unregister(handle) < 0) std::abort();
    }
    SND_stopall();
    return 0;
}
