// Computer play calling: the coach scripts of the playbooks run on a table of
// the game situation and answer game flow's five questions (the play, its
// formation, a change at the line, the clock, a penalty), drawing plays from
// weighted play sets that bend against a play the offence keeps repeating.
// Also the controller words of the two sides.
#pragma once

#include "platform/bytes.h"

#include <cstdint>

// The human controller of each side (0x40 | slot, or 0) and game flow's third
// word beside them, set to 0x40 when a game starts.
extern int32_t CAI_offencecontroller;
extern int32_t CAI_defencecontroller;
extern int32_t CAI_gamecontroller;
void USER_findteamcontrollers();

// The coach block: 14 offsets from its start (offence scripts of kinds 0-4,
// defence scripts of kinds 0-4, four unused), read in place; offsets stay
// offsets and every access is checked against the block.
constexpr uint32_t CAI_OFFSETS = 14;
constexpr uint32_t CAI_SITUATION = 28;
constexpr uint32_t CAI_HISTORY = 24;
constexpr uint32_t CAI_STACK = 10;       // so at most 9 open switches
constexpr uint32_t CAI_STEPLIMIT = 4096; // instructions one run may take

// Answer kinds.
constexpr uint8_t CAI_PICK = 1;
constexpr uint8_t CAI_EXPLICIT = 2;
constexpr uint8_t CAI_NODECISION = 3;
constexpr uint8_t CAI_STOPPED = 4;

// Decision kinds.
constexpr int16_t CAI_PLAY = 0;
constexpr int16_t CAI_FORMATION = 1;
constexpr int16_t CAI_AUDIBLE = 2;
constexpr int16_t CAI_CLOCK = 3;
constexpr int16_t CAI_PENALTY = 4;

struct CoachState {
    ByteSpan block;
    int16_t situation[CAI_SITUATION];
    uint8_t answerkind;
    uint16_t answervalue;             // survives from one run to the next
    uint16_t history[2][CAI_HISTORY]; // per side: the plays offences ran against it, newest first
    uint8_t historycount[2];
    uint8_t repeatcount;      // left by the last repeat check
    uint8_t repeatchances[3]; // percent, by repeat level
};
extern CoachState CAI_state;

// At game start, after the playbooks: takes the coach block (PLAY_coachblock),
// sets the third controller word and empties both histories.
void CAI_init();
void CAI_setrepeatchances(uint8_t level);
// -1 = no decision (kind 2: 0); kind 3 answers -2 for a timeout; kind 4
// answers 254 to decline.
int16_t CAI_offencedecision(int16_t kind);
int16_t CAI_defencedecision(int16_t kind);
// Runs the script of coach-block offset index script (0..13); the answer
// value is left in CAI_state.answervalue.  A script that leaves the block,
// opens a tenth switch, names a situation entry above 27 or a comparison
// above 6, or runs past CAI_STEPLIMIT instructions gives no decision, with a
// report.
uint8_t CAI_runscript(uint32_t script);
void CAI_offencesituation(int16_t kind);
void CAI_defencesituation(int16_t kind);
// The play word drawn from set answervalue of the side's playbook (0
// offence, 1 defence); -1 for an empty set or without the scratch weights.
int32_t CAI_pickplay(int32_t side);
// The draw's weights of a play set (one byte per entry): the stored ones, or
// the defence's ramp by its play-call rating; bent toward the set's first
// half when react is 1.
void CAI_drawweights(int32_t side, ByteSpan set, uint8_t react, uint8_t* weights);
// Records a play at the snap in the current defence's history (not on a
// kick-off).
void CAI_recordplay(uint16_t play);
// 1 when the computer defence reacts to a repeated play; leaves repeatcount.
uint8_t CAI_repeatcheck(uint16_t play);
uint8_t CAI_formationkind();
