// pigskinsw's player figure polygons: face groups sorted by depth and drawn
// textured (keyed or not), in flat colours without a texture, or as a
// silhouette; the figure drawn into its cache image, that image put on the
// screen, and the sheared shadow made from it.
#include "platform/bytes.h"
#include "raster/fill.h"
#include "raster/setup.h"
#include "softbuild/fill.h"
#include "softbuild/model.h"
#include "softbuild/texstore.h"
#include "softbuild/uniform.h"

#include <algorithm>

// Every path ends in triangles handed to the rasterizer, whose mode, flags, target and clip edges
// are globals shared with other drawing. Groups are ordered by a depth key and drawn from the
// largest key down, so nearer groups paint over farther ones. A figure goes straight from
// UNI_drawgroups to the target, or two figures are first put in the shared pool with
// UNI_appendshared and then merged by UNI_drawpair. For a cached figure, UNI_rendercache must fill
// the entry before UNI_drawcache or UNI_drawshadow reads its used size. The ball's depth and
// drawing come through these two calls.
UniformBallCalls UNI_ballcalls = {MODEL_updatedepth, MODEL_drawnow};

namespace {

constexpr uint8_t UNI_FLATFIRST = 227; // flat colours count up from here
constexpr uint8_t UNI_TEXTURED = RAST_CLIPX | RAST_INSET;
constexpr uint8_t UNI_KEYEDTEXTURE = RAST_KEYED | RAST_CLIPX | RAST_INSET;
constexpr uint8_t UNI_CACHEFLAGS = RAST_KEYED | RAST_CLIPX;
constexpr int32_t UNI_SHADOWDEPTH = 225;
// Bits of the flag word at offset 2 of a group. The first turns off the facing test, the second
// picks keyed drawing for a textured group.
constexpr uint16_t UNI_DOUBLESIDED = 0x02, UNI_TRANSPARENT = 0x04;

ByteSpan UNI_model(uint32_t kind)
{
    return kind < SWUNI_KINDS ? ByteSpan{UNI_soft.model[kind], UNI_soft.modelsize[kind]} : ByteSpan{};
}

int64_t UNI_cross(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    return (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0);
}

// Rounds towards minus infinity where C++ division rounds towards zero, so shadow offsets step
// evenly when the sine is negative: -3 / 2 gives -2 here, not -1.
int32_t floordiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) q--;
    return static_cast<int32_t>(q);
}

} // namespace

// The key is the mean depth of the three vertices named in the group header, with 0x5555 / 65536
// standing in for a third. Three depths of 65536 give 65535, slightly under the true mean, which
// does not matter because keys are made the same way.
int32_t UNI_groupkey(ByteSpan model, uint32_t group, const int32_t* vertices)
{
    int64_t sum = 0;
    for (uint32_t k = 0; k < 3; k++)
        sum += vertices[BYTES_le16(model, size_t(group) + 6 + 2 * k) * 3 + 2];
    return static_cast<int32_t>(sum * 0x5555 / 65536);
}

