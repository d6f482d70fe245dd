// Placeholder until the assignment behaviours are built: the start of every
// row that no built part fills (the general-purpose rows, the paired
// animations' 52 and 53 and the officials' 61-69 are built) notes its opcode and answers 0, so the entry stands like
// opcode 49 (the per-frame update and resume answer 0 without a note).
#include "onfield/assign.h"
#include "onfield/handlers.h"
#include "pending/trace.h"
#include "scene/pair.h"

#include <array>
#include <utility>

namespace {

template <uint32_t Op>
uint16_t start(ActorRecord* actor)
{
    PENDING_note("ASGN_start op %u slot %u/%u", Op, actor->team, actor->slot);
    return 0;
}

uint16_t running(ActorRecord*)
{
    return 0;
}

template <size_t... Ops>
constexpr std::array<AssignmentRoutine, ASGN_OPCODES> starts(std::index_sequence<Ops...>)
{
    return {start<Ops>...};
}

constexpr auto STARTS = starts(std::make_index_sequence<ASGN_OPCODES>());

} // namespace

AssignmentHandlers ASGN_rowhandlers(uint32_t opcode)
{
    if (opcode == PAIR_LEADOPCODE || opcode == PAIR_FOLLOWOPCODE) return PAIR_handlers[opcode - PAIR_LEADOPCODE];
    AssignmentRoutine first = opcode < ASGN_OPCODES ? STARTS[opcode] : running;
    return {first, running, running, running, running};
}
