// The defence's pursuit, rush, jam and man-coverage assignments (opcodes 18,
// 22, 25, 28, 31, 48, 49, 60) with the common steps of the defensive handlers and the
// pursuit course toward the ball carrier; the steps of a pre-snap motion.
#pragma once

#include "onfield/actor.h"

#include <cstdint>

// The rows of these opcodes (start, update and resume; the input check stays
// user control's); false for other opcodes. For opcode 18 only the update.
bool ASGN_defencehandlers(uint32_t opcode, AssignmentHandlers* out);

// The pursuit course toward the carrier: meeting point into W1/W2, heading
// W4, carrier heading W0; answers the meeting factor k (16.16).
int32_t STEER_pursuitcourse(ActorRecord* actor, ActorRecord* carrier);
// The pursuit target without a carrier: heading W4, W0 = -1; answers k.
int32_t STEER_pursuittarget(ActorRecord* actor);

// The same course for a blocker toward his target (his engaged opponent):
// the heading into W5.
void STEER_interceptheading(ActorRecord* actor);

// The common steps: 1 when the post-play hand-over replaced the front entry.
bool ASGN_postplayhandover(ActorRecord* actor);

uint16_t ASGN_pursueupdate(ActorRecord* actor);
uint16_t ASGN_rushlanestart(ActorRecord* actor);
uint16_t ASGN_rushlaneupdate(ActorRecord* actor);
uint16_t ASGN_rushlaneresume(ActorRecord* actor);
uint16_t ASGN_shadowupdate(ActorRecord* actor);
uint16_t ASGN_lungestart(ActorRecord* actor);
uint16_t ASGN_lungeupdate(ActorRecord* actor);
uint16_t ASGN_rushmovestart(ActorRecord* actor);
uint16_t ASGN_rushmoveupdate(ActorRecord* actor);
uint16_t ASGN_manstart(ActorRecord* actor);
uint16_t ASGN_manupdate(ActorRecord* actor);
// The help score of the offence's player in the slot for a free defender, -1 when he is taken.
int32_t ASGN_manhelpscore(int32_t slot, ActorRecord* defender);
uint16_t ASGN_manunder(ActorRecord* actor);
uint16_t ASGN_manjump(ActorRecord* actor);
uint16_t ASGN_manflat(ActorRecord* actor);
// The trailing heading of man coverage on the receiver in W4, into W3.
void STEER_manheading(ActorRecord* actor);
uint16_t ASGN_jamstart(ActorRecord* actor);
uint16_t ASGN_jamupdate(ActorRecord* actor);

// The pre-snap motion (opcode 56 in front; W4 the point he is at, W5 the
// point he goes to): one point on or back on request, by the facing of the
// offence's player in the slot (a computer-run actor only), and the
// once-per-play start of the motion alone.
void ASGN_motionnext(ActorRecord* actor);
void ASGN_motionprevious(ActorRecord* actor);
void ASGN_motionbyfacing(ActorRecord* actor, int32_t slot);
void ASGN_motionreset();