// Without a texture in the group's slot, each drawn triangle takes the next flat colour; culled
// ones use none up. Vertex numbers index entry.projected directly, so that array must belong to
// the same mesh as the group.
void UNI_drawgroup(ByteSpan model, const FigureGroupEntry& entry)
{
    const size_t at = entry.group;
    const uint32_t slot = BYTES_le16(model, at), flags = BYTES_le16(model, at + 2);
    const uint32_t triangles = BYTES_le16(model, at + 4);
    const Texture* t = slot < SWUNI_SLOTS ? entry.textures[slot] : nullptr;
    if (t) RAST_flags = (flags & UNI_TRANSPARENT) ? UNI_KEYEDTEXTURE : UNI_TEXTURED;
    uint8_t colour = UNI_FLATFIRST;
    for (uint32_t n = 0; n < triangles; n++) {
        const size_t tri = at + SWUNI_GROUPHEADER + size_t(n) * 12;
        SoftSetupVertex v[3];
        for (uint32_t k = 0; k < 3; k++) {
            const int32_t* p = entry.projected + BYTES_le16(model, tri + 2 * k) * 3;
            // A texel word holds u in the low byte and v in the high byte, relative to the
            // texture, and one addition moves both to the page. Texel 0x0503 in a texture at x 16,
            // y 32 becomes 0x2513, so u is 19 and v is 37.
            const uint32_t texel =
                t ? (BYTES_le16(model, tri + 6 + 2 * k) + (uint32_t(t->x) | uint32_t(t->y) << 8)) : 0;
            v[k] = {static_cast<int16_t>(p[0] >> 16), static_cast<int16_t>(p[1] >> 16), uint8_t(texel),
                    uint8_t(texel >> 8), 0};
        }
        // Only a negative cross product faces the viewer: (0,0), (0,10), (10,0) gives -100 and is
        // drawn, while the reverse winding gives 100 and is skipped. Triangles that collapse to a
        // line in whole pixels give 0 and go too, unless the group is double-sided.
        if (!(flags & UNI_DOUBLESIDED) && UNI_cross(v[0].x, v[0].y, v[1].x, v[1].y, v[2].x, v[2].y) >= 0) continue;
        if (t) {
            RAST_mode = RAST_MODECOPY;
            RAST_triangle(&v[0], &v[1], &v[2], t->page);
        } else {
            const SoftVertex a = {v[0].x, v[0].y, 0, 0}, b = {v[1].x, v[1].y, 0, 0}, c = {v[2].x, v[2].y, 0, 0};
            SW_flattri8(&a, &b, &c, colour++);
        }
    }
}

// Groups need no sorting here because every triangle has the same colour. The double-sided flag
// and the textures are ignored.
void UNI_drawsilhouette(ByteSpan model, const FigureGroupEntry& entry)
{
    const size_t at = entry.group;
    const uint32_t triangles = BYTES_le16(model, at + 4);
    for (uint32_t n = 0; n < triangles; n++) {
        const size_t tri = at + SWUNI_GROUPHEADER + size_t(n) * 12;
        const int32_t* p[3];
        for (uint32_t k = 0; k < 3; k++)
            p[k] = entry.projected + BYTES_le16(model, tri + 2 * k) * 3;
        // Tested on the 16.16 values, before the fraction is dropped. The product needs 64 bits:
        // two sides of 100 pixels already give 6553600 * 6553600.
        if (UNI_cross(p[0][0], p[0][1], p[1][0], p[1][1], p[2][0], p[2][1]) >= 0) continue;
        SoftVertex v[3];
        for (uint32_t k = 0; k < 3; k++)
            v[k] = {static_cast<int16_t>(p[k][0] >> 16), static_cast<int16_t>(p[k][1] >> 16), 0, 0};
        SW_flattri8(&v[0], &v[1], &v[2], UNI_FLATFIRST);
    }
}

// Expects sorted in ascending key order, with models[i] the model of sorted[i]. The ball goes in
// just before the first group whose key is below its depth: with keys 10, 20, 30 and a ball at 20
// the order is 30, 20, ball, 10. A ball nearer than no group's key is caught by the check after
// the loop.
void UNI_drawsorted(const FigureGroupEntry* const* sorted, uint32_t count, const ByteSpan* models, DisplayObject* ball)
{
    RAST_mode = RAST_MODECOPY;
    RAST_flags = UNI_TEXTURED;
    const bool withball = ball && UNI_ballcalls.depth && UNI_ballcalls.draw;
    const int32_t k = withball ? UNI_ballcalls.depth(ball) : 0;
    bool balldrawn = !withball;
    for (uint32_t i = count; i-- > 0;) {
        if (!balldrawn && sorted[i]->key < k) {
            UNI_ballcalls.draw(ball);
            balldrawn = true;
        }
        UNI_drawgroup(models[i], *sorted[i]);
    }
    if (!balldrawn) UNI_ballcalls.draw(ball);
}

