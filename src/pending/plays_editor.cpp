// Placeholder until the play editor is built: it is never in its create mode
// and its on-field menu only notes the call.
#include "input/mouse.h"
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

namespace {

// The pointer opens the editor's on-field menu.
[[maybe_unused]] const bool pointerhookset = [] {
    MOUSE_modehooks.editing = EDIT_createmode;
    MOUSE_modehooks.editormenu = EDIT_buildfieldmenu;
    return true;
}();

} // namespace
