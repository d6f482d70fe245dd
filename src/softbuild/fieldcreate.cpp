// pigskinsw's field surfaces: create and destroy of turf grids (own or
// shared tile sets, mirrored maps, cell corners, placed vertices), of the
// markings' yard-number texture and of the field-effect host; the settings.
#include "graphics/objtypes.h"
#include "graphics/texpage.h"
#include "platform/bytes.h"
#include "platform/heap.h"
#include "platform/report.h"
#include "scene/fieldmap.h"
#include "scene/fieldmark.h"
#include "scene/view.h"
#include "softbuild/field.h"
#include "softbuild/texstore.h"

#include <algorithm>
#include <cstring>

// The shared scene set-up still hands this type its own records and writes
// through their instance form: the instance has room for either, so a
// record refused here is never written past.
const uint32_t FIELD_instancebytes = std::max(sizeof(SoftFieldSurface), sizeof(FieldSurface));

// Null until it is pointed at a view; until then groundfill writes nothing and surfaces can still
// be created and destroyed.
Viewport* FIELD_groundview = nullptr;

namespace {

constexpr uint32_t MAPHEADER = 4;    // columns, rows
constexpr uint32_t TILEHEADER = 8;   // count, width, height, one word kept
constexpr uint32_t IMAGEHEADER = 10; // 4 bytes, width, height, 2 bytes
// Bounds the width and height of tiles and of the digit image, and wraps a texture's y into its
// page.
constexpr uint32_t PAGESIDE = 256;

// Zeroed block of heap 0, or null for a count of 0 or more than 0x7FFFFFFF bytes. The size is
// worked out in 64 bits, so the cast to 32 bits loses nothing.
template <typename T>
T* zalloc(uint64_t count)
{
    const uint64_t bytes = count * sizeof(T);
    if (count == 0 || bytes > 0x7FFFFFFF) return nullptr;
    auto* p = static_cast<T*>(MEM_alloc(0, static_cast<uint32_t>(bytes)));
    if (p) std::memset(static_cast<void*>(p), 0, static_cast<size_t>(bytes));
    return p;
}

void release(void* p)
{
    if (p) MEM_free(0, p);
}

void groundfill(uint8_t on)
{
    if (FIELD_groundview) FIELD_groundview->groundfill = on;
}

// Frees what a surface owns and leaves it drawing nothing.
void freeall(SoftFieldSurface* s)
{
    // A sharing grid holds bare pointers to its source's tiles and map, so only the grid without
    // FIELD_SHARE frees them. The vertex and cell arrays belong to each grid itself. The null
    // tests let this run on a half-built surface.
    if (s->kind == FIELD_TURF) {
        if (!(s->flags & FIELD_SHARE)) {
            if (s->tiles)
                for (uint32_t i = 0; i < s->tilecount; ++i)
                    if (s->tiles[i].texture) TEX_free(s->tiles[i].texture);
            release(s->tiles);
            release(s->map);
        }
        release(s->projected);
        release(s->positions);
        release(s->cells);
    } else if (s->kind == FIELD_MARKINGS && s->digits) {
        TEX_free(s->digits);
    }
    // With the pointers cleared, a second call frees nothing and FIELD_drawgrid returns at its
    // test of projected.
    s->tiles = nullptr;
    s->map = nullptr;
    s->projected = nullptr;
    s->positions = nullptr;
    s->cells = nullptr;
    s->digits = nullptr;
}

// freeall reads kind and flags to tell what is owned, so it must run before the wipe.
void refuse(SoftFieldSurface* s, const char* problem)
{
    APP_report("FIELD_create - %s\n", problem);
    freeall(s);
    *s = {};
    // The wipe leaves kind 0, which is FIELD_TURF; without this line the empty surface would be
    // hung on a bucket as turf.
    s->kind = FIELD_REFUSED;
}

// On failure the arrays already allocated stay in the surface for refuse to free. Any pointers
// held in these three members before the call are overwritten, not released.
bool allocgrid(SoftFieldSurface* s)
{
    const uint64_t vertices = uint64_t{s->vertexcolumns} * s->vertexrows;
    s->projected = zalloc<ProjectedVertex>(vertices);
    s->positions = zalloc<FixVec>(vertices);
    s->cells = zalloc<SoftFieldCell>(uint64_t{s->columns} * s->rows);
    return s->projected && s->positions && s->cells;
}

// Appends count tiles of the entry's texels to the list; a tile the pages
// have no room for keeps no texture and its cells are not drawn.
bool maketiles(SoftFieldSurface* s, const uint8_t* texels, uint32_t count)
{
    const uint32_t old = s->tiles ? s->tilecount : 0;
    // One entry more than the tiles, for the closing one: 3 tiles take 4 entries.
    SoftFieldTile* tiles = zalloc<SoftFieldTile>(uint64_t{old} + count + 1);
    if (!tiles) return false;
    if (s->tiles) {
        // The texture pointers move to the new list with their entries, so the old block is freed
        // without freeing its textures.
        std::memcpy(tiles, s->tiles, old * sizeof(SoftFieldTile));
        release(s->tiles);
    }
    s->tiles = tiles;
    s->tilecount = static_cast<uint16_t>(old + count);
    const uint32_t w = s->tilewidth, h = s->tileheight;
    // The texel pointer advances in the loop header, so a tile skipped for want of a texture still
    // steps over its w * h bytes and the next tile gets its own image.
    for (uint32_t i = 0; i < count; ++i, texels += w * h) {
        SoftFieldTile& tile = tiles[old + i];
        // Set before the texture is tried: the zeroed entry would otherwise name page 0, and
        // FIELD_mapcells would draw the cell from it.
        tile.page = FIELD_NOPAGE;
        Texture* texture = TEX_create(w, h, 0, &page_format8);
        if (!texture) continue;
        TEX_upload(texture, texels, static_cast<int32_t>(w), &page_format8);
        tile = {texture->x,
                static_cast<uint16_t>(texture->y % PAGESIDE),
                static_cast<uint16_t>(w),
                static_cast<uint16_t>(h),
                texture->page,
                texture};
    }
    // tilecount leaves this entry out, so FIELD_mapcells refuses an index that would reach it.
    tiles[old + count].x = 255;
    return true;
}

void createturf(SoftFieldSurface* s, const SoftFieldMapCreate* create)
{
    s->cellwidth = create->cellwidth;
    s->cellheight = create->cellheight;
    if (s->cellwidth == 0 || s->cellheight == 0) return refuse(s, "BAD CELL SIZE");
    // The same entry cannot be both map and tiles: such a record is not this
    // program's (the other program's fade lines read so).
    if (create->mapentry == create->tileentry) return refuse(s, "BAD TILE MAP");
    const ArchiveHandle arc = create->archive;
    const uint8_t* map = ARC_pinentry(arc, create->mapentry);
    const uint32_t mapsize = map ? ARC_entrysize(arc, create->mapentry) : 0;
    // Fetched only when the map entry is there, and given size 0 when missing, so both releases
    // below need just a null test.
    const uint8_t* tiles = map ? ARC_getentry(arc, create->tileentry) : nullptr;
    const uint32_t tilesize = tiles ? ARC_entrysize(arc, create->tileentry) : 0;
    const char* problem = nullptr;
    uint32_t columns = 0, rows = 0, count = 0, width = 0, height = 0;
    // The header sizes are checked before any header word is read.
    if (!map || !tiles || mapsize < MAPHEADER || tilesize < TILEHEADER) {
        problem = "MISSING ENTRY";
    } else {
        columns = BYTES_le16(map);
        rows = BYTES_le16(map + 2);
        count = BYTES_le16(tiles);
        width = BYTES_le16(tiles + 2);
        height = BYTES_le16(tiles + 4);
        // The sums are 64-bit because 65535 x 65535 words would wrap in 32 and pass. A 20 x 10 map
        // needs 4 + 400 = 404 bytes; ten 32 x 32 tiles need 8 + 10240 = 10248.
        if (columns == 0 || rows == 0 || MAPHEADER + uint64_t{columns} * rows * 2 > mapsize)
            problem = "BAD TILE MAP";
        else if (width == 0 || height == 0 || width > PAGESIDE || height > PAGESIDE ||
                 TILEHEADER + uint64_t{count} * width * height > tilesize)
            problem = "BAD TILE IMAGES";
    }
    if (!problem) {
        s->columns = columns;
        s->rows = rows;
        // Cells have corners on both sides, so a 20 x 10 map has 21 x 11 vertices.
        s->vertexcolumns = columns + 1;
        s->vertexrows = rows + 1;
        // Half the grid's extent to the negative side centres it on 0: 20 columns of 48 units
        // start at -480.
        s->originx = static_cast<int16_t>(-(int64_t{s->cellwidth} * columns) / 2);
        s->originy = static_cast<int16_t>(-(int64_t{s->cellheight} * rows) / 2);
        // maketiles takes the tile size from the surface, so it is set before that call.
        s->tilewidth = static_cast<uint16_t>(width);
        s->tileheight = static_cast<uint16_t>(height);
        s->map = zalloc<uint16_t>(uint64_t{columns} * rows);
        if (!s->map || !allocgrid(s) || !maketiles(s, tiles + TILEHEADER, count)) {
            problem = "OUT OF MEMORY";
        } else {
            // The words are copied into the surface's own array, so mirroring changes this copy
            // and not the archive's entry.
            for (uint32_t i = 0; i < columns * rows; ++i)
                s->map[i] = BYTES_le16(map + MAPHEADER + 2 * i);
        }
    }
    // Success and failure both pass here, so neither entry stays held; that is why the checks
    // above set problem instead of returning.
    if (tiles) ARC_release(arc, create->tileentry);
    if (map) ARC_release(arc, create->mapentry);
    if (problem) return refuse(s, problem);
    // The cells are derived from the map, so it must be mirrored first.
    FIELD_mirrormap(s->map, s->columns, s->rows, s->flags);
    FIELD_mapcells(s);
    FIELD_placegrid(s);
}

// A grid on another surface's tiles and map (the map mirrored in place by
// this record's bits); its positions wait for FIELD_placegrid.
void share(SoftFieldSurface* s, const SoftFieldMapCreate* create)
{
    // The object's type is tested before its instance is read as a field surface. A refused source
    // fails on its kind, a destroyed one on its null map.
    const SoftFieldSurface* source = create->source ? FIELD_instance(create->source) : nullptr;
    if (!source || create->source->type != FMAP_TYPE || source->kind != FIELD_TURF || !source->map)
        return refuse(s, "NO SURFACE TO SHARE");
    *s = *source;
    // The copy brought the source's flags, which may lack FIELD_SHARE; this record's flags have
    // it, and they keep freeall away from the source's tiles and map. keyed, subdivide and bucket
    // stay as the source has them.
    s->flags = create->flags;
    // The copied pointers are the source's arrays. If allocgrid failed with them still here,
    // refuse would free them under the source.
    s->projected = nullptr;
    s->positions = nullptr;
    s->cells = nullptr;
    if (!allocgrid(s)) return refuse(s, "OUT OF MEMORY");
    // The source's picture does not change, since its cells were made earlier. A later sharer
    // starts from the map as left here: mirroring twice by the same bit restores it.
    FIELD_mirrormap(s->map, s->columns, s->rows, s->flags);
    FIELD_mapcells(s);
}

// A missing or bad digit image is reported but not refused: the surface stays FIELD_MARKINGS with
// digits null.
void createmarkings(SoftFieldSurface* s, const SoftFieldMapCreate* create)
{
    s->colour = create->colour;
    const uint8_t* image = ARC_getentry(create->archive, FIELD_DIGITENTRY);
    if (!image) {
        APP_report("FIELD_create - NO YARD NUMBERS\n");
        return;
    }
    const uint32_t size = ARC_entrysize(create->archive, FIELD_DIGITENTRY);
    // An entry too short for its header counts as width 0 and fails the test below, as does a size
    // of 0x8000 or more, which turns negative.
    const int32_t width = size >= IMAGEHEADER ? static_cast<int16_t>(BYTES_le16(image + 4)) : 0;
    const int32_t height = size >= IMAGEHEADER ? static_cast<int16_t>(BYTES_le16(image + 6)) : 0;
    if (width <= 0 || height <= 0 || width > static_cast<int32_t>(PAGESIDE) ||
        height > static_cast<int32_t>(PAGESIDE) || IMAGEHEADER + uint64_t(width) * uint64_t(height) > size) {
        APP_report("FIELD_create - BAD YARD NUMBERS\n");
    } else {
        s->digits = TEX_create(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 0, &page_format8);
        if (s->digits) TEX_upload(s->digits, image + IMAGEHEADER, width, &page_format8);
    }
    ARC_release(create->archive, FIELD_DIGITENTRY);
}

} // namespace

