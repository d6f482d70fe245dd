// Placeholder until user control of the players is built: every controller
// plays with the first built-in button layout, hands-off is off, no human
// takes a player over and no input check finishes an assignment.
#include "onfield/user.h"
#include "onfield/usercontrol.h"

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

// ---- switching and the active controllers ---------------------------------------
// Switching is always allowed, no controller is in the game and none presses
// anything, so nobody is taken over by a human yet.

namespace {
const uint8_t NOCONTROLLERS[1] = {0xFF};
}

int32_t USER_anyinput(const ActorRecord*)
{
    return 0;
}

int32_t USER_canswitch()
{
    return 1;
}

const uint8_t* USER_activelist()
{
    return NOCONTROLLERS;
}

int32_t USER_controllerteam(int32_t)
{
    return 0;
}
