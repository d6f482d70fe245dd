// The saved game resumed: a hostile "SVGM" chunk loaded through the save
// slot as the file screen loads it, checked, its teams put back as the front
// end shows them, then copied into a running game between plays as the
// resume does, and the next play snapped and run on the field for a few
// seconds with the teams, clock, down and spots it gave.
#include "frontend/saveslot.h"
#include "fuzzenv.h"
#include "game/savedgame.h"
#include "game/state.h"
#include "game/team.h"
#include "platform/save.h"
#include "support/offence_plays.h"
#include "support/play_runner.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static support::PlayRig* rig = new support::PlayRig(true);
    static int16_t slot = [] {
        const uint8_t header[SAVE_HEADERBYTES] = {'K', 'V', '9', '8', 0, 32};
        SAVE_openstore(header);
        return SAVE_createimage(&SAVE_savedgamelayout);
    }();
    support::RunConfig config = support::offence_runplay(1);
    config.maxticks = 90;
    config.ticksafterend = 5;
    rig->setup(config);
    std::vector<uint8_t> chunk(SAVEDGAME_BYTES, 0);
    std::copy_n(data, std::min<size_t>(size, SAVEDGAME_BYTES), chunk.begin());
    GAME_writesavedgame(chunk.data(), slot);
    GAME_loadsavedgame(slot);
    if (GAME_checksavedgame() == 0) return 0;
    GAME_restoresavedteams();
    if (!GAME_restoregame(GAME_savedgamebuffer())) return 0;
    rig->snap(config);
    rig->play(config);
    return 0;
}
