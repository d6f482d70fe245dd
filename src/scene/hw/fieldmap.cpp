// pigskin3d's field surfaces: create from a tile map, its tile images and
// palette; the mirror steps and the per-cell texture corners; the grid draw
// limited to the view's ground footprint; the fade lines; the quad list and
// the host of the field marks.
#include "scene/fieldmap.h"

#include "graphics/hw/ordertable.h"
#include "graphics/image.h"
#include "graphics/objtypes.h"
#include "graphics/palette.h"
#include "graphics/render.h"
#include "graphics/texpage.h"
#include "onfield/records/camera.h"
#include "platform/bytes.h"
#include "platform/divide.h"
#include "platform/heap.h"
#include "platform/report.h"
#include "scene/fieldmark.h"
#include "scene/hooks.h"
#include "scene/matrix.h"
#include "scene/view.h"

#include <algorithm>
#include <cmath>
#include <cstring>

const uint32_t FMAP_instancebytes = sizeof(FieldSurface);

namespace {

// The map header is two 16-bit numbers, columns and rows; the tile header is four: count, width,
// height and depth. A palette is 256 colours of two bytes.
constexpr uint32_t FMAP_MAPHEADER = 4;
constexpr uint32_t FMAP_TILEHEADER = 8;
constexpr uint32_t FMAP_PALETTEBYTES = 512;
constexpr uint32_t FMAP_QUADBYTES = 16;
// Fade lines with an end at this depth or nearer are dropped.
constexpr float FMAP_NEARDEPTH = 225.0f;
// Brings view depth to the depth range of the screen vertices: 15000 becomes 0.5.
constexpr float FMAP_DEPTHSCALE = 1.0f / 30000.0f;

// The size is worked out in 64 bits before it is narrowed, so a large count gives null instead of
// a short block. A count of 0 gives null as well, which callers take as out of memory.
template <typename T>
T* FMAP_zalloc(uint32_t count)
{
    const uint64_t bytes = uint64_t{count} * sizeof(T);
    if (count == 0 || bytes > 0x7FFFFFFF) return nullptr;
    auto* p = static_cast<T*>(MEM_alloc(0, uint32_t(bytes)));
    if (p) std::memset(static_cast<void*>(p), 0, size_t(bytes));
    return p;
}

// Accepts null, so that FMAP_freeall can clear a surface that was only partly built.
void FMAP_freeblock(void* p)
{
    if (p) MEM_free(0, p);
}

// n & (n - 1) drops the lowest set bit: 64 leaves 0, while 48 leaves 32.
bool FMAP_ispow2(uint32_t n)
{
    return n != 0 && (n & (n - 1)) == 0;
}

// Textures for count tiles from the pixels (their size checked by the caller).
bool FMAP_loadtiles(const uint8_t* pixels, uint32_t count, FieldSurface* s, const uint8_t* palette)
{
    // New tiles are added behind those the surface already has, so existing tile numbers keep
    // their meaning. If the larger array cannot be had, the old one is left untouched.
    const uint32_t old = s->tiles ? s->tilecount : 0;
    FieldTile* tiles = FMAP_zalloc<FieldTile>(old + count + 1);
    if (!tiles) return false;
    if (s->tiles) {
        std::memcpy(tiles, s->tiles, old * sizeof(FieldTile));
        FMAP_freeblock(s->tiles);
    }
    s->tiles = tiles;
    // The count is kept in 16 bits, so old and new tiles together must not pass 65535.
    s->tilecount = uint16_t(old + count);
    const uint32_t w = s->tilewidth, h = s->tileheight;
    for (uint32_t i = 0; i < count; ++i) {
        Texture* texture = nullptr;
        if (s->depth == 16) {
            const PixelFormat format = {16, PF_MASKED, 0, 0, 0, 0x7C00, 0x03E0, 0x001F, 0x8000, -1};
            texture = TEX_create(w, h, 0, &format);
            if (texture) TEX_upload(texture, pixels, int32_t(w * 2), &format);
            pixels += w * h * 2;
        } else if (palette) {
            uint16_t colours[256];
            for (uint32_t c = 0; c < 256; ++c)
                colours[c] = BYTES_le16(palette + 2 * c);
            // Takes the red bits out of colour 0 and keeps the rest: 0x7C1F becomes 0x001F.
            colours[0] &= uint16_t(~0x7C00u);
            PaletteDesc desc = {0x7C00, 0x03E0, 0x001F, 0x8000, 256, 16, colours};
            const PaletteHandle handle = PAL_create(&desc);
            const PixelFormat format = {8, PF_PALETTISED, 0, 0, 0, 0, 0, 0, 0, handle};
            // The third argument is 3 when both sides are powers of two, as with 64 by 64, and 0
            // otherwise, as with 64 by 48.
            texture = TEX_create(w, h, FMAP_ispow2(w) && FMAP_ispow2(h) ? 3u : 0u, &format);
            if (texture) TEX_upload(texture, pixels, int32_t(w), &format);
            // A palette is made for each tile and its handle given back once the upload is done,
            // so the loop holds none from one tile to the next.
            if (handle != -1) PAL_release(handle);
            pixels += w * h;
        } else {
            const PixelFormat format = {8, PF_PALETTISED, 0, 0, 0, 0, 0, 0, 0, -1};
            texture = TEX_create(w, h, 0, &format);
            if (texture) TEX_upload(texture, pixels, int32_t(w), &format);
            pixels += w * h;
        }
        FieldTile& t = tiles[old + i];
        // A tile whose texture failed keeps a zeroed entry and still counts, so the tiles after it
        // stay at the numbers the map uses. The row is reduced to its place within 256.
        if (texture) t = {texture->x, uint16_t(texture->y % 256), uint16_t(w), uint16_t(h), texture->page, texture};
    }
    // This is the extra entry allocated above; it closes the array and is not in tilecount.
    tiles[old + count].x = 255;
    return true;
}

// Needs the cell and vertex counts set first: 10 by 6 cells take 11 by 7 = 77 vertices and 60 sets
// of corners. On failure some arrays may exist already; callers clean up through FMAP_makeempty.
bool FMAP_allocgrid(FieldSurface* s)
{
    const uint32_t vertices = s->vertexcolumns * s->vertexrows;
    s->projected = FMAP_zalloc<ProjectedVertexF>(vertices);
    s->vertices = FMAP_zalloc<FloatVec>(vertices);
    s->celluv = FMAP_zalloc<FieldCellUV>(s->columns * s->rows);
    return s->projected && s->vertices && s->celluv;
}

void FMAP_freeall(FieldSurface* s)
{
    // A copy borrows its source's tiles and cells, so it must leave them alone, and the source has
    // to outlive its copies. The grid arrays below belong to the surface itself. Pointers are
    // cleared at the end, so a second call finds nothing to free.
    if (!(s->flags & FMAP_COPY) && s->tiles) {
        for (uint32_t i = 0; i < s->tilecount; ++i)
            if (s->tiles[i].texture) TEX_free(s->tiles[i].texture);
    }
    if (!(s->flags & FMAP_COPY)) {
        FMAP_freeblock(s->tiles);
        FMAP_freeblock(s->cells);
    }
    FMAP_freeblock(s->projected);
    FMAP_freeblock(s->celluv);
    FMAP_freeblock(s->vertices);
    s->tiles = nullptr;
    s->cells = nullptr;
    s->projected = nullptr;
    s->celluv = nullptr;
    s->vertices = nullptr;
}

// An empty surface: draws nothing.
void FMAP_makeempty(FieldSurface* s, const char* problem)
{
    APP_report("FMAP_create - %s\n", problem);
    FMAP_freeall(s);
    // Cleared after FMAP_freeall, which needs the flag to know that tiles and cells are borrowed.
    s->flags &= uint16_t(~FMAP_COPY);
    s->columns = s->rows = 0;
    s->vertexcolumns = s->vertexrows = 0;
    s->tilecount = 0;
}

void FMAP_createcopy(FieldSurface* s, const FieldMapCreate* create)
{
    const FieldSurface* source = create->source ? FMAP_instance(create->source) : nullptr;
    if (!source || source->kind != FMAP_TILEMAP || !source->cells) {
        FMAP_makeempty(s, "NO SOURCE SURFACE");
        return;
    }
    *s = *source;
    // The struct copy brought over the source's pointers. With the copy flag in place and the grid
    // pointers cleared, a failed allocation below cannot free what belongs to the source.
    s->flags = create->flags;
    s->projected = nullptr;
    s->vertices = nullptr;
    s->celluv = nullptr;
    if (!FMAP_allocgrid(s)) {
        FMAP_makeempty(s, "OUT OF MEMORY");
        return;
    }
    // The copy shares its source's cells: its mirror flags turn only its own
    // texture corners, from a mirrored scratch copy of the cells.
    const uint32_t n = s->columns * s->rows;
    uint16_t* mirrored = FMAP_zalloc<uint16_t>(n);
    if (!mirrored) {
        FMAP_makeempty(s, "OUT OF MEMORY");
        return;
    }
    // The source's cells may be mirrored already, and the copy's flags act on top of that:
    // mirroring in x on both gives the copy corners that are not mirrored in x.
    std::memcpy(mirrored, source->cells, n * 2);
    FMAP_mirrorcells(mirrored, s->columns, s->rows, s->flags);
    uint16_t* shared = s->cells;
    // FMAP_buildcelluv reads s->cells, so the scratch cells stand in for the call. The shared
    // pointer must be back before the scratch block is freed.
    s->cells = mirrored;
    FMAP_buildcelluv(s);
    s->cells = shared;
    FMAP_freeblock(mirrored);
}

void FMAP_createtilemap(FieldSurface* s, const FieldMapCreate* create)
{
    s->opacity = 255;
    s->cellwidth = create->cellwidth;
    s->cellheight = create->cellheight;
    s->viewrange = create->viewrange;
    // FMAP_drawgrid divides by the cell size. Refusing zero here, before an archive entry is
    // fetched, leaves nothing to release.
    if (create->cellwidth == 0 || create->cellheight == 0) {
        FMAP_makeempty(s, "BAD CELL SIZE");
        return;
    }
    const ArchiveHandle arc = create->archive;
    // The map's bytes are still read after the tile and palette entries have been fetched.
    const uint8_t* map = ARC_pinentry(arc, create->mapitem);
    const uint32_t mapsize = map ? ARC_entrysize(arc, create->mapitem) : 0;
    const uint8_t* tiles = ARC_getentry(arc, create->tileitem);
    const uint32_t tilesize = tiles ? ARC_entrysize(arc, create->tileitem) : 0;
    const char* problem = nullptr;
    uint32_t columns = 0, rows = 0, count = 0, width = 0, height = 0, depth = 0;
    if (mapsize < FMAP_MAPHEADER || tilesize < FMAP_TILEHEADER) {
        problem = "MISSING ITEM";
    } else {
        columns = BYTES_le16(map);
        rows = BYTES_le16(map + 2);
        count = BYTES_le16(tiles);
        width = BYTES_le16(tiles + 2);
        height = BYTES_le16(tiles + 4);
        depth = BYTES_le16(tiles + 6);
        // Products are taken in 64 bits so that large counts cannot wrap past the test: a map of
        // 40 by 20 cells needs 1600 bytes behind its header. The subtraction cannot go below zero,
        // as the headers were checked above.
        if (columns == 0 || rows == 0 || uint64_t{columns} * rows * 2 > mapsize - FMAP_MAPHEADER)
            problem = "BAD TILE MAP";
        else if ((depth != 8 && depth != 16) || width == 0 || height == 0 ||
                 uint64_t{count} * width * height * (depth / 8) > tilesize - FMAP_TILEHEADER)
            problem = "BAD TILE IMAGES";
    }
    const uint8_t* palette = nullptr;
    // An 8-bit map with palette item 0 is allowed; its tiles are then created with no palette
    // handle.
    const bool paletted = !problem && depth == 8 && create->paletteitem != 0;
    if (paletted) {
        palette = ARC_getentry(arc, create->paletteitem);
        if (!palette || ARC_entrysize(arc, create->paletteitem) < FMAP_PALETTEBYTES) problem = "BAD PALETTE";
    }
    if (!problem) {
        s->columns = columns;
        s->rows = rows;
        s->vertexcolumns = columns + 1;
        s->vertexrows = rows + 1;
        // Puts the middle of the map at the origin: 40 columns of 64 units start at -1280. The
        // result is kept in 16 bits, so a side may be at most 65536 units long.
        s->originx = int16_t(-int32_t(columns * uint32_t(s->cellwidth)) / 2);
        s->originy = int16_t(-int32_t(rows * uint32_t(s->cellheight)) / 2);
        s->originz = 0;
        s->tilewidth = uint16_t(width);
        s->tileheight = uint16_t(height);
        s->depth = uint16_t(depth);
        s->cells = FMAP_zalloc<uint16_t>(columns * rows);
        if (!s->cells || !FMAP_allocgrid(s))
            problem = "OUT OF MEMORY";
        else {
            for (uint32_t i = 0; i < columns * rows; ++i)
                s->cells[i] = BYTES_le16(map + FMAP_MAPHEADER + 2 * i);
            if (!FMAP_loadtiles(tiles + FMAP_TILEHEADER, count, s, palette)) problem = "OUT OF MEMORY";
        }
    }
    // Failure and success both pass through these releases, which is why problems are noted in a
    // string instead of returning at once.
    if (paletted) ARC_release(arc, create->paletteitem);
    if (tiles) ARC_release(arc, create->tileitem);
    if (map) ARC_release(arc, create->mapitem);
    if (problem) {
        FMAP_makeempty(s, problem);
        return;
    }
    // Mirroring comes first, because the texture corners are turned by the mirror bits it sets in
    // the cells.
    FMAP_mirrorcells(s->cells, s->columns, s->rows, s->flags);
    FMAP_buildcelluv(s);
    FMAP_resetgrid(s);
}

void FMAP_createquadlist(FieldSurface* s, const FieldMapCreate* create)
{
    // The kind is set before anything can fail, so FMAP_destroy takes the quad list path even for
    // a missing or bad list, where quads is null.
    s->kind = FMAP_QUADLIST;
    s->opacity = 255;
    s->cellwidth = create->cellwidth;
    s->cellheight = create->cellheight;
    s->mode = 1;
    s->viewrange = create->viewrange;
    const uint8_t* list = ARC_pinentry(create->archive, create->mapitem);
    if (!list) return;
    const uint32_t size = ARC_entrysize(create->archive, create->mapitem);
    const uint32_t count = size >= 4 ? BYTES_le32(list) : 0;
    // The list is a 32-bit count and then the records, so three quads need 4 + 48 = 52 bytes.
    // Passing this test also means the 32-bit product below cannot wrap.
    if (size < 4 || uint64_t{count} * FMAP_QUADBYTES > size - 4) {
        APP_report("FMAP_create - BAD QUAD LIST\n");
    } else if (count > 0) {
        s->quads = FMAP_zalloc<uint8_t>(count * FMAP_QUADBYTES);
        if (s->quads) {
            std::memcpy(s->quads, list + 4, count * FMAP_QUADBYTES);
            s->quadcount = count;
        }
    }
    ARC_release(create->archive, create->mapitem);
}

// Ray from the camera through a view point, to the ground: world x and y.
void FMAP_rayground(const FloatVec& camera, const FloatVec& point, float out[2])
{
    // A ray that goes down is stretched until it reaches z = 0. With the camera at height 100 and
    // the point at 90, dz is -10 and k is -10, so the hit lies ten times the point's offset away.
    const float dz = point.z - camera.z;
    if (dz < 0.0f) {
        const float k = camera.z / dz;
        out[0] = camera.x - (point.x - camera.x) * k;
        out[1] = camera.y - (point.y - camera.y) * k;
    } else {
        // A level or rising ray has no ground ahead of it; the offset times the camera's height
        // gives a point in the same direction, which the caller limits to its range.
        out[0] = camera.x + (point.x - camera.x) * camera.z;
        out[1] = camera.y + (point.y - camera.y) * camera.z;
    }
}

// The camera matrix in floats. Points are row vectors: view = world . R + t.
struct CameraFrame {
    float r[9], t[3];
    FloatVec position;
};

CameraFrame FMAP_cameraframe()
{
    // The top matrix must still hold 16.16 integers when this is called.
    const Matrix* m = MTX_top();
    CameraFrame f;
    for (int i = 0; i < 9; ++i)
        f.r[i] = float(m->w[i]) / 65536.0f;
    for (int i = 0; i < 3; ++i)
        f.t[i] = float(m->w[9 + i]) / 65536.0f;
    // The camera's place is the world point that lands on the view origin, -t . R transposed. The
    // transpose serves as the inverse, which holds for a pure rotation without scale.
    f.position = {0, 0, 0};
    float* p = &f.position.x;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            p[i] -= f.t[j] * f.r[i * 3 + j];
    return f;
}

// View point to world point: (view - t) . R transposed.
FloatVec FMAP_toworld(const CameraFrame& f, const FloatVec& view)
{
    const float d[3] = {view.x - f.t[0], view.y - f.t[1], view.z - f.t[2]};
    FloatVec w;
    float* o = &w.x;
    for (int i = 0; i < 3; ++i)
        o[i] = d[0] * f.r[i * 3] + d[1] * f.r[i * 3 + 1] + d[2] * f.r[i * 3 + 2];
    return w;
}

// World point to view point, undoing FMAP_toworld: world . R + t.
FloatVec FMAP_toview(const CameraFrame& f, const FloatVec& world)
{
    const float* p = &world.x;
    FloatVec v;
    float* o = &v.x;
    for (int j = 0; j < 3; ++j)
        o[j] = p[0] * f.r[j] + p[1] * f.r[3 + j] + p[2] * f.r[6 + j] + f.t[j];
    return v;
}

// The depth must not be 0, as its reciprocal goes into the vertex.
void FMAP_emitvertex(ScreenVertex* out, const ClippedVertexF& c, uint32_t colour)
{
    *out = {c.x, c.y, c.depth * FMAP_DEPTHSCALE, 1.0f / c.depth, colour, 0, c.u, c.v};
}

// The order list picks corners from the clipped polygon, so a polygon of five can be drawn in two
// parts without copying. n must be the number of vertices that mode takes.
void FMAP_drawclipped(const ClippedVertexF* c, const int* order, int n, uint32_t page, uint32_t colour, uint32_t mode)
{
    RENDER_setstate(RS_TEXTURE, page);
    RENDER_setstate(RS_FILTER, 1);
    RENDER_setstate(RS_TEXTURED, 1);
    ScreenVertex* out = RENDER_beginprims(mode);
    for (int i = 0; i < n; ++i)
        FMAP_emitvertex(&out[i], c[order[i]], colour);
    RENDER_endprims();
}

} // namespace