// Sorts by insertion into a local array of pointers. The key, textures and vertices are written
// into the level's own group entries, which figures of the same kind and level share, so they hold
// only until the next figure is drawn this way. Among equal keys the lower group number is drawn
// later and ends on top.
void UNI_drawgroups(SoftUniformCharacter* figure, const int32_t* vertices, DisplayObject* ball)
{
    if (figure->lodslot < 0 || figure->kind >= SWUNI_KINDS) return;
    const FigureLod& lod = UNI_soft.lods[figure->kind][figure->lodslot];
    const ByteSpan model = UNI_model(figure->kind);
    const uint32_t count = std::min(lod.groupcount, SWUNI_MAXGROUPS);
    const FigureGroupEntry* sorted[SWUNI_MAXGROUPS];
    ByteSpan models[SWUNI_MAXGROUPS];
    uint32_t n = 0;
    // From the last group to the first, each below every group of an equal
    // or larger key.
    for (uint32_t g = count; g-- > 0;) {
        FigureGroupEntry& entry = lod.groups[g];
        entry.key = UNI_groupkey(model, entry.group, vertices);
        entry.textures = figure->materials;
        entry.projected = vertices;
        uint32_t at = 0;
        while (at < n && sorted[at]->key < entry.key)
            at++;
        std::copy_backward(sorted + at, sorted + n, sorted + n + 1);
        sorted[at] = &entry;
        n++;
    }
    std::fill(models, models + n, model);
    UNI_drawsorted(sorted, n, models, ball);
}

// Copies the figure's groups to the end of the shared pool and records the run in sharedfirst and
// sharedcount. A run is added whole or not at all: false means no room, and the count stays 0. The
// entries keep the pointer to the vertices, so that array must stay unchanged until UNI_drawpair
// has run.
bool UNI_appendshared(SoftUniformCharacter* figure, const int32_t* vertices)
{
    figure->sharedfirst = UNI_soft.sharedcount;
    figure->sharedcount = 0;
    if (figure->lodslot < 0 || figure->kind >= SWUNI_KINDS) return true;
    const FigureLod& lod = UNI_soft.lods[figure->kind][figure->lodslot];
    if (lod.groupcount > SWUNI_SHAREDGROUPS - UNI_soft.sharedcount) return false;
    const ByteSpan model = UNI_model(figure->kind);
    for (uint32_t g = 0; g < lod.groupcount; g++)
        UNI_soft.shared[UNI_soft.sharedcount + g] = {
            lod.groups[g].group, UNI_groupkey(model, lod.groups[g].group, vertices), figure->materials, vertices};
    figure->sharedcount = lod.groupcount;
    UNI_soft.sharedcount += lod.groupcount;
    return true;
}

// Both runs go into one sorted list so that the limbs of two overlapping figures can interleave.
// Keys 10 and 30 of one figure and 20 of the other draw as 30, 20, 10. At equal keys the entry
// inserted later is drawn later, so b covers a. Either figure may be null.
void UNI_drawpair(SoftUniformCharacter* a, SoftUniformCharacter* b, DisplayObject* ball)
{
    const FigureGroupEntry* sorted[2 * SWUNI_MAXGROUPS];
    ByteSpan models[2 * SWUNI_MAXGROUPS];
    uint32_t n = 0;
    for (SoftUniformCharacter* figure : {a, b}) {
        if (!figure) continue;
        const uint32_t count = std::min(figure->sharedcount, SWUNI_MAXGROUPS);
        for (uint32_t i = 0; i < count && figure->sharedfirst + i < UNI_soft.sharedcount; i++) {
            const FigureGroupEntry* entry = &UNI_soft.shared[figure->sharedfirst + i];
            uint32_t at = 0;
            while (at < n && sorted[at]->key < entry->key)
                at++;
            std::copy_backward(sorted + at, sorted + n, sorted + n + 1);
            // The models move in step with the entries, since the two figures may be of different
            // kinds and a group offset means nothing in another model.
            std::copy_backward(models + at, models + n, models + n + 1);
            sorted[at] = entry;
            models[at] = UNI_model(figure->kind);
            n++;
        }
    }
    if (n) UNI_drawsorted(sorted, n, models, ball);
}

