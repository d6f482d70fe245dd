// Placeholder until the front end is built: the front-end mode only renders
// frames and ends the program after a few seconds of them; the save-file
// kinds have their layouts so that the store can make their images.
#include "frontend/frontend.h"
#include "frontend/filekinds.h"
#include "graphics/display.h"
#include "pending/trace.h"
#include "platform/app.h"
#include "platform/mode.h"
#include "platform/task.h"
#include "scene/frame.h"

FrontEndViews FE_viewports = {};

namespace {

// About five seconds of frames at the game's frame rate.
constexpr uint32_t FE_PLACEHOLDERFRAMES = 300;

uint32_t feframes = 0;
uint32_t feticks = 0; // the game tick counter at the last frame

// The franchise layout is the front end's own; the others are the store's.
const SaveChunkSpec FRANCHISE_CHUNKS[] = {
    {"FRAN", 7064, 0, nullptr, nullptr, nullptr, 0},  {"SEAS", 2944, 0, nullptr, nullptr, nullptr, 0},
    {"STAT", 52368, 0, nullptr, nullptr, nullptr, 0}, {"ROST", 5208, 0, nullptr, nullptr, nullptr, 0},
    {"CREA", 6912, 0, nullptr, nullptr, nullptr, 0},  {"SINJ", 484, 0, nullptr, nullptr, nullptr, 0},
    {"DATE", 4, 0, nullptr, nullptr, nullptr, 0}};
const SaveFileDescriptor FRANCHISE = {0, 7, nullptr, nullptr, FRANCHISE_CHUNKS};

} // namespace

const SaveFileDescriptor* const FE_chunksets[FE_FILEKINDS] = {
    &SAVE_seasonlayout,  &FRANCHISE,         &SAVE_seasonlayout,    &SAVE_seasonlayout,    &SAVE_settingslayout,
    &SAVE_profilelayout, &SAVE_replaylayout, &SAVE_savedgamelayout, &SAVE_customteamlayout};
int16_t FE_saveslots[FE_FILEKINDS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};

intptr_t FE_mode(int32_t slots)
{
    PENDING_note("FE_mode(%d)", slots);
    // Game main starts the tick counter anew in every run: so do the frames.
    if (DISP_gameticks < feticks) feframes = 0;
    feticks = DISP_gameticks;
    if (AppState == APP_BACKTOFRONTEND) AppState = APP_RUNNING; // back in the front end
    TASK_tick();
    VIEW_renderframe();
    if (++feframes >= FE_PLACEHOLDERFRAMES) {
        feframes = 0;
        GAME_moderecord.mode = nullptr; // no next mode: the program ends
    }
    return 0;
}

void FE_preloadteampics(ArchiveHandle archive)
{
    PENDING_note("FE_preloadteampics(%u)", archive);
}
