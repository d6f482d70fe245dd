// pigskinsw's 3D models (display type 8): the "1FMP" model file read into a
// block of our own and checked, its textures uploaded, and its meshes drawn
// with flat or textured faces, depth-sorted, clipped, culled and subdivided.
#pragma once

#include "graphics/object.h"
#include "platform/archive.h"
#include "scene/proj.h"

#include <cstdint>

struct Texture;
struct SortedDrawCallback;

constexpr uint32_t SWMODEL_MAXVERTICES = 512;
constexpr uint32_t SWMODEL_MAXSORTED = 511; // a sorted mesh's faces; the list ends with a sentinel
constexpr int32_t SWMODEL_DEPTHCUT = 256;
constexpr int64_t SWMODEL_LARGEST = 64000; // screen box area of a textured quad drawn whole

// File flags.
constexpr uint8_t SWMODEL_RELOCATED = 0x01;
constexpr uint8_t SWMODEL_TEXTURED = 0x04;
constexpr uint8_t SWMODEL_PLACEDTEXTURES = 0x20;

// Instance flags.
constexpr uint8_t SWMODEL_PLACED = 0x01;
constexpr uint8_t SWMODEL_COPY = 0x02;
constexpr uint8_t SWMODEL_CARRIED = 0x10; // riding on a figure (UNI_attachmodel)
constexpr uint8_t SWMODEL_NEAR = 0x20;

// The model file's header offsets, in their order at byte 8.
enum SoftModelOffset : uint32_t {
    SWMODEL_MESHES,
    SWMODEL_FACES,
    SWMODEL_VERTICES,
    SWMODEL_VERTEXEND,
    SWMODEL_SPARE1,
    SWMODEL_POINTS,
    SWMODEL_SPARE2,
    SWMODEL_TEXTURES,
    SWMODEL_EIGHTBYTE,
    SWMODEL_TEXELS,
    SWMODEL_OFFSETS
};

// A loaded model: the file's bytes up to its texel data (with the textured
// faces' pages and texel corners fixed up), its offsets checked against
// them, and the textures made for its texture records.
struct SoftModelFile {
    uint8_t* bytes;
    uint32_t size;
    uint32_t offsets[SWMODEL_OFFSETS];
    uint32_t vertexcount, meshcount, texturecount, pointcount;
    Texture** textures; // texturecount, or null
    uint32_t users;     // the instances sharing it; the last frees it
};

struct SoftModelInstance {
    ArchiveHandle archive;
    uint16_t entry;
    SoftModelFile* file; // null: refused, draws nothing
    int16_t depthkey;
    uint32_t bucket; // 0: the depth-sorted list
    uint8_t flags;   // SWMODEL_PLACED, SWMODEL_COPY, SWMODEL_CARRIED, SWMODEL_NEAR
    int16_t angles[3];
    int16_t carriedangle; // 12-bit: the carrying figure's heading turned half a turn
    int32_t position[3];  // 16.16 world units
    int32_t scale[3];     // 16.16
    SortedDrawCallback* record;
};

inline SoftModelInstance* MODEL_soft(DisplayObject* object)
{
    return static_cast<SoftModelInstance*>(object->instance);
}

// Reads and checks an entry; null (with one report) for a file this program
// cannot draw.  Uploads its textures unless it says it is relocated already.
SoftModelFile* MODEL_load(ArchiveHandle archive, int32_t entry);
void MODEL_unload(SoftModelFile* file);
// The same checks on bytes in memory: null when they pass, else the problem.
const char* MODEL_checkfile(const uint8_t* bytes, uint32_t size);

void MODEL_setbucket(DisplayObject* object, uint32_t bucket);
// Point index's two points (16.16, model units x 0.25); zeros outside.
void MODEL_getpoints(DisplayObject* object, int32_t a[3], int32_t b[3], uint32_t index);
// Draws at once with the current matrices, its position recomputed.
void MODEL_drawnow(DisplayObject* object);
// The 16.16 depth of the placed model's origin; 0 when not placed.
int32_t MODEL_updatedepth(DisplayObject* object);

// A model carried by a figure: its angles and world position (16.16) as
// given, its carried angle from the figure's heading, and the carried flag;
// detaching clears the flag only.
void UNI_attachmodel(DisplayObject* figure, DisplayObject* model, const int16_t angles[3], const int32_t position[3]);
void UNI_detachmodel(DisplayObject* model);

void MODEL_sorteddraw(void* object);
void MODEL_drawmeshes(const SoftModelInstance* instance, const SoftModelFile* file);

// The face list of a sorted mesh: by descending key, a record moving only
// past strictly smaller keys.
struct ModelFaceKey {
    uint32_t face; // byte offset in the file
    int32_t key;
};
void MODEL_shellsort(ModelFaceKey* list, uint32_t count);

// The depth below which faces are skipped (0 while a near model draws).
extern int32_t MODEL_depthcut;

// A textured quad of four projected vertices (u, v set), split while its
// screen box is 64,000 pixels or more, four times at most.
void MODEL_subdividequad(const ProjectedVertex* quad, uint16_t page, uint32_t depth);
// A face's outline cut at the near plane, culled unless it turns clockwise
// on the screen, and drawn as a fan: flat in the colour index, or textured
// from the page (textured when page is not SWMODEL_FLAT).
constexpr uint32_t SWMODEL_FLAT = 0x10000;
void MODEL_drawoutline(const ProjectedVertex* vertices, int32_t n, uint32_t page, uint8_t colour);