// Moves the projected vertices to the image's origin in the shared work buffer, then draws them
// there. The caller's array is left alone. The result can be null, or an entry without a fresh
// image when there is no texture, level or work space.
SoftFigureCacheEntry* UNI_rendercache(SoftUniformCharacter* figure, const int32_t* projected,
                                      const UniformScreenBox& box, bool silhouette)
{
    SoftFigureCacheEntry* entry = UNI_cacheslot(figure);
    if (!entry || !entry->texture || figure->lodslot < 0 || figure->kind >= SWUNI_KINDS) return entry;
    const FigureLod& lod = UNI_soft.lods[figure->kind][figure->lodslot];
    entry->depth = figure->depth;
    entry->flags &= static_cast<uint8_t>(~(SWUNI_CACHETOOBIG | SWUNI_CACHENOIMAGE));
    const int32_t bw = box.maxx - box.minx, bh = box.maxy - box.miny;
    const int32_t w = entry->texture->width, h = entry->texture->height;
    if (!UNI_soft.work || lod.vertexcount > UNI_soft.worksize) return entry;
    int32_t* work = UNI_soft.work;
    const bool big = bw > w || bh > h;
    if (big) {
        entry->flags |= SWUNI_CACHETOOBIG;
        // An oversized figure is only drawn as a silhouette for its shadow, so with shadows off
        // there is nothing to render.
        if (!UNI_soft.shadows) {
            entry->flags |= SWUNI_CACHENOIMAGE;
            return entry;
        }
        // 16.16 factors that squeeze the box into the image: a box 128 wide in an image 64 wide
        // gives 32768, and a vertex 60 pixels from the left edge lands at 30. Depths are copied
        // unscaled.
        const int64_t sx = int64_t{w} * 65536 / (bw > 0 ? bw : 1), sy = int64_t{h} * 65536 / (bh > 0 ? bh : 1);
        for (uint32_t i = 0; i < lod.vertexcount; i++) {
            work[i * 3] = static_cast<int32_t>((projected[i * 3] - int64_t{box.minx} * 65536) * sx / 65536);
            work[i * 3 + 1] = static_cast<int32_t>((projected[i * 3 + 1] - int64_t{box.miny} * 65536) * sy / 65536);
            work[i * 3 + 2] = projected[i * 3 + 2];
        }
        entry->usedwidth = uint32_t(w);
        entry->usedheight = uint32_t(h);
    } else {
        for (uint32_t i = 0; i < lod.vertexcount; i++) {
            work[i * 3] = static_cast<int32_t>(projected[i * 3] - int64_t{box.minx} * 65536);
            work[i * 3 + 1] = static_cast<int32_t>(projected[i * 3 + 1] - int64_t{box.miny} * 65536);
            work[i * 3 + 2] = projected[i * 3 + 2];
        }
        entry->usedwidth = uint32_t(bw > 0 ? bw : 0);
        entry->usedheight = uint32_t(bh > 0 ? bh : 0);
    }

    // The rasterizer aimed at the image's area of its page, then back.
    const RasterTarget saved = RAST_target;
    const uint16_t right = RAST_clipright, bottom = RAST_clipbottom;
    uint8_t* page = entry->texture->page < SW_PAGES ? SW_store.pages[entry->texture->page] : nullptr;
    if (page && SW_store.pagebytes == SW_PAGESIDE * SW_PAGESIDE) {
        RAST_target = {page + entry->texture->x + entry->texture->y * SW_PAGESIDE, int32_t(SW_PAGESIDE),
                       entry->usedwidth, entry->usedheight};
        RAST_clipright = static_cast<uint16_t>(entry->usedwidth);
        RAST_clipbottom = static_cast<uint16_t>(entry->usedheight);
        // Clears the used area, so that nothing of the slot's previous image shows around the
        // figure.
        TEX_fill(entry->texture, 0, entry->usedwidth, entry->usedheight);
        if (big || silhouette) {
            const ByteSpan model = UNI_model(figure->kind);
            for (uint32_t g = 0; g < lod.groupcount; g++)
                UNI_drawsilhouette(model, {lod.groups[g].group, 0, figure->materials, work});
            entry->flags |= SWUNI_CACHENOIMAGE;
        } else {
            // No ball is passed, so it never becomes part of a cached image.
            UNI_drawgroups(figure, work, nullptr);
        }
    }
    entry->age = 0;
    // Later drawing expects its own target and clip edges again, so they are restored even when no
    // page was found.
    RAST_target = saved;
    RAST_clipright = right;
    RAST_clipbottom = bottom;
    return entry;
}

