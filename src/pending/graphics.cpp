// Placeholder until the graphics core is built: the display starts (or refuses
// when a test asks), frames are paced by the game tick and counted for
// PIGSKIN_FRAMES, and nothing is drawn.
#include "graphics/display.h"
#include "graphics/displaykind.h"
#include "graphics/object.h"
#include "graphics/picture.h"
#include "graphics/texture.h"
#include "host/clock.h"
#include "host/settings.h"
#include "input/ctrl.h"
#include "pending/trace.h"
#include "platform/app.h"

uint32_t DISP_gameticks = 0;
bool DISP_refusestart = false;
DisplayObjectTypeTable OBJ_fetypetable = {440, 36, {}};

namespace {

constexpr uint32_t GAME_TICKMS = 17;

uint32_t lasttick = 0;
uint32_t remainder = 0;
uint32_t frames = 0;

} // namespace

uint32_t DISP_start(const void*)
{
    PENDING_note("DISP_start");
    DISP_kind = DISP_KIND_DIRECT3D;
    if (DISP_refusestart) APP_fatal("Unable to Initialize Hardware.\n");
    DISP_gameticks = 0;
    lasttick = HOST_tickcount();
    remainder = 0;
    frames = 0;
    CTRL_started = 0;
    return 1;
}

void DISP_shutdown()
{
    PENDING_note("DISP_shutdown");
}

int32_t DISP_hook(int32_t value)
{
    PENDING_note("DISP_hook(%d)", value);
    return value;
}

uint16_t DISP_width()
{
    return 640;
}

uint16_t DISP_height()
{
    return 480;
}

int32_t DISP_present()
{
    return 1;
}

// The frame pacing itself; the frame counted here is the presented one, so a
// run limited by PIGSKIN_FRAMES ends after that many, as a confirmed quit.
void DISP_waitframe()
{
    uint32_t start = DISP_gameticks;
    for (bool first = true; DISP_gameticks == start; first = false) {
        if (!first) HOST_clockspin();
        uint32_t now = HOST_tickcount();
        uint32_t elapsed = now - lasttick;
        if (elapsed == 0) continue;
        lasttick = now;
        DISP_gameticks += elapsed / GAME_TICKMS;
        remainder += elapsed % GAME_TICKMS;
        if (remainder >= GAME_TICKMS) {
            remainder -= GAME_TICKMS;
            DISP_gameticks++;
        }
    }
    frames++;
    uint32_t limit = HOST_settings().frames;
    if (limit != 0 && frames >= limit) AppState = APP_QUIT;
}

void DISP_snapshotkey()
{
    PENDING_note("DISP_snapshotkey");
}

void TEX_restorepages()
{
    PENDING_note("TEX_restorepages");
}

void OBJ_settypetable(DisplayObjectTypeTable* table)
{
    PENDING_note("OBJ_settypetable(%s)", table == &OBJ_fetypetable ? "front end" : "other");
}

void OBJ_shutdown()
{
    PENDING_note("OBJ_shutdown");
}

DisplayLayer* OBJ_createlayer(uint32_t count, uint32_t type, const void*)
{
    PENDING_note("OBJ_createlayer(%u,%u)", count, type);
    return nullptr;
}

DisplayObject* OBJ_create(DisplayLayer*, uint32_t type, const void* parameters)
{
    if (type == PIC_TYPE && parameters) {
        const auto* create = static_cast<const PictureCreate*>(parameters);
        PENDING_note("OBJ_create(picture %d at %d,%d)", create->picture, create->x, create->y);
    } else {
        PENDING_note("OBJ_create(%u)", type);
    }
    return nullptr;
}

void OBJ_destroy(DisplayLayer*, DisplayObject*)
{
    PENDING_note("OBJ_destroy");
}

DisplayObject* OBJ_show(DisplayObject* object)
{
    return object;
}

ArchiveHandle PIC_openarchive(uint32_t, const char* name, uint32_t directorybytes)
{
    PENDING_note("PIC_openarchive(%s,%u)", name, directorybytes);
    return 1;
}

int32_t PIC_closearchive()
{
    PENDING_note("PIC_closearchive");
    return 0;
}
