// Blits and flips of the DirectDraw stand-in: colour and depth fills, copies
// (scaled by the nearest pixel, optionally skipping the source's colour
// key), the flip of a flip chain, and the hand-over of shown frames to the
// frame sink.
#include "host/ddraw_internal.h"
#include "host/framesink.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Right and bottom are one past the last pixel, so {0, 0, 640, 480} fits a 640x480 surface and {0,
// 0, 641, 480} does not. Empty and inverted rectangles are refused too; copy divides by the
// destination's width and height and relies on that. Nothing is clipped: a rectangle that sticks
// out fails the call.
bool insurface(const HostRect& r, const HostDDSurface& s)
{
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom &&
           r.right <= static_cast<int32_t>(s.width) && r.bottom <= static_cast<int32_t>(s.height);
}

// Stands in for a null rectangle. It still goes through insurface, so a surface with a zero side
// is refused like any other empty rectangle.
HostRect whole(const HostDDSurface& s)
{
    return HostRect{0, 0, static_cast<int32_t>(s.width), static_cast<int32_t>(s.height)};
}

// Works for pixels of up to four bytes, the size of the value they are read into.
uint32_t readpixel(const uint8_t* p, uint32_t bytes)
{
    // Cleared first because a short pixel overwrites just the low bytes: the two bytes 00 F8 must
    // read as 0x0000F800, with nothing left over above them.
    uint32_t value = 0;
    std::memcpy(&value, p, bytes); // little-endian, as the pixels are
    return value;
}

// Stores the low bytes of value; higher bits that do not fit the pixel are dropped.
void writepixel(uint8_t* p, uint32_t bytes, uint32_t value)
{
    std::memcpy(p, &value, bytes);
}

// Expects a rectangle that insurface has accepted: the first row is written without a further
// check.
void fill(HostDDSurface& s, const HostRect& r, uint32_t value)
{
    uint32_t bytes = DDRAW_bytesperpixel(s.format);
    // One row is filled pixel by pixel, the others are copies of it.
    size_t rowbytes = static_cast<size_t>(r.right - r.left) * bytes;
    // The offsets are widened before multiplying, so row times pitch is computed at pointer width.
    uint8_t* first = s.pixels + static_cast<ptrdiff_t>(r.top) * s.pitch + static_cast<ptrdiff_t>(r.left) * bytes;
    for (int32_t x = r.left; x < r.right; ++x)
        writepixel(first + static_cast<ptrdiff_t>(x - r.left) * bytes, bytes, value);
    // Copies rowbytes, not the pitch, so pixels beside the rectangle and any padding at the row
    // ends keep their contents.
    for (int32_t y = r.top + 1; y < r.bottom; ++y)
        std::memcpy(first + static_cast<ptrdiff_t>(y - r.top) * s.pitch, first, rowbytes);
    DDRAW_touch(&s);
}

// The bytes a rectangle's rows span, first to last.
std::pair<uintptr_t, uintptr_t> span(const HostDDSurface& s, const HostRect& r, uint32_t bytes)
{
    const uint8_t* first = s.pixels + static_cast<ptrdiff_t>(r.top) * s.pitch + static_cast<ptrdiff_t>(r.left) * bytes;
    // The last row counts up to its last pixel, not to the full pitch. Two rows of four 16-bit
    // pixels at a pitch of 1280 span 1280 + 8 = 1288 bytes.
    const uint8_t* last = first + static_cast<ptrdiff_t>(r.bottom - r.top - 1) * s.pitch +
                          static_cast<ptrdiff_t>(r.right - r.left) * bytes;
    // Returned as integers because the two surfaces may be separate allocations, and C++ gives no
    // dependable order between pointers into different ones.
    return {reinterpret_cast<uintptr_t>(first), reinterpret_cast<uintptr_t>(last)};
}

// Compares whole byte spans, so it can say yes for rectangles that share no pixel. At a pitch of
// 1280 and two bytes a pixel, columns 0-9 of rows 0-9 span bytes 0 to 11540, and columns 100-109
// of the same rows start at byte 200. That costs copy a needless buffer but never a wrong pixel.
bool overlaps(const HostDDSurface& dst, const HostRect& dr, const HostDDSurface& src, const HostRect& sr,
              uint32_t bytes)
{
    auto [dfirst, dlast] = span(dst, dr, bytes);
    auto [sfirst, slast] = span(src, sr, bytes);
    return dfirst < slast && sfirst < dlast;
}

