// The parts of packet drawing both programs share: the set-up flags, the
// sprite fields, and the rectangle copy with its registered source buffers.
#include "raster/packetcore.h"
#include "platform/bytes.h"
#include "raster/dispatch.h"
#include "raster/fill.h"
#include "raster/fillint.h"

#include <vector>

// Global switch: while it is nonzero, RAST_packetsetupmode adds RAST_DITHER for the packet types
// that ask for it.
uint32_t RAST_dither = 1;

namespace {

int32_t le32s(const uint8_t* p)
{
    return static_cast<int32_t>(BYTES_le32(p));
}

BlitRect blitrect(const uint8_t* p)
{
    return {BYTES_les16(p), BYTES_les16(p + 2), BYTES_les16(p + 4), BYTES_les16(p + 6)};
}

// A registered buffer, held by pointer and not owned, so it must outlive its registration. Null
// pixels mark a free slot.
struct BlitSource {
    const uint8_t* pixels;
    uint32_t bytes;
};

std::vector<BlitSource>& blitsources()
{
    // Built on the first call, so registering from another file's static initialiser does not
    // depend on initialisation order.
    static std::vector<BlitSource> sources;
    return sources;
}

// Limits the slots in the list, not the registrations over time, since freed slots are filled
// again.
constexpr uint32_t kBlitSources = 256;

// Cuts both rectangles by the overhang of the destination over [low, high)
// on one axis; false when nothing remains.
bool cutaxis(int32_t& sx, int32_t& sw, int32_t& dx, int32_t& dw, int32_t low, int32_t high)
{
    // The copy is one to one, so both rectangles lose the same amount. A cut at the far end only
    // shortens them: dx 600, dw 100 and high 640 give over = 60 and leave a dw of 40.
    const int32_t over = dx + dw - high;
    if (over > 0) {
        sw -= over;
        dw -= over;
        if (sw <= 0) return false;
    }
    // A cut at the near end also moves both origins, so the pixels that remain keep their places:
    // dx -10 with low 0 skips the first ten source columns.
    const int32_t under = low - dx;
    if (under > 0) {
        sx += under;
        dx += under;
        sw -= under;
        dw -= under;
    }
    return sw > 0 && dw > 0;
}

} // namespace

void RAST_packetsetupmode(const RenderPacket* packet, uint8_t mode, bool dither)
{
    RAST_mode = mode;
    // Assigning, not or-ing, clears what the last packet left; only the low five bits of the
    // packet's flags are kept.
    RAST_flags = static_cast<uint8_t>(RAST_packetflags(packet) & 0x1F);
    // The parameter gates RAST_WIDE as well as RAST_DITHER, so a caller that draws to a wide
    // target through the span set-up has to pass true.
    if (dither) {
        if (RAST_widetarget()) RAST_flags |= RAST_WIDE;
        if (RAST_dither) RAST_flags |= RAST_DITHER;
    }
}

SpritePrim RAST_packetspriteof(const RenderPacket* packet)
{
    const uint8_t* p = RAST_packetbytes(packet);
    return {p[RAST_PACKETFLAGS2],
            BYTES_le16(p + RAST_SPRITEPAGE),
            le32s(p + RAST_SPRITEX),
            le32s(p + RAST_SPRITEY),
            BYTES_le16(p + RAST_SPRITEU),
            BYTES_le16(p + RAST_SPRITEV),
            BYTES_les16(p + RAST_SPRITEWIDTH),
            BYTES_les16(p + RAST_SPRITEHEIGHT),
            le32s(p + RAST_SPRITEHOTX),
            le32s(p + RAST_SPRITEHOTY),
            le32s(p + RAST_SPRITESCALEX),
            le32s(p + RAST_SPRITESCALEY)};
}

uint32_t RAST_addblitsource(const uint8_t* pixels, uint32_t bytes)
{
    // Free slots are filled before the list grows. Handles are the index plus one, which leaves 0
    // to report a null buffer or a full list once no slot is free.
    auto& sources = blitsources();
    for (uint32_t i = 0; i < sources.size(); ++i)
        if (!sources[i].pixels) {
            sources[i] = {pixels, bytes};
            return i + 1;
        }
    if (!pixels || sources.size() >= kBlitSources) return 0;
    sources.push_back({pixels, bytes});
    return static_cast<uint32_t>(sources.size());
}

void RAST_removeblitsource(uint32_t handle)
{
    auto& sources = blitsources();
    // The slot is emptied, not erased, because erasing would shift later entries and change their
    // handles. The number can be given out again, so a packet still holding it would then draw
    // from the new buffer.
    if (handle >= 1 && handle <= sources.size()) sources[handle - 1] = {nullptr, 0};
}

