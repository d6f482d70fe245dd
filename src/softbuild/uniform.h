// pigskinsw's uniforms: the image sets of "igt.dat" per figure kind (sub-
// archives of the teams and the officials), the kind textures the player
// figures' material slots point at, the glyph sheets, and the number
// textures composed per figure (jersey number and name).
#pragma once

#include "graphics/texpage.h"
#include "platform/archive.h"
#include "platform/bytes.h"
#include "scene/anim.h"
#include "softbuild/otable.h"

#include <cstdint>

struct DisplayObject;

constexpr uint32_t SWUNI_KINDS = 4;   // 0, 1 the players of sides 0 and 1; 2, 3 the officials
constexpr uint32_t SWUNI_SLOTS = 7;   // material slots of a figure
constexpr uint32_t SWUNI_IMAGES = 27; // images of a team set (the officials' set has 8)
constexpr uint32_t SWUNI_OFFICIALIMAGES = 8;
constexpr uint32_t SWUNI_IGTDIRECTORY = 50100;
constexpr int32_t SWUNI_TEAMBASE = 4048;
constexpr int32_t SWUNI_OFFICIALSET = 4174;
constexpr uint32_t SWUNI_TEAMSETS = 126;
constexpr uint32_t SWUNI_IMAGEHEADER = 10; // i16 width at 4, i16 height at 6
constexpr int32_t SWUNI_PLAYERMODEL = 205, SWUNI_OFFICIALMODEL = 207;
constexpr int32_t SWUNI_LARGEDIGITS = 186, SWUNI_SMALLDIGITS = 184, SWUNI_SMALLFONT = 185;
constexpr uint32_t SWUNI_COMPOSEBYTES = 4096;
constexpr uint32_t SWUNI_NAMELENGTH = 12; // characters shown; names are read up to 13 bytes

// What a figure is dressed in.
struct AppearanceRecord {
    const char* name;
    uint8_t variant; // 0 or 1
    uint8_t kind;    // 0-3
    uint8_t height;  // inches
    uint8_t weight;  // not read by this program
    uint8_t number;  // jersey number
};

constexpr uint32_t SWUNI_LODS = 4;          // level-of-detail slots, slot 3 the most detailed mesh
constexpr uint32_t SWUNI_CACHEENTRIES = 26; // figure cache images
constexpr uint32_t SWUNI_CACHESIDE = 128;
constexpr uint32_t SWUNI_JOINTS = 18;
constexpr uint32_t SWUNI_MAXGROUPS = 440;        // face groups of one level of detail
constexpr uint32_t SWUNI_SHAREDGROUPS = 2048;    // face groups of the frame's waiting figures
constexpr uint32_t SWUNI_MESHBYTES = 44;         // a mesh record's fields up to the offset at 40
constexpr uint32_t SWUNI_GROUPHEADER = 12;       // a face group's header; 12 bytes a triangle follow
constexpr uint32_t SWUNI_JOINTPARTBYTES = 12;    // part-list offset and three rest angles
constexpr int32_t SWUNI_NEARDISTANCE = 36864;    // slot 3's distance (192 squared)
constexpr int32_t SWUNI_NEARDEPTH = 12 * 65536;  // figures at this depth or nearer are skipped
constexpr int32_t SWUNI_REUSEDEPTH = 40 * 65536; // a cache image is redrawn when the figure came this much closer

constexpr uint32_t SWUNI_NEWFRAME = 0xFFFFFFFFu;

// Cache entry flags.
constexpr uint8_t SWUNI_CACHEUSED = 0x01;    // used in this frame
constexpr uint8_t SWUNI_CACHETOOBIG = 0x02;  // the figure did not fit the texture
constexpr uint8_t SWUNI_CACHENOIMAGE = 0x04; // the image cannot stand for the figure

struct SoftUniformCharacter;

// One face-group entry of a level of detail or of the frame's shared list.
struct FigureGroupEntry {
    uint32_t group; // offset of the group's header in the model entry
    int32_t key;    // 16.16
    Texture* const* textures;
    const int32_t* projected;
};

