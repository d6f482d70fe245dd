// The profile scene: while a profile is edited its team stands in both team
// records with its playbooks, depth charts and audibles, so that the editors
// work on real data; the lineup and audibles edited there go back into the
// profile whenever the profile options come up again.
#include "frontend/femode.h"
#include "frontend/profilescreens.h"
#include "game/lineup.h"
#include "game/setup.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/picture.h"
#include "platform/archive.h"
#include "plays/editor.h"
#include "plays/playbook.h"
#include "plays/profile.h"

#include <cstring>

uint8_t FE_sceneflags = 0;
uint8_t FE_scenestore = 0;
EditedPlay* EDIT_practicestate = nullptr;

namespace {

constexpr uint32_t OFFENCEBOOKBYTES = 74800, DEFENCEBOOKBYTES = 18000;
constexpr int32_t COACHENTRY = 139, GLYPHENTRY = 140;
constexpr int32_t HOLDINGENTRIES[2] = {69, 73};

struct Scene {
    EditedPlay record;
    ArchiveHandle holding;
    bool taken[2];
    ArchiveHandle pictures; // the picture archive before the scene chose the books'
};
Scene scene = {};

// Step 1: the holding entries the editors use and the playbook slots.
void takearchives()
{
    scene.holding = ARC_findbyname("holding.dat");
    for (uint32_t i = 0; i < 2; i++) {
        // The demo set may lack an entry: the editors then find none.
        const bool present = scene.holding != ARC_NONE && ARC_entrysize(scene.holding, HOLDINGENTRIES[i]) > 0;
        scene.record.entries[i] = present ? ARC_getentry(scene.holding, HOLDINGENTRIES[i]) : nullptr;
        scene.taken[i] = scene.record.entries[i] != nullptr;
    }
    scene.record.bookarchive = FE_state.ig;
    scene.pictures = PIC_setarchive(FE_state.ig);
    PLAY_initbooks(OFFENCEBOOKBYTES, DEFENCEBOOKBYTES, FE_state.ig, COACHENTRY, GLYPHENTRY);
}

// Steps 2-5: the profile's team in both records, its books and lineups.
void loadteam()
{
    const uint8_t team = PROF_curteam();
    GAME_setup.teams[0] = GAME_setup.teams[1] = team;
    LINEUP_loadgameteams(team, team, 0);
    for (InGameTeam& t : GAME_teams)
        t.bookteam = static_cast<int16_t>(PROF_curplaybook());
    PLAY_chooseteamplaybooks();
    PLAY_loadteamoffense(0);
    PLAY_loadteamdefense(0);
    if (FE_sceneflags & FE_SCENERESET) {
        PLAY_waitbook(0);
        PLAY_waitbook(1);
        PLAY_loaddefaultaudibles(0, 0);
        PLAY_loaddefaultaudibles(0, 1);
        PROF_setcustomcount(0);
        PROF_setcustomflag(0);
    }
    // The team's injuries came in with it.
    if (FE_sceneflags & FE_SCENEDEPTH) LINEUP_builddepthcharts(0);
}

} // namespace

void FE_scenebuild(int32_t takerecord)
{
    if (PROF_current() == nullptr) return;
    for (InGameTeam& t : GAME_teams)
        t.profileflags = 0;
    if (takerecord) {
        EDIT_practicestate = &scene.record;
        scene.record.edited = scene.record.offensive = scene.record.changed = 0;
    }
    if (!(FE_sceneflags & FE_SCENEBUILT)) {
        takearchives();
        loadteam();
        FE_sceneflags = FE_SCENEBUILT;
        if (FE_scenestore) {
            PROF_storesubs(&GAME_teams[0]);
        } else {
            PROF_applysubs(&GAME_teams[0]);
            PROF_applysubs(&GAME_teams[1]);
        }
        FE_scenestore = 0;
        for (InGameTeam& t : GAME_teams) {
            t.profileflags |= 1;
            t.profileslot = static_cast<uint16_t>(PROF_currentslot());
        }
    }
    // The audible and substitution screens edit team record 0: what they
    // changed reaches the profile here, each time the options come up.
    PROF_storesubs(&GAME_teams[0]);
}

void FE_scenetear(int32_t clearpointer)
{
    if (FE_sceneflags & FE_SCENEBUILT) {
        PLAY_freebooks();
        for (uint32_t i = 0; i < 2; i++)
            if (scene.taken[i]) ARC_release(scene.holding, HOLDINGENTRIES[i]);
        scene.taken[0] = scene.taken[1] = false;
        scene.record.entries[0] = scene.record.entries[1] = nullptr;
        PIC_setarchive(scene.pictures);
    }
    FE_sceneflags = 0;
    if (clearpointer) EDIT_practicestate = nullptr;
}
