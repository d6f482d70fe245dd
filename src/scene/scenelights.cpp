// The last steps of the scene set-up: the lights with the group that holds
// the player figures, and the ball with the uniforms of the game.
#include "game/records/setup.h"
#include "game/records/state.h"
#include "game/records/team.h"
#include "graphics/object.h"
#include "graphics/sprite.h"
#include "platform/build.h"
#include "scene/anim.h"
#include "scene/figure.h"
#include "scene/hooks.h"
#include "scene/model.h"
#include "scene/sceneint.h"
#include "scene/stadium.h"
#include "scene/uniform.h"

void SCENE_setlighting()
{
    FIG_allocbuffer(8192);
    ANIM_setup();
    SPR_setarchive(ARC_findbyname("sprites.dat"));
    if (BUILD_variant.lightsdefault)
        FIG_lightsdefault();
    else
        FIG_lightsreset();
    SCENE_setconditions(SCENE_stadiumrow()->lightrow);
    DisplayObject* group = OBJ_create(SCENE_layer, OBJ_GROUP, nullptr);
    SCENE_objects.figuregroup = group;
    SCENE_figurelayer = group ? GROUP_layer(group) : nullptr;
    if (SCENE_figurelayer) OBJ_setlayercallbacks(SCENE_figurelayer, FIG_lighttick, nullptr);
    // Where the game start applies the detail options later, not here.
    if (BUILD_variant.applydetail) return;
    UNI_setshadows(SCENE_option(USET_SHADOWS));
    UNI_setdetail(SCENE_option(USET_PLAYERS));
}

void SCENE_createball(ArchiveHandle models)
{
    const ModelCreate record = {0, 0, nullptr, BUILD_variant.ballentry, models};
    if (SCENE_hooks.createball) SCENE_hooks.createball(SCENE_layer, &record);
    // The officials' two slots share one number: the uniform set-up's word (0) plus 1.
    const int32_t officials = 1;
    const int32_t teams[UNI_KINDS] = {GAME_teams[0].info[0], GAME_teams[1].info[0], officials, officials};
    const uint8_t choices[UNI_KINDS] = {uint8_t(GAME_teams[0].uniformset), uint8_t(GAME_teams[1].uniformset), 0, 1};
    UNI_loaduniforms(models, nullptr, teams, choices);
}
