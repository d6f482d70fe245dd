// Sample banks and patch programs: a hostile bank entry, in memory of exactly
// its size as the sound sets read it from "snddata.dat", linked, every patch
// played at a few keys and velocities, the voices mixed for a while, and the
// bank unloaded again.
#include "fuzzenv.h"
#include "host/sounddrv.h"
#include "sound/banks.h"
#include "sound/engine.h"
#include "support/sound_banks.h"
#include "support/sound_rig.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20)) return 0;
    fuzzenv::start();
    static support::SoundRig* rig = new support::SoundRig(0x2008, "null");
    if (rig->startResult() != 0) std::abort();
    // Exactly as large as the entry: the address sanitizer sees a read past it.
    auto bytes = std::make_unique<uint8_t[]>(size ? size : 1);
    if (size) std::memcpy(bytes.get(), data, size);
    int32_t handle = -1;
    const int32_t result = SND_banklink(&handle, bytes.get(), static_cast<uint32_t>(size));
    if (result != SND_LINKFIXED && result != SND_LINKMOVABLE) return 0;
    const size_t patches = SND_banks[handle].patches.size();
    for (size_t patch = 0; patch < patches && patch < 16; ++patch)
        for (int32_t note : {0, 60, 127}) {
            SoundRequest request = support::sound_request(handle, static_cast<int32_t>(patch), note, note ^ 0x55);
            SND_playpatch(&request);
        }
    for (int32_t tick = 0; tick < 8; ++tick)
        support::sound_ticks(1);
    SND_stopall();
    if (SND_bankunload(handle) != 0) std::abort(); // with its voices stopped a bank always goes
    return 0;
}
