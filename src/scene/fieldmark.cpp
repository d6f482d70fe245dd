// Field marks: the region tables, the mark block and the mark images
// (pigskin3d's draw of each mark as a textured quad on the ground:
// scene/hw/fieldmarkdraw.cpp).
#include "scene/fieldmark.h"

#include "graphics/display.h"
#include "graphics/framepool.h"
#include "graphics/image.h"
#include "graphics/ordertable.h"
#include "graphics/packet.h"
#include "graphics/palette.h"
#include "graphics/texpage.h"
#include "platform/build.h"
#include "platform/bytes.h"
#include "platform/heap.h"
#include "platform/rand.h"
#include "platform/report.h"
#include "scene/hooks.h"
#include "scene/proj.h"
#include "scene/view.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Scatters marks over the field and turns a stored mark into a projected, textured quad.
// FIELD_setfxtable has to come before FIELD_marksstart, which allocates the mark block and loads
// the images that table names. FIELD_addmark then finds the region under a position, picks a kind
// by chance and fills the next record, which FIELD_markquad later projects. The table, block and
// count sit in fm, the images in FIELD_images. FIELD_marksstop frees the block and images and
// forgets the table, so it must be set again before another start.
constexpr FieldMarkRegion circle = {0, 0, 96, 0, 1, 1, {{255, 255}, {0, 0}, {0, 0}, {0, 0}}};

// Builds a rectangle centred on x = 0 that matches inside. The thresholds are cumulative, and a
// last pair {255, 255} is appended so that the remaining draws give FIELD_NOMARK.
constexpr FieldMarkRegion box(int16_t y, uint16_t w, uint16_t l, uint8_t k0, uint8_t t0, uint8_t k1 = 255,
                              uint8_t t1 = 255)
{
    if (k1 == 255) return {0, y, w, l, 1, 2, {{k0, t0}, {255, 255}, {0, 0}, {0, 0}}};
    return {0, y, w, l, 1, 3, {{k0, t0}, {k1, t1}, {255, 255}, {0, 0}}};
}

struct MarkState {
    const FieldMarkRegion* table = nullptr;
    uint32_t regions = 0;
    FieldMark* marks = nullptr;
    uint32_t count = 0;
};

MarkState fm;

// Reads one image: a header with width, height and bits at bytes 4, 6 and 8, the pixels from byte
// 10, then the palette. A missing or bad entry leaves the texture null, which later keeps
// FIELD_addmark from making marks of that kind.
void FIELD_loadmarkimage(uint32_t kind)
{
    FieldMarkImage& image = FIELD_images[kind];
    const uint8_t* data = ARC_getentry(FIELD_archive, image.entry);
    if (!data) {
        APP_report("FIELD_loadmarkimage - NO IMAGE\n");
        return;
    }
    const uint32_t size = ARC_entrysize(FIELD_archive, image.entry);
    const uint32_t width = size >= 10 ? BYTES_le16(data + 4) : 0;
    const uint32_t height = size >= 10 ? BYTES_le16(data + 6) : 0;
    const uint32_t bits = size >= 10 ? BYTES_le16(data + 8) : 0;
    // Worked in 64 bits so that large header values cannot wrap and slip past the size test below.
    // A 64 x 32 image of 4 bits has 1024 pixel bytes and 16 colours, so the entry needs 10 + 1024
    // + 32 = 1066 bytes.
    const uint64_t pixels = uint64_t{width} * height * bits / 8;
    const uint32_t colours = bits == 4 ? 16 : bits == 8 ? 256 : 0;
    // The limit of 255 comes from FieldMarkImage, which keeps both sizes in a byte.
    if ((bits != 4 && bits != 8 && bits != 16) || width == 0 || height == 0 || width > 255 || height > 255 ||
        10 + pixels + 2 * colours > size) {
        APP_report("FIELD_loadmarkimage - BAD IMAGE\n");
        ARC_refused(FIELD_archive, image.entry);
        ARC_release(FIELD_archive, image.entry);
        return;
    }
    image.width = uint8_t(width);
    image.height = uint8_t(height);
    // This format serves 16-bit images, which carry no palette; the branch below replaces it for 4
    // and 8 bits.
    PixelFormat format = {16, PF_MASKED, 0, 0, 0, 0x7C00, 0x03E0, 0x001F, 0x8000, -1};
    int32_t pitch = int32_t(width * 2);
    if (colours) {
        uint16_t entries[256];
        for (uint32_t c = 0; c < colours; ++c)
            entries[c] = BYTES_le16(data + 10 + pixels + 2 * c);
        PaletteDesc desc = {0x7C00, 0x03E0, 0x001F, 0x8000, colours, 16, entries};
        image.palette = PAL_create(&desc);
        format = {bits, PF_PALETTISED | PF_ALPHA, 0, 0, 0, 0, 0, 0, 0, image.palette};
        pitch = int32_t(width * bits / 8);
    }
    image.texture = TEX_create(width, height, 0, &format);
    if (image.texture) {
        TEX_upload(image.texture, data + 10, pitch, &format);
        // Where textures hold converted texels the palette served the upload only.
        if (!BUILD_variant.decalpalettes && image.palette != -1) {
            PAL_release(image.palette);
            image.palette = -1;
        }
        // The texture's own position is kept because mark texels are counted from it, not from the
        // image's corner.
        image.u = uint8_t(image.texture->x);
        image.v = uint8_t(image.texture->y);
    }
    // Released last, since the palette and the upload read straight from data.
    ARC_release(FIELD_archive, image.entry);
}

} // namespace