// One level of detail of a kind: a mesh of the model entry with its
// positions (16.16) and normals (twice the file's values) converted.
struct FigureLod {
    uint32_t mesh; // offset in the entry; 0 for none
    uint32_t groupcount;
    FigureGroupEntry* groups;
    uint32_t vertexcount;
    int32_t* positions; // x, y, z per vertex
    int32_t* normals;
};

struct SoftFigureCacheEntry {
    uint8_t flags; // SWUNI_CACHE*
    uint32_t index;
    uint32_t age; // frame starts since the image was drawn
    uint32_t usedwidth, usedheight;
    int32_t depth; // 16.16, when drawn
    Texture* texture;
    SoftUniformCharacter* owner;
    int32_t corners[8][3];
};

// The type-7 instance of this program, as far as the uniforms, the levels
// of detail, the cache and the pairs fill it; the character head comes
// first, where animation and look-at read it.
struct SoftUniformCharacter {
    CharacterHead head;
    SoftFigureCacheEntry* cache;
    DisplayObject* partner;
    uint8_t drawstate; // 0 drawn, 1 skipped, 2 waiting for the partner, 3 the same as the focus figure
    int32_t depth;     // 16.16, of the reference point
    int32_t scale;     // 16.16
    int32_t stretchx, stretchy, stretchz; // 16.16
    uint8_t variant, kind, number;
    int8_t lodslot;                    // -1 for none
    uint32_t sharedfirst, sharedcount; // its entries in the frame's shared face-group list
    Texture* numbertexture;
    Texture* materials[SWUNI_SLOTS];
    // The draw's own: its record in the depth-sorted list, the projected
    // vertices (x, y, depth 16.16 each, room for projectedsize), the
    // reference point and the skeleton box in camera space, the pose's
    // blend weight, and whether the last draw put it on the screen.
    SortedDrawCallback* record;
    int32_t* projected;
    uint32_t projectedsize;
    int32_t reference[3];
    int32_t boxmin[3], boxmax[3];
    uint16_t blend;
    uint8_t onscreen;
    uint32_t waitframe; // the frame count when it last began waiting for its partner
};

// One glyph sheet: glyphs of width x height bytes, a texel drawn where its
// byte is not 0.
struct UniformGlyphSheet {
    const uint8_t* bytes;
    uint32_t size;
    int32_t entry;
    uint8_t width, height;
};

struct SoftUniformKind {
    uint8_t* images[SWUNI_IMAGES]; // owned copies of the set's entries; null where missing
    uint32_t imagesizes[SWUNI_IMAGES];
    uint32_t imagecount;
    Texture* textures[SWUNI_SLOTS][2]; // per material slot and variant
    uint8_t numberbase, numbercolour;  // image indices
};

// Squared distances in world units: 60, 40, 20 and 3 yards for the players,
// 30, 20, 10 and 3 for the officials.
constexpr int32_t SWUNI_LODTEMPLATE[SWUNI_KINDS][SWUNI_LODS] = {
    {14745600, 6553600, 1638400, SWUNI_NEARDISTANCE},
    {14745600, 6553600, 1638400, SWUNI_NEARDISTANCE},
    {3686400, 1638400, 409600, SWUNI_NEARDISTANCE},
    {3686400, 1638400, 409600, SWUNI_NEARDISTANCE},
};

