// Placeholder until the ball is put at the spot of the next snap: it is only
// noted.
#include "onfield/ball.h"
#include "pending/trace.h"

void BALL_placeatspot()
{
    PENDING_note("BALL_placeatspot");
}