// Order matters, as FIELD_findregion returns the first match: the circle blocks marks at the
// centre, and the end boxes win over the larger boxes they overlap. In the fourth region a draw of
// 0 to 101 gives kind 0, 102 to 126 kind 1, and the rest no mark.
const FieldMarkRegion FIELD_grass[5] = {circle, box(480, 160, 240, 1, 127), box(-480, 160, 240, 1, 127),
                                        box(0, 320, 880, 0, 102, 1, 127), box(0, 400, 960, 0, 102)};
const FieldMarkRegion FIELD_grasssnow[5] = {circle, box(480, 160, 240, 5, 127), box(-480, 160, 240, 5, 127),
                                            box(0, 320, 880, 4, 102, 5, 127), box(0, 400, 960, 4, 127)};
const FieldMarkRegion FIELD_grassrain[5] = {circle, box(480, 160, 240, 3, 127), box(-480, 160, 240, 3, 127),
                                            box(0, 320, 800, 2, 127, 3, 178), box(0, 400, 960, 2, 102)};
// One region whose single choice is FIELD_NOMARK, so this surface gets no marks and loads no
// images.
const FieldMarkRegion FIELD_turf[1] = {{0, 0, 400, 960, 1, 1, {{255, 255}, {0, 0}, {0, 0}, {0, 0}}}};
const FieldMarkRegion FIELD_turfsnow[5] = {circle, box(480, 160, 240, 7, 127), box(-480, 160, 240, 7, 127),
                                           box(0, 320, 880, 6, 76, 7, 127), box(0, 400, 960, 6, 153)};

FieldMarkImage FIELD_images[FIELD_MARKKINDS] = {
    {27, 0, 0, 0, 0, 0, nullptr, -1}, {28, 0, 0, 0, 0, 0, nullptr, -1}, {29, 0, 0, 0, 0, 0, nullptr, -1},
    {30, 0, 0, 0, 0, 0, nullptr, -1}, {31, 0, 0, 0, 0, 0, nullptr, -1}, {32, 0, 0, 0, 0, 0, nullptr, -1},
    {33, 0, 0, 0, 0, 0, nullptr, -1}, {34, 0, 0, 0, 0, 0, nullptr, -1},
};

ArchiveHandle FIELD_archive = ARC_NONE;

void FIELD_setfxtable(const FieldMarkRegion* table, uint32_t count)
{
    fm.table = table;
    fm.regions = count;
}

// Can be called again without a stop: the block is reused and cleared, and images already loaded
// are kept. Only kinds named by the current table are loaded.
void FIELD_marksstart()
{
    const size_t bytes = (BUILD_variant.maxdecals + 1u) * sizeof(FieldMark);
    if (!fm.marks) fm.marks = static_cast<FieldMark*>(MEM_alloc(0, bytes));
    if (fm.marks) std::memset(static_cast<void*>(fm.marks), 0, bytes);
    fm.count = 0;
    for (uint32_t r = 0; r < fm.regions; ++r) {
        const FieldMarkRegion& region = fm.table[r];
        for (uint32_t p = 0; p < std::min<uint32_t>(region.pairs, 4); ++p) {
            // FIELD_NOMARK also appears as a choice; the range test keeps it from indexing
            // FIELD_images.
            const uint8_t kind = region.choice[p][0];
            if (kind < FIELD_MARKKINDS && !FIELD_images[kind].texture) FIELD_loadmarkimage(kind);
        }
    }
}

void FIELD_marksstop()
{
    if (fm.marks) MEM_free(0, fm.marks);
    fm.marks = nullptr;
    fm.count = 0;
    for (FieldMarkImage& image : FIELD_images) {
        // Texture and palette are tested separately, because an image may hold either one without
        // the other.
        if (image.texture) TEX_free(image.texture);
        if (image.palette != -1) PAL_release(image.palette);
        image.texture = nullptr;
        image.palette = -1;
    }
    fm.table = nullptr;
    fm.regions = 0;
}

const FieldMarkRegion* FIELD_findregion(int32_t x, int32_t y)
{
    for (uint32_t r = 0; r < fm.regions; ++r) {
        const FieldMarkRegion& region = fm.table[r];
        // Both are distances from the region's centre, so the half sizes work for either side; a
        // point on the edge counts as inside.
        const int32_t c = std::abs(x - region.x), d = std::abs(y - region.y);
        bool outside;
        // With no halflength the region is round, and the distance is estimated as the longer side
        // plus half the shorter. For (80, 40) that is 80 + 20 = 100, outside a radius of 96,
        // though the true distance is about 89.
        if (region.halflength)
            outside = c > region.halfwidth || d > region.halflength;
        else
            outside = std::max(c, d) + std::min(c, d) / 2 > region.halfwidth;
        if (region.flags & (outside ? 2 : 1)) return &region;
    }
    return nullptr;
}

