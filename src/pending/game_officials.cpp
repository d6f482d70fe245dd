// Placeholder until the officials are built: there are none, so the ball is
// spotted for the next play at once, the chains are measured at once, and
// signals are only noted.
#include "game/clock.h"
#include "game/present.h"
#include "game/rules.h"
#include "onfield/ball.h"
#include "pending/trace.h"

void RULE_sendofficialtoball()
{
    PENDING_note("RULE_sendofficialtoball");
    BALL_placeatspot();
    RULE_ballspotted();
}

ActorRecord* RULE_official(int32_t)
{
    return nullptr;
}

void RULE_signal(int32_t signal)
{
    PENDING_note("RULE_signal(%d)", signal);
}

void RULE_measure()
{
    PENDING_note("RULE_measure");
    RULE_result.measuring = 0;
    RULE_announceresult();
}

void RULE_officialslive(int32_t live)
{
    PENDING_note("RULE_officialslive(%d)", live);
}
