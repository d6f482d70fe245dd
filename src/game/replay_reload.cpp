// The scene rebuilt around the teams in the game records: the stadium, sky,
// weather and end zones of the game now in them and both teams' uniforms,
// with the players' own number textures made anew on them. A replay file
// brings another game's teams and stadium; the running game's come back the
// same way.
#include "game/replay.h"
#include "game/replayint.h"

#include "game/lineup.h"
#include "game/records/setup.h"
#include "game/records/state.h"
#include "game/team.h"
#include "graphics/object.h"
#include "graphics/picture.h"
#include "onfield/actor.h"
#include "onfield/records/actor.h"
#include "platform/archive.h"
#include "platform/build.h"
#include "platform/heap.h"
#include "platform/loadscreen.h"
#include "scene/stadium.h"
#include "scene/uniform.h"

namespace {

constexpr char MODELS[] = "model01.dat";
constexpr uint32_t MODELDIRECTORY = 3528;
constexpr char TEAMPICTURES[] = "igt.dat";
constexpr uint32_t TEAMPICTUREDIRECTORY = 50100;

void drop(DisplayObject*& object)
{
    if (object != nullptr && SCENE_layer != nullptr) OBJ_destroy(SCENE_layer, object);
    object = nullptr;
}

// The objects the stadium, the weather and the end zones made; the figures,
// the ball and the goal posts stay.
void dropstadium()
{
    SceneObjects& o = SCENE_objects;
    for (DisplayObject** object : {&o.stadium, &o.grass, &o.markings, &o.fadelines, &o.host, &o.sky, &o.endzones[0],
                                   &o.endzones[1], &o.midfield})
        drop(*object);
    for (DisplayObject*& object : o.precipitation)
        drop(object);
}

// Each player's own number texture, made on his team's base image, goes
// with the uniforms it was made on (where the program frees it).
void dropnumbers()
{
    if (BUILD_variant.freenumber == nullptr) return;
    for (int32_t i = 0; i < REPLAY_PLAYERS; ++i)
        if (const ActorRecord* actor = ACT_lookup(i / 11, i % 11); actor != nullptr && actor->figure != nullptr)
            BUILD_variant.freenumber(actor->figure);
}

} // namespace

void REPLAY_reloadscene()
{
    // The scoreboard and the panels keep showing the running game's team
    // pictures; the records restored from the file have none of their own.
    LINEUP_reattachteampictures();
    // Without a scene (no game running) there is nothing to rebuild.
    if (SCENE_layer == nullptr) return;
    dropstadium();
    MEM_flushdeferred();
    LOAD_start();
    ArchiveHandle models = ARC_findbyname(MODELS);
    const bool openedmodels = models == ARC_NONE;
    if (openedmodels) models = ARC_open(MODELS, MODELDIRECTORY);
    GAME_conditions.stadium = static_cast<uint16_t>(GAME_state.stadium);
    if (models != ARC_NONE) {
        const ArchiveHandle kept = GAME_conditions.modelarchive;
        GAME_conditions.modelarchive = models;
        SCENE_buildstadium(models);
        GAME_conditions.modelarchive = kept;
    }
    SCENE_setsky();
    SCENE_setweather();
    if (openedmodels && models != ARC_NONE) ARC_close(models);
    LOAD_step();
    // The end zones close the picture archive they were built from.
    const ArchiveHandle pictures = PIC_getarchive();
    if (PIC_openarchive(0, TEAMPICTURES, TEAMPICTUREDIRECTORY) != ARC_NONE) SCENE_buildendzones();
    PIC_setarchive(pictures);
    LOAD_step();
    dropnumbers();
    for (int32_t side = 0; side < 2; ++side)
        UNI_reloadteam(side, GAME_teams[side].info[0], static_cast<uint8_t>(GAME_teams[side].uniformset));
    // The players dressed again: their numbers on the reloaded uniforms.
    if (BUILD_variant.freenumber != nullptr) LINEUP_dressfield();
    LOAD_stop();
}