// Cells trade places across the middle and their mirror bits are toggled, so the picture in a tile
// turns along with its position. Toggling rather than setting means that a second call with the
// same flags restores the map.
void FMAP_mirrorcells(uint16_t* cells, uint32_t columns, uint32_t rows, uint16_t flags)
{
    if (flags & FMAP_MIRRORY) {
        for (uint32_t c = 0; c < columns; ++c) {
            for (uint32_t r = 0; r < rows / 2; ++r) {
                uint16_t& a = cells[r * columns + c];
                uint16_t& b = cells[(rows - 1 - r) * columns + c];
                std::swap(a, b);
                a ^= FMAP_CELLMIRRORY;
                b ^= FMAP_CELLMIRRORY;
            }
            // With an odd number of rows the middle one has no partner: of 5 rows, 0 and 1 trade
            // with 4 and 3, and row 2 just turns in place.
            if (rows & 1) cells[(rows / 2) * columns + c] ^= FMAP_CELLMIRRORY;
        }
    }
    if (flags & FMAP_MIRRORX) {
        for (uint32_t r = 0; r < rows; ++r) {
            uint16_t* row = cells + r * columns;
            for (uint32_t c = 0; c < columns / 2; ++c) {
                std::swap(row[c], row[columns - 1 - c]);
                row[c] ^= FMAP_CELLMIRRORX;
                row[columns - 1 - c] ^= FMAP_CELLMIRRORX;
            }
            if (columns & 1) row[columns / 2] ^= FMAP_CELLMIRRORX;
        }
    }
}

