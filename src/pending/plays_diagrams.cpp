// Placeholder until the play diagrams are built: the receivers' button
// numbers are only noted.
#include "pending/trace.h"
#include "plays/records.h"

void PLAY_setreceiverbutton(int32_t receiver, int32_t button)
{
    PENDING_note("PLAY_setreceiverbutton(%d, %d)", receiver, button);
}
