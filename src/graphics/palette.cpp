// Palette handles: creation from any entry format, references and the edits
// that pictures, models and texture pages make while a palette is in use.
#include "graphics/palette.h"

#include "graphics/image.h"
#include "graphics/texpage.h"
#include "platform/heap.h"
#include "platform/llist.h"

#include <algorithm>
#include <cstring>

namespace {

// Keeps palettes in a pointer table whose slot numbers are the handles, each palette owning a
// separately allocated array of 32-bit entries. Creation converts the caller's format once, so the
// edits can work on one fixed layout. Each edit looks up the handle, cuts its range to the entries
// that exist and writes in place; all but PAL_copyentries then notify the texture pages. A palette
// lives from PAL_create until its reference count reaches zero. PAL_init must run before the first
// creation.
struct Palette {
    PaletteHandle handle;
    uint32_t refs;
    PaletteDesc desc; // 8-8-8-8 entries of its own
};

PointerArray pal_table = {nullptr, 0, PAL_TABLESTEP};

Palette* pal_find(PaletteHandle handle)
{
    // The test comes before the cast, which would turn -1 into a huge index.
    if (handle < 0) return nullptr;
    return static_cast<Palette*>(LIST_ptrget(&pal_table, static_cast<uint32_t>(handle)));
}

uint32_t* pal_entries(PaletteHandle handle, uint32_t* count)
{
    // The count is set on every path: callers test only the entries.
    Palette* palette = pal_find(handle);
    *count = palette ? palette->desc.count : 0;
    if (!palette) return nullptr;
    return static_cast<uint32_t*>(palette->desc.entries);
}

// The part of [first, first + count) that lies inside an array of size entries.
uint32_t pal_clip(uint32_t first, uint32_t count, uint32_t size)
{
    // Checking first here keeps size - first from wrapping. With size 256, first 250 and count 10
    // the result is 6.
    if (first >= size) return 0;
    return std::min(count, size - first);
}

// A masked channel of a raw entry as an 8-bit value, as pixel conversion reads it.
uint32_t pal_channel(uint32_t value, uint32_t mask)
{
    // __builtin_clz is undefined for zero, so an absent channel has to leave early.
    if (!mask) return 0;
    int top = 31 - __builtin_clz(mask);
    value &= mask;
    // Moves the mask's top bit to bit 7 without filling the low bits: a full 5-bit channel, mask
    // 0xF800, gives 248 and not 255.
    return top >= 7 ? value >> (top - 7) : value << (7 - top);
}

// Reading byte by byte works at any alignment and on any host byte order. Bytes past the fourth
// are ignored, since they would need a shift of 32 or more.
uint32_t pal_readentry(const uint8_t* p, uint32_t bytes)
{
    uint32_t value = 0;
    for (uint32_t i = 0; i < bytes && i < 4; ++i)
        value |= static_cast<uint32_t>(p[i]) << (8 * i);
    return value;
}

uint8_t pal_byte(uint32_t word, int shift)
{
    return static_cast<uint8_t>(word >> shift);
}

uint8_t pal_cutbyte(double value)
{
    // The limits are tested before the cast because converting an out-of-range double to a byte is
    // undefined. Fractions are dropped.
    if (!(value > 0.0)) return 0; // negative and NaN
    if (value >= 255.0) return 255;
    return static_cast<uint8_t>(value);
}

} // namespace

void PAL_init()
{
    PTRV_init(&pal_table, PAL_TABLESTEP);
}

void PAL_shutdown()
{
    PTRV_free(&pal_table);
}