void FMAP_buildcelluv(FieldSurface* s)
{
    if (!s->cells || !s->celluv || !s->tiles) return;
    for (uint32_t i = 0; i < s->columns * s->rows; ++i) {
        const uint32_t t = s->cells[i] & FMAP_TILEBITS;
        FieldCellUV& uv = s->celluv[i];
        // The grid draw skips such cells, so the zeroed corners are not used.
        if (t >= s->tilecount) {
            uv = {};
            continue;
        }
        const FieldTile& tile = s->tiles[t];
        // Half a texel inside the tile at both sides, so that filtering across does not reach the
        // neighbouring texels: x 64 and width 32 give 64.5 to 95.5.
        float u0 = float(tile.x) + 0.5f, u1 = float(tile.x + tile.width) - 0.5f;
        float v0 = float(tile.y) - 0.5f, v1 = float(tile.y + tile.height) + 0.5f;
        if (s->cells[i] & FMAP_CELLMIRRORX) std::swap(u0, u1);
        if (s->cells[i] & FMAP_CELLMIRRORY) std::swap(v0, v1);
        // The corner order has to match the index list in FMAP_drawgrid: the first two corners lie
        // on the cell's edge with the higher row number, the last two on the lower.
        uv = {{u0, u1, u1, u0}, {v0, v0, v1, v1}, tile.page};
    }
}