struct SoftUniformState {
    ArchiveHandle models = ARC_NONE;
    SoftUniformKind kinds[SWUNI_KINDS] = {};
    UniformGlyphSheet large = {}, small = {}, font = {};
    uint8_t* compose = nullptr; // SWUNI_COMPOSEBYTES
    // The model entries of the kinds (kinds 0 and 1 share 205, 2 and 3 share
    // 207) and each kind's levels of detail.
    const uint8_t* model[SWUNI_KINDS] = {};
    uint32_t modelsize[SWUNI_KINDS] = {};
    int32_t modelentry[SWUNI_KINDS] = {};
    FigureLod lods[SWUNI_KINDS][SWUNI_LODS] = {};
    uint32_t largest = 0; // vertices of the largest mesh loaded
    // Squared distances (world units) beyond which a slot is used, live and
    // as set up.
    int32_t lodtable[SWUNI_KINDS][SWUNI_LODS] = {
        {14745600, 6553600, 1638400, SWUNI_NEARDISTANCE},
        {14745600, 6553600, 1638400, SWUNI_NEARDISTANCE},
        {3686400, 1638400, 409600, SWUNI_NEARDISTANCE},
        {3686400, 1638400, 409600, SWUNI_NEARDISTANCE},
    };
    uint8_t shadows = 1, detail = 1;
    SoftFigureCacheEntry cache[SWUNI_CACHEENTRIES] = {};
    uint32_t drawn = 0; // figures drawn in the frame
    // The work vertices a figure is drawn into its cache image with: x, y
    // and depth (16.16) for each vertex of the largest mesh.
    int32_t* work = nullptr;
    uint32_t worksize = 0; // vertices
    // The face groups of figures waiting for their partners, restarted at
    // every frame start.
    FigureGroupEntry shared[SWUNI_SHAREDGROUPS] = {};
    uint32_t sharedcount = 0;
    // The frame the figures last drew in (VIEW_frameparity; SWUNI_NEWFRAME
    // makes the next draw start one) and the sine of that frame's camera
    // pitch (16.16).
    uint32_t frame = SWUNI_NEWFRAME;
    int32_t sine = 0;
    uint32_t framecount = 0; // frames the figures have started
};
extern SoftUniformState UNI_soft;

// Loads the four kinds' image sets and textures and the glyph sheets (the
// models and the figure cache are the figures' own).
void UNI_loaduniforms(ArchiveHandle models, const uint16_t teams[SWUNI_KINDS], const uint16_t flags[SWUNI_KINDS]);
// One kind's image set replaced and its kind textures refilled in place.
void UNI_reloadside(int32_t kind, uint16_t team, uint16_t flag);
void UNI_freeuniforms();
void UNI_loadteamimages(ArchiveHandle igt, int32_t kind, uint16_t team);
void UNI_maketextures(int32_t kind, uint16_t flag);
// An image into a texture made of its size when null; a null image, or one
// whose header and pixels are not all there, leaves it as it is.
Texture* UNI_imagetexture(Texture* texture, const uint8_t* image, uint32_t size);
void UNI_numbertexture(SoftUniformCharacter* figure, int32_t kind, uint32_t number, const char* name);
void UNI_officialnumber(SoftUniformCharacter* figure, int32_t kind, uint32_t number);
void UNI_setappearance(DisplayObject* object, const AppearanceRecord* record);

// ---- models and levels of detail ----------------------------------------------------

// Fills the kind's four slots from the model entry, read through one bounded
// view: a model whose offsets, counts or indices leave the entry gives no
// slots (one report).  Slot i holds mesh 3 - i, or the model's last mesh.
void UNI_loadmodel(ArchiveHandle models, int32_t entry, int32_t kind);
void UNI_freemodels();
// The slot of a kind for a figure at a depth (16.16) and a squared distance
// from the camera (world units); -1 when it is not drawn.
int32_t UNI_selectlod(int32_t kind, int32_t depth, int64_t distance2);
void UNI_setdetail(int32_t level);
void UNI_lodsoff();
void UNI_lodson();
void UNI_setshadows(int32_t flag);

// ---- the figure cache ------------------------------------------------------------------

void UNI_cachecreate();
void UNI_cachefree();
// A frame starts: no entry used yet, owned entries a frame older, no
// figure drawn and the shared face-group list empty.
void UNI_cacheframe();
// The entry the figure draws into as the frame's next figure; null when the
// frame has drawn as many figures as there are entries, or none is free.
SoftFigureCacheEntry* UNI_cacheslot(SoftUniformCharacter* figure);
// Whether the figure's last image may stand for it again.
bool UNI_cachereusable(const SoftUniformCharacter* figure, bool focus);
// A figure going away gives its entry back: nothing writes through it later.
void UNI_cachedetach(SoftUniformCharacter* figure);

// ---- polygons -----------------------------------------------------------------------

// Screen box of a figure: whole pixels and integer depth.
struct UniformScreenBox {
    int32_t minx, miny, minz, maxx, maxy, maxz;
};

