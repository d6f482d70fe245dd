// The field surface of pigskinsw (display type 12): turf grids textured from
// tile maps, the field markings with their arrows and yard numbers, and the
// host of the field effects; and the ground's top row that the frame reads.
#pragma once

#include "graphics/object.h"
#include "platform/archive.h"
#include "scene/proj.h"

#include <cstdint>

struct Texture;
struct Viewport;

constexpr uint16_t FIELD_TURF = 0;
constexpr uint16_t FIELD_MARKINGS = 1;
constexpr uint16_t FIELD_EFFECTS = 2;
constexpr uint32_t FIELD_REFUSED = 0xFFFFFFFF; // a record this program cannot use: draws and frees nothing

constexpr uint16_t FIELD_SHARE = 0x0001;
constexpr uint16_t FIELD_MIRRORX = 0x4000; // left to right
constexpr uint16_t FIELD_MIRRORY = 0x8000; // top to bottom
constexpr uint16_t FIELD_TILEINDEX = 0x03FF;

constexpr uint32_t FIELD_MARKINGSBUCKET = 29;
constexpr uint32_t FIELD_EFFECTSBUCKET = 25;
constexpr uint16_t FIELD_DIGITENTRY = 64; // the yard-number image
constexpr uint16_t FIELD_NOPAGE = 0xFFFF; // a cell whose tile is not in the list: not drawn

// The create record as this program reads it.
struct SoftFieldMapCreate {
    uint32_t unused;
    uint16_t cellwidth, cellheight; // in the data's units (4.8 a field unit)
    uint16_t unread[2];
    ArchiveHandle archive;
    uint16_t kind; // FIELD_TURF, FIELD_MARKINGS or FIELD_EFFECTS
    uint16_t mapentry, tileentry;
    uint16_t colour;       // markings: the low byte is a palette index
    uint16_t flags;        // FIELD_SHARE, FIELD_MIRRORX, FIELD_MIRRORY
    DisplayObject* source; // FIELD_SHARE
};

struct SoftFieldTile {
    uint16_t x, y; // in the page, y modulo 256
    uint16_t width, height;
    uint16_t page;
    Texture* texture;
};

// The texel corners (u, v) in the order (next row, this column), (next row,
// next column), (this row, next column), (this row, this column).
struct SoftFieldCell {
    uint16_t u[4], v[4];
    uint16_t page;
};

struct SoftFieldSurface {
    uint32_t kind;
    ProjectedVertex* projected; // turf: vertex columns x vertex rows
    FixVec* positions;          // turf: as many
    SoftFieldTile* tiles;       // tile count + 1, the last with x 255
    uint16_t* map;              // columns x rows tile words
    SoftFieldCell* cells;       // columns x rows
    Texture* digits;            // markings: the yard numbers, or null
    uint16_t colour;            // markings
    uint16_t tilewidth, tileheight;
    uint32_t bucket;
    uint32_t vertexcolumns, vertexrows;
    uint32_t cellwidth, cellheight;
    uint32_t columns, rows;
    int16_t originx, originy;
    uint16_t tilecount;
    uint16_t flags;
    uint8_t keyed;     // texel 0 transparent
    uint8_t subdivide; // quads cut down to pieces of a small screen box
};

inline SoftFieldSurface* FIELD_instance(DisplayObject* object)
{
    return static_cast<SoftFieldSurface*>(object->instance);
}

// The view whose ground fill the surfaces turn on while they exist; the
// scene set-up points it at the game's view.
extern Viewport* FIELD_groundview;
extern const uint32_t FIELD_instancebytes;

void FIELD_create(DisplayObject* object, const void* parameters);
void FIELD_destroy(DisplayObject* object);
void FIELD_draw(DisplayObject* object, OrderingTable* table);
void FIELD_setbucket(DisplayObject* object, uint32_t bucket);
void FIELD_setkeyed(DisplayObject* object, uint8_t flag);
void FIELD_setsubdivide(DisplayObject* object, uint8_t flag);
// Positions of every grid vertex from the origin and the cell size, scaled
// from the data's units to this program's (x 5/6).
void FIELD_placegrid(SoftFieldSurface* surface);

// Mirrors a map by the flag bits 14 and 15: pairs of words symmetric to the
// middle swap, and each word's flip bit toggles.
void FIELD_mirrormap(uint16_t* map, uint32_t columns, uint32_t rows, uint16_t flags);
// The cells' texel corners and pages from the map and the tile list.
void FIELD_mapcells(SoftFieldSurface* surface);

// The markings' fixed geometry: arrow triangles, line segments and
// yard-number digit quads.
constexpr uint32_t FIELD_ARROWS = 16;
constexpr uint32_t FIELD_SEGMENTS = 381;
constexpr uint32_t FIELD_DIGITQUADS = 36;
struct FieldMarkingCounts {
    uint32_t arrows, segments, digits;
};
FieldMarkingCounts FIELD_markingcounts();

// Draw callbacks and the drawing steps.
void FIELD_drawturf(void* object);
void FIELD_drawmarkings(void* object);
void FIELD_drawgrid(SoftFieldSurface* surface);
void FIELD_markings(SoftFieldSurface* surface);
// A quad of four projected corners (u, v set) cut at the near plane and drawn
// as textured triangles of the page with the span set-up's current inputs.
void FIELD_drawquad(const ProjectedVertex* quad, uint16_t page);
// The same, cut into quarters until each piece's screen box is small or four
// levels deep; pieces wholly 40 pixels or more past one screen edge are dropped.
void FIELD_subdividequad(const ProjectedVertex* quad, uint16_t page, uint32_t depth);

// The field effects' draw and teardown.
void FIELD_drawdecals(void* object);
void FIELD_freedecals();

// The top screen row of the field area for the current camera: the smallest
// row of the field's corners in front of the camera, or the screen height +
// 20 when none is.
int32_t FIELD_groundtop();

// The ground fill of a viewport whose flags allow it, run by its camera
// set-up: with the fill on and the ground top row above the screen's bottom,
// the viewport from that row (from its top when the row is 0 or less) down
// is filled with the ground colour.  The surface is unlocked around it.
void VIEW_groundfill(const Viewport* view);
