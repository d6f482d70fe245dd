// What the on-field simulation triggers of game flow's presentation and
// rules: banners, the officials' signals, the game clock, the hang-time
// display, the pass-target overlay and the change of possession.
#pragma once

#include <cstdint>

struct ActorRecord;

// Centre banners (0 INTERCEPTION, 1 FUMBLE, 2 DEFENSE RECOVERS ... 11 FAIR
// CATCH); ticks 0 keeps the banner until the post-play step removes it.
void MSG_showbanner(int32_t banner, int32_t ticks);
// The play's result as it develops: kind, value, the two actors named.
void MSG_setresult(int32_t kind, int32_t value, ActorRecord* a, ActorRecord* d);
// "TOUCHDOWN! " or "TOUCHBACK! " in front of the result text.
void MSG_setprefix(const char* text);
void RULE_signal(int32_t signal);
void RULE_startgameclock();
// The last-spot word of the rules follows the ball unless a penalty holds it.
void RULE_marklastspot(int32_t x, int32_t y);
// The defence takes the ball over.
void RULE_changepossession();
// The kick has come down: the hang-time counter stops.
void MSG_stophangtime();

// An on-field event for the post-play sequence: its handler, three argument
// words and the ticks it stays shown.
struct FieldEvent {
    void (*handler)(FieldEvent* event);
    int32_t args[3];
    int16_t ticks;
};
// Queues an event (game/eventqueue.h has the rest of the queue).
int32_t MSG_queueevent(const FieldEvent* event);
// The celebration's message event: args[0] the celebrating actor (ACT_ref).
void MSG_celebrationevent(FieldEvent* event);
void GAME_removepassoverlay();