void FIELD_addmark(int32_t x, int32_t y, uint8_t size)
{
    // Once the block is full new marks are dropped; older ones are not replaced.
    if (!fm.marks || fm.count >= BUILD_variant.maxdecals) return;
    const int32_t fx = x >> 16, fy = y >> 16;
    const FieldMarkRegion* region = FIELD_findregion(fx, fy);
    if (!region) return;
    const uint32_t r = RAND_range(255);
    uint32_t kind = FIELD_NOMARK;
    // The first threshold above r wins, so the pairs must be in rising order. If none is above it,
    // kind stays FIELD_NOMARK.
    for (uint32_t p = 0; p < std::min<uint32_t>(region->pairs, 4); ++p)
        if (r < region->choice[p][1]) {
            kind = region->choice[p][0];
            break;
        }
    // A kind whose image did not load makes no mark.
    if (kind >= FIELD_MARKKINDS || !FIELD_images[kind].texture) return;
    const FieldMarkImage& image = FIELD_images[kind];
    FieldMark& mark = fm.marks[fm.count++];
    mark.x = int16_t(fx);
    mark.y = int16_t(fy);
    mark.kind = kind;
    mark.size = size;
    mark.tick = DISP_gameticks; // the replay viewer compares it with its own game ticks
    mark.orientation = uint8_t(RAND_range(4));
    // Picks one of four columns and, below, one of two rows. With a width of 64 and image.u of 128
    // the columns start at 128, 144, 160 and 176.
    mark.u = uint16_t(RAND_range(4) * (image.width / 4u) + image.u);
    mark.v = uint16_t(RAND_range(2) * (image.height / 2u) + image.v);
    mark.key = 3;
}

uint32_t FIELD_markcount()
{
    return fm.count;
}

const FieldMark* FIELD_mark(uint32_t index)
{
    // The pointer leads into the block itself, so it must not be kept past FIELD_marksstop.
    return fm.marks && index < fm.count ? &fm.marks[index] : nullptr;
}

void FIELD_decaluv(const FieldMark& mark, const FieldMarkImage& image, int16_t out[4][2])
{
    // The inset keeps filtering from picking up the neighbouring cell. For mark.u 128 and width 64
    // the cell is 16 wide, and u runs from 129 to 143.
    const int16_t u0 = int16_t(mark.u + 1), u1 = int16_t(mark.u + image.width / 4 - 1);
    const int16_t v0 = int16_t(mark.v + 1), v1 = int16_t(mark.v + image.height / 2 - 1);
    // Row 0 is the plain cell, row 1 swaps left and right, row 2 top and bottom, and row 3 both.
    // The corners follow the order of the ground corners in FIELD_markquad.
    const int16_t corners[4][4][2] = {
        {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}},
        {{u1, v0}, {u0, v0}, {u0, v1}, {u1, v1}},
        {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}},
        {{u1, v1}, {u0, v1}, {u0, v0}, {u1, v0}},
    };
    for (int n = 0; n < 4; n++) {
        out[n][0] = corners[mark.orientation & 3][n][0];
        out[n][1] = corners[mark.orientation & 3][n][1];
    }
}

bool FIELD_markquad(const FieldMark& mark, FixPoint screen[4], int16_t uv[4][2])
{
    // The sum of the four corners' depths, 16.16.
    constexpr int64_t NEAREST = int64_t{900} << 16, FARTHEST = int64_t{15360} << 16;
    const SceneHooks& replay = SCENE_hooks;
    // Both hooks are optional, so each is tested before its call.
    if (replay.replayviewing && replay.replayviewing() && replay.replaytick &&
        int64_t{mark.tick} > int64_t{replay.replaytick()})
        return false;
    if (mark.kind >= FIELD_MARKKINDS) return false;
    const FieldMarkImage& image = FIELD_images[mark.kind];
    if (!image.texture) return false;
    const int32_t world = BUILD_variant.worldunits;
    const int32_t cx = int32_t(int64_t{mark.x} * world), cy = int32_t(int64_t{mark.y} * world);
    // The size is already in world units and is not scaled like the position. It is half the side:
    // a size of 20 covers 40 units.
    const int32_t s = int32_t{mark.size} << 16;
    const FixPoint corners[4] = {
        {cx - s, cy - s, 0, 0}, {cx + s, cy - s, 0, 0}, {cx + s, cy + s, 0, 0}, {cx - s, cy + s, 0, 0}};
    PROJ_projectpoints(corners, screen, 4);
    // Four 16.16 depths can exceed 32 bits together. By now screen is written even if the test
    // below returns false, while uv is filled only on success.
    int64_t sum = 0;
    for (int n = 0; n < 4; n++)
        sum += screen[n].z;
    if (sum < NEAREST || sum > FARTHEST) return false;
    FIELD_decaluv(mark, image, uv);
    return true;
}
