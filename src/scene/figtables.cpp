// The figures' module state: the palette table, the light table, the shared
// work buffer and the counters, and the nibble decoder of packed frames.
#include "graphics/display.h"
#include "graphics/palette.h"
#include "platform/heap.h"
#include "scene/figure.h"
#include "scene/fixmath.h"
#include "scene/view.h"

// Holds what the figures share and unpacks their 4-bit frames. FIG_initpalettes makes a table of
// empty slots, FIG_addpalette fills them, and FIG_palette turns a slot into a handle.
// FIG_lightsdefault ensures a usable light count, and FIG_lighttick then derives sines and cosines
// from the current view, so it must run again after the view turns. FIG_unpacknibbles touches none
// of this state.
FigureLights FIG_lights;
uint32_t FIG_livecount = 0;
uint32_t FIG_flatcount = 0;
uint32_t FIG_uprightbucket = 16;

namespace {

constexpr uint16_t FIG_LIGHTANGLE = 768;
constexpr uint16_t FIG_LIGHTLEVEL = 256;
constexpr uint32_t FIG_UPRIGHTBUCKET = 16;

PaletteHandle* FIG_palettes = nullptr;
uint16_t FIG_palettecount = 0;
uint8_t* FIG_workbuffer = nullptr;

} // namespace

// Drops the previous table first. With a count of 0 or a failed allocation the table stays empty,
// and FIG_palette gives -1 for every slot.
void FIG_initpalettes(uint32_t count)
{
    FIG_freepalettes();
    if (!count) return;
    FIG_palettes = static_cast<PaletteHandle*>(MEM_alloc(0, count * sizeof(PaletteHandle)));
    if (!FIG_palettes) return;
    FIG_palettecount = static_cast<uint16_t>(count);
    for (uint32_t n = 0; n < FIG_palettecount; n++)
        FIG_palettes[n] = -1;
}

void FIG_freepalettes()
{
    for (uint32_t n = 0; n < FIG_palettecount; n++)
        if (FIG_palettes[n] != -1) PAL_release(FIG_palettes[n]);
    if (FIG_palettes) MEM_free(0, FIG_palettes);
    FIG_palettes = nullptr;
    FIG_palettecount = 0;
}

// Takes the first empty slot. The result is 0 when the table is full or the create fails, the same
// value as for the first slot; a failed create leaves its slot empty.
uint32_t FIG_addpalette(uint32_t count, const uint16_t* colours)
{
    for (uint32_t slot = 0; slot < FIG_palettecount; slot++) {
        if (FIG_palettes[slot] != -1) continue;
        PaletteDesc desc = {0x7C00, 0x03E0, 0x001F, 0, count, 16, const_cast<uint16_t*>(colours)};
        // Palettes of 256 colours hold red in the low five bits and blue in the high ones, the
        // reverse of the smaller ones.
        if (count == 256) {
            desc.redmask = 0x001F;
            desc.bluemask = 0x7C00;
        }
        FIG_palettes[slot] = PAL_create(&desc);
        return FIG_palettes[slot] == -1 ? 0 : slot;
    }
    return 0;
}

void FIG_scalepalette(uint32_t slot, uint32_t count, float factor)
{
    PAL_scale(FIG_palette(slot), 0, count, factor);
}

PaletteHandle FIG_palette(uint32_t slot)
{
    return slot < FIG_palettecount ? FIG_palettes[slot] : -1;
}

void FIG_lightsdefault()
{
    // A count of 1 to FIG_MAXLIGHTS is taken as already set up and left alone.
    if (FIG_lights.count >= 1 && FIG_lights.count <= FIG_MAXLIGHTS) return;
    FIG_lights.count = 1;
    FIG_lights.angle[0] = FIG_LIGHTANGLE;
    FIG_lights.level[0] = FIG_LIGHTLEVEL;
}

void FIG_lightsreset()
{
    FIG_livecount = 0;
    FIG_flatcount = 0;
    FIG_uprightbucket = FIG_UPRIGHTBUCKET;
    FIG_lightsdefault();
}

void FIG_lighttick(DisplayLayer*)
{
    const int32_t heading = VIEW_current ? VIEW_current->anglez : 0;
    const uint32_t count = FIG_lights.count <= FIG_MAXLIGHTS ? FIG_lights.count : FIG_MAXLIGHTS;
    for (uint32_t n = 0; n < count; n++) {
        int32_t d = static_cast<int16_t>(FIG_lights.angle[n] - heading);
        // Adds a full turn: angle 768 at heading 2000 gives -1232, then 2864. FIX_sin and FIX_cos
        // use the low 12 bits, where both are the same angle.
        if (d < 0 && heading - FIG_lights.angle[n] > 1024) d += 4096;
        FIG_lights.sine[n] = FIX_sin(d);
        FIG_lights.cosine[n] = FIX_cos(d);
    }
}

void FIG_allocbuffer(uint32_t size)
{
    // The old contents are not carried over, and pointers to the old buffer become invalid.
    if (FIG_workbuffer) MEM_free(0, FIG_workbuffer);
    FIG_workbuffer = static_cast<uint8_t*>(MEM_alloc(0, size * DISP_settings.depth));
}

// The palette table is not freed here; that takes FIG_freepalettes.
void FIG_shutdown()
{
    SPR_shutdown();
    if (SPR_archive != ARC_NONE) ARC_close(SPR_archive);
    SPR_setarchive(ARC_NONE);
    if (FIG_workbuffer) MEM_free(0, FIG_workbuffer);
    FIG_workbuffer = nullptr;
}

// Input is read low nibble first, as pairs of command and value. Bytes 0x51 0x0C mean command 1,
// value 5, a run of four 5s, then command 12, value 0, the end; the output is 0x55 0x55 and the
// result 2.
uint32_t FIG_unpacknibbles(uint8_t* out, uint32_t outsize, const uint8_t* in, uint32_t insize)
{
    uint32_t read = 0;    // nibbles read
    uint32_t written = 0; // bytes written
    uint32_t half = 0;    // a pixel waiting in the high nibble
    bool waiting = false;
    auto next = [&](uint32_t* nibble) {
        if (read / 2 >= insize) return false;
        const uint8_t byte = in[read / 2];
        *nibble = (read & 1) ? byte >> 4 : byte & 0x0F;
        read++;
        return true;
    };
    // False once the output is full.
    auto put = [&](uint32_t pixel) {
        if (!waiting) {
            half = pixel << 4;
            waiting = true;
            return true;
        }
        if (written >= outsize) return false;
        out[written++] = static_cast<uint8_t>(half | pixel);
        waiting = false;
        return true;
    };
    uint32_t command = 0, value = 0;
    while (next(&command)) {
        if (!next(&value)) break;
        // Commands 0 to 7 repeat the value 3 to 10 times.
        if (command < 8) {
            for (uint32_t n = 0; n < command + 3; n++)
                if (!put(value)) return written;
        } else if (command < 12) {
            // Commands 8 to 11 copy 0 to 63 pixels that follow as single nibbles: command 9 with
            // value 2 copies 18.
            const uint32_t count = (command & 3) * 16 + value;
            for (uint32_t n = 0; n < count; n++) {
                uint32_t pixel = 0;
                if (!next(&pixel)) return written;
                if (!put(pixel)) return written;
            }
        } else {
            const uint32_t count = (command & 3) * 16 + value;
            // Commands 12 to 15 write zero pixels; a count of 0, possible with command 12 alone,
            // ends the frame.
            if (count == 0) break;
            for (uint32_t n = 0; n < count; n++)
                if (!put(0)) return written;
        }
    }
    return written;
}