void FIELD_mirrormap(uint16_t* map, uint32_t columns, uint32_t rows, uint16_t flags)
{
    // Only half the rows are walked, because a full pass would swap each pair back. With 3 rows,
    // row 0 swaps with row 2 and row 1 meets itself.
    if (flags & FIELD_MIRRORY)
        for (uint32_t c = 0; c < columns; ++c)
            for (uint32_t r = 0; r < (rows + 1) / 2; ++r) {
                uint16_t& a = map[r * columns + c];
                uint16_t& b = map[(rows - 1 - r) * columns + c];
                a ^= FIELD_MIRRORY;
                // The middle row of an odd count is its own partner; toggling its bit a second
                // time would undo the flip.
                if (&a != &b) {
                    b ^= FIELD_MIRRORY;
                    std::swap(a, b);
                }
            }
    if (flags & FIELD_MIRRORX)
        for (uint32_t r = 0; r < rows; ++r)
            for (uint32_t c = 0; c < (columns + 1) / 2; ++c) {
                uint16_t& a = map[r * columns + c];
                uint16_t& b = map[r * columns + columns - 1 - c];
                a ^= FIELD_MIRRORX;
                if (&a != &b) {
                    b ^= FIELD_MIRRORX;
                    std::swap(a, b);
                }
            }
}

