// Placeholder until user control of the players is built: every controller
// plays with the first built-in button layout, hands-off is off, no human
// takes a player over, no input check finishes an assignment and a rumble
// is only noted.
#include "onfield/user.h"
#include "onfield/usercontrol.h"
#include "pending/trace.h"

namespace {
const ButtonLayout FIRSTLAYOUT = {
    {CTRL_BUTTON1, CTRL_BUTTON2, CTRL_BUTTON4, CTRL_BUTTON3, CTRL_BUTTON5, CTRL_BUTTON6, CTRL_BUTTON8, CTRL_BUTTON7}};
}

const ButtonLayout* USER_buttonlayout(int32_t)
{
    return &FIRSTLAYOUT;
}

int32_t USER_handsoff()
{
    return 0;
}

void USER_checktakeover(ActorRecord*) {}

int32_t USER_mousereleased(const ActorRecord*)
{
    return 0;
}

uint16_t USER_inputcheck(ActorRecord*)
{
    return 0;
}

void USER_rumble(ActorRecord*, int32_t strength, int32_t time)
{
    PENDING_note("USER_rumble(%d,%d)", strength, time);
}
