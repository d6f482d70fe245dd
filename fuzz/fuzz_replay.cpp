// Replay files: a hostile "IRSV" chunk (the saved game's image, then the
// recording) in the replay slot, checked as the file screen checks it,
// loaded into a running game as the pause menu's LOAD does, and its recording
// shown on the field's players for a run of playback positions: each frame
// pair sought, blended onto the players, ball and officials, the sideline
// markers placed from its spots and the viewer's tick asked, as the viewer
// does each frame.  The machine test's recorded play ("holding.dat" entry
// 87) is such a chunk and takes the same road.
#include "frontend/filekinds.h"
#include "game/replay.h"
#include "game/replayint.h"
#include "game/savedgame.h"
#include "game/state.h"
#include "platform/save.h"
#include "scene/view.h"
#include "support/offence_plays.h"
#include "support/play_runner.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static support::PlayRig* rig = new support::PlayRig(true);
    static const bool stored = [] {
        const uint8_t header[SAVE_HEADERBYTES] = {'K', 'V', '9', '8', 0, 32};
        SAVE_openstore(header);
        FE_saveslots[FE_KIND_REPLAY] = SAVE_createimage(&SAVE_replaylayout);
        return FE_saveslots[FE_KIND_REPLAY] >= 0;
    }();
    if (!stored) return 0;
    static const support::RunConfig config = support::offence_runplay(1);
    rig->setup(config);
    REPLAY_init();
    std::vector<uint8_t> chunk(REPLAY_FILEBYTES, 0);
    std::copy_n(data, std::min<size_t>(size, REPLAY_FILEBYTES), chunk.begin());
    SAVE_writechunk("IRSV", chunk.data(), FE_saveslots[FE_KIND_REPLAY]);
    if (REPLAY_checkfile(chunk.data(), REPLAY_FILEBYTES)) {
        // The viewer itself waits for a key: it is left out by having no
        // field to show on, and its frames are stepped here.
        Viewport* view = GAME_mainview;
        GAME_mainview = nullptr;
        REPLAY_load();
        GAME_mainview = view;
        std::copy_n(chunk.data() + SAVEDGAME_BYTES, REPLAY_BUFFERBYTES, REPLAY_buffer());
        REPLAY_g.mode = 2;
        for (int32_t position = 0; position < 600 * 256; position += 2 * 256 + 97) {
            REPLAY_g.position = position;
            REPLAY_seek();
            REPLAY_applyframe();
            REPLAY_placemarkers();
            REPLAY_viewertick();
        }
        REPLAY_g.mode = 0;
    }
    REPLAY_free();
    return 0;
}
