// Placeholder until the game flow is built: a quit request goes to the front
// end's quit request.
#include "frontend/filekinds.h"
#include "game/postplay.h"
#include "game/setup.h"
#include "pending/trace.h"
#include "platform/app.h"
#include "scene/hooks.h"

uint16_t PAUSE_check()
{
    PENDING_note("PAUSE_check");
    return static_cast<uint16_t>(FE_quitrequest());
}

namespace {

// The frame render asks the quit question.
[[maybe_unused]] const bool scenehookset = [] {
    SCENE_hooks.quitcheck = PAUSE_check;
    return true;
}();

} // namespace

// The halftime step is only noted.
void HALFTIME_start(FieldEvent*)
{
    PENDING_note("HALFTIME_start");
}
