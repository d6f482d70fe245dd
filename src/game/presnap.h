// Pre-snap controls and the computer's decisions between the call and the
// snap.
#pragma once

#include <cstdint>

// The realignment bit of the defence's called play word (0x20 of its second
// byte), and the mirror bit of the offence's.
constexpr int16_t GAME_REALIGNBIT = 0x2000;
constexpr int16_t GAME_MIRRORBIT = 0x2000;
// Play-calling sides: the audible timers and pending words are indexed so.
constexpr int32_t GAME_DEFENCESIDE = 0, GAME_OFFENCESIDE = 1;

// The computer calls the plays of the sides without a human controller.
void GAME_cpucallplays();
// The pre-snap step of one dead-ball frame: the clock cues, both sides'
// controls, the computer's snap schedule and the signal calls.
void GAME_presnap();
// The two sides' pre-snap controls (human and computer).
void GAME_offencepresnap();
void GAME_defencepresnap();
// One signal call of the quarterback (the computer's and the human's).
void GAME_signalcall();
// The side (a team) is set at the line: its pre-snap controls run.
void GAME_sideready(int32_t side);
// The pace level 0..2 the offence lines up with, from score, clock and play
// clock.
int32_t GAME_pace();
// A side's human timeout buttons.
void GAME_timeoutbuttons(int32_t side);
// The computer's timeout decisions.
void GAME_cputimeouts();
// Sets the realignment bit of a computer defence's called play when it shows
// its second alignment.
void GAME_cpualigncheck();
// The defence play word with the realignment bit as the computer decides it
// for a play lining up in the formation.
int16_t GAME_cpualignword(int16_t play, int16_t formation);
// The human audible window's buttons (the audible slots and taking the
// audible back); 1 when one took effect.
int32_t GAME_audiblebuttons(int32_t side, uint32_t buttons);
// Takes the side's (GAME_*SIDE) audible slot 0..9 as its called play.
void GAME_audible(int32_t side, int32_t slot);
// Takes the side's audible back to its pick on the play-calling screen.
void GAME_revertplay(int32_t side);
// The side's called play changed before the snap: apply it again.
void GAME_playchanged(int32_t side);
