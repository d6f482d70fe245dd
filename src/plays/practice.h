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

// ---- the practice set-up screens (no menu opens them) ----------------------------------

constexpr uint8_t PRACTICE_LEAGUETEAMS = 30;

// "PRACTICEmenu": it opens on a practice game of kind 1 with no teams chosen
// (the team ids before it are kept: ESC gives them back); START PRACTICE
// applies its choices and ends the screens so that the front end starts the
// game.
void PRACTICE_openmenu();
// The values the menu opens with (its entry sets them).
void PRACTICE_preparemenu();
ScreenDescriptor* PRACTICE_menuscreen();
// The quit box of a practice game: 1 when YES stopped it (period 7, the team
// ids from before the set-up back, the menus closed).
int32_t PRACTICE_quit();
// "PRACTICEcontrol": the pending unit and defence of a paused drill.
ScreenDescriptor* PRACTICE_controlscreen();
// "PLAYBOOKselect", and the playbook it sets for both sides (their depth
// charts rebuilt).
ScreenDescriptor* PRACTICE_playbookscreen();
void PRACTICE_setbook(uint8_t book);

// "RATEplayer": the selected player of the practised unit (0..10), the focus
// (players or bars), the bar under the cursor and the selected player's bars.
constexpr int32_t PRACTICE_FOCUSPLAYERS = 0, PRACTICE_FOCUSBARS = 1;
struct PracticeRating {
    int32_t team, player, focus, bar, bars;
    uint8_t bytes[PRACTICE_BARS];
};
ScreenDescriptor* PRACTICE_ratescreen();
PracticeRating& PRACTICE_rating();
// The player of a team selected (his bars read); an event of the screen
// applied: 1 when it changed the selection or a rating.
void PRACTICE_rateselect(int32_t team, int32_t player);
int32_t PRACTICE_rateevent(int32_t event);
