// Placeholder until input is built: no controller is attached.
#include "input/ctrl.h"
#include "pending/trace.h"

uint8_t CTRL_started = 0;

uint32_t CTRL_init()
{
    PENDING_note("CTRL_init");
    CTRL_started = 1;
    return 0;
}

uint32_t CTRL_pollpressed()
{
    return 0;
}

void CTRL_setpressmask(uint32_t mask)
{
    PENDING_note("CTRL_setpressmask(0x%X)", mask);
}
