// The players and officials of pigskinsw's scene for the scene tests and the
// scene benchmark, beside the ground and props of SoftSceneRig: the demo
// set's animation banks opened as at game start (players on bank 5,
// officials on bank 15), both sides' and the officials' uniforms from
// "igt.dat", and 22 players lined up for the kick-off on the kicking side's
// 35 and the receiving side's 45, with 4 officials about them, each dressed
// with a name and number and standing in the first pose of his bank; and,
// when asked, the game's markers over them: cursors and edge pointers.
#pragma once

#include "devdata/demoset.h"
#include "graphics/object.h"
#include "graphics/sprite.h"
#include "onfield/markers.h"
#include "platform/build.h"
#include "scene/anim.h"
#include "scene/edge.h"
#include "scene/figure.h"
#include "softbuild/field.h"
#include "softbuild/scene_rig.h"
#include "softbuild/uniform.h"

#include <cstdint>
#include <vector>

namespace swtest {

class SoftScenePlayers {
public:
    static constexpr uint32_t PLAYERS = 22, OFFICIALS = 4;

    // The rig's folder gets "sprites.dat" (before the rig's build).
    explicit SoftScenePlayers(SoftSceneRig& scene) : rig(scene)
    {
        rig.put("sprites.dat", devdata::demo_archive("sprites.dat"));
    }
    ~SoftScenePlayers() { teardown(); }
    SoftScenePlayers(const SoftScenePlayers&) = delete;
    SoftScenePlayers& operator=(const SoftScenePlayers&) = delete;

    // After the rig's build of the same conditions: banks, uniforms and the
    // 26 figures in the rig's layer; false when a step failed.
    bool build(const SoftSceneConditions& c)
    {
        ANIM_setup();
        opened = true;
        const uint32_t playerbank = slotof(5), officialbank = slotof(15);
        if (playerbank == ANIM_slotcount || officialbank == ANIM_slotcount) return false;
        const uint16_t teams[SWUNI_KINDS] = {uint16_t(c.teams[0]), uint16_t(c.teams[1]), 0, 0};
        const uint16_t flags[SWUNI_KINDS] = {0, 1, 0, 0};
        UNI_loaduniforms(rig.models, teams, flags);
        loaded = true;
        if (UNI_soft.worksize == 0) return false;
        UNI_framereset();
        groundbuckets();
        for (uint32_t i = 0; i < PLAYERS + OFFICIALS; i++) {
            DisplayObject* figure = OBJ_create(rig.layer, 7, nullptr);
            if (!figure) return false;
            figures.push_back(figure);
            const bool official = i >= PLAYERS;
            const uint32_t side = official ? 0 : i / 11, slot = official ? i - PLAYERS : i % 11;
            const AppearanceRecord look = {NAMES[slot],
                                           0,
                                           uint8_t(official ? 2 : side),
                                           uint8_t(70 + slot % 6),
                                           0,
                                           uint8_t(official ? 10 + slot : 1 + 7 * slot)};
            UNI_setappearance(figure, &look);
            place(figure, official, side, slot);
            CharacterAnimState* state = ANIM_characterstate(figure);
            const uint32_t pose = (official ? officialbank : playerbank) << 16;
            ANIM_setpose(state, pose);
            ANIM_setprevpose(state, pose);
            ANIM_setblend(state, 4096);
        }
        return true;
    }

    // The camera behind the kicking side as the game shows a kick-off: a
    // dozen yards back and a few up, the figures large enough to show their
    // parts.
    static void linecamera()
    {
        CAM_main.y = -28 * YARD;
        CAM_main.z = 5 * YARD;
        CAM_main.orientation[0] = 1024 + 120;
    }