void FMAP_create(DisplayObject* object, const void* parameters)
{
    FieldSurface* s = FMAP_instance(object);
    std::memset(static_cast<void*>(s), 0, sizeof(FieldSurface));
    const auto* create = static_cast<const FieldMapCreate*>(parameters);
    s->flags = create->flags;
    // The order of these tests decides the kind. Equal tile and palette items mean there are no
    // tiles, so a copy must be given two different numbers or it is taken for a quad list. Tile
    // maps do not set their kind and rely on the cleared value.
    if (create->flags & FMAP_FADE) {
        s->kind = FMAP_FADELINES;
        s->red = create->red;
        s->green = create->green;
        s->blue = create->blue;
    } else if (create->tileitem == create->paletteitem) {
        if (create->mapitem == 9999) {
            s->kind = FMAP_MARKHOST;
            s->opacity = 255;
            FIELD_marksstart();
        } else {
            FMAP_createquadlist(s, create);
        }
    } else if (create->flags & FMAP_COPY) {
        FMAP_createcopy(s, create);
    } else {
        FMAP_createtilemap(s, create);
    }
}

void FMAP_destroy(DisplayObject* object)
{
    FieldSurface* s = FMAP_instance(object);
    // Fade lines own no memory, and a mark host ends what FIELD_marksstart began.
    switch (s->kind) {
    case FMAP_FADELINES:
        return;
    case FMAP_MARKHOST:
        FIELD_marksstop();
        return;
    case FMAP_QUADLIST:
        FMAP_freeblock(s->quads);
        s->quads = nullptr;
        return;
    default:
        FMAP_freeall(s);
    }
}

