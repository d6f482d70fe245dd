// The game's report lines: its start, one line per play with a digest of the
// play's log and the situation after it, and its end with the game's digest.
#pragma once

#include <cstdint>

// "GAME START <kind> resume <0|1> seed <n>"; starts a new game's digest.
void GAME_reportstart(uint32_t seed);
// Notes that a play was snapped: its log is digested at the next report.
void GAME_playsnapped();
// "PLAY ..." for the play snapped since the last report, if any.
void GAME_reportplay();
// "BALL <n> spot <x> snap x,y handoff x,y taken x,y pass x,y caught x,y": the
// ball's spot at the snap and its events in play n (the ones it had), read
// from the play's log before the whistle's work clears it.
void GAME_reportball();
// "SNAP <side> <roster slot> <name>" for the player who took the snap of the
// play being resolved (its log still held), if any.
void GAME_reportsnap();
// "KICK <punt|placekick|kickoff> <side> <roster slot> <name>" for each kick
// the play being resolved logged (its log still held).
void GAME_reportkicks();
// "CALL <down> <offence side> <offence play's name>" at a scrimmage down's or
// a try's snap.
void GAME_reportcall();
// "TIMEOUT <side> <timeouts left>" for a timeout the side took.
void GAME_reporttimeout(int32_t side);
// "TOTALS side 0 total <n> pass <n> rush <n> passers <n> sacks <n> side 1 ...
// ring <count> last <s0>-<s1> kinds <k,k,...>".
void GAME_reporttotals();
// The totals, then "GAME END <period> <s0>-<s1> plays <n> digest <hex16>".
void GAME_reportend();
// The plays reported and the game's digest so far.
uint32_t GAME_reportedplays();
uint64_t GAME_digest();
// FNV-1a 64 of one play: its log (actors as indices) and the situation after it.
uint64_t GAME_playdigest();
