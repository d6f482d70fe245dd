// Rigid 3D models (display type 8): model files read in place from archive
// entries, the model objects made from them, their setters, and the drawing
// of their faces through the math hooks and the current view.
#pragma once

#include "graphics/image.h"
#include "graphics/object.h"
#include "graphics/palette.h"
#include "platform/archive.h"
#include "scene/matrix.h"

#include <cstdint>

struct Texture;

// ---- model files -------------------------------------------------------------

// Byte layout of a model file (offsets from the start of the entry).
constexpr uint32_t MODEL_HEADERBYTES = 68;
constexpr uint32_t MODEL_PALETTEBYTES = 12;
constexpr uint32_t MODEL_TEXTUREBYTES = 44;
constexpr uint32_t MODEL_MATERIALBYTES = 48; // the bytes of a material that are read
constexpr uint32_t MODEL_FACEBYTES = 40;
constexpr uint32_t MODEL_POINTBYTES = 24;
constexpr uint32_t MODEL_VECBYTES = 12;

// Material flag bits.
constexpr uint8_t MAT_TEXTURED = 0x01;    // byte 0
constexpr uint8_t MAT_OPACITY = 0x40;     // byte 0: the material's own opacity applies
constexpr uint8_t MAT_DOUBLESIDED = 0x01; // byte 1

// One loaded model file, shared by every model object on its archive entry.
// The entry's bytes are checked once and then read in place; the vertices and
// face normals are kept decoded beside them.
struct ModelEntry {
    ArchiveHandle archive;
    int32_t entry;
    uint8_t* base; // the archive entry's bytes
    uint32_t size;
    uint32_t users; // model objects drawing from it; the last one releases the entry
    uint32_t palettecount, palettes;
    uint32_t texturecount, textures;
    uint32_t materials; // the material area runs from here to the end of the entry
    uint32_t vertexcount, vertices, normals;
    uint32_t facecount, faces, facenormals;
    uint32_t points;          // offset of the point table; its count is not stored
    FloatVec* vertexdata;     // heap 0, vertexcount
    FloatVec* facenormaldata; // heap 0, facecount
};

// Checks every offset, count and index of a model file against its bytes;
// null when it is sound, else what is wrong.
const char* MODEL_check(const uint8_t* bytes, uint32_t size);

// The model file of an archive entry: loaded, checked and relocated on first
// use (normals normalised, face normals made, faces sorted by material), and
// counted; null, with a report, when the entry is missing or unsound.
ModelEntry* MODEL_openentry(ArchiveHandle archive, int32_t entry);
// One user fewer; the last one frees the decoded arrays and releases the entry.
void MODEL_closeentry(ModelEntry* file);
// The loaded entry record for an archive entry, or null (tests).
const ModelEntry* MODEL_findentry(ArchiveHandle archive, int32_t entry);

// Normalised cross product (b - a) x (c - a); a zero vector stays zero.
FloatVec MODEL_facenormal(const FloatVec& a, const FloatVec& b, const FloatVec& c);

// ---- model objects --------------------------------------------------------------

constexpr uint16_t MODEL_TYPE = 8;

// ModelCreate flag bits.
constexpr uint8_t MODEL_CREATETEXMEMORY = 0x01;
constexpr uint8_t MODEL_CREATETWOTEXTURE = 0x02;

// The create record of type 8.
struct ModelCreate {
    uint8_t unused;
    uint8_t flags;        // MODEL_CREATE*
    DisplayObject* templ; // copy this model object's instance, or null
    uint32_t entry;
    ArchiveHandle archive;
};

// Instance flags (low byte of the flag word) and flags2 (second byte).
constexpr uint8_t MODEL_PLACED = 0x01;
constexpr uint8_t MODEL_TEMPLATECOPY = 0x02;
constexpr uint8_t MODEL_ZYX = 0x04;
constexpr uint8_t MODEL_CULL = 0x20;
constexpr uint8_t MODEL_ATTACHED = 0x80;
constexpr uint8_t MODEL_TEXMEMORY = 0x01;
constexpr uint8_t MODEL_TWOTEXTURE = 0x02;

constexpr uint32_t MODEL_DEFAULTLAYER = 7;
constexpr float MODEL_NEAR = 10.0f;

struct ModelInstance {
    ModelEntry* file; // null: the model was refused and draws nothing
    PaletteHandle* palettes;
    Texture** textures;
    FloatVec* transformed; // camera space
    FloatVec* screen;      // screen x, y and camera z; camera x, y, z behind the near plane
    FloatVec* facenormals; // transformed
    uint8_t* nearflags;    // 1 behind the near plane
    uint32_t layer;
    uint8_t flags;
    uint8_t flags2;
    float anglex, angley, anglez; // radians
    float posx, posy, posz;       // world units
    float scalex, scaley, scalez;
    float rendervalue; // render state 24
    float opacity;     // 0..1
    uint32_t entry;
    ArchiveHandle archive;
    float attachangle; // radians about Z while riding on a character
};

inline ModelInstance* MODEL_instance(DisplayObject* object)
{
    return static_cast<ModelInstance*>(object->instance);
}

// The model that the scene set-up names for the two-texture pass, and the
// texture that pass lays over it (both set by the scene set-up).
extern DisplayObject* MODEL_twotexturemodel;
extern Texture* MODEL_secondtexture;

void MODEL_prepare(uint32_t word);
void MODEL_setdirty(DisplayObject* object);
void MODEL_setangles(DisplayObject* object, int16_t x, int16_t y, int16_t z);
void MODEL_getangles(DisplayObject* object, int16_t* x, int16_t* y, int16_t* z);
void MODEL_setscale(DisplayObject* object, int32_t x, int32_t y, int32_t z);
void MODEL_getscale(DisplayObject* object, int32_t* x, int32_t* y, int32_t* z);
uint32_t MODEL_setalpha(DisplayObject* object, uint32_t alpha);
void MODEL_setlayer(DisplayObject* object, uint32_t layer);
void MODEL_clearflags(DisplayObject* object, uint32_t bits);
void MODEL_setrendervalue(DisplayObject* object, float value);
// Point index's position and vector in 16.16 world units; zeros for a point
// outside the file.
void MODEL_getpoint(DisplayObject* object, int32_t position[3], int32_t vector[3], uint8_t index);
void MODEL_cyclepalette(DisplayObject* object, uint8_t first, uint8_t last);
// The model's world y in whole units, and its translucent flag (0x08) set
// or cleared: the goalposts' fade reads and sets them through these.
int32_t MODEL_worldy(DisplayObject* object);
void MODEL_settranslucent(DisplayObject* object, bool on);
// Frees nothing: the word array it would free is never made.
void MODEL_freewordarray();

// A model riding on a character's joint, and standing alone again.
void UNI_attachmodel(DisplayObject* model, DisplayObject* character, const float position[3], const int16_t angles[3]);
void UNI_detachmodel(DisplayObject* model);

// ---- drawing -------------------------------------------------------------------------

// The draw callback of a model object: transforms, projects and emits its faces.
void MODEL_drawcallback(void* object);
// The emission of the faces of a transformed and projected instance.
void MODEL_emitfaces(DisplayObject* object, ModelInstance* instance);
