// The player figures' tests: the demo set's "model01.dat", "igt.dat" and
// animation banks on drive T: (bank 5 resident in slot 4), a roster of 31
// teams, and characters of display type 7 in a pose of the demo frames.
#pragma once

#include "devdata/animbank_writer.h"
#include "devdata/archive_writer.h"
#include "devdata/demoset.h"
#include "graphics/object.h"
#include "platform/archive.h"
#include "platform/filetest.h"
#include "scene/anim.h"
#include "scene/uniform.h"

#include <gtest/gtest.h>

namespace unitest {

constexpr uint32_t TEAMS = 31;
constexpr uint32_t POSESLOT = 4;

inline uint32_t teamcount()
{
    return TEAMS;
}

// Writes the archives (through the drive's put) and opens the bank cache
// and the model archive.
template <class Put>
ArchiveHandle openworld(Put put)
{
    put("model01.dat", devdata::demo_models());
    put("igt.dat", devdata::demo_igt());
    std::vector<devdata::ArchiveMember> banks(devdata::DEMO_SPRITEENTRIES);
    for (auto& [entry, bytes] : devdata::demo_animbanks())
        banks[entry] = devdata::stored_member(bytes);
    put("sprites.dat", devdata::make_archive(banks).bytes);
    static const FixedSlotSpec FIXED[4] = {{15000, 0x09}, {15000, 0x08}, {15000, 0x08}, {4000, 0x36}};
    ANIM_openbank(ANIM_DYNAMICSLOTS, 4, FIXED, "sprites.dat", ANIM_DIRECTORYBYTES, nullptr);
    EXPECT_EQ(ANIM_loadresident(5), POSESLOT);
    ANIM_chainpools(8, 12);
    UNI_teamcount = teamcount;
    return ARC_open("model01.dat", 3528);
}

inline void closeworld(ArchiveHandle models)
{
    UNI_freeuniforms();
    ANIM_closebank();
    ANIM_freechainpools();
    if (models != ARC_NONE) ARC_close(models);
    UNI_teamcount = nullptr;
}

// A character of a kind at a field position, dressed, in demo frame 'frame'
// blended from 'previous' by 'blend'.
inline DisplayObject* makecharacter(DisplayLayer* layer, uint8_t kind, FixVec at, uint8_t number = 23,
                                    const char* name = "SMITH", uint8_t variant = 0)
{
    DisplayObject* object = OBJ_create(layer, ANIM_CHARACTERTYPE, nullptr);
    if (!object) return nullptr;
    object->x = at.x;
    object->y = at.y;
    object->z = at.z;
    const UniformLook look = {name, variant, kind, 72, number, 0};
    UNI_dressplayer(object, &look);
    CharacterAnimState* state = ANIM_characterstate(object);
    ANIM_setpose(state, POSESLOT << 16 | 0);
    ANIM_setprevpose(state, POSESLOT << 16 | 0);
    ANIM_setblend(state, 4096);
    return object;
}

inline void setpose(DisplayObject* object, uint16_t previous, uint16_t current, uint16_t blend, int32_t heading)
{
    CharacterAnimState* state = ANIM_characterstate(object);
    ANIM_setprevpose(state, POSESLOT << 16 | previous);
    ANIM_setpose(state, POSESLOT << 16 | current);
    ANIM_setblend(state, blend);
    ANIM_setheading(state, heading);
}

} // namespace unitest