void UNI_drawcache(const SoftFigureCacheEntry* entry, const UniformScreenBox& box)
{
    if (!entry || !entry->texture || !entry->usedwidth || !entry->usedheight) return;
    const Texture* t = entry->texture;
    const auto u0 = uint8_t(t->x), v0 = uint8_t(t->y);
    // The last texel is inclusive: an origin of 64 and a used width of 32 end at 95.
    const auto u1 = uint8_t(u0 + entry->usedwidth - 1), v1 = uint8_t(v0 + entry->usedheight - 1);
    const SoftSetupVertex a = {int16_t(box.minx), int16_t(box.miny), u0, v0, 0};
    const SoftSetupVertex b = {int16_t(box.maxx), int16_t(box.miny), u1, v0, 0};
    const SoftSetupVertex c = {int16_t(box.minx), int16_t(box.maxy), u0, v1, 0};
    const SoftSetupVertex d = {int16_t(box.maxx), int16_t(box.maxy), u1, v1, 0};
    RAST_mode = RAST_MODECOPY;
    RAST_flags = UNI_CACHEFLAGS;
    RAST_triangle(&a, &b, &c, t->page);
    RAST_triangle(&c, &b, &d, t->page);
}

// Lays the cached figure down as a slanted quad. The near edge keeps the box's x range, while the
// far edge moves sideways and down. With a box of x 200 to 240 and y 100 to 180, root (220, 176),
// sine 32768 and lift 0: t is 40, a 30, a2 15, kx 10 and ky 2. The near edge lies at y 178, the
// far edge at y 128 from x 255 to 295.
void UNI_drawshadow(const SoftFigureCacheEntry* entry, const UniformScreenBox& box, int32_t rootx, int32_t rooty,
                    int32_t sine, int32_t lift)
{
    if (!UNI_soft.shadows || !entry || !entry->texture || !entry->usedwidth || !entry->usedheight) return;
    // The middle of the box's depth range decides: 200 to 240 averages 220, which is below the
    // limit, so no shadow is drawn.
    if ((int64_t{box.maxz} + box.minz) / 2 < UNI_SHADOWDEPTH) return;
    const int32_t h = box.maxy - box.miny;
    const int32_t t = floordiv(int64_t{sine} * h, 65536);
    const int32_t a = 3 * t / 4, a2 = a / 2;
    const int32_t kx = floordiv(int64_t{box.maxx - rootx} * sine, 65536);
    const int32_t ky = floordiv(int64_t{box.maxy - rooty} * sine, 65536);
    const int32_t fary = box.miny + a - ky + lift, neary = box.maxy - ky + lift;
    const Texture* tex = entry->texture;
    const auto u0 = uint8_t(tex->x), v0 = uint8_t(tex->y);
    const auto u1 = uint8_t(u0 + entry->usedwidth - 1), v1 = uint8_t(v0 + entry->usedheight - 1);
    const SoftVertex farleft = {int16_t(box.minx + h - a2 - kx), int16_t(fary), u0, v0};
    const SoftVertex farright = {int16_t(box.maxx + h - a2 - kx), int16_t(fary), u1, v0};
    const SoftVertex nearleft = {int16_t(box.minx), int16_t(neary), u0, v1};
    const SoftVertex nearright = {int16_t(box.maxx), int16_t(neary), u1, v1};
    SW_shadowtri8(&farleft, &farright, &nearleft, tex->page, 7);
    SW_shadowtri8(&nearleft, &farright, &nearright, tex->page, 7);
}
