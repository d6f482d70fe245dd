// The assignment queue of a player: starting the front entry through the
// table, and the operations every other part uses to give him new orders.
#include "onfield/assign.h"

#include "game/state.h"
#include "input/ff.h"
#include "onfield/play.h"
#include "platform/report.h"

// Keeps a player's orders in a fixed array whose entry 0 is the running one and whose first
// ASGN_IDLE entry behind it marks the end; a full queue has no marker. Orders that take the front
// are followed by ASGN_start, which loads the opcode's handlers and pops entries for as long as
// their start returns 1. Orders placed further back just wait. ASGN_setfront, ASGN_popfront and
// ASGN_swapqueues change entries without starting anything, so the caller has to see to that.
uint8_t ASGN_pace = 0;
int16_t ASGN_spots[2][11][2] = {};

namespace {

constexpr AssignmentEntry IDLE = {0, {0, 0, 0}};
constexpr int32_t FF_KEEPLEVEL = 6;

// The index of the end marker behind the front entry, or ASGN_QUEUE when the queue is full.
uint32_t endmarker(const ActorRecord* actor)
{
    // The search skips the front entry, so an empty queue is not recognised here; callers that
    // care test empty() first.
    for (uint32_t i = 1; i < ASGN_QUEUE; ++i)
        if (actor->queue[i].opcode == ASGN_IDLE) return i;
    return ASGN_QUEUE;
}

bool empty(const ActorRecord* actor)
{
    return actor->queue[0].opcode == ASGN_IDLE;
}

// Moves entries from..end marker down one place; a full queue loses its last.
void makeroom(ActorRecord* actor, uint32_t from)
{
    uint32_t last = endmarker(actor);
    // With 10 places and the marker at 3, entries 3, 2 and 1 move to 4, 3 and 2, last one first so
    // that none is overwritten unread. In a full queue the copy begins at 8 and entry 9 is lost.
    if (last > ASGN_QUEUE - 2) last = ASGN_QUEUE - 2;
    for (uint32_t i = last + 1; i-- > from;)
        actor->queue[i + 1] = actor->queue[i];
}

// The front opcode, an opcode beyond the table running as idle.
uint8_t frontopcode(ActorRecord* actor)
{
    uint8_t opcode = actor->queue[0].opcode;
    if (opcode < ASGN_OPCODES) return opcode;
    APP_report("ASGN_start - OPCODE %u RUNS AS IDLE\n", opcode);
    actor->queue[0] = IDLE;
    return ASGN_IDLE;
}

bool interruptible(ActorRecord* actor)
{
    return actor->handlers.interruptible == nullptr || actor->handlers.interruptible(actor) == 1;
}

} // namespace

void ASGN_start(ActorRecord* actor)
{
    actor->flags |= ACTF_RESTARTED;
    for (;;) {
        uint8_t opcode = frontopcode(actor);
        actor->handlers = ASGN_table.handlers[opcode];
        // An opcode without a start handler counts as 0, so its entry stays at the front.
        uint16_t result = actor->handlers.start != nullptr ? actor->handlers.start(actor) : 0;
        // A finished idle entry leaves nothing to start after it.
        if (result != 1 || opcode == ASGN_IDLE) break;
        ASGN_popfront(actor);
    }
    if (ACT_human(actor)) {
        // The opcode is read from the queue again because a start handler may itself have changed
        // the front entry.
        const AssignmentControl& control = ASGN_table.control[actor->queue[0].opcode % ASGN_OPCODES];
        int32_t slot = actor->controller & 0x3F;
        if (control.fflevel != FF_KEEPLEVEL) FF_setlevel(slot, control.fflevel);
        if (control.ffeffect != 0) FF_play(slot, ACT_camerafacing(actor), 1.0f, control.ffeffect);
    }
}

void ASGN_setfront(ActorRecord* actor, const AssignmentEntry* entry)
{
    actor->queue[0] = *entry;
}

void ASGN_popfront(ActorRecord* actor)
{
    for (uint32_t i = 0; i + 1 < ASGN_QUEUE; ++i) {
        actor->queue[i] = actor->queue[i + 1];
        if (actor->queue[i].opcode == ASGN_IDLE) break;
    }
    // A full queue has no marker to shift down, so the place freed at the end must be made one.
    actor->queue[ASGN_QUEUE - 1].opcode = ASGN_IDLE;
}

void ASGN_insertsecond(ActorRecord* actor, const AssignmentEntry* entry)
{
    if (empty(actor)) {
        actor->queue[0] = *entry;
        actor->queue[1].opcode = ASGN_IDLE;
        ASGN_start(actor);
        return;
    }
    makeroom(actor, 1);
    actor->queue[1] = *entry;
}

void ASGN_insertnext(ActorRecord* actor, const AssignmentEntry* entry)
{
    ASGN_insertsecond(actor, entry);
}