void RAST_packetblit(const RenderPacket* packet)
{
    if (!RAST_target.pixels) return;
    const uint8_t* p = RAST_packetbytes(packet);
    const uint32_t handle = BYTES_le32(p + RAST_BLITHANDLE);
    const auto& sources = blitsources();
    // A handle that is out of range or has been removed draws nothing.
    if (handle < 1 || handle > sources.size() || !sources[handle - 1].pixels) return;
    const BlitSource source = sources[handle - 1];
    const bool sixteen = RAST_packetforced(packet);
    const int32_t pixelbytes = sixteen ? 2 : 1;

    BlitRect s = blitrect(p + RAST_BLITSOURCE), d = blitrect(p + RAST_BLITDESTINATION);
    const BlitRect c = blitrect(p + RAST_BLITCLIP);
    // The packet's clip is a position and a size; here it becomes edges and is cut to the surface,
    // because the copy routines do no clipping.
    const FillBounds clip = FillBounds{c.x, c.y, c.x + c.width, c.y + c.height}.meet(RAST_surfacebounds(sixteen));
    int32_t sx = s.x, sy = s.y, sw = s.width, sh = s.height, dx = d.x, dy = d.y, dw = d.width, dh = d.height;
    if (!cutaxis(sx, sw, dx, dw, clip.l, clip.r) || !cutaxis(sy, sh, dy, dh, clip.t, clip.b)) return;

    // The source rectangle must lie in the registered buffer.
    const int32_t pitch = le32s(p + RAST_BLITPITCH);
    // Tested after the cuts, so source pixels that were clipped away need not exist. A row must
    // also fit in the pitch.
    if (sx < 0 || sy < 0 || pitch <= 0 || int64_t{sx + sw} * pixelbytes > pitch) return;
    // The last row needs only its pixels, not a full pitch: 10 rows from the top with pitch 100
    // and 64 bytes per row need 9 * 100 + 64 = 964 bytes.
    if (int64_t{sy + sh - 1} * pitch + int64_t{sx + sw} * pixelbytes > source.bytes) return;

    s = {static_cast<int16_t>(sx), static_cast<int16_t>(sy), static_cast<int16_t>(sw), static_cast<int16_t>(sh)};
    d = {static_cast<int16_t>(dx), static_cast<int16_t>(dy), static_cast<int16_t>(dw), static_cast<int16_t>(dh)};
    const int32_t target = RAST_rowpitch(sixteen);
    const bool keyed = RAST_packetflags(packet) & RAST_PACKETKEYED;
    // Only the 8-bit keyed copy takes its key from the packet; the 16-bit one has no key argument.
    if (sixteen)
        (keyed ? RAST_copyrectkey16 : RAST_copyrect16)(&s, pitch, source.pixels, &d, target, RAST_target.pixels);
    else if (keyed)
        RAST_copyrectkey8(&s, pitch, source.pixels, &d, target, RAST_target.pixels, p[RAST_BLITKEY]);
    else
        RAST_copyrect8(&s, pitch, source.pixels, &d, target, RAST_target.pixels);
}

// The entry points are each program's own (raster/hw, raster/sw).
void RAST_drawpacket(const RenderPacket* packet)
{
    using Entry = void (*)(const RenderPacket*);
    // The position in this list is the packet's type number, so entries must not be moved or
    // closed up. Types 13 to 16 repeat the entry points of 9 to 12, and a null entry draws
    // nothing.
    static constexpr Entry entries[RENDER_PACKETTYPES] = {
        RAST_packetline,
        RAST_packettrioutline,
        RAST_packetflattri,
        RAST_packetshadedtri,
        RAST_packettexturedtri,
        nullptr,
        RAST_packetlevelledtri,
        RAST_packetlittri,
        RAST_packetquadoutline,
        RAST_packetflatquad,
        RAST_packetshadedquad,
        RAST_packetvgradquad,
        RAST_packethgradquad,
        RAST_packetflatquad,
        RAST_packetshadedquad,
        RAST_packetvgradquad,
        RAST_packethgradquad,
        RAST_packettexturedquad,
        nullptr,
        RAST_packetlevelledquad,
        RAST_packetlitquad,
        RAST_packetmodulatequad,
        nullptr,
        RAST_packetsprite,
        RAST_packetscaledsprite,
        nullptr,
        nullptr,
        nullptr,
        RAST_packetblit,
        nullptr,
        nullptr,
    };
    const uint8_t type = RAST_packetbytes(packet)[RAST_PACKETTYPE];
    // The range test comes first because the type is a raw packet byte and may lie past the end of
    // the table.
    if (type < RENDER_PACKETTYPES && entries[type]) entries[type](packet);
}
