// Placeholder until the mouse pointer is built: the mouse slot is remembered,
// the pointer never writes its mask and its stick stays centred.
#include "input/mouse.h"

namespace {

int32_t mouseslot = -1;

} // namespace

void MOUSE_setcontrollerslot(int32_t slot)
{
    mouseslot = slot;
}

int32_t MOUSE_getcontrollerslot()
{
    return mouseslot;
}

void MOUSE_update() {}

void MOUSE_stickpos(int32_t* x, int32_t* y)
{
    *x = 0;
    *y = 0;
}
