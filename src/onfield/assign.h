// The assignment queue of every player and the 70-row assignment table: queue
// operations, the per-frame dispatch, the decoding of a play's command script,
// team set-up at the start of a play, the re-plan at the snap, celebrations,
// the weighted choice and the defence's pre-snap alignment toggles.
#pragma once

#include "onfield/actor.h"
#include "onfield/phys.h"

#include <cstdint>

constexpr uint32_t ASGN_OPCODES = 70;
constexpr uint8_t ASGN_IDLE = 0;

// The control record applied when an assignment starts on a human's player.
struct AssignmentControl {
    int32_t fflevel;  // 6 = keep the present level
    int32_t ffeffect; // 0 = none
};

// Highest valid value of each argument of an opcode (255 = any); a decoded
// command beyond it runs as idle.  Each handler's owner fills its row.
struct AssignmentLimits {
    uint8_t max[3];
};

struct AssignmentTable {
    AssignmentHandlers handlers[ASGN_OPCODES];
    uint8_t argcount[ASGN_OPCODES];
    AssignmentControl control[ASGN_OPCODES];
    AssignmentLimits limits[ASGN_OPCODES];
};

extern AssignmentTable ASGN_table;

// Per-play state.
extern uint8_t ASGN_pace;
extern uint8_t ASGN_alignment;       // 1 = the play's alternative alignment is on
extern int16_t ASGN_spots[2][11][2]; // formation spots, x and y in 1/16 yard

// Queue operations.
void ASGN_start(ActorRecord* actor);
void ASGN_setfront(ActorRecord* actor, const AssignmentEntry* entry);
void ASGN_popfront(ActorRecord* actor);
void ASGN_insertsecond(ActorRecord* actor, const AssignmentEntry* entry);
void ASGN_insertnext(ActorRecord* actor, const AssignmentEntry* entry);
void ASGN_replace(ActorRecord* actor, const AssignmentEntry* entry);
// Refused, with a report, when all 10 entries are in use.
void ASGN_append(ActorRecord* actor, const AssignmentEntry* entry);
void ASGN_pushfront(ActorRecord* actor, const AssignmentEntry* entry);
void ASGN_clear(ActorRecord* actor);
void ASGN_clearall(ActorRecord* head);
void ASGN_swapqueues(ActorRecord* a, ActorRecord* b);
int32_t ASGN_findqueued(int32_t team, int32_t slot, int32_t opcode, int32_t n, AssignmentEntry* out);
int32_t ASGN_makegoto(ActorRecord* actor, AssignmentEntry* out, int32_t x, int32_t y);
void ASGN_setpace(int32_t level);
// The step per tick of the pace level.
int32_t ASGN_pacestep();

// Per frame and per play.
void ASGN_frame(ActorRecord* actor);
void ASGN_settleall(ActorRecord* head);
// n when found; 0xFFFF when unscripted or fewer matches; -1 malformed.
int32_t ASGN_findscriptcmd(int32_t team, int32_t slot, int32_t opcode, int32_t n, AssignmentEntry* out);
int32_t ASGN_playhasopcode(int32_t team, int32_t opcode);
void ASGN_setupteam(int32_t team);
void ASGN_replanall();
int32_t ASGN_startcelebration(ActorRecord* actor, int32_t kind);
void ASGN_pushdive(ActorRecord* actor);

// The defence's coverage planner and the helpers its handlers read.
void ASGN_coverinit();
void ASGN_coverplan();
// At the snap: the planner's tick counters start again.
void ASGN_choosedeep();
void ASGN_orderreceivers();
void ASGN_setzones();
int32_t ASGN_reaction(const ActorRecord* actor);
// The fake-out check of a pursuer closing on a juking or spinning carrier
// (distance in 12.20 yards): may arm his delayed reaction.
void ASGN_leapchance(ActorRecord* defender, int32_t distance);
int32_t ASGN_jamchance(ActorRecord* actor, int32_t receiverslot, int32_t chance, int32_t side);
int32_t ASGN_stoppoint();
int32_t ASGN_timetoreach(const ActorRecord* actor, FieldVector vector);

// The weighted choice.
constexpr uint32_t ASGN_CHOICES = 150;
void ASGN_setchoices(uint32_t count, const uint8_t* weights);
uint32_t ASGN_drawchoice();

// The defence's alignment toggles.
void ASGN_defalignon();
void ASGN_defalignoff();
void ASGN_defalignslot(int32_t slot, int32_t force);
void ASGN_defapplyalign();
void ASGN_defnextvariant();

// The shared handlers.
uint16_t ASGN_yes(ActorRecord* actor);
uint16_t ASGN_no(ActorRecord* actor);
