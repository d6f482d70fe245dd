// The assignment table: argument counts, control records and the handlers
// of the 70 opcodes, and the per-frame dispatch of a player's front
// entry through it.
#include "onfield/asgnbasic.h"
#include "onfield/assign.h"
#include "onfield/blocking.h"
#include "onfield/defence.h"
#include "onfield/handlers.h"
#include "onfield/lineup.h"
#include "onfield/offence.h"
#include "onfield/usercontrol.h"
#include "scene/pair.h"

namespace {

// The argument count of each opcode, as play scripts use it.
constexpr uint8_t ARGCOUNT[ASGN_OPCODES] = {0, 1, 3, 3, 3, 1, 0, 0, 0, 0, 3, 2, 0, 0, 1, 0, 2, 0, 0, 0, 3, 0, 2, 0,
                                            1, 3, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 3, 1, 2, 0, 2, 0, 1, 3, 3, 3, 3, 3,
                                            0, 0, 1, 2, 2, 2, 2, 0, 3, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Force-feedback level and effect of each opcode.
constexpr AssignmentControl CONTROL[ASGN_OPCODES] = {
    {0, 0}, {6, 0}, {1, 0}, {1, 0}, {6, 0}, {3, 2}, {0, 0}, {6, 0}, {1, 0}, {1, 0}, // 0-9
    {1, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 0}, {1, 0}, {1, 0}, // 10-19
    {1, 4}, {3, 2}, {1, 7}, {3, 2}, {1, 7}, {2, 0}, {4, 0}, {2, 0}, {2, 0}, {2, 0}, // 20-29
    {2, 0}, {2, 7}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {2, 0}, {0, 0}, {2, 0}, {1, 7}, // 30-39
    {1, 0}, {1, 0}, {6, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {2, 0}, {1, 7}, {1, 0}, // 40-49
    {1, 0}, {0, 0}, {2, 0}, {1, 0}, {6, 0}, {6, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, // 50-59
    {2, 0}, {6, 0}, {6, 0}, {6, 0}, {6, 0}, {6, 0}, {6, 0}, {6, 0}, {6, 0}, {6, 0}, // 60-69
};

// Interruptible: 1 the shared yes, 0 the shared no, 2 the row's own routine.
constexpr uint8_t INTERRUPTIBLE[ASGN_OPCODES] = {1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 0, 1, 1, 0, 1, 1, 1, 1, 1, 0, 0, 1, 0,
                                                 0, 1, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1,
                                                 1, 1, 1, 0, 2, 2, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

uint16_t never(ActorRecord*)
{
    return 0;
}

AssignmentTable build()
{
    AssignmentTable table = {};
    for (uint32_t op = 0; op < ASGN_OPCODES; ++op) {
        table.argcount[op] = ARGCOUNT[op];
        table.control[op] = CONTROL[op];
        table.limits[op] = {{255, 255, 255}};
        // The paired animations' two rows are the pair layer's; every other
        // row is filled by the behaviour that owns its opcode.
        AssignmentHandlers row = {never, never, nullptr, never, never};
        if (op == PAIR_LEADOPCODE || op == PAIR_FOLLOWOPCODE) row = PAIR_handlers[op - PAIR_LEADOPCODE];
        bool basic = ASGN_basichandlers(op, &row);
        basic = ASGN_defencehandlers(op, &row) || basic;
        basic = ASGN_offencehandlers(op, &row) || basic;
        basic = ASGN_zonehandlers(op, &row) || ASGN_kickhandlers(op, &row) || basic;
        basic = ASGN_blockhandlers(op, &row) || basic;
        basic = ASGN_officialhandlers(op, &row) || basic;
        UserCheck check = USER_rowcheck(op);
        row.inputcheck = check != nullptr ? check : never;
        if (!basic && INTERRUPTIBLE[op] == 1) row.interruptible = ASGN_yes;
        if (!basic && INTERRUPTIBLE[op] == 0) row.interruptible = ASGN_no;
        table.handlers[op] = row;
    }
    // Opcode 49 does nothing and never finishes; 55 is a marker that finishes at once.
    // Argument limits of the defence's opcodes: man coverage's role and sub-step, the jam's receiver slot.
    table.limits[25] = {{5, 255, 5}};
    table.limits[60] = {{10, 255, 255}};
    // The offence's: the go-for-the-ball variant, the catch kind and style,
    // the quarterback's special, the stiff arm's side, the fake's kind.
    table.limits[12] = {{4, 255, 255}};
    table.limits[40] = {{3, 2, 255}};
    table.limits[42] = {{4, 255, 255}};
    table.limits[50] = {{2, 255, 255}};
    table.limits[54] = {{1, 255, 255}};
    // Zone coverage's zone and anchor angle, the lanes' angle.
    table.limits[36] = {{255, 127, 255}};
    table.limits[43] = {{255, 14, 255}};
    table.limits[44] = {{255, 127, 255}};
    table.limits[45] = {{255, 12, 255}};
    table.limits[46] = {{255, 12, 255}};
    // The roughing window's penalty kind.
    table.limits[38] = {{18, 255, 255}};
    table.handlers[49] = {never, never, never, ASGN_yes, never};
    table.handlers[55] = {ASGN_yes, never, never, ASGN_yes, never};
    return table;
}

void popandstart(ActorRecord* actor)
{
    ASGN_popfront(actor);
    ASGN_start(actor);
}

} // namespace

AssignmentTable ASGN_table = build();

uint16_t ASGN_yes(ActorRecord*)
{
    return 1;
}

uint16_t ASGN_no(ActorRecord*)
{
    return 0;
}

void ASGN_frame(ActorRecord* actor)
{
    actor->flags &= ~ACTF_RESTARTED;
    actor->deferredheading = -1;
    if (ACT_human(actor)) {
        if ((actor->flags & ACTF_HUMANSUSPENDED) == 0) USER_inputgate(actor);
        if ((actor->flags & ACTF_HUMANSUSPENDED) != 0) {
            if (USER_mousereleased(actor) != 0) actor->flags &= ~ACTF_HUMANSUSPENDED;
            AssignmentRoutine check = actor->handlers.inputcheck;
            if (check != nullptr && check(actor) == 1 && (actor->flags & ACTF_RESTARTED) == 0) popandstart(actor);
        }
    }
    AssignmentRoutine update = actor->handlers.update;
    if (update != nullptr && update(actor) == 1 && (actor->flags & ACTF_RESTARTED) == 0) popandstart(actor);
}

void ASGN_settleall(ActorRecord* head)
{
    for (ActorRecord* actor = head; actor != nullptr; actor = actor->next) {
        if ((actor->flags & ACTF_SEQUENCE) != 0) continue;
        actor->flags &= ~ACTF_RESTARTED;
        AssignmentRoutine resume = actor->handlers.resume;
        if (resume != nullptr && resume(actor) == 1 && (actor->flags & ACTF_RESTARTED) == 0) popandstart(actor);
    }
}
