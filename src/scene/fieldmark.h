// Field marks: divots and slush left where players go down, kept by the
// field-object host (a field surface of kind 9999), chosen by region of the
// field and by the surface.
#pragma once

#include "platform/archive.h"

#include <cstdint>

struct Texture;

constexpr uint32_t FIELD_MARKKINDS = 8;
constexpr uint8_t FIELD_NOMARK = 255;
constexpr uint32_t FIELD_MARKBUCKET = 3;

#pragma pack(push, 1)
struct FieldMarkRegion {
    int16_t x, y;        // field units
    uint16_t halfwidth;  // or the radius when halflength is 0
    uint16_t halflength; //
    uint8_t flags;       // 1 inside, 2 outside
    uint8_t pairs;
    uint8_t choice[4][2]; // {kind, threshold}
};
#pragma pack(pop)
static_assert(sizeof(FieldMarkRegion) == 18);

struct FieldMarkImage {
    uint8_t entry;
    uint8_t spare;
    uint8_t u, v, width, height;
    Texture* texture;
    int32_t palette;
};

struct FieldMark {
    int16_t x, y;
    uint8_t orientation;
    uint8_t size;
    uint16_t u, v;
    uint32_t kind;
    uint32_t tick;
    uint8_t key;
};

// The region tables of the five surfaces and their lengths.
extern const FieldMarkRegion FIELD_grass[5];
extern const FieldMarkRegion FIELD_grasssnow[5];
extern const FieldMarkRegion FIELD_grassrain[5];
extern const FieldMarkRegion FIELD_turf[1];
extern const FieldMarkRegion FIELD_turfsnow[5];
extern FieldMarkImage FIELD_images[FIELD_MARKKINDS];

// The archive the mark images load from (the in-game archive).
extern ArchiveHandle FIELD_archive;

void FIELD_setfxtable(const FieldMarkRegion* table, uint32_t count);
// The host's create and destroy.
void FIELD_marksstart();
void FIELD_marksstop();
// x, y: 16.16 field positions; size in world units.
void FIELD_addmark(int32_t x, int32_t y, uint8_t size);
const FieldMarkRegion* FIELD_findregion(int32_t x, int32_t y);
uint32_t FIELD_markcount();
const FieldMark* FIELD_mark(uint32_t index);
// The texel corners of a mark: one cell of its image's 4 x 2 grid, inset by
// a texel, in the quarter-turn order of its orientation.
void FIELD_decaluv(const FieldMark& mark, const FieldMarkImage& image, int16_t out[4][2]);
// A mark's ground square projected through the current view (screen) and its
// texel corners (uv), for either program's draw: false when it is not drawn
// (a replay shows an earlier tick, its kind has no image, or the corners'
// depth sum lies outside [900.0, 15360.0]).
struct FixPoint;
bool FIELD_markquad(const FieldMark& mark, FixPoint screen[4], int16_t uv[4][2]);
// The host's draw callback.
void FIELD_drawmarks(void* object);