uint32_t* PAL_expand(const PaletteDesc* desc)
{
    // The largest count allowed is the last whose size, count * 4, still fits in 32 bits.
    if (!desc || desc->count > 0x3FFFFFFF) return nullptr;
    uint32_t* out = static_cast<uint32_t*>(MEM_alloc(0, desc->count * 4));
    if (!out) return nullptr;
    const uint8_t* in = static_cast<const uint8_t*>(desc->entries);
    // Rounds up to whole bytes, so 15-bit and 16-bit entries are both 2 bytes apart.
    uint32_t stride = (desc->bits + 7) / 8;
    for (uint32_t i = 0; i < desc->count; ++i) {
        uint32_t raw = in ? pal_readentry(in + static_cast<size_t>(i) * stride, stride) : 0;
        // Formats without an alpha mask become opaque.
        uint32_t alpha = desc->alphamask ? pal_channel(raw, desc->alphamask) : 255;
        out[i] = alpha << 24 | pal_channel(raw, desc->redmask) << 16 | pal_channel(raw, desc->greenmask) << 8 |
                 pal_channel(raw, desc->bluemask);
    }
    return out;
}

PaletteHandle PAL_create(const PaletteDesc* desc)
{
    if (!desc || desc->count > 0x3FFFFFFF) return -1;
    Palette* palette = static_cast<Palette*>(MEM_alloc(0, sizeof(Palette)));
    if (!palette) return -1;
    uint32_t* entries;
    if (desc->entries) {
        entries = PAL_expand(desc);
    } else {
        entries = static_cast<uint32_t*>(MEM_alloc(0, desc->count * 4));
        // A palette made without entry data starts as zero words, so its alpha is 0 too, whatever
        // masks the description has.
        if (entries) std::memset(entries, 0, desc->count * 4);
    }
    // The palette enters the table only once its entries exist, so a failed allocation takes no
    // slot. Both failures share the cleanup below.
    int32_t slot = entries ? LIST_ptradd(&pal_table, palette) : -1;
    if (slot < 0) {
        MEM_free(0, entries);
        MEM_free(0, palette);
        return -1;
    }
    palette->handle = slot;
    palette->refs = 1;
    palette->desc = PaletteDesc{PAL_REDMASK, PAL_GREENMASK, PAL_BLUEMASK, PAL_ALPHAMASK, desc->count, 32, entries};
    return slot;
}

PaletteHandle PAL_new(uint32_t count)
{
    PaletteDesc desc = {PAL_REDMASK, PAL_GREENMASK, PAL_BLUEMASK, PAL_ALPHAMASK, count, 32, nullptr};
    return PAL_create(&desc);
}

// Returns the handle itself, so a caller can take the reference and store it in one expression.
PaletteHandle PAL_addref(PaletteHandle handle)
{
    Palette* palette = pal_find(handle);
    if (!palette) return -1;
    ++palette->refs;
    return handle;
}

int PAL_release(PaletteHandle handle)
{
    Palette* palette = pal_find(handle);
    if (!palette) return 0;
    if (--palette->refs == 0) {
        // The slot is cleared before the memory goes, so that a later lookup cannot reach the
        // freed palette.
        PTRV_clear(&pal_table, static_cast<uint32_t>(handle));
        MEM_free(0, palette->desc.entries);
        MEM_free(0, palette);
    }
    return 1;
}

// The pointer leads into the palette itself and is good only until the last release. Writing
// entries through it notifies nobody; the writer must call TEX_palettechanged.
PaletteDesc* PAL_get(PaletteHandle handle)
{
    Palette* palette = pal_find(handle);
    return palette ? &palette->desc : nullptr;
}

int PAL_setentries(PaletteHandle handle, uint32_t first, uint32_t count, const PaletteDesc* desc)
{
    uint32_t size;
    uint32_t* entries = pal_entries(handle, &size);
    if (!entries || !desc || !desc->entries) return 0;
    // The conversion goes to a separate array first, so the description may even point at this
    // palette's own entries.
    uint32_t* expanded = PAL_expand(desc);
    if (!expanded) return 0;
    // The source is read from its start, whatever first is; the count is limited by the
    // description and then by the room left here.
    count = pal_clip(first, std::min(count, desc->count), size);
    std::memcpy(entries + first, expanded, count * 4);
    MEM_free(0, expanded);
    TEX_palettechanged(handle);
    return 1;
}

