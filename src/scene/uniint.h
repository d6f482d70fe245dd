// The player figures' own records: the character instance, the checked view
// of a character model, and the loaded uniforms that the draw reads.
#pragma once

#include "graphics/object.h"
#include "graphics/palette.h"
#include "platform/archive.h"
#include "platform/bytes.h"
#include "scene/anim.h"
#include "scene/matrix.h"
#include "scene/mesh.h"
#include "scene/uniform.h"

#include <cstdint>

struct Texture;
struct ParticleEmitter;
struct OrderingTable;
struct ActorRecord;

// ---- character model entries -------------------------------------------------------

constexpr uint32_t UNI_MODELFLAGS = 8; // bit 0: checked
constexpr uint32_t UNI_MESHCOUNT = 12;
constexpr uint32_t UNI_MESHTABLE = 16;
// A mesh record.
constexpr uint32_t UNI_MESHVERTICES = 0;
constexpr uint32_t UNI_MESHPOSITIONS = 4;
constexpr uint32_t UNI_MESHNORMALS = 8;
constexpr uint32_t UNI_MESHGROUPCOUNT = 16;
constexpr uint32_t UNI_MESHGROUPS = 20;
constexpr uint32_t UNI_MESHSEGMENTCOUNT = 24;
constexpr uint32_t UNI_MESHSEGMENTS = 28;
constexpr uint32_t UNI_MESHEXTRACOUNT = 32;
constexpr uint32_t UNI_MESHEXTRAS = 36;
constexpr uint32_t UNI_MESHSHADOW = 40;
constexpr uint32_t UNI_MESHBYTES = 44;
constexpr uint32_t UNI_SEGMENTBYTES = 12; // part list offset, three i16 base angles
constexpr uint32_t UNI_PARTBYTES = 6;     // u16 vertex count (0 ends), u16 first vertex, i16 weight
constexpr uint32_t UNI_EXTRABYTES = 12;
constexpr uint32_t UNI_TRIANGLEBYTES = 20; // three u16 vertices, a u16, three (u, v) i16 pairs
constexpr uint32_t UNI_SHADOWTRIANGLEBYTES = 8;
constexpr uint8_t UNI_FLATSLOT = 255;
// Normals are unit vectors times this.
constexpr float UNI_NORMALONE = 4096.0f;

// ---- texture sources and palettes --------------------------------------------------

constexpr uint32_t UNI_IMAGEPALETTE = 0; // palette offset, counted from UNI_IMAGEPIXELS
constexpr uint32_t UNI_IMAGEWIDTH = 4;
constexpr uint32_t UNI_IMAGEHEIGHT = 6;
constexpr uint32_t UNI_IMAGEPIXELS = 10;
constexpr uint32_t UNI_TEAMCOLOURS = 224; // entries of a team's palette entry
constexpr uint32_t UNI_TAILCOLOURS = 32;  // entries of a kind's palette tail
constexpr uint32_t UNI_COLOURS = 256;
constexpr int32_t UNI_CLEANPALETTES = 957;
constexpr int32_t UNI_DIRTYPALETTES = 1133;
constexpr int32_t UNI_CUSTOMENTRY = 692;
constexpr int32_t UNI_PUFFENTRY = 290;
constexpr int32_t UNI_LETTERS = 182, UNI_BIGDIGITS = 183, UNI_SMALLDIGITS = 184;
constexpr uint32_t UNI_WORKWIDTH = 128, UNI_WORKHEIGHT = 64;
constexpr uint32_t UNI_WORKBYTES = 8192;
constexpr uint32_t UNI_SOURCES = 7;

// One texture source of a kind: a pinned archive entry.
struct UniformSource {
    ArchiveHandle archive = ARC_NONE;
    int32_t entry = -1;
    ByteSpan bytes;
};

struct PaletteSet {
    PaletteHandle clean = -1, dirty = -1, blended = -1;
    float applied = 0.0f; // the dirt the blended palette was last made with
};

// Which texture a character slot holds: one of its kind's tables (E and F in
// the character's variant) or its own number texture.
enum UniformTable : uint8_t { UT_NONE, UT_A, UT_B, UT_C, UT_D, UT_E, UT_F, UT_G, UT_H, UT_NUMBER };

// A texture a character slot may hold, with the palette set it is drawn in
// (-1: a palette of its own).
struct UniformTexture {
    Texture* texture = nullptr;
    int32_t set = -1;
};

// What one kind has loaded.
struct UniformKind {
    int32_t team = 0, code = UNI_NOTEAM;
    uint8_t variant = 0;
    ByteSpan model; // the pinned, checked character model entry
    uint32_t mesh[UNI_LEVELS] = {};
    uint32_t vertices[UNI_LEVELS] = {};
    FloatVec* positions[UNI_LEVELS] = {};
    FloatVec* normals[UNI_LEVELS] = {};
    UniformSource sources[UNI_SOURCES];
    UniformTexture a, b, c, d, e[2], f[2], g, h;
};

