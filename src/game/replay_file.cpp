// The replay file: the "IRSV" chunk of the replay save image, written from the
// game image and the recording buffer, and read back, checked and shown inside
// the running game, which is given back exactly afterwards.
#include "game/replay.h"
#include "game/replayint.h"

#include "frontend/detail.h"
#include "frontend/filekinds.h"
#include "game/fieldmode.h"
#include "game/pause.h"
#include "game/pregame.h"
#include "game/records/state.h"
#include "game/records/team.h"
#include "game/resume.h"
#include "game/savedgame.h"
#include "game/setup.h"
#include "game/start.h"
#include "input/ctrl.h"
#include "input/keymap.h"
#include "onfield/records/phys.h"
#include "platform/app.h"
#include "platform/build.h"
#include "platform/heap.h"
#include "platform/report.h"
#include "platform/save.h"
#include "platform/task.h"
#include "scene/frame.h"
#include "scene/sceneobj.h"
#include "sound/crowd.h"
#include "sound/speech.h"

#include <cstring>
#include <vector>

namespace {

constexpr char TAG[] = "IRSV";
// The front end's game kind while a replay file is shown.
constexpr int16_t GAMEKIND_REPLAYSHOWN = 9;

int16_t replayslot()
{
    return FE_saveslots[FE_KIND_REPLAY];
}

// A heap block freed when it goes out of scope.
struct Block {
    explicit Block(uint32_t bytes) : data(static_cast<uint8_t*>(MEM_alloc(0, bytes))) {}
    ~Block()
    {
        if (data != nullptr) MEM_free(0, data);
    }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    uint8_t* data;
};

// The running game and its recording, so that a replay shown inside it
// changes nothing.
void keepgame(uint8_t* out)
{
    GAME_buildsavedgame(out);
    std::memcpy(out + SAVEDGAME_BYTES, REPLAY_g.buffer, REPLAY_BUFFERBYTES);
}

// The front end's game records, which the replay's image replaces for the
// replay's own game: its two team records (with the playbook team and the
// profile each side is bound to), the game and play records and the wind.
// They are given back when that game is torn down, so that the next game
// starts from what the front end had, not from the replay's game (another
// playbook team would give a seeded game another course).
struct FrontEndRecords {
    InGameTeam teams[2];
    GameState state;
    PlayState play;
    int32_t winddirection, windspeed;
};
FrontEndRecords frontendrecords;

void keepfrontend()
{
    FrontEndRecords& kept = frontendrecords;
    kept.teams[0] = GAME_teams[0];
    kept.teams[1] = GAME_teams[1];
    kept.state = GAME_state;
    kept.play = GAME_play;
    kept.winddirection = PHYS_winddirection;
    kept.windspeed = PHYS_windspeed;
}

void givefrontendback()
{
    const FrontEndRecords& kept = frontendrecords;
    GAME_teams[0] = kept.teams[0];
    GAME_teams[1] = kept.teams[1];
    GAME_state = kept.state;
    GAME_play = kept.play;
    PHYS_winddirection = kept.winddirection;
    PHYS_windspeed = kept.windspeed;
}

// Outside a game: the replay's own game started from its image (a resumed
// game, whose resume task is not wanted), the recording shown in it, and the
// game torn down, which gives the frame back to the front end.
int32_t showoutside(const std::vector<uint8_t>& file)
{
    keepfrontend();
    // The replay's teams are taken whole; the game keeps its own kind.
    const int16_t kind = GAME_setup.kind;
    GAME_setup.kind = GAMEKIND_REPLAYSHOWN;
    const bool restored = GAME_restoregame(file.data());
    GAME_setup.kind = kind;
    if (!restored) {
        givefrontendback();
        return 0;
    }
    resumeFlag = 1;
    GAME_start(0);
    resumeFlag = 0;
    TASK_removebyroutine(GAME_resumetask);
    REPLAY_init();
    if (REPLAY_g.buffer == nullptr) {
        game_teardown();
        givefrontendback();
        return 0;
    }
    REPLAY_g.available = 1;
    SPCH_stop();
    CROWD_stoploops();
    std::memcpy(REPLAY_g.buffer, file.data() + SAVEDGAME_BYTES, REPLAY_BUFFERBYTES);
    REPLAY_view();
    game_teardown();
    givefrontendback();
    return 1;
}

} // namespace

