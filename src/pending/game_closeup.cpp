// Placeholder until game flow's close-ups are built: the close-up camera's
// mode wishes nothing and a close-up is only noted.
#include "game/closeup.h"
#include "onfield/actor.h"
#include "pending/trace.h"

void CLOSEUP_update(CameraRecord*) {}

void CLOSEUP_start(ActorRecord* actor, int32_t kind)
{
    PENDING_note("CLOSEUP_start slot %u/%u kind %d", actor->team, actor->slot, kind);
}
