// The play sequence: the next play set up, the two called plays applied, the
// snap, and the checks of whether the snap may come.
#pragma once

#include <cstdint>

// The sequence's own values between two snaps.
struct PlaySequence {
    int16_t snaptime;       // play-clock second the computer snaps at; 0 not chosen, -1 the human snaps
    int16_t readycountdown; // -1 = players set
    int16_t snapdelay;
    int16_t hurry; // 0..10
    int16_t signalcalls;
    int16_t signaltimer;
    int16_t audibletimers[2]; // per play-calling side (0 defence, 1 offence)
    int16_t pendingaudible[2];
    int16_t huddleplays[2];      // the plays called in the huddle: defence, offence
    int16_t huddleformations[2]; // and their formations
    int32_t clockcue;
    int32_t possessionticks[2]; // time of possession per side, game ticks
    int32_t possessionstart;    // the game tick the current possession began
    int16_t rush;               // the pass-rush word
    uint8_t defencemirror;      // the defence lines up against a mirrored offence
    uint8_t nohuddlereaction;
};

extern PlaySequence GAME_sequence;

// The play-state bits each step clears (the masks keep the other bits).
constexpr uint32_t SEQ_NEXTPLAYMASK = 0xFFDFE7DE;
constexpr uint32_t SEQ_APPLYMASK = 0xF41D7E36;
constexpr uint32_t SEQ_SNAPMASK = 0x3BE3B7FF;

// Sets the next play up and opens the play-calling screen.
void GAME_nextplay();
// Loads the two called plays into the teams and starts the pre-snap phase.
void GAME_applyplays();
// The frame's apply countdown: lowered while no play-calling screen is up, it
// applies the called plays at 0, held at 1 while a penalty is pending or a
// whistle or post-play pause runs.
void GAME_applystep();
// 1 when the snap may happen now, else 0.
int32_t GAME_cansnap();
// Defenders whose running assignment is neither none nor the set stance (30)
// and who are not yet set.
int32_t GAME_defencenotset();
// The snap.
void GAME_snap();
// Requests the animation groups the coming play needs.
void GAME_preloadanims();
// The fixed line-up spot tables of a scrimmage down (packed spot words).
const uint32_t* GAME_scrimmagespots(bool defence);
