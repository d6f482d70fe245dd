// The rules' operations the on-field simulation calls.
#pragma once

#include <cstdint>

struct ActorRecord;

// Ends the live play once: whistle delay and post-play timer (40 and 210).
void RULE_endplay(int32_t whistledelay, int32_t postplay);
// Drops a held ball where needed and sends the nearest official to the spot.
void RULE_sendofficialtoball();
void RULE_logtackle(ActorRecord* tackler);
// The incomplete pass: logs its spot and ends the play.
void RULE_incompletepass();
void RULE_commentchance(int32_t event, int32_t percent);
// The rule event of the field-goal kicker reaching his kicking spot.
void RULE_kickerset();
// The check a celebration needs (1 = allowed).
int32_t RULE_celebrationallowed(const ActorRecord* actor);
// Presentation and statistics hooks.
void PSTAT_creditplay(int32_t kind, int32_t result);
// The index-th official's actor record, or null.
ActorRecord* RULE_official(int32_t index);
// 1 when the side may call a timeout now; calls it (1 taken, 0 refused).
int32_t RULE_cancalltimeout(int32_t side);
int32_t RULE_calltimeout(int32_t side);

// The clocks and the end of a play as game flow's frame and sequence call them.
void RULE_resetclock();
void RULE_startplayclock();
void RULE_stopplayclock();
void RULE_armplayclock(int32_t seconds, int32_t mode);
int32_t RULE_readyforsnap();
void RULE_stopgameclock(int32_t reason);
// The per-frame rules step: the whistle, the clocks and the live-ball checks.
void RULE_playovercheck();
// The officials marked live at the snap (1) or at rest.
void RULE_officialslive(int32_t live);
// The per-frame step after a play: the queued events, then the next play.
void GAME_postplay();
