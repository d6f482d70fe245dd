// The saved game in progress: a hostile "SVGM" chunk, as the save layer reads
// it from the file (its fixed size, the missing end as zeros), read into the
// live game records over a play's set-up, written back and read again.
#include "game/state.h"
#include "game/team.h"
#include "support/offence_plays.h"
#include "support/play_runner.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static support::PlayRig* rig = new support::PlayRig(true);
    static const support::RunConfig config = support::offence_runplay(1);
    rig->setup(config);
    std::vector<uint8_t> chunk(SAVEDGAME_BYTES, 0);
    std::copy_n(data, std::min<size_t>(size, SAVEDGAME_BYTES), chunk.begin());
    if (GAME_readimage({chunk.data(), chunk.size()})) {
        // What was read is written back whole and reads back the same.
        std::vector<uint8_t> again(SAVEDGAME_BYTES, 0xA5);
        GAME_writeimage(again.data());
        if (!GAME_readimage({again.data(), again.size()})) std::abort();
    }
    return 0;
}
