// Placeholder until the mouse pointer's contexts are built: there is never a
// context, and a restart of the pointer only notes the call.
#include "input/pointer.h"
#include "pending/trace.h"

void MOUSE_init()
{
    PENDING_note("MOUSE_init");
}

void MOUSE_shutdown()
{
    PENDING_note("MOUSE_shutdown");
}

void MOUSE_popcontext(int32_t mode)
{
    PENDING_note("MOUSE_popcontext(%d)", mode);
}

int32_t MOUSE_contextmode()
{
    return -1;
}