void FIELD_mapcells(SoftFieldSurface* s)
{
    for (uint32_t i = 0; i < s->columns * s->rows; ++i) {
        SoftFieldCell& cell = s->cells[i];
        const uint16_t word = s->map[i];
        // Word 0x4005 is tile 5 mirrored left to right.
        const uint32_t index = word & FIELD_TILEINDEX;
        // A tile the list does not hold leaves its cell undrawn.
        if (index >= s->tilecount || s->tiles[index].page == FIELD_NOPAGE) {
            cell = {};
            cell.page = FIELD_NOPAGE;
            continue;
        }
        const SoftFieldTile& t = s->tiles[index];
        const uint16_t x0 = t.x, y0 = t.y;
        // The far corners are the tile's last texels, not one past them: x 64 and width 32 give 64
        // to 95, and a 256-wide tile at 0 ends at 255, which still fits a byte.
        const auto x1 = static_cast<uint16_t>(t.x + t.width - 1), y1 = static_cast<uint16_t>(t.y + t.height - 1);
        const bool flipx = word & FIELD_MIRRORX, flipy = word & FIELD_MIRRORY;
        const uint16_t left = flipx ? x1 : x0, right = flipx ? x0 : x1;
        // The corners of the next grid row take the tile's bottom texel row unless the word flips
        // it.
        const uint16_t near = flipy ? y0 : y1, far = flipy ? y1 : y0;
        cell = {{left, right, right, left}, {near, near, far, far}, t.page};
    }
}