// Needs both rectangles accepted by insurface and both surfaces of one format, since the
// destination's pixel size is used for reading the source as well. HOST_surfaceblt checks both
// before calling.
void copy(HostDDSurface& dst, const HostRect& dr, const HostDDSurface& src, const HostRect& sr, bool keyed)
{
    uint32_t bytes = DDRAW_bytesperpixel(dst.format);
    int32_t sw = sr.right - sr.left;
    int32_t sh = sr.bottom - sr.top;
    int32_t dw = dr.right - dr.left;
    int32_t dh = dr.bottom - dr.top;
    const uint8_t* from =
        src.pixels + static_cast<ptrdiff_t>(sr.top) * src.pitch + static_cast<ptrdiff_t>(sr.left) * bytes;
    ptrdiff_t frompitch = src.pitch;
    // A copy whose source and destination share memory (one surface, or
    // surfaces over the same client memory) takes the source rectangle first,
    // so that it reads what was there before; otherwise the pixels are read
    // where they are.
    std::vector<uint8_t> source;
    if (overlaps(dst, dr, src, sr, bytes)) {
        // The buffer is packed without padding, which is why frompitch changes along with from
        // below; changing one without the other would skew the rows.
        source.resize(static_cast<size_t>(sw) * sh * bytes);
        for (int32_t y = 0; y < sh; ++y)
            std::memcpy(&source[static_cast<size_t>(y) * sw * bytes], from + y * frompitch,
                        static_cast<size_t>(sw) * bytes);
        from = source.data();
        frompitch = static_cast<ptrdiff_t>(sw) * bytes;
    }
    for (int32_t y = 0; y < dh; ++y) {
        // Rounds down to the nearest source row. Stretching 2 rows to 4 reads rows 0, 0, 1, 1;
        // shrinking 4 to 2 reads rows 0 and 2. Since y stays below dh, the result stays below sh.
        // The product is taken in 64 bits so that it cannot overflow.
        int32_t sy = static_cast<int32_t>(static_cast<int64_t>(y) * sh / dh);
        const uint8_t* in = from + sy * frompitch;
        uint8_t* row =
            dst.pixels + static_cast<ptrdiff_t>(dr.top + y) * dst.pitch + static_cast<ptrdiff_t>(dr.left) * bytes;
        // Rows of equal width go over in one piece even when the height is scaled. A colour key
        // rules this out, as each pixel has to be tested.
        if (!keyed && dw == sw) {
            std::memcpy(row, in, static_cast<size_t>(dw) * bytes);
            continue;
        }
        for (int32_t x = 0; x < dw; ++x) {
            int32_t sx = static_cast<int32_t>(static_cast<int64_t>(x) * sw / dw);
            uint32_t value = readpixel(in + static_cast<ptrdiff_t>(sx) * bytes, bytes);
            // Both ends of the key range count as transparent, and a skipped pixel leaves what the
            // destination already held.
            if (keyed && value >= src.key.low && value <= src.key.high) continue;
            writepixel(row + static_cast<ptrdiff_t>(x) * bytes, bytes, value);
        }
    }
    DDRAW_touch(&dst);
}

bool isprimary(const HostDDSurface& s)
{
    return (s.caps & HOST_DDSCAPS_PRIMARYSURFACE) != 0;
}

// The surfaces of a flip chain from its front buffer on.
std::vector<HostDDSurface*> chain(HostDDSurface* front)
{
    std::vector<HostDDSurface*> list{front};
    // The walk ends at a missing attachment, at a surface that is not implicit, or on coming back
    // round to the front. The front is in the list in any case, so a surface without back buffers
    // gives a list of one.
    for (HostDDSurface* s = DDRAW_attached(front, HOST_DDSCAPS_FLIP); s && s->implicit && s != front;
         s = DDRAW_attached(s, HOST_DDSCAPS_FLIP))
        list.push_back(s);
    return list;
}

} // namespace

// Reads the surface and its palette without locking; HOST_surfaceblt and HOST_surfaceflip call it
// with the mutex held.
void DDRAW_present(HostDDSurface* primary)
{
    // Entries the palette does not supply stay 0, that is black: all 256 without a palette, the
    // last 240 with a 16-entry one.
    std::array<uint32_t, 256> palette{};
    if (primary->palette) {
        for (uint32_t i = 0; i < primary->palette->count; ++i) {
            const HostPaletteEntry& e = primary->palette->entries[i];
            // Packed as 0x00RRGGBB: red 0x12, green 0x34 and blue 0x56 give 0x123456.
            palette[i] = uint32_t{e.red} << 16 | uint32_t{e.green} << 8 | e.blue;
        }
    }
    const HostDDPixelFormat& f = primary->format;
    HOST_framepresent(primary->width, primary->height, f.bits, f.redmask, f.greenmask, f.bluemask, primary->pixels,
                      primary->pitch, palette.data());
}

