// Field surfaces (display type 12): flat grids of textured quads on the
// ground plane chosen and mirrored by a tile map (grass, end zones,
// midfield), and three special kinds: the fade lines over the grass, a quad
// list and the host of the field marks.
#pragma once

#include "graphics/object.h"
#include "platform/archive.h"
#include "scene/proj.h"

#include <cstdint>

struct Texture;

constexpr uint32_t FMAP_TYPE = 12;
constexpr uint32_t FMAP_TILEMAP = 0;
constexpr uint32_t FMAP_FADELINES = 9997;
constexpr uint32_t FMAP_QUADLIST = 9998;
constexpr uint32_t FMAP_MARKHOST = 9999;

// flags
constexpr uint16_t FMAP_COPY = 0x0001;
constexpr uint16_t FMAP_FADE = 0x0100;
constexpr uint16_t FMAP_MIRRORX = 0x4000; // left to right
constexpr uint16_t FMAP_MIRRORY = 0x8000; // top to bottom

// cells
constexpr uint16_t FMAP_TILEBITS = 0x03FF;
constexpr uint16_t FMAP_CELLMIRRORX = 0x4000;
constexpr uint16_t FMAP_CELLMIRRORY = 0x8000;

constexpr uint32_t FMAP_TILELAYER = 10;
constexpr uint32_t FMAP_FADELAYER = 10;
constexpr uint32_t FMAP_QUADLAYER = 11;
constexpr uint32_t FMAP_MARKLAYER = 9;

struct FieldSurface;

// The create record, filled by the scene set-up before each create.
struct FieldMapCreate {
    uint32_t viewrange; // world units from the camera in x and in y
    uint16_t cellwidth, cellheight;
    uint16_t size[2]; // not read
    ArchiveHandle archive;
    uint16_t mapitem, tileitem, paletteitem;
    uint16_t flags;
    DisplayObject* source; // FMAP_COPY
    uint8_t red, green, blue;
};

struct FieldTile {
    uint16_t x, y; // in the texture page, y modulo 256
    uint16_t width, height;
    uint16_t page;
    Texture* texture;
};

struct FieldCellUV {
    float u[4], v[4];
    uint16_t page;
};

struct FieldSurface {
    uint32_t kind;
    ProjectedVertexF* projected; // vertex columns x vertex rows
    FloatVec* vertices;          //
    uint32_t quadcount;          // kind 9998
    FieldTile* tiles;            // tile count + 1
    uint8_t* quads;              // kind 9998: 16 bytes a quad
    uint16_t* cells;             // columns x rows
    FieldCellUV* celluv;         // columns x rows
    uint16_t tilewidth, tileheight;
    uint32_t mode, mode2;
    uint32_t vertexcolumns, vertexrows;
    int32_t cellwidth, cellheight;
    uint32_t columns, rows;
    int16_t originx, originy, originz;
    uint32_t viewrange;
    uint16_t tilecount, depth;
    uint16_t flags;
    uint8_t opacity;
    uint8_t red, green, blue;
};

// The ground rectangle a view sees, in world units.
struct FieldFootprint {
    int16_t x, y, width, height;
};

inline FieldSurface* FMAP_instance(DisplayObject* object)
{
    return static_cast<FieldSurface*>(object->instance);
}

void FMAP_flatten(DisplayObject* object, uint32_t mode);
void FMAP_resetgrid(FieldSurface* surface);
void FMAP_setalpha(DisplayObject* object, uint8_t opacity);
void FMAP_setmode(DisplayObject* object, uint32_t mode);

// Mirrors the cells by the flag bits 14 and 15.
void FMAP_mirrorcells(uint16_t* cells, uint32_t columns, uint32_t rows, uint16_t flags);
void FMAP_buildcelluv(FieldSurface* surface);

// The ground rectangle under a screen rectangle (x, y, width, height about
// the view axis) for the camera at the top of matrix stack A (fixed form).
FieldFootprint FMAP_groundfootprint(const float screen[4], uint32_t viewrange);
// Projects and draws the cells under the footprint (all without one); the
// top of stack A must be in float form.  Returns the vertices projected.
uint32_t FMAP_drawgrid(FieldSurface* surface, const FieldFootprint* footprint);

// The draw callbacks.
void FMAP_gridcallback(void* object);
void FMAP_fadecallback(void* object);
void FMAP_quadcallback(void* object);
