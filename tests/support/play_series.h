// A series of downs between two computer sides: before every snap the coach
// scripts call the plays (the offence's play and formation, the defence's
// play, the changes at the line once the plays are applied, the clock), the
// snap records the offence's play in the defence's history, the called plays
// run from the installed books, and a pending penalty is decided by the
// scripts after the play.
#pragma once

#include "support/play_runner.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace support {

// A side's book: formation layouts and plays by index, and its play sets.
struct SeriesBook {
    std::vector<FormationLayout> formations;
    std::vector<PlayScript> plays;
    std::vector<std::vector<std::pair<uint16_t, uint8_t>>> playsets;
};

// The records of a whole book (its formations' layouts, its own plays and
// its play sets) as a series' book.
SeriesBook series_book(const PlaybookDesc& book);

struct SeriesConfig {
    uint32_t seed = 1;
    Situation situation;        // of the first down (its period and time left stay)
    int16_t scores[2] = {0, 0}; // offence, defence
    std::vector<uint8_t> coachblock;
    SeriesBook books[2]; // offence, defence
    uint32_t downs = 4;
    uint32_t maxticks = 600; // per play
    int32_t snapslot = -1;   // the offence's slot the long snap goes to
    uint8_t playcallratings[2] = {10, 10};
    int32_t hole = -1;                                      // the run plays' designed hole
    std::vector<std::pair<int32_t, int32_t>> penaltylevels; // (kind, level) for every play
};

struct SeriesPlay {
    int16_t down;
    int32_t line;        // 12.20 yards, at the snap
    int16_t offenceplay; // as called (after a change at the line)
    int16_t offenceformation;
    int16_t defenceplay;
    int16_t audibles[2]; // kind 2 of each side (0 none)
    int16_t clock[2];    // kind 3 of each side
    int16_t penalty;     // kind 4 of the deciding side, 0 when no penalty was pending
    int32_t gained;      // 12.20 yards, from the line to where the ball ended
    bool engaged;        // a blocker was engaged during the play
    bool scored;         // the offence's carrier reached the goal line: the play and the series end
    RunResult result;
};

struct SeriesResult {
    std::vector<SeriesPlay> plays;
    uint64_t digest = 0; // of every play's frames, in order
};

// Whether the offence's carrier stands at or past the goal line with the ball
// live: a score, which the rules end the play at (the rig has no rules).
bool play_scored();

// Plays the series on the rig.
SeriesResult play_series(PlayRig& rig, const SeriesConfig& config);

} // namespace support