int PAL_scale(PaletteHandle handle, uint32_t first, uint32_t count, float factor)
{
    uint32_t size;
    uint32_t* entries = pal_entries(handle, &size);
    if (!entries) return 0;
    count = pal_clip(first, count, size);
    for (uint32_t i = first; i < first + count; ++i) {
        uint32_t e = entries[i];
        // Products are cut, not wrapped: 200 at factor 1.5 would be 300 and becomes 255. A
        // negative factor gives 0.
        uint32_t red = pal_cutbyte(pal_byte(e, 16) * factor);
        uint32_t green = pal_cutbyte(pal_byte(e, 8) * factor);
        uint32_t blue = pal_cutbyte(pal_byte(e, 0) * factor);
        entries[i] = (e & PAL_ALPHAMASK) | red << 16 | green << 8 | blue;
    }
    TEX_palettechanged(handle);
    return 1;
}

int PAL_blend(PaletteHandle destination, PaletteHandle a, PaletteHandle b, float t)
{
    uint32_t size, sizea, sizeb;
    uint32_t* out = pal_entries(destination, &size);
    const uint32_t* ea = pal_entries(a, &sizea);
    const uint32_t* eb = pal_entries(b, &sizeb);
    if (!out || !ea || !eb) return 0;
    // a + t (b - a) is the same mix as (1 - t) a + t b, but a channel both
    // palettes share comes out unchanged for every t; the other form can lose
    // one through rounding (48 and 48 at t = 0.1 give 47 in floats).
    uint32_t count = std::min({size, sizea, sizeb});
    // Each word is written only after both inputs at that index are read, so the destination may
    // also be a or b.
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t mixed = 0;
        // Alpha is mixed like the colours: 100 and 200 at t = 0.25 give 125. A t outside 0 to 1
        // extrapolates, and pal_cutbyte limits the result.
        for (int shift = 0; shift < 32; shift += 8) {
            double va = pal_byte(ea[i], shift);
            double vb = pal_byte(eb[i], shift);
            mixed |= static_cast<uint32_t>(pal_cutbyte(va + static_cast<double>(t) * (vb - va))) << shift;
        }
        out[i] = mixed;
    }
    TEX_palettechanged(destination);
    return 1;
}

int PAL_copyentries(PaletteHandle source, PaletteHandle destination, uint32_t sourcefirst, uint32_t destinationfirst,
                    uint32_t count)
{
    uint32_t sizein, sizeout;
    const uint32_t* in = pal_entries(source, &sizein);
    uint32_t* out = pal_entries(destination, &sizeout);
    if (!in || !out) return 0;
    // The inner call cuts to the source, the outer one to the destination: 10 entries from index
    // 12 of 16 become 4 before the destination is considered.
    count = pal_clip(destinationfirst, pal_clip(sourcefirst, count, sizein), sizeout);
    // Source and destination may be the same palette with overlapping ranges, which memcpy would
    // not allow.
    std::memmove(out + destinationfirst, in + sourcefirst, count * 4);
    return 1;
}

int PAL_uniquekey(PaletteHandle handle, uint32_t key)
{
    uint32_t size;
    uint32_t* entries = pal_entries(handle, &size);
    if (!entries || key >= size) return 0;
    uint32_t colour = entries[key] & 0xFFFFFF;
    for (uint32_t i = 0; i < size; ++i) {
        if (i == key || (entries[i] & 0xFFFFFF) != colour) continue;
        // Only the blue byte takes the sum, so 0xFF wraps to 0 without carrying into green. The
        // result always differs from the key's colour.
        entries[i] = (entries[i] & 0xFFFFFF00) | ((entries[i] + 1) & 0xFF);
    }
    TEX_palettechanged(handle);
    return 1;
}