void FMAP_draw(DisplayObject* object, OrderingTable* table)
{
    // Drawing is put off to a callback on the kind's own layer, so the object must still exist
    // when the table is drawn.
    switch (FMAP_instance(object)->kind) {
    case FMAP_MARKHOST:
        RENDER_adddrawcallback(table, FIELD_drawmarks, object, FMAP_MARKLAYER);
        break;
    case FMAP_QUADLIST:
        RENDER_adddrawcallback(table, FMAP_quadcallback, object, FMAP_QUADLAYER);
        break;
    case FMAP_FADELINES:
        RENDER_adddrawcallback(table, FMAP_fadecallback, object, FMAP_FADELAYER);
        break;
    default:
        RENDER_adddrawcallback(table, FMAP_gridcallback, object, FMAP_TILELAYER);
    }
}

// Casts the four corners of a screen rectangle (left, top, width, height) to the ground and
// returns the box around the hits, each held within viewrange of the camera in x and y.
FieldFootprint FMAP_groundfootprint(const float screen[4], uint32_t viewrange)
{
    const Viewport* v = VIEW_current;
    const CameraFrame f = FMAP_cameraframe();
    const float focal = v->focal;
    // A corner that is cast again may leave the rectangle by a twentieth of its longer side, so 32
    // for a width of 640.
    const float grow = std::max(screen[2], screen[3]) / 20.0f;
    const float range = float(viewrange);
    const FloatVec& cam = f.position;
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (int corner = 0; corner < 4; ++corner) {
        float sx = screen[0] + ((corner & 1) ? screen[2] : 0.0f);
        float sy = screen[1] + ((corner & 2) ? screen[3] : 0.0f);
        float hit[2];
        // A hit beyond the range is pulled back, projected to the screen and cast once more, which
        // gives a ground point nearer to what that corner can see. The second result is taken as
        // it comes, range limit included.
        for (int pass = 0; pass < 2; ++pass) {
            FMAP_rayground(cam, FMAP_toworld(f, {sx, sy, focal}), hit);
            bool limited = false;
            for (int a = 0; a < 2; ++a) {
                // The box is returned in 16-bit numbers, so hits are held to what those can carry.
                hit[a] = std::clamp(hit[a], -32767.0f, 32767.0f);
                const float c = a == 0 ? cam.x : cam.y;
                const float h = std::clamp(hit[a], c - range, c + range);
                limited = limited || h != hit[a];
                hit[a] = h;
            }
            if (!limited || pass == 1) break;
            // Back to the screen, kept near the rectangle, and cast again.
            const FloatVec back = FMAP_toview(f, {hit[0], hit[1], 0.0f});
            // A limited point behind the viewer cannot be projected, so the first hit stands.
            if (back.z <= 0.0f) break;
            sx = std::clamp(back.x * focal / back.z, screen[0] - grow, screen[0] + screen[2] + grow);
            sy = std::clamp(back.y * focal / back.z, screen[1] - grow, screen[1] + screen[3] + grow);
        }
        for (int a = 0; a < 2; ++a) {
            lo[a] = std::min(lo[a], hit[a]);
            hi[a] = std::max(hi[a], hit[a]);
        }
    }
    // Two hits can lie up to 65534 apart, more than a 16-bit size can carry, hence the limit.
    return {int16_t(lo[0]), int16_t(lo[1]), int16_t(std::min(hi[0] - lo[0], 32767.0f)),
            int16_t(std::min(hi[1] - lo[1], 32767.0f))};
}

