// The replay file's "IRSV" fixture writer: the saved-game image writer
// (devdata/savedgame_writer.h) and the recording writer
// (devdata/replay_writer.h), and the demo's recorded play.
#pragma once

#include "devdata/demoset.h"
#include "devdata/replay_writer.h"
#include "devdata/savedgame_writer.h"

namespace support {

using devdata::demo_replay;
using devdata::demo_replaydesc;
using devdata::ReplayActorPlace;
using devdata::ReplayDesc;
using devdata::ReplayFrameDesc;
using devdata::SavedGameDesc;
using devdata::write_replaybuffer;
using devdata::write_replayfile;
using devdata::write_savedgame;

// The demo's recorded play as each program records it, for the other
// program's tests: pigskinsw's frames carry a pair (team 0's row place a
// engaged with team 1's b), pigskin3d's set all ten pair bits (no pair).
inline ReplayDesc replay_withpair(uint8_t a, uint8_t b)
{
    ReplayDesc desc = demo_replaydesc();
    for (ReplayFrameDesc& frame : desc.frames) {
        frame.pair[0] = a;
        frame.pair[1] = b;
    }
    return desc;
}
inline ReplayDesc replay_withoutpairs()
{
    return replay_withpair(31, 31);
}

} // namespace support
