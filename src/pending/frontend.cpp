// Placeholder until the front end is built: the front-end mode only renders
// frames and ends the program after a few seconds of them; the save-file
// kinds have their chunk layouts so that the store can make their images.
#include "frontend/frontend.h"
#include "frontend/filekinds.h"
#include "pending/trace.h"
#include "platform/app.h"
#include "platform/gamemain.h"
#include "platform/task.h"
#include "scene/frame.h"

FrontEndViews FE_viewports = {};

namespace {

// About five seconds of frames at the game's frame rate.
constexpr uint32_t FE_PLACEHOLDERFRAMES = 300;

uint32_t feframes = 0;

constexpr SaveChunkSpec chunk(const char* tag, uint32_t size)
{
    return SaveChunkSpec{tag, size, 0, nullptr, nullptr, nullptr, 0};
}

const SaveChunkSpec SEASON_CHUNKS[] = {chunk("SEAS", 2944), chunk("STAT", 52368), chunk("ROST", 5208),
                                       chunk("CREA", 6912), chunk("SINJ", 484),   chunk("DATE", 4)};
const SaveChunkSpec FRANCHISE_CHUNKS[] = {chunk("FRAN", 7064), chunk("SEAS", 2944), chunk("STAT", 52368),
                                          chunk("ROST", 5208), chunk("CREA", 6912), chunk("SINJ", 484),
                                          chunk("DATE", 4)};
const SaveChunkSpec SETTINGS_CHUNKS[] = {chunk("AREC", 252),  chunk("ROST", 5208), chunk("CREA", 6912),
                                         chunk("USET", 6740), chunk("CODE", 184),  chunk("DATE", 4)};
const SaveChunkSpec PROFILE_CHUNKS[] = {chunk("USPR", 3972)};
const SaveChunkSpec REPLAY_CHUNKS[] = {chunk("IRSV", 117902), chunk("DATE", 4)};
const SaveChunkSpec SAVEDGAME_CHUNKS[] = {chunk("SVGM", 23098), chunk("DATE", 4)};
const SaveChunkSpec CUSTOMTEAM_CHUNKS[] = {chunk("CTEM", 5255), chunk("DATE", 4)};

template <size_t N>
constexpr SaveFileDescriptor layout(const SaveChunkSpec (&chunks)[N])
{
    return SaveFileDescriptor{0, N, nullptr, nullptr, chunks};
}

const SaveFileDescriptor SEASON = layout(SEASON_CHUNKS);
const SaveFileDescriptor FRANCHISE = layout(FRANCHISE_CHUNKS);
const SaveFileDescriptor SETTINGS = layout(SETTINGS_CHUNKS);
const SaveFileDescriptor PROFILE = layout(PROFILE_CHUNKS);
const SaveFileDescriptor REPLAY = layout(REPLAY_CHUNKS);
const SaveFileDescriptor SAVEDGAME = layout(SAVEDGAME_CHUNKS);
const SaveFileDescriptor CUSTOMTEAM = layout(CUSTOMTEAM_CHUNKS);

} // namespace

const SaveFileDescriptor* const FE_chunksets[FE_FILEKINDS] = {&SEASON,  &FRANCHISE, &SEASON,    &SEASON,    &SETTINGS,
                                                              &PROFILE, &REPLAY,    &SAVEDGAME, &CUSTOMTEAM};
int16_t FE_saveslots[FE_FILEKINDS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};

intptr_t FE_mode(int32_t slots)
{
    PENDING_note("FE_mode(%d)", slots);
    if (AppState == APP_BACKTOFRONTEND) AppState = APP_RUNNING; // back in the front end
    TASK_tick();
    VIEW_renderframe();
    if (++feframes >= FE_PLACEHOLDERFRAMES) {
        feframes = 0;
        GAME_moderecord.mode = nullptr; // no next mode: the program ends
    }
    return 0;
}

// The front end's start-up and shutdown hook: a new run starts its frames anew.
void FE_stubhook()
{
    PENDING_note("FE_stubhook");
    feframes = 0;
}

int32_t FE_stubpassint(int32_t value)
{
    PENDING_note("FE_stubpassint(%d)", value);
    return value;
}

void FE_preloadteampics(ArchiveHandle archive)
{
    PENDING_note("FE_preloadteampics(%u)", archive);
}

void UI_setmenuflags(uint32_t flags)
{
    PENDING_note("UI_setmenuflags(%u)", flags);
}