// Returns the number of vertices projected. A null footprint takes in the whole grid.
uint32_t FMAP_drawgrid(FieldSurface* s, const FieldFootprint* fp)
{
    if (!s->projected || !s->vertices || !s->celluv || s->vertexcolumns < 2 || s->vertexrows < 2) return 0;
    const int32_t lastc = int32_t(s->vertexcolumns) - 1, lastr = int32_t(s->vertexrows) - 1;
    int32_t c0 = 0, c1 = lastc, r0 = 0, r1 = lastr;
    if (fp) {
        // These are vertex numbers, the last one inclusive. With an origin of -1280 and cells of
        // 64, a footprint from -300 with width 500 gives c0 = 980 / 64 = 15 and c1 = 1480 / 64 + 1
        // = 24, so columns 15 to 23 are drawn.
        c0 = std::clamp(DIV_sdiv(fp->x - s->originx, s->cellwidth), 0, lastc);
        c1 = std::clamp(DIV_sdiv(fp->x + fp->width - s->originx, s->cellwidth) + 1, 0, lastc);
        r0 = std::clamp(DIV_sdiv(fp->y - s->originy, s->cellheight), 0, lastr);
        r1 = std::clamp(DIV_sdiv(fp->y + fp->height - s->originy, s->cellheight) + 1, 0, lastr);
    }
    uint32_t projected = 0;
    for (int32_t r = r0; r <= r1; ++r)
        for (int32_t c = c0; c <= c1; ++c) {
            const uint32_t i = uint32_t(r) * s->vertexcolumns + uint32_t(c);
            // Neighbouring cells share their vertices, so projecting them in a pass of their own
            // does the work once for each.
            PROJ_projectfloatvertex(&s->vertices[i], &s->projected[i]);
            projected++;
        }
    // Opacity goes into the top byte over plain white, so the tile keeps its own colours.
    const uint32_t colour = uint32_t{s->opacity} << 24 | 0x00FFFFFFu;
    for (int32_t r = r0; r < r1; ++r)
        for (int32_t c = c0; c < c1; ++c) {
            const uint32_t cell = uint32_t(r) * s->columns + uint32_t(c);
            // A tile number past the tiles would index past them: not drawn.
            if ((s->cells[cell] & FMAP_TILEBITS) >= s->tilecount) continue;
            const FieldCellUV& uv = s->celluv[cell];
            const uint32_t vc = s->vertexcolumns;
            const uint32_t index[4] = {(uint32_t(r) + 1) * vc + uint32_t(c), (uint32_t(r) + 1) * vc + uint32_t(c) + 1,
                                       uint32_t(r) * vc + uint32_t(c) + 1, uint32_t(r) * vc + uint32_t(c)};
            ProjectedVertexF quad[4];
            for (int k = 0; k < 4; ++k) {
                // Works on a copy, because the next cell uses the same vertex with other texture
                // corners.
                quad[k] = s->projected[index[k]];
                quad[k].u = uv.u[k];
                quad[k].v = uv.v[k];
            }
            ClippedVertexF out[6];
            const int n = PROJ_clippolyfloat(quad, 4, out);
            // A fifth corner appears when clipping cuts one off. The triangle 0, 1, 2 and the quad
            // 2, 3, 4, 0 then share the edge from 0 to 2 and fill the polygon. With fewer than
            // three corners nothing is drawn.
            static constexpr int tri[3] = {0, 1, 2}, four[4] = {0, 1, 2, 3}, tail[4] = {2, 3, 4, 0};
            if (n == 3) {
                FMAP_drawclipped(out, tri, 3, uv.page, colour, RENDER_TRIANGLE);
            } else if (n == 4) {
                FMAP_drawclipped(out, four, 4, uv.page, colour, RENDER_QUAD);
            } else if (n == 5) {
                FMAP_drawclipped(out, tri, 3, uv.page, colour, RENDER_TRIANGLE);
                FMAP_drawclipped(out, tail, 4, uv.page, colour, RENDER_QUAD);
            }
        }
    return projected;
}

