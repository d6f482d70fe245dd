// Placeholder until the front-end mode is built: the modal frames only note
// the call, and the help box has no pictures of its own.
#include "frontend/frontend.h"
#include "pending/trace.h"

void FE_refresh()
{
    PENDING_note("FE_refresh");
}

void FE_pollrefresh()
{
    PENDING_note("FE_pollrefresh");
}

DisplayObject* FE_helpboxpicture(uint32_t)
{
    return nullptr;
}
