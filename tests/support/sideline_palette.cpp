/*
 * Sets up archives and figure palettes for the lifetime of one object. The constructor writes an
 * archive to the folder, then saves each global selection before replacing it, and the destructor
 * puts the saved selections back before closing the archive it opened. The colour check is
 * separate from that state: it reads a figure palette slot and compares it with a freshly built
 * copy of the demo palette.
 */
#include "support/sideline_palette.h"

#include "devdata/archive_writer.h"
#include "devdata/demoset.h"
#include "game/officials.h"
#include "graphics/palette.h"
#include "graphics/picture.h"
#include "platform/bytes.h"
#include "scene/figure.h"
#include "support/support.h"

#include <vector>

namespace support {

namespace {

constexpr uint32_t SIDELINE_FIGUREPALETTES = 4;

} // namespace

SidelinePalette::SidelinePalette(const std::filesystem::path& folder, uint32_t entrybytes)
{
    std::vector<devdata::ArchiveMember> members(devdata::DEMO_IGENTRIES, devdata::stored_member({}));
    std::vector<uint8_t> palette = devdata::demo_sidelinepalette();
    // A size below the palette's own cuts it short, and a larger one pads it with zero bytes.
    palette.resize(entrybytes);
    members[OFFICIALS_PALETTEENTRY] = devdata::stored_member(palette);
    write_file(folder / "ig.dat", devdata::make_archive(members).bytes);
    previous = PIC_getarchive();
    archive = ARC_open("ig.dat", devdata::DEMO_IGENTRIES * devdata::ARCHIVE_ENTRYBYTES);
    PIC_setarchive(archive);
    // The selected archive and the registers are both saved before SPR_setarchive, as the
    // destructor restores both.
    sprites = SPR_archive;
    for (uint32_t n = 0; n < SPR_SELECTORS; ++n)
        registers[n] = SPR_registers[n];
    SPR_setarchive(ARC_findbyname("sprites.dat"));
    FIG_initpalettes(SIDELINE_FIGUREPALETTES);
    // 0x4210 is 16 in each 5-bit channel. The initialiser names seven entries, so entries 7 to 15
    // are zero.
    const uint16_t grey[16] = {0, 0x4210, 0x4210, 0x4210, 0x4210, 0x4210, 0x4210};
    FIG_addpalette(16, grey);
}

SidelinePalette::~SidelinePalette()
{
    FIG_freepalettes();
    SPR_setarchive(sprites);
    // The registers are copied back after the archive is selected, so the saved values are the
    // ones that remain.
    for (uint32_t n = 0; n < SPR_SELECTORS; ++n)
        SPR_registers[n] = registers[n];
    // The earlier picture archive becomes current again before this one is closed, so the current
    // handle is not left on a closed archive.
    PIC_setarchive(previous);
    if (archive != ARC_NONE) ARC_close(archive);
}

bool SidelinePalette::holdsdemocolours(uint32_t slot)
{
    const PaletteDesc* desc = PAL_get(FIG_palette(slot));
    if (desc == nullptr || desc->count != 16 || desc->entries == nullptr) return false;
    const std::vector<uint8_t> bytes = devdata::demo_sidelinepalette();
    const auto* entries = static_cast<const uint32_t*>(desc->entries);
    for (uint32_t c = 0; c < 16; ++c) {
        // Each 5-bit channel is the top of the 8-bit one.
        const uint32_t colour = BYTES_le16(bytes.data() + 2 * c), entry = entries[c];
        if ((entry >> 19 & 31) != (colour >> 10 & 31) || (entry >> 11 & 31) != (colour >> 5 & 31) ||
            (entry >> 3 & 31) != (colour & 31))
            return false;
    }
    return true;
}

} // namespace support
