// Placeholder until the rules are built: the field-goal kicker's rule event
// at his kicking spot is only noted.
#include "game/rules.h"
#include "pending/trace.h"

void RULE_kickerset()
{
    PENDING_note("RULE_kickerset");
}
