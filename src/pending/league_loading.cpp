// Placeholder until the fantasy league is built: its slots are the team
// numbers below 32, and its week screen is noted.
#include "frontend/week.h"
#include "league/season.h"
#include "pending/trace.h"

namespace {

constexpr uint32_t FANTASYSLOTS = 32;

} // namespace

uint32_t DRAFT_leagueslot(uint32_t team)
{
    return team < FANTASYSLOTS ? team : 0xFF;
}

// The fantasy league's week screen: noted, the week menu stays.
void FANT_weekopen()
{
    PENDING_note("FANT_weekopen");
}