void FIELD_placegrid(SoftFieldSurface* s)
{
    if (!s->positions) return;
    // x 5/6 as 16.16 x 0xD555 / 65536, rounded down, in 64 bits.
    const auto scaled = [](int64_t value) {
        // Whole units go in and 16.16 comes out: the 65536 cancels, leaving value x 54613. So 60
        // units become 3276780, just under 50.0, and the division has no remainder to round.
        const int64_t product = value * 65536 * 0xD555;
        return static_cast<int32_t>(product >= 0 ? product / 65536 : -((-product + 65535) / 65536));
    };
    for (uint32_t r = 0; r < s->vertexrows; ++r)
        for (uint32_t c = 0; c < s->vertexcolumns; ++c) {
            const int64_t x = int64_t{s->originx} + int64_t{c} * s->cellwidth;
            const int64_t y = int64_t{s->originy} + int64_t{r} * s->cellheight;
            s->positions[r * s->vertexcolumns + c] = {scaled(x), scaled(y), 0};
        }
}

void FIELD_create(DisplayObject* object, const void* parameters)
{
    SoftFieldSurface* s = FIELD_instance(object);
    // The whole instance is cleared, not just this structure, so that refuse and freeall find null
    // pointers whichever check fails first.
    std::memset(static_cast<void*>(object->instance), 0, FIELD_instancebytes);
    object->flags = 1;
    object->value = 0;
    object->x = object->y = object->z = 0;
    const auto* create = static_cast<const SoftFieldMapCreate*>(parameters);
    if (!create) return refuse(s, "NO RECORD");
    s->kind = create->kind;
    s->flags = create->flags;
    // Texel 0 starts transparent; FIELD_setkeyed with 0 turns that off.
    s->keyed = 255;
    switch (create->kind) {
    case FIELD_TURF:
        if (create->flags & FIELD_SHARE)
            share(s, create);
        else
            createturf(s, create);
        break;
    case FIELD_MARKINGS:
        createmarkings(s, create);
        break;
    case FIELD_EFFECTS:
        FIELD_marksstart();
        break;
    default:
        return refuse(s, "BAD KIND");
    }
    if (s->kind != FIELD_REFUSED) groundfill(1);
}

void FIELD_destroy(DisplayObject* object)
{
    SoftFieldSurface* s = FIELD_instance(object);
    // A refused record owns nothing and never turned the ground fill on, so it must not turn it
    // off.
    if (s->kind == FIELD_REFUSED) return;
    if (s->kind == FIELD_EFFECTS) FIELD_freedecals();
    freeall(s);
    groundfill(0);
}

// FIELD_draw reads this for turf; markings and effects go to their fixed buckets.
void FIELD_setbucket(DisplayObject* object, uint32_t bucket)
{
    FIELD_instance(object)->bucket = bucket;
}

void FIELD_setkeyed(DisplayObject* object, uint8_t flag)
{
    FIELD_instance(object)->keyed = flag;
}

// Read by FIELD_drawgrid when the grid is drawn, so a change needs no rebuilding of cells or
// vertices.
void FIELD_setsubdivide(DisplayObject* object, uint8_t flag)
{
    FIELD_instance(object)->subdivide = flag;
}
