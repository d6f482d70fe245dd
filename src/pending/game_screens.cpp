// Placeholder until the in-game scoring, scoreboard and drive-summary screens
// are built: each launcher's screen reports its title and goes back at once,
// and the drive summary shows nothing, so the menu opens again on its item.
#include "frontend/screen.h"
#include "game/pauseint.h"
#include "pending/trace.h"

namespace {

void enter(void*) {}
void leave(void*) {}
int32_t back(void*, Control*, int32_t)
{
    SCREEN_back();
    return SCREEN_HANDLED;
}

const ScreenDescriptor scoring = {enter, back, leave, nullptr, "SCORINGsummary", nullptr, SCREEN_DEFAULTBACKDROP,
                                  0xFF,  0,    0};
const ScreenDescriptor scoreboard = {enter, back, leave, nullptr, "SCOREBOARD", nullptr, SCREEN_DEFAULTBACKDROP,
                                     0xFF,  0,    0};

} // namespace

void PAUSE_openscoring()
{
    SCREEN_push(&scoring);
}

void PAUSE_openscoreboard()
{
    SCREEN_push(&scoreboard);
}

void DRIVE_build()
{
    PENDING_note("DRIVE_build");
}

void DRIVE_run() {}

void DRIVE_free() {}