struct UniformState {
    bool loaded = false;
    ArchiveHandle models = ARC_NONE, uniforms = ARC_NONE;
    UniformKind kinds[UNI_KINDS];
    PaletteSet sets[UNI_SETS];
    ByteSpan glyphs[3]; // letters, big digits, small digits (pinned model entries)
    uint8_t* work = nullptr;
    uint32_t largest = 0; // vertices of the largest mesh
    uint8_t* light = nullptr;
    FloatVec* transformed = nullptr;
    FloatVec* shadow = nullptr;
    FloatVec* scratch = nullptr;
    int32_t headrect[4] = {}; // left, right, top, bottom
    int32_t boxrect[4] = {};
};
extern UniformState UNI_state;

// The level-of-detail thresholds (squared world distances, 16.16 words
// compared as plain integers), finest last; the template and the live table.
extern const uint32_t UNI_lodtemplate[UNI_KINDS][UNI_LEVELS];
extern uint32_t UNI_lodtable[UNI_KINDS][UNI_LEVELS];
extern int32_t UNI_shadows;
extern int32_t UNI_particles;

// ---- the character instance -------------------------------------------------------

struct UniformCharacter {
    CharacterHead head;             // the animation state, the look-at chains and the scale word
    uint32_t mesh;                  // the mesh of the last draw's level
    Texture* number;                // own number texture
    int32_t scalex, scaley, scalez; // 16.16
    uint8_t culled;
    uint8_t offscreen;
    uint8_t variant, kind, jersey;
    uint8_t level;
    uint8_t dressed;
    uint8_t lifted[2]; // the feet marked lifted by the footsteps
    float dirt;
    int32_t word;
    ParticleEmitter* emitter;
    int16_t breath;           // draws until the next emitter may start
    uint8_t slots[UNI_SLOTS]; // UniformTable per texture slot
};

// The texture of a character's slot and its palette set (-1 none or own).
UniformTexture UNI_slottexture(const UniformCharacter* character, uint32_t slot);

// ---- loading (unimodel.cpp, uniload.cpp) --------------------------------------------

bool UNI_setupmeshes(UniformKind* kind);
void UNI_freemeshes(UniformKind* kind);
// Told of every archive entry the loader reads (tests record them).
extern void (*UNI_readnote)(ArchiveHandle archive, int32_t entry);
// Composes a player's number and name into the work image and its texture.
void UNI_numbertexture(UniformCharacter* character, int32_t kind, uint32_t number, const char* name);
void UNI_officialnumber(UniformCharacter* character, int32_t kind, uint32_t number);

inline UniformCharacter* UNI_instance(DisplayObject* object)
{
    return static_cast<UniformCharacter*>(object->instance);
}
inline const UniformCharacter* UNI_instance(const DisplayObject* object)
{
    return static_cast<const UniformCharacter*>(object->instance);
}

// ---- the pose ----------------------------------------------------------------------

// The blended pose of a character: root, 18 angle triples (look-at chains
// applied), and the held-object record of the previous/current frames.
struct BlendedPose {
    int32_t root[3];
    int16_t angles[ANIM_JOINTS][3];
    bool held;
    int16_t heldposition[3];
    int16_t heldangles[3];
};
// False when the character has no valid pose or skeleton.
bool UNI_blendpose(DisplayObject* character, BlendedPose* pose);
// The skeleton record fields.
uint32_t UNI_jointdepth(const uint8_t* skeleton, uint32_t joint);
FixVec UNI_jointoffset(const uint8_t* skeleton, uint32_t joint);
// The matrix of the last joint query, read by the breath.
extern Matrix UNI_jointmatrix;

// ---- the draw ----------------------------------------------------------------------

void UNI_drawcallback(void* object);
void UNI_drawcharacter(DisplayObject* object, OrderingTable* table);
void UNI_breath(DisplayObject* object, OrderingTable* table, uint32_t drawn);
void UNI_footsteps(ActorRecord* actor, DisplayObject* object);
// The force-feedback calls of the footsteps (the input layer's by default).
struct UniformFeedback {
    int32_t (*hasdevice)(int32_t slot);
    int32_t (*step)(int32_t slot, float angle, float magnitude);
};
extern UniformFeedback UNI_feedback;

// Mesh fields of a checked model.
inline uint32_t UNI_meshword(ByteSpan model, uint32_t mesh, uint32_t field)
{
    return BYTES_le32(model, mesh + field);
}