    // The markers as the game start makes them (the figure palettes, the
    // pointers' image set, then the cursors and pointers), shown as a game
    // with three controllers shows them: their cursors under players 4, 6
    // and 13 and the carrier's under the kicker (5), and their pointers
    // toward three players beyond the view's edges (0, 1 and 10).  Call
    // after build; false when a step failed.
    bool markers()
    {
        FIG_initpalettes(36);
        palettes = true;
        SPR_setarchive(ARC_findbyname("sprites.dat"));
        // The markers' set, loaded as the ball's shadow loads it.
        if (!SPR_setforid(USER_ANIMMARKER)) SPR_registers[USER_ANIMMARKER >> 8] = SPR_loadset(1);
        EDGE_loadimage(rig.models, BUILD_variant.pointerentry);
        USER_createmarkers(rig.layer);
        marked = true;
        const UserMarkers& m = USER_markers;
        static constexpr uint32_t UNDER[4][2] = {{0, 4}, {1, 6}, {2, 13}, {USER_CARRIERCURSOR, 5}};
        for (const auto& [cursor, player] : UNDER) {
            DisplayObject* c = m.cursors[cursor];
            if (!c || player >= figures.size()) return false;
            c->x = figures[player]->x;
            c->y = figures[player]->y;
            c->z = 0;
            OBJ_show(c);
        }
        static constexpr uint32_t TOWARD[3] = {0, 1, 10};
        for (uint32_t k = 0; k < 3; ++k) {
            DisplayObject* pointer = m.pointers[k];
            if (!pointer || TOWARD[k] >= figures.size()) return false;
            SCENE_setpointertarget(pointer, figures[TOWARD[k]]);
            EDGE_setfigure(pointer, figures[TOWARD[k]]);
            OBJ_show(pointer);
        }
        // The game's frame steps the sprite scripts, which choose the
        // cursors' first frames.
        SPR_updatelayer(rig.layer, 1);
        return true;
    }

    void teardown()
    {
        if (marked) {
            const UserMarkers& m = USER_markers;
            for (DisplayObject* o : m.slotcarriers)
                if (o && o != m.cursors[USER_CARRIERCURSOR]) OBJ_destroy(rig.layer, o);
            for (DisplayObject* o : m.cursors)
                if (o) OBJ_destroy(rig.layer, o);
            for (DisplayObject* o : m.pointers)
                if (o) OBJ_destroy(rig.layer, o);
            for (DisplayObject* o : m.arrows)
                if (o) OBJ_destroy(rig.layer, o);
            for (DisplayObject* o : m.icons)
                if (o) OBJ_destroy(rig.layer, o);
            if (m.landing) OBJ_destroy(rig.layer, m.landing);
            USER_freemarkers();
            EDGE_freeimage();
            SPR_shutdown();
            SPR_setarchive(ARC_NONE);
        }
        marked = false;
        if (palettes) FIG_freepalettes();
        palettes = false;
        for (DisplayObject* figure : figures)
            OBJ_destroy(rig.layer, figure);
        figures.clear();
        if (loaded) UNI_freeuniforms();
        loaded = false;
        if (opened) ANIM_closebank();
        opened = false;
    }

    std::vector<DisplayObject*> figures; // the 22 players, then the 4 officials

private:
    static constexpr int32_t YARD = 1 << 20;
    static constexpr const char* NAMES[11] = {"ABEL",   "BROOKS", "CRANE", "DUVAL",  "EADS",       "FINCH",
                                              "GARCIA", "HALE",   "IVES",  "JORDAN", "KOWALCZYK-L"};

    // The slot the game's bank set-up put a resident bank in.
    static uint32_t slotof(uint32_t bank)
    {
        for (uint32_t s = 0; s < ANIM_slotcount; ++s)
            if (ANIM_slots[s].bank == bank) return s;
        return ANIM_slotcount;
    }

    // The figures are drawn from the depth-sorted list, between the buckets:
    // the ground goes below them, as the game's stadium set-up hangs it (the
    // grass first, then the end zones).
    void groundbuckets()
    {
        bool grass = true;
        for (DisplayObject* object = rig.layer->first; object; object = object->next) {
            if (object->type != FMAP_TYPE || FIELD_instance(object)->kind != FIELD_TURF) continue;
            FIELD_setbucket(object, grass ? 30 : 27);
            grass = false;
        }
    }

    // The kicking side (0) in a line on its 35 facing down the field, the
    // receiving side in two lines near its end, the officials about them.
    void place(DisplayObject* figure, bool official, uint32_t side, uint32_t slot)
    {
        int32_t x = 0, y = 0, heading = 0;
        if (official) {
            static const int32_t SPOTS[OFFICIALS][2] = {{-28, -10}, {28, 0}, {0, 20}, {-10, 40}};
            x = SPOTS[slot][0];
            y = SPOTS[slot][1];
            heading = 1024;
        } else if (side == 0) {
            x = -25 + 5 * int32_t(slot);
            y = -16;
            heading = 0;
        } else {
            const bool front = slot < 6;
            x = front ? -20 + 8 * int32_t(slot) : -16 + 8 * int32_t(slot - 6);
            y = front ? 5 : 25 + 5 * int32_t(slot % 2);
            heading = 2048;
        }
        figure->x = x * YARD;
        figure->y = y * YARD;
        figure->z = 0;
        ANIM_setheading(ANIM_characterstate(figure), heading);
    }

    SoftSceneRig& rig;
    bool opened = false, loaded = false, marked = false, palettes = false;
};

} // namespace swtest
