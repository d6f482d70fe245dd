// Placeholder until the play editor is built: it is never in its create mode
// and its on-field menu only notes the call.
#include "pending/trace.h"
#include "plays/editor.h"

void EDIT_buildfieldmenu()
{
    PENDING_note("EDIT_buildfieldmenu");
}

int32_t EDIT_createmode()
{
    return 0;
}
