// Placeholder until the commentary and celebration rules are built: the
// commentary chance draws its number, every celebration is allowed, and no
// lying animation is started for an injured player.
#include "game/penalty.h"
#include "game/rules.h"
#include "pending/trace.h"
#include "platform/rand.h"

void RULE_commentchance(int32_t event, int32_t percent)
{
    PENDING_note("RULE_commentchance(%d,%d)", event, percent);
    RAND_range(100);
}

int32_t RULE_celebrationallowed(const ActorRecord*)
{
    return 1;
}

int32_t INJ_animready(const ActorRecord*)
{
    return 0;
}