void ASGN_replace(ActorRecord* actor, const AssignmentEntry* entry)
{
    // An entry that refuses interruption keeps running and the new order waits behind it, unless
    // the player is the one being updated now. Otherwise the front entry is discarded, not resumed
    // later.
    if (actor == ACT_updating || interruptible(actor)) {
        actor->queue[0] = *entry;
        ASGN_start(actor);
        return;
    }
    ASGN_insertsecond(actor, entry);
}

void ASGN_append(ActorRecord* actor, const AssignmentEntry* entry)
{
    if (empty(actor)) {
        ASGN_replace(actor, entry);
        return;
    }
    uint32_t at = endmarker(actor);
    if (at == ASGN_QUEUE) {
        APP_report("ASGN_append - QUEUE FULL, OPCODE %u REFUSED\n", entry->opcode);
        return;
    }
    actor->queue[at] = *entry;
    if (at + 1 < ASGN_QUEUE) actor->queue[at + 1].opcode = ASGN_IDLE;
}

void ASGN_pushfront(ActorRecord* actor, const AssignmentEntry* entry)
{
    // The marker is written in place of a shift, since places behind an empty front may hold stale
    // entries. Otherwise the interrupted entry moves to second place and follows when the new one
    // is popped.
    if (empty(actor))
        actor->queue[1].opcode = ASGN_IDLE;
    else
        makeroom(actor, 0);
    actor->queue[0] = *entry;
    ASGN_start(actor);
}

void ASGN_clear(ActorRecord* actor)
{
    for (AssignmentEntry& entry : actor->queue)
        entry.opcode = ASGN_IDLE;
    ASGN_start(actor);
}

void ASGN_clearall(ActorRecord* head)
{
    for (ActorRecord* actor = head; actor != nullptr; actor = actor->next)
        ASGN_clear(actor);
}

void ASGN_swapqueues(ActorRecord* a, ActorRecord* b)
{
    bool keepa = (a->flags & ACTF_SEQUENCE) != 0;
    bool keepb = (b->flags & ACTF_SEQUENCE) != 0;
    // Both queues are copied first because filling a would destroy what b still has to receive.
    AssignmentEntry olda[ASGN_QUEUE], oldb[ASGN_QUEUE];
    for (uint32_t i = 0; i < ASGN_QUEUE; ++i) {
        olda[i] = a->queue[i];
        oldb[i] = b->queue[i];
    }
    uint32_t froma = keepa ? 1 : 0, fromb = keepb ? 1 : 0;
    // Each side's places behind any kept front entry take the other's entries in order.
    for (uint32_t i = froma; i < ASGN_QUEUE; ++i) {
        // If only a keeps its front, its places 1 to 9 take b's entries 0 to 8 and b's last is
        // dropped; b's places 0 to 8 take a's 1 to 9, and its place 9 becomes idle.
        uint32_t source = fromb + (i - froma);
        a->queue[i] = source < ASGN_QUEUE ? oldb[source] : IDLE;
    }
    for (uint32_t i = fromb; i < ASGN_QUEUE; ++i) {
        uint32_t source = froma + (i - fromb);
        b->queue[i] = source < ASGN_QUEUE ? olda[source] : IDLE;
    }
}

int32_t ASGN_findqueued(int32_t team, int32_t slot, int32_t opcode, int32_t n, AssignmentEntry* out)
{
    ActorRecord* actor = ACT_lookup(team, slot);
    if (actor == nullptr) return -1;
    int32_t match = 0;
    for (uint32_t i = 0; i < ASGN_QUEUE && actor->queue[i].opcode != ASGN_IDLE; ++i) {
        if (actor->queue[i].opcode != opcode) continue;
        if (match == n) {
            *out = actor->queue[i];
            return match;
        }
        ++match;
    }
    return -1;
}

int32_t ASGN_makegoto(ActorRecord* actor, AssignmentEntry* out, int32_t x, int32_t y)
{
    if (actor->team < 2 && actor->slot < 11) {
        ASGN_spots[actor->team][actor->slot][0] = static_cast<int16_t>(x >> 16);
        ASGN_spots[actor->team][actor->slot][1] = static_cast<int16_t>(y >> 16);
    }
    *out = {3, {0, 0, 0}};
    // The spot and the entry are filled in either way; 0 tells the caller that an opcode 3 entry
    // is already queued.
    for (uint32_t i = 0; i < ASGN_QUEUE && actor->queue[i].opcode != ASGN_IDLE; ++i)
        if (actor->queue[i].opcode == 3) return 0;
    return 1;
}

void ASGN_setpace(int32_t level)
{
    ASGN_pace = static_cast<uint8_t>(GAME_state.kind == GAMEKIND_PRACTICE ? 2 : level);
}

int32_t ASGN_pacestep()
{
    static constexpr int32_t STEPS[3] = {0x40000, 0x80000, 0xC0000};
    return STEPS[ASGN_pace < 3 ? ASGN_pace : 2];
}