// How the ball carrier's ball is drawn between his face groups: its depth
// key (16.16) and its draw, the models' own; no ball while null (tests).
struct UniformBallCalls {
    int32_t (*depth)(DisplayObject* ball);
    void (*draw)(DisplayObject* ball);
};
extern UniformBallCalls UNI_ballcalls;

// A face group's key: the depths of its three key vertices summed, x 0x5555 / 65536.
int32_t UNI_groupkey(ByteSpan model, uint32_t group, const int32_t* vertices);
// One group: textured (keyed when its bit 2 is set), in flat colours from
// 227 without a texture; back faces left out unless double-sided.
void UNI_drawgroup(ByteSpan model, const FigureGroupEntry& entry);
// One group as palette index 227 wherever it faces the viewer.
void UNI_drawsilhouette(ByteSpan model, const FigureGroupEntry& entry);
// Entries sorted by ascending key drawn from the largest key down, the
// ball (when given) before the first group nearer than it.
void UNI_drawsorted(const FigureGroupEntry* const* sorted, uint32_t count, const ByteSpan* models, DisplayObject* ball);
// The figure's groups of its slot on the given screen vertices.
void UNI_drawgroups(SoftUniformCharacter* figure, const int32_t* vertices, DisplayObject* ball);
// The figure drawn into its cache image (a silhouette when asked or when it
// does not fit); the entry, or null when the frame has none left.
SoftFigureCacheEntry* UNI_rendercache(SoftUniformCharacter* figure, const int32_t* projected,
                                      const UniformScreenBox& box, bool silhouette);
// A figure waiting for its partner: its groups appended to the frame's
// shared list on its vertices; false when the list has no room for them.
bool UNI_appendshared(SoftUniformCharacter* figure, const int32_t* vertices);
// The shared entries of both figures (either may be null) sorted together
// and drawn, the ball among them when given.
void UNI_drawpair(SoftUniformCharacter* a, SoftUniformCharacter* b, DisplayObject* ball);
// The cache image over the screen box, texel 0 left out.
void UNI_drawcache(const SoftFigureCacheEntry* entry, const UniformScreenBox& box);
// The cache image flattened and sheared away from the camera (sine: of its
// pitch, 16.16), lifted by lift rows for a figure in the air.
void UNI_drawshadow(const SoftFigureCacheEntry* entry, const UniformScreenBox& box, int32_t rootx, int32_t rooty,
                    int32_t sine, int32_t lift);

// ---- pairs -------------------------------------------------------------------------------

DisplayObject* SW_getpartner(DisplayObject* figure);
void SW_setpartner(DisplayObject* figure, DisplayObject* partner);
void SW_linkfigures(DisplayObject* a, DisplayObject* b);
void SW_unlinkfigures(DisplayObject* a, DisplayObject* b);

// ---- the type-7 draw -----------------------------------------------------------------

// What the figure draw asks of the game: the focus actor (the replay's ball
// carrier while a replay plays, else the ball carrier or the last one), drawn
// with its polygons and the ball among them, and the ball.  Defined with its
// answer by the program's top (platform/app/sw/unifocus.cpp); null answers
// no focus figure.
struct UniformFocus {
    const void* actor; // compared with a figure's callback data
    DisplayObject* ball;
};
extern UniformFocus (*UNI_focus)();

// The depth-sorted list's call: starts the figures' frame when the frame
// changed, then draws the figure, as the focus figure when it is the focus
// actor's.
void UNI_sorteddraw(void* object);
// One figure: level of detail, box test, cache reuse or the skinned pose
// drawn into its cache image (or with polygons), its shadow, and its pair.
void UNI_render(DisplayObject* object, bool focus, DisplayObject* ball);
// The next figure draw starts a new frame.
void UNI_framereset();
// The screen box of the figure's last draw and its root point (whole
// pixels), and the box corners as offsets from the root in world axes.
struct UniformFrameBox {
    UniformScreenBox box;
    int32_t rootx, rooty, rootz;
    int32_t corners[8][3];
};
extern UniformFrameBox UNI_framebox;
