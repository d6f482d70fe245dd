// Practice mode: the pending practice values a practice game starts with,
// the practice pause, and the player-rating bars of the rating screen.
#pragma once

#include "frontend/records/screen.h"

#include <cstdint>

// The practice values beside the game state's: the kick drill, the play art
// before the snap, and the copies of the practice kind, the defence-off byte
// and the playbook that the practice screens edit before they are applied.
struct PracticeValues {
    uint8_t kickdrill;
    uint8_t playinfo;
    uint8_t pendingkind;
    uint8_t pendingdefenceoff;
    uint8_t pendingbook;
};
extern PracticeValues PRACTICE_values;

// A practice game's start: the pending values equal the applied ones.
void PRACTICE_start();
// The "PRACTICEpause" screen the pause opens in a practice game.
ScreenDescriptor* PRACTICE_pausescreen();
// True when the pending practice values equal the applied ones.
bool PRACTICE_unchanged();
// "RE-SPOT BALL" is offered: values unchanged, a scrimmage drill, and the
// play-calling screen not paused.
bool PRACTICE_respotallowed();

// A rating byte as its bar (0..100), and a bar written back as a rating.
int32_t PRACTICE_ratingbar(uint8_t rating);
uint8_t PRACTICE_barrating(int32_t bar);

// The rating bars of "RATEplayer" for a position code: up to five labels and
// the PlayerRecord byte each bar edits; the count (0 for an unknown code).
constexpr int32_t PRACTICE_BARS = 5;
int32_t PRACTICE_ratingbars(uint8_t position, const char* labels[PRACTICE_BARS], uint8_t bytes[PRACTICE_BARS]);
