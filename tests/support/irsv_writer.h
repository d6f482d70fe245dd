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

} // namespace support