namespace {

FieldFootprint FMAP_viewfootprint(const FieldSurface* s)
{
    const Viewport* v = VIEW_current;
    // Widens the view by an eighth of a cell on each side: cells of 64 in a 640 by 480 view give a
    // rectangle from (-328, -248), 656 by 496 in size.
    const float b = float(std::max(s->cellwidth / 8, s->cellheight / 8));
    const float screen[4] = {-float(v->width / 2) - b, -float(v->height / 2) - b, float(v->width) + 2 * b,
                             float(v->height) + 2 * b};
    return FMAP_groundfootprint(screen, s->viewrange);
}

} // namespace

void FMAP_gridcallback(void* object)
{
    FieldSurface* s = FMAP_instance(static_cast<DisplayObject*>(object));
    if (!VIEW_current || !s->projected) return;
    // Must come before MTX_tofloat, because the camera frame is read from the matrix as 16.16
    // integers. The push and pop keep the float form from the callbacks that follow.
    const FieldFootprint fp = FMAP_viewfootprint(s);
    MTX_push();
    MTX_tofloat();
    FMAP_drawgrid(s, &fp);
    MTX_pop();
}

void FMAP_quadcallback(void* object)
{
    const FieldSurface* s = FMAP_instance(static_cast<DisplayObject*>(object));
    if (VIEW_current) FMAP_viewfootprint(s);
}

