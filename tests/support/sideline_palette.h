// The officials' sideline palette on a test's drive: an "ig.dat" whose
// palette entry is the demo set's (or cut short), opened as the current
// picture archive over a fresh figure palette table whose slot 0 is already
// taken, so that a figure given the palette shows another slot than its
// create record's; the sprite archive selected as the scene's set-up does.
// Everything is put back when it goes.
#pragma once

#include "graphics/sprite.h"
#include "platform/archive.h"

#include <cstdint>
#include <filesystem>

namespace support {

class SidelinePalette {
public:
    SidelinePalette(const std::filesystem::path& folder, uint32_t entrybytes);
    ~SidelinePalette();
    SidelinePalette(const SidelinePalette&) = delete;
    SidelinePalette& operator=(const SidelinePalette&) = delete;

    // Whether the figure palette in the slot holds the demo entry's colours.
    static bool holdsdemocolours(uint32_t slot);

private:
    ArchiveHandle archive = ARC_NONE, previous = ARC_NONE, sprites = ARC_NONE;
    const SpriteSet* registers[SPR_SELECTORS] = {};
};

} // namespace support
