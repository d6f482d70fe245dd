// The sprite tests' fixture: drive T: with heap 0, the palette table and the
// archives, a "sprites.dat" written from the test's sets and handed to the
// sprite sets, a figure record standing alone (no layer) and the reports kept.
#pragma once

#include "devdata/archive_writer.h"
#include "devdata/sprite_writer.h"
#include "graphics/object.h"
#include "graphics/sprite.h"
#include "host/log.h"
#include "platform/filetest.h"
#include "scene/figure.h"
#include "support/trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace spritetest {

using devdata::SpriteSequenceData;
using devdata::SpriteSetData;

class SpriteTest : public filetest::DriveT {
protected:
    void SetUp() override
    {
        DriveT::SetUp();
        filetest::startheaparchives("pigskin3d.exe", true, 8 << 20);
        object.instance = &figure;
        object.type = SPR_UPRIGHT;
        HOST_logcapture(true);
    }
    void TearDown() override
    {
        HOST_logcapture(false);
        HOST_logtaken();
        SPR_setview(nullptr);
        SPR_shutdown();
        SPR_setarchive(ARC_NONE);
        filetest::stopheaparchives(true, true);
        DriveT::TearDown();
    }

    // Writes the entries as "sprites.dat" and opens it for the sprite sets.
    void writeentries(const std::vector<std::vector<uint8_t>>& entries)
    {
        std::vector<devdata::ArchiveMember> members;
        for (const auto& entry : entries)
            members.push_back(devdata::stored_member(entry));
        const auto image = devdata::make_archive(members);
        put("sprites.dat", image.bytes);
        ArchiveHandle archive = ARC_open("sprites.dat", image.directorybytes);
        ASSERT_NE(archive, ARC_NONE);
        SPR_setarchive(archive);
    }
    // The sets as entries 0, 1, ...; the first is the register of selector 0.
    std::vector<const SpriteSet*> load(const std::vector<SpriteSetData>& sets)
    {
        std::vector<std::vector<uint8_t>> entries;
        for (const SpriteSetData& set : sets)
            entries.push_back(devdata::make_spriteset(set));
        writeentries(entries);
        std::vector<const SpriteSet*> out;
        for (size_t n = 0; n < sets.size(); n++)
            out.push_back(SPR_loadset(static_cast<int32_t>(n)));
        SPR_registers[0] = out.empty() ? nullptr : out[0];
        return out;
    }
    // One set of the sequences (sprite ids 0, 1, ...), no frames.
    const SpriteSet* loadsequences(const std::vector<std::vector<uint16_t>>& sequences)
    {
        SpriteSetData set;
        for (const auto& words : sequences)
            set.sequences.push_back({static_cast<uint32_t>(set.sequences.size()), words});
        return load({set})[0];
    }
    static std::vector<std::string> reports() { return HOST_logtaken(); }

    DisplayObject object = {};
    FigureInstance figure = {};
};

} // namespace spritetest
