// Placeholder until the game flow is built: a quit request goes to the front
// end's quit request; no pause, halftime or post-game menu opens and the
// frame rate is not watched.
#include "frontend/filekinds.h"
#include "game/pause.h"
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

int32_t PAUSE_poll(int32_t value)
{
    return value;
}

void PAUSE_run(int32_t controller)
{
    PENDING_note("PAUSE_run(%d)", controller);
}

void HALFTIME_run()
{
    PENDING_note("HALFTIME_run");
}

void FRAME_resetmonitor() {}

void FRAME_monitor() {}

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