void FMAP_fadecallback(void* object)
{
    const FieldSurface* s = FMAP_instance(static_cast<DisplayObject*>(object));
    const Viewport* view = VIEW_current;
    if (!view) return;
    // No line number comes within 6 of 255, so without a main camera no gap is left in the lines.
    int32_t a = 255;
    if (SCENE_hooks.cameraframe && view->camera == SCENE_hooks.cameraframe && view->cameradata) {
        const auto* camera = static_cast<const CameraRecord*>(view->cameradata);
        int32_t y = camera->y;
        // A flipped viewport holds the camera's position negated, so the sign is turned back to
        // match the lines.
        if (camera->viewport && VIEW_isflipped(camera->viewport)) y = -y;
        const int32_t yards = y >> 20;
        // Puts the camera on the scale of the point numbers below, two for every 5 yards with 20
        // at midfield: y = 10 yards gives 24, the number of the line at 10.
        a = std::min((yards / 5) * 2 + 20, 48);
    }
    static constexpr int32_t strips[5] = {-24, -12, 0, 12, 24};
    for (int strip = 0; strip < 4; ++strip) {
        // 21 lines with two ends each. The even number is the end on the strip's first side, the
        // next odd number the end on its second.
        FixPoint points[42], out[42];
        for (int line = 0; line < 21; ++line) {
            // Lines run from -50 to 50 in steps of 5, and the outermost at 3840 units still fits
            // 16.16.
            const double y = (-50 + 5 * line) * 16 * 4.8 * 65536.0;
            for (int side = 0; side < 2; ++side) {
                const double x = strips[strip + side] * 16 * 4.8 * 65536.0;
                points[2 * line + side] = {int32_t(x), int32_t(y), 600, 0};
            }
        }
        PROJ_projectpoints(points, out, 42);
        for (int32_t i = 40; i >= 0; i -= 2) {
            // Leaves a gap around the camera's line: with a = 24 the numbers 18 to 30 are skipped,
            // which are the seven lines from -5 to 25.
            if (a - 6 <= i && i <= a + 6) continue;
            const FixPoint& even = out[i];
            const FixPoint& odd = out[i + 1];
            // Lines are not clipped, so one with either end too near is left out whole; this also
            // keeps the division by depth below away from zero.
            if (even.z <= int32_t(FMAP_NEARDEPTH * 65536) || odd.z <= int32_t(FMAP_NEARDEPTH * 65536)) continue;
            RENDER_setstate(RS_TEXTURE, RENDER_NOTEXTURE);
            RENDER_setstate(RS_TEXTURED, 0);
            RENDER_setstate(RS_ALPHACOMPARE, 1);
            // Lines grow more opaque with distance from the camera's line: with a = 24, number 10
            // gets 2 * 14 + 64 = 92 and number 0 gets 112.
            const uint32_t alpha = uint32_t(2 * std::abs(a - i) + 64) & 0xFF;
            const uint32_t colour = alpha << 24 | uint32_t{s->red} << 16 | uint32_t{s->green} << 8 | s->blue;
            ScreenVertex* v = RENDER_beginprims(RENDER_LINE);
            const FixPoint* ends[2] = {&odd, &even};
            for (int k = 0; k < 2; ++k) {
                const float depth = float(ends[k]->z) / 65536.0f;
                v[k] = {float(ends[k]->x) / 65536.0f,
                        float(ends[k]->y) / 65536.0f,
                        depth * FMAP_DEPTHSCALE,
                        1.0f / depth,
                        colour,
                        0,
                        0.0f,
                        0.0f};
            }
            RENDER_endprims();
        }
    }
}
