// Placeholder until issue S2 (the built-in font and on-screen text of
// pigskinsw): no font is converted and no text is drawn.
#include "softbuild/text.h"
#include "pending/trace.h"

void SW_loadfont()
{
    PENDING_note("SW_loadfont");
}

void SW_drawtextlist() {}
