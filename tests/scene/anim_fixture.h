// The animation tests' set-up: a drive holding "sprites.dat" (65 entries)
// with the demo banks and the banks a test adds, the bank cache opened on it,
// and bare characters (display type 7 with an animation head).
#pragma once

#include "devdata/animbank_writer.h"
#include "devdata/archive_writer.h"
#include "graphics/display.h"
#include "graphics/object.h"
#include "host/log.h"
#include "platform/archive.h"
#include "platform/filetest.h"
#include "platform/framestate.h"
#include "platform/rand.h"
#include "scene/anim.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace animtest {

constexpr uint32_t ENTRIES = 65;

// A character the tests own: a type-7 object whose instance is the head.
struct Character {
    DisplayObject object{};
    CharacterHead head{};
    Character()
    {
        object.type = ANIM_CHARACTERTYPE;
        object.instance = &head;
        head.scale = 256;
    }
    CharacterAnimState& state() { return head.anim; }
};

// A bank of skeleton 0 with the demo skeleton and frames, one clip (key 1)
// per script, variant 0 each.
inline devdata::AnimBankSpec scriptbank(const std::vector<std::vector<int16_t>>& scripts)
{
    devdata::AnimBankSpec bank;
    bank.joints = devdata::demo_skeleton();
    bank.frames = devdata::demo_frames(false);
    bank.scripts = scripts;
    for (size_t s = 0; s < scripts.size(); ++s)
        bank.clips.push_back({static_cast<uint16_t>(1 + s), {{static_cast<uint16_t>(s), {0, 0, 0, 0}}}});
    return bank;
}

class AnimTest : public filetest::DriveT {
protected:
    void SetUp() override
    {
        DriveT::SetUp();
        filetest::startheaparchives("pigskin3d.exe", false);
        for (auto& [entry, bytes] : devdata::demo_animbanks())
            entries[entry] = bytes;
        savedticks = DISP_gameticks;
        savedframeticks = VIEW_frameticks;
        VIEW_frameticks = 1;
        HOST_logcapture(true);
        HOST_logtaken();
    }

    void TearDown() override
    {
        ARC_waitreads(0);
        ANIM_closebank();
        ANIM_freechainpools();
        ANIM_actorhooks = {};
        ANIM_setlookatbypass(0);
        HOST_logcapture(false);
        DISP_gameticks = savedticks;
        VIEW_frameticks = savedframeticks;
        filetest::stopheaparchives(false, true);
        DriveT::TearDown();
    }

    // Writes the archive; entries not given are empty.
    void writearchive()
    {
        std::vector<devdata::ArchiveMember> members(ENTRIES);
        for (auto& [entry, bytes] : entries)
            members[entry] = devdata::stored_member(bytes);
        put("sprites.dat", devdata::make_archive(members).bytes);
    }

    // Opens the cache with the game's fixed slots and no resident bank.
    void open()
    {
        writearchive();
        static const FixedSlotSpec FIXED[4] = {{15000, 0x09}, {15000, 0x08}, {15000, 0x08}, {4000, 0x36}};
        ANIM_openbank(ANIM_DYNAMICSLOTS, 4, FIXED, "sprites.dat", ANIM_DIRECTORYBYTES, nullptr);
    }

    // Opens the cache with one resident bank of the given scripts (entry 30)
    // and starts a character on it; returns the bank's slot.
    uint32_t openscripts(Character& c, const std::vector<std::vector<int16_t>>& scripts)
    {
        entries[30] = devdata::make_animbank(scriptbank(scripts));
        open();
        const uint32_t slot = ANIM_loadresident(30);
        EXPECT_EQ(slot, 4u);
        ANIM_initcharacter(&c.object);
        return slot;
    }

    std::vector<std::string> reports() { return HOST_logtaken(); }

    std::map<uint32_t, std::vector<uint8_t>> entries;
    uint32_t savedticks = 0;
    uint16_t savedframeticks = 0;
};

} // namespace animtest