intptr_t REPLAY_filemode(int32_t)
{
    // The machine test plays its recorded play in mode 6 and keeps its kind,
    // which brings the front end back to the detail settings.
    const bool machine = GAME_setup.kind == FE_GAMEKINDMACHINETEST;
    REPLAY_g.machinetest = machine ? 1 : 0;
    // No pause chose the viewer's controller: the first keyboard takes it,
    // not the pauser of a game played before.
    PAUSE_state.controller = PAUSE_ANYCONTROLLER;
    if (REPLAY_load() == 0) {
        // The refusal was reported; the front end comes back.
        CTRL_setmode(CTRL_MODEMENU);
        AppState = APP_BACKTOFRONTEND;
    }
    REPLAY_g.machinetest = 0;
    GAME_setup.kind = machine ? FE_GAMEKINDMACHINETEST : 0;
    return 0;
}

int32_t REPLAY_save()
{
    if (REPLAY_g.buffer == nullptr || replayslot() < 0) return 0;
    uint8_t* chunk = SAVE_chunkdata(TAG, replayslot());
    if (chunk == nullptr) return 0;
    keepgame(chunk);
    return SAVE_sealchunk(TAG, replayslot()) != 0 ? 1 : 0;
}

int32_t REPLAY_load()
{
    const int16_t slot = replayslot();
    // A chunk shorter than its layout reads as none.
    if (slot < 0 || SAVE_chunkdata(TAG, slot) == nullptr) {
        APP_report("REPLAY_load - NO REPLAY TO SHOW\n");
        return 0;
    }
    Block loaded(REPLAY_FILEBYTES);
    if (loaded.data == nullptr || SAVE_readchunk(TAG, loaded.data, slot, REPLAY_FILEBYTES) == 0) {
        APP_report("REPLAY_load - THE REPLAY CANNOT BE READ\n");
        return 0;
    }
    // Nothing is applied before both halves pass their checks.
    if (!GAME_checkimage({loaded.data, SAVEDGAME_BYTES}) ||
        !RPB_check({loaded.data + SAVEDGAME_BYTES, REPLAY_BUFFERBYTES}))
        return 0;
    if (REPLAY_g.buffer == nullptr) {
        // The file's game is started around the replay; the game's own heap
        // must not hold what outlives its start.
        std::vector<uint8_t> kept(loaded.data, loaded.data + REPLAY_FILEBYTES);
        MEM_free(0, loaded.data);
        loaded.data = nullptr;
        return showoutside(kept);
    }
    Block running(REPLAY_FILEBYTES);
    if (running.data == nullptr) {
        APP_report("REPLAY_load - NO ROOM TO KEEP THE GAME\n");
        return 0;
    }
    const int16_t kind = GAME_setup.kind;
    const int32_t available = REPLAY_g.available, watched = REPLAY_g.watched;
    REPLAY_g.savescene = 0;
    keepgame(running.data);
    REPLAY_savescene();
    // The replay's teams are taken whole.
    GAME_setup.kind = GAMEKIND_REPLAYSHOWN;
    GAME_restoregame(loaded.data);
    REPLAY_reloadscene();
    // The running game's sideline stands beside another game's field; the
    // software build has none.
    if (BUILD_variant.sidelinefigures) SCENE_hidesidelines();
    std::memcpy(REPLAY_g.buffer, loaded.data + SAVEDGAME_BYTES, REPLAY_BUFFERBYTES);
    REPLAY_g.available = 1;
    REPLAY_view();
    // The running game back, byte for byte, with the kind it had.
    GAME_restoregame(running.data);
    std::memcpy(REPLAY_g.buffer, running.data + SAVEDGAME_BYTES, REPLAY_BUFFERBYTES);
    GAME_setup.kind = kind == GAMEKIND_REPLAYSHOWN ? 0 : kind;
    REPLAY_g.available = available;
    REPLAY_g.watched = static_cast<uint16_t>(watched);
    REPLAY_reloadscene();
    REPLAY_restorescene();
    if (BUILD_variant.sidelinefigures) SCENE_showsidelines();
    VIEW_cleartransient();
    MEM_flushdeferred();
    REPLAY_g.savescene = 1;
    return 1;
}
