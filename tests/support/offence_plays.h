// Whole plays of a computer offence for the rig: a run play (the quarterback
// hands off to the back, who runs at the designed hole and then carries on his
// own) and a pass play (the quarterback drops, reads his two receivers on
// their routes and throws), against a defence that pursues the ball.
#pragma once

#include "support/play_runner.h"

#include <cstdint>

namespace support {

// Field slots of the offence's formation.
constexpr uint8_t OFFENCE_QB = 5;
constexpr uint8_t OFFENCE_BACK = 6;
constexpr uint8_t OFFENCE_WIDE = 9;   // runs 10 yards straight downfield
constexpr uint8_t OFFENCE_WIDER = 10; // runs to a spot 12 yards downfield
// The designed hole of the run play: right of the centre.
constexpr uint8_t OFFENCE_HOLE = 5;

// Five linemen, the quarterback under the centre, a back behind him and four
// receivers wide; the defence 10 to 16 yards off the line, every defender
// pursuing. The long snap goes to the quarterback; the play's call sets the
// run or pass bit (and the run's hole).
RunConfig offence_formation(uint32_t seed);
RunConfig offence_runplay(uint32_t seed);
RunConfig offence_passplay(uint32_t seed);

} // namespace support
