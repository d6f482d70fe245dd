// The font slots: opening the font archive, loading a font entry into a slot
// with its colour tables, and freeing slots.
#include "graphics/font.h"

#include "graphics/display.h"
#include "graphics/image.h"
#include "platform/bytes.h"
#include "platform/heap.h"

#include <cstring>

// Keeps a fixed table of loaded fonts and fills it from archive entries or from bytes in memory.
// FONT_load fetches an entry and passes it to FONT_loadbytes, which checks it, copies its measures
// into the first free slot and leaves the sheet pointer aimed into the bytes. The entry therefore
// has to stay held until FONT_free gives it back. FONT_INUSE alone marks a slot as taken.
FontSlot FONT_slots[FONT_SLOTS];
ArchiveHandle FONT_archive = ARC_NONE;
int32_t FONT_kerning = 1;
FontBounds FONT_bounds = {INT32_MAX, INT32_MAX, 0, 0};

namespace {

bool FONT_validslot(int32_t slot)
{
    return slot >= 0 && slot < FONT_SLOTS;
}

// The sheet must lie wholly inside the entry: glyph count x cell width pixels
// a row, line height rows, two pixels a byte.
bool FONT_sheetfits(const uint8_t* bytes, uint32_t size)
{
    if (size < FONT_HEADERBYTES) return false;
    // Worked out in 64 bits, because three 16-bit factors or a large sheet offset could wrap 32
    // bits and pass the check.
    uint64_t pixels = uint64_t(BYTES_le16(bytes + FONT_GLYPHCOUNT)) * BYTES_le16(bytes + FONT_CELLWIDTH) *
                      BYTES_le16(bytes + FONT_LINEHEIGHT);
    uint64_t start = uint64_t(FONT_COLOURTABLE) + BYTES_le32(bytes + FONT_SHEETOFFSET);
    return start + (pixels + 1) / 2 <= size;
}

} // namespace

int32_t FONT_openarchive(int32_t, int32_t, int32_t, const char* name, uint32_t directorybytes)
{
    FONT_archive = ARC_open(name, directorybytes);
    // Only the flags are cleared, so fonts still loaded must go through FONT_closeall first.
    for (FontSlot& slot : FONT_slots)
        slot.flags = 0;
    return 4;
}

ArchiveHandle FONT_closeall()
{
    // Slots go before the archive closes, since FONT_free needs the open handle to release their
    // entries.
    for (int32_t slot = 0; slot < FONT_SLOTS; ++slot)
        FONT_free(slot);
    ArchiveHandle result = ARC_close(FONT_archive);
    FONT_archive = ARC_NONE;
    return result;
}

int32_t FONT_loadbytes(int32_t entry, uint8_t* bytes, uint32_t size)
{
    int32_t index = 0;
    while (index < FONT_SLOTS && (FONT_slots[index].flags & FONT_INUSE))
        ++index;
    // Every check comes before the slot is touched, so a failed load leaves it free.
    if (index == FONT_SLOTS || !bytes || !FONT_sheetfits(bytes, size)) return -1;
    uint16_t* own = static_cast<uint16_t*>(MEM_alloc(0, 2 * FONT_COLOURS));
    if (!own) return -1;

    FontSlot& slot = FONT_slots[index];
    slot.entry = int16_t(entry);
    for (uint32_t i = 0; i < 5; ++i)
        slot.header[i] = BYTES_le16(bytes + FONT_GLYPHCOUNT + 2 * i);
    for (int32_t i = 0; i < FONT_WIDTHS; ++i)
        slot.widths[i] = int16_t(BYTES_le16(bytes + FONT_WIDTHTABLE + 2 * i));
    slot.sheet = bytes + FONT_COLOURTABLE + BYTES_le32(bytes + FONT_SHEETOFFSET);
    slot.colours = own;
    // The entry's table is rewritten as the display shows it, so it is kept
    // as 16-bit values the program owns from here on.
    uint8_t* table = bytes + FONT_COLOURTABLE;
    slot.displaycolours = reinterpret_cast<uint16_t*>(table);
    for (uint32_t k = 0; k < FONT_COLOURS; ++k) {
        uint16_t e = BYTES_le16(table + 2 * k);
        // Swaps the outer five-bit fields and keeps the middle one: 0x7C00 becomes 0x001F, then
        // 0x801F unless its index is a multiple of 16.
        uint16_t colour = uint16_t(((e >> 10) & 0x1F) | ((e & 0x1F) << 10) | (e & 0x03E0));
        if (k % 16 != 0) colour |= 0x8000;
        own[k] = colour;
        uint16_t shown = DISP_settings.depth == 16 ? IMG_displaycolour(&own[k]) : own[k];
        std::memcpy(table + 2 * k, &shown, 2);
    }
    slot.flags = FONT_INUSE;
    return index;
}

int32_t FONT_load(int32_t entry)
{
    int32_t index = 0;
    while (index < FONT_SLOTS && (FONT_slots[index].flags & FONT_INUSE))
        ++index;
    if (index == FONT_SLOTS) return -1;
    uint8_t* bytes = ARC_getentry(FONT_archive, entry);
    if (!bytes) return -1;
    int32_t slot = FONT_loadbytes(entry, bytes, ARC_entrysize(FONT_archive, entry));
    // On success the entry stays held, because the slot's sheet points into it.
    if (slot < 0) ARC_release(FONT_archive, entry);
    return slot;
}

void FONT_free(int32_t index)
{
    if (!FONT_validslot(index)) return;
    FontSlot& slot = FONT_slots[index];
    // A shared slot only forgets its pointer; the owning slot frees the data.
    if ((slot.flags & FONT_INUSE) && !(slot.flags & FONT_SHARED)) {
        if (FONT_archive != ARC_NONE) ARC_release(FONT_archive, slot.entry);
        MEM_free(0, slot.colours);
    }
    slot.colours = nullptr;
    slot.flags = 0;
}

void FONT_setflags(int32_t slot, uint16_t bits)
{
    if (FONT_validslot(slot)) FONT_slots[slot].flags |= bits;
}

int32_t FONT_hook(int32_t value)
{
    return value;
}
