// The steps of game main's start-up that are routines of their own: the file
// layers and the saved-data store; and the mode that ends a loading transition.
#include "platform/app/gamemain.h"

#include "frontend/filekinds.h"
#include "frontend/frontend.h"
#include "frontend/saveslot.h"
#include "platform/app/loading.h"
#include "platform/disc.h"
#include "platform/fileop.h"
#include "platform/heap.h"
#include "platform/save.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t DISC_ROOTS = 30;
constexpr uint32_t DISC_LISTS = 1;
constexpr uint32_t DISC_FILES = 12;
constexpr uint32_t DISC_OPS = 12;
constexpr uint32_t FOLDER_CHARS = 260;

// Searched in this order below the program folder.
const char* const INSTALL_FOLDERS[] = {"", "rosters\\"};

// The images the store opens at start, in this order.
constexpr uint32_t STORE_KINDS[] = {FE_KIND_SEASON, FE_KIND_SETTINGS, FE_KIND_SAVEDGAME, FE_KIND_REPLAY,
                                    FE_KIND_CUSTOMTEAM};

} // namespace

void GAME_startfiles()
{
    FILE_init(0, 0);
    DISC_init(DISC_ROOTS, DISC_LISTS, DISC_FILES, DISC_OPS);
    int32_t list = DISC_createlist(DISC_ROOTS);
    for (const char* folder : INSTALL_FOLDERS) {
        char path[FOLDER_CHARS + 1];
        std::snprintf(path, sizeof path, "%s%s", FILE_programfolder(), folder);
        DISC_listaddroot(list, DISC_addroot(path));
    }
}

void GAME_openstore()
{
    auto* header = static_cast<uint8_t*>(MEM_allocorfail(0, SAVE_HEADERBYTES, "GAME_openstore"));
    GAME_moderecord.scratch = header;
    std::memset(header, 0, SAVE_HEADERBYTES);
    std::memcpy(header, "KV98", 5); // the magic and a 0 byte
    header[5] = 32;                 // a 16-bit 32 that the store passes along unused
    header[6] = 0;
    SAVE_openstore(header);
    MEM_free(0, header);
    GAME_moderecord.scratch = nullptr;

    for (uint32_t kind : STORE_KINDS)
        FE_saveslots[kind] = SAVE_createimage(FE_chunksets[kind]);
    // Drafts and tournaments load into the league slot with the seasons.
    FE_saveslots[FE_KIND_DRAFT] = FE_saveslots[FE_KIND_SEASON];
    FE_saveslots[FE_KIND_TOURNAMENT] = FE_saveslots[FE_KIND_SEASON];
    // No league record is active yet: the settings slot is the current one.
    FE_saveslot = FE_saveslots[FE_KIND_SETTINGS];
    GAME_moderecord.storeopen = 1;
}

intptr_t LOAD_finishmode(int32_t slots)
{
    LOAD_capture(slots);
    ModeRecord& modes = GAME_moderecord;
    if (modes.count >= 0 && modes.count <= 8) modes.args[modes.count] = -1;
    modes.count = 0;
    MEM_flushdeferred();
    for (uint32_t i = 0; i < 4; i++)
        FE_stubpassint(modes.args[i]);
    modes.mode = modes.next;
    return reinterpret_cast<intptr_t>(modes.mode);
}