HostResult HOST_surfaceblt(HostDDSurface* dst, const HostRect* dstrect, HostDDSurface* src, const HostRect* srcrect,
                           uint32_t flags, const HostDDBltFX* fx)
{
    if (!dst) return HOST_DDERR_INVALIDOBJECT;
    // Held to the end, so that the lost and locked states tested below still hold while the pixels
    // are written.
    DDrawLock lock(DDRAW_mutex());
    if (dst->lost) return HOST_DDERR_SURFACELOST;
    if (dst->locked) return HOST_DDERR_SURFACEBUSY;
    HostResult injected;
    // Comes after the lost and busy tests, so calls refused there use up no injected fault, and
    // before the rectangle test, so a fault hides a bad rectangle.
    if (DDRAW_fault(isprimary(*dst) ? HOST_DDFAULT_FLIP : HOST_DDFAULT_BLT, &injected)) return injected;
    HostRect dr = dstrect ? *dstrect : whole(*dst);
    if (!insurface(dr, *dst)) return HOST_DDERR_INVALIDRECT;
    bool zbuffer = (dst->format.flags & HOST_DDPF_ZBUFFER) != 0;

    if (flags & (HOST_DDBLT_COLORFILL | HOST_DDBLT_DEPTHFILL)) {
        if (!fx) return HOST_DDERR_INVALIDPARAMS;
        // Depth fill wins when both fill flags are given. Each kind is accepted only on its own
        // kind of surface.
        if (flags & HOST_DDBLT_DEPTHFILL) {
            if (!zbuffer) return HOST_DDERR_INVALIDPARAMS;
            fill(*dst, dr, fx->filldepth & 0xFFFF);
        } else {
            if (zbuffer) return HOST_DDERR_INVALIDPARAMS;
            uint32_t bits = dst->format.bits;
            // Keeps the bits a pixel has: for 16 bits the mask is 0xFFFF. 32 bits are handled
            // apart because shifting a 32-bit one by 32 is undefined.
            fill(*dst, dr, bits >= 32 ? fx->fillcolor : fx->fillcolor & ((1u << bits) - 1));
        }
        return HOST_DD_OK;
    }

    // Tested only now because fills have returned already and need no source.
    if (!src) return HOST_DDERR_INVALIDPARAMS;
    if (src->lost) return HOST_DDERR_SURFACELOST;
    if (src->locked) return HOST_DDERR_SURFACEBUSY;
    HostRect sr = srcrect ? *srcrect : whole(*src);
    if (!insurface(sr, *src)) return HOST_DDERR_INVALIDRECT;
    // There is no conversion between formats; copy moves raw pixel values.
    if (!DDRAW_sameformat(dst->format, src->format)) return HOST_DDERR_INVALIDPIXELFORMAT;
    // The key flag on a source without a key is no error; the copy is then a plain one.
    copy(*dst, dr, *src, sr, (flags & HOST_DDBLT_KEYSRC) && src->haskey);
    if (isprimary(*dst)) DDRAW_present(dst);
    return HOST_DD_OK;
}

// Places the source rectangle at x, y in its own size, so the blit never scales. A part that
// sticks out is refused, not cut off: 100 pixels at x 600 on a 640-wide surface would end at 700.
HostResult HOST_surfacebltfast(HostDDSurface* dst, int32_t x, int32_t y, HostDDSurface* src, const HostRect* srcrect,
                               uint32_t flags)
{
    if (!dst || !src) return HOST_DDERR_INVALIDOBJECT;
    HostRect sr;
    {
        // Held just for reading the source's size; HOST_surfaceblt takes the mutex again for the
        // blit.
        DDrawLock lock(DDRAW_mutex());
        sr = srcrect ? *srcrect : whole(*src);
    }
    HostRect dr{x, y, x + (sr.right - sr.left), y + (sr.bottom - sr.top)};
    uint32_t bltflags = (flags & HOST_DDBLTFAST_SRCCOLORKEY) ? HOST_DDBLT_KEYSRC : 0;
    return HOST_surfaceblt(dst, &dr, src, &sr, bltflags, nullptr);
}

// The second and third arguments are ignored: the whole chain always moves on by one. With buffers
// A, B, C holding pixels 1, 2, 3, the swaps leave them holding 2, 3, 1. All checks come before the
// first swap, so a refused flip changes nothing.
HostResult HOST_surfaceflip(HostDDSurface* surface, HostDDSurface*, uint32_t)
{
    if (!surface) return HOST_DDERR_INVALIDOBJECT;
    DDrawLock lock(DDRAW_mutex());
    if (!isprimary(*surface) || !(surface->caps & HOST_DDSCAPS_FLIP)) return HOST_DDERR_NOTFLIPPABLE;
    std::vector<HostDDSurface*> buffers = chain(surface);
    if (buffers.size() < 2) return HOST_DDERR_NOTFLIPPABLE;
    for (HostDDSurface* s : buffers)
        if (s->lost) return HOST_DDERR_SURFACELOST;
    for (HostDDSurface* s : buffers)
        if (s->locked) return HOST_DDERR_SURFACEBUSY;
    HostResult injected;
    if (DDRAW_fault(HOST_DDFAULT_FLIP, &injected)) return injected;
    // The pixels move one place towards the front; the front's go to the back.
    for (size_t i = 0; i + 1 < buffers.size(); ++i)
        std::swap(buffers[i]->memory, buffers[i + 1]->memory);
    for (HostDDSurface* s : buffers) {
        // The swap moved the memory but not the pointers into it, so each surface has to be
        // pointed at the storage it now owns.
        s->pixels = s->memory.data();
        DDRAW_touch(s);
    }
    DDRAW_present(surface);
    return HOST_DD_OK;
}

// HOST_surfaceflip finishes its work before returning, so no flip is ever pending here.
HostResult HOST_surfacegetflipstatus(HostDDSurface* surface, uint32_t)
{
    return surface ? HOST_DD_OK : HOST_DDERR_INVALIDOBJECT;
}
