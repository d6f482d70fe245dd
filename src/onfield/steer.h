// Steering helpers: the shared geometry the defence's assignments read (the
// delayed reaction after a fake, the defence orders, receiver extremes, the
// blocker ahead, the zone queries and the occupancy map around the carrier),
// and the steering step of the coverage planner.
#pragma once

#include "onfield/phys.h"

#include <cstdint>

struct ActorRecord;

// The steering planner's step of a live play: every 10 ticks the defence
// orders are rebuilt.
void STEER_plan();
// The planner's 10-tick count back to its start, as a fresh process has it:
// the first live frame after rebuilds the orders.
void STEER_resetplan();
// Recomputes the defence's reaction codes (ASGN_reaction of each defender,
// by formation slot); 1 when the longer wait applies (a kicking play).
int32_t STEER_reactioncodes();
extern uint8_t STEER_reactions[11];

// The delayed reaction after a fake (kept in the actor's W7 while his
// reaction bit is set): one movement request, or the record ends.
void STEER_reaction(ActorRecord* actor);
// Arms a reaction toward the kind in the opponent's argument 2, by a roll.
void STEER_reactiontrigger(ActorRecord* actor, ActorRecord* opponent);
// Target kinds of the reaction record.
constexpr int32_t REACT_AHEADOFCARRIER = 11;
constexpr int32_t REACT_KEEPFACING = 12;

// The defence's formation slots in three orders: by x largest first, by y
// largest first, by octagonal distance to the ball nearest first.
enum DefenceOrder { ORDER_BYX, ORDER_BYY, ORDER_BYDISTANCE };
extern uint8_t STEER_defenceorder[3][11];
void STEER_sortdefence();

// The x offset from the ball spot of the leftmost / rightmost of the
// offence's slots 1-5.
int32_t STEER_receiverextremeleft();
int32_t STEER_receiverextremeright();
// Formation slot of the first defender behind the actor within 1 yard
// sideways, or 11.
int32_t STEER_blockerahead(const ActorRecord* actor);
// 1 when both players are on the same side of the ball spot.
int32_t STEER_sameside(const ActorRecord* actor, const ActorRecord* other);
// 1 when the actor faces within a quarter turn of the other player.
int32_t STEER_facingtoward(const ActorRecord* actor, const ActorRecord* other);

// Zone queries over the coverage zone table; zone 14 is the deep middle of
// the asking defender (his W1 is the centre x).
constexpr int32_t ZONE_DEEPMIDDLE = 14;
void STEER_zonecentre(const ActorRecord* actor, int32_t zone, FieldVector* out);
int32_t STEER_zoneside(int32_t zone);
void STEER_deepmiddlebounds(const ActorRecord* actor, int32_t* xmin, int32_t* xmax);
// Flags the listed receivers (the offence's receiver roles 1-5) inside the
// zone, strict edges, and answers their number.
int32_t STEER_receiversinzone(const ActorRecord* actor, int32_t zone);
extern uint8_t STEER_inzone[5];
ActorRecord* STEER_zonereceiverbyy(int32_t n);
ActorRecord* STEER_zonereceiverbyx(int32_t zone, int32_t n);
int32_t STEER_isinzone(const ActorRecord* actor);

// The occupancy map around a player: the eight direction sums (negative =
// crowded by players on their feet) and the blocked-direction mask (players
// on the ground close by), rebuilt by each call; the carrier's side counters
// (0 left of the middle, 1 right) lose one a call.
extern int16_t STEER_crowdsums[8];
extern uint8_t STEER_crowdblocked;
extern int16_t STEER_sidecounters[2];
void STEER_crowdmap(ActorRecord* carrier);

// The heading (W5) and speed (W4, -1 stand) of a lead blocker beside the carrier.
void STEER_escortheading(ActorRecord* actor);
// Walks by the offset to a spot: 1 arrived, 0 moving.
int32_t STEER_gooffset(ActorRecord* actor, FieldVector offset, int32_t keepset, int32_t face);
// The defender beside a lineman who blocks alone and would gain most from help, or null.
ActorRecord* STEER_doublehelp(ActorRecord* actor);
// The nearest upright opponent (slot into W4) when the play is near.
void STEER_nearestdefender(ActorRecord* actor);
void STEER_nearestdefenderdownfield(ActorRecord* actor);

// Pushes in front of a player's queue for the human-input checks: a catch
// attempt (or a slide without a pass in flight), the fair-catch signal, and
// the high step into the end zone (1 when it pushed).
void ASGN_pushcatch(ActorRecord* actor, int32_t forced);
void ASGN_faircatch(ActorRecord* actor);
int32_t ASGN_pushhighstep(ActorRecord* actor);
