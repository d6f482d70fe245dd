// The players and officials of the scene rigs, placed and dressed alike in
// both programs' rigs so that their frames can be laid side by side: the
// kicking side on its 35-yard line, the receivers spread toward their end
// zone, everyone running the demo run clip; four officials about them.
#pragma once

#include "graphics/object.h"
#include "onfield/actor.h"
#include "scene/anim.h"
#include "scene/figure.h"
#include "scene/stadium.h"
#include "scene/uniform.h"

namespace support {

// A figure of the figures scene: sprite id of the set at (x, y) field units,
// facing its heading, or a copy led by another; cache frames kept when asked.
inline DisplayObject* scene_figure(DisplayLayer* layer, uint16_t type, const SpriteSet* set, uint16_t id, int32_t x,
                                   int32_t y, uint16_t heading, DisplayObject* leader = nullptr, uint32_t cache = 0,
                                   uint8_t flags = 0)
{
    constexpr int32_t FIELDUNIT = 1 << 16;
    FigureCreate record = {};
    record.set = set;
    record.selector = id;
    record.cachewidth = 16;
    record.cacheheight = 32;
    record.x = x * FIELDUNIT;
    record.y = y * FIELDUNIT;
    record.size = 256;
    record.cachecount = cache;
    record.templateobject = leader;
    record.flags = flags;
    DisplayObject* object = OBJ_create(layer, type, &record);
    if (object && !leader) static_cast<FigureInstance*>(object->instance)->script.heading = heading;
    return object;
}

inline void scene_placeplayers()
{
    constexpr int32_t yard = 1 << 20;
    for (int32_t team = 0; team < 2; ++team)
        for (int32_t slot = 0; slot < 11; ++slot) {
            ActorRecord* actor = ACT_slots[team][slot];
            if (!actor || !actor->figure) continue;
            DisplayObject* figure = actor->figure;
            if (team == 0) {
                figure->x = (slot - 5) * 4 * yard + yard / 2;
                figure->y = -35 * yard + (slot % 2) * yard;
                ACT_setfacing(actor, 0);
            } else {
                figure->x = ((slot % 4) * 2 - 3) * 5 * yard;
                figure->y = (5 + (slot / 4) * 12) * yard;
                ACT_setfacing(actor, 2048);
            }
            const UniformLook look = {nullptr, 0, uint8_t(team), 72, uint8_t(10 + slot), uint8_t(slot * 20)};
            UNI_dressplayer(figure, &look);
            ANIM_playdirect(figure, ANIMKEY_RUN);
        }
}

inline void scene_makeofficials(DisplayObject* officials[4])
{
    constexpr int32_t yard = 1 << 20;
    const int32_t spots[4][2] = {{-25, -20}, {25, -20}, {0, 45}, {-27, 10}};
    for (int32_t i = 0; i < 4; ++i) {
        DisplayObject* official = OBJ_create(SCENE_figurelayer, ANIM_CHARACTERTYPE, nullptr);
        officials[i] = official;
        if (!official) continue;
        official->x = spots[i][0] * yard;
        official->y = spots[i][1] * yard;
        ANIM_setskeleton(official, 1);
        const UniformLook look = {nullptr, uint8_t(i & 1), uint8_t(2 + (i & 1)), 72, 0, 0};
        UNI_dressplayer(official, &look);
        ANIM_playdirect(official, i == 3 ? 1 : 0);
    }
}

} // namespace support
