// The render core: the render device over one display back end (the display-ops
// table), the render-state cache, the vertex batches with their clipping, and
// the end of the frame.  Everything the hardware build draws reaches the back
// end through here as states and screen-space triangles.
#pragma once

#include "platform/thrd.h"

#include <cstdint>

// ---- the display back end ----------------------------------------------------------

// The mode the back end is asked to set; kind is always 1.
struct DisplayModeRequest {
    uint32_t kind;
    uint32_t width;
    uint32_t height;
    uint32_t depth; // bits per pixel
};

// A pre-transformed, pre-lit screen vertex.
struct ScreenVertex {
    float x; // pixels
    float y;
    float z;         // depth / 30000
    float rhw;       // 1 / depth
    uint32_t colour; // A8R8G8B8
    uint32_t specular;
    float u; // texels; the back end scales them by the page size
    float v;
};
static_assert(sizeof(ScreenVertex) == 32);

// The twelve operations of a display back end.  Where a result is used,
// nonzero means success.
struct DisplayOps {
    uint32_t (*open)();            // finds the devices and their modes
    uint32_t (*close)();           // releases everything
    uint32_t (*starttextures)();   // the texture manager
    uint32_t (*releasetextures)(); //
    uint32_t (*modeavailable)(uint32_t width, uint32_t height, uint32_t depth);
    uint32_t (*setmode)(const DisplayModeRequest* request); // mode, surfaces, an open scene
    uint32_t (*releasemode)();                              // the back end stays open
    uint32_t (*setstate)(uint32_t state, uint32_t value);   // one state of the state vector
    uint32_t (*clear)(uint32_t colour, uint32_t flags);     // RENDER_CLEAR_* flags
    uint32_t (*present)();                                  // shows the frame, opens the next
    uint32_t (*snapshot)(const char* name);                 // may be null
    uint32_t (*drawtriangles)(ScreenVertex* vertices, uint32_t count);
};

// Back-end numbers: 0 none, 1 Direct3D, 2 and 3 Glide.
constexpr uint32_t RENDER_BACKEND_D3D = 1;
constexpr uint32_t RENDER_BACKENDS = 4;

// The back end's table by number; null for none.
const DisplayOps* RENDER_opstable(uint32_t index);

// ---- the render device ---------------------------------------------------------------

// How far the back end has been brought up.
enum : uint32_t {
    RENDER_CLOSED = 0,
    RENDER_SUSPENDED = 1, // open with textures, mode released
    RENDER_OPEN = 2,
    RENDER_TEXTURES = 3, // textures started, no mode
    RENDER_MODESET = 4,
    RENDER_BOUND = 5, // the texture manager has set up for the mode
    RENDER_READY = 6, // frames may be drawn
};

constexpr uint32_t RENDER_CLEAR_COLOUR = 1;
constexpr uint32_t RENDER_CLEAR_DEPTH = 2;

// Flag word bits.
constexpr uint32_t RENDER_CLIP = 1; // clip every committed primitive against the view rectangle

struct RenderDevice {
    const DisplayOps* ops; // null while closed
    uint32_t index;
    uint32_t state;
    DisplayModeRequest request; // the last one that reached ready
    float view[4];              // left, top, right, bottom
    uint32_t flags;
    uint32_t refresh; // the texture pages are restored at the end of the next frame
    CriticalSection* lock;
};

extern RenderDevice RENDER_device;

// When 1 the prim layer may insert packets whose first point lies at (0, 0).
extern uint32_t RENDER_alloworigin;

// Texture units of the display back end: 1, unless a back end with more sets
// its own count (the two-texture pass of the models needs two).
extern uint32_t RENDER_textureunits;

// Opens back end number index: the open result (callers test its low byte).
// On failure everything made is freed again and the device stays closed.
uint32_t RENDER_init(uint32_t index);
// The same with a table of the caller's (tests, other back ends).
uint32_t RENDER_initwith(const DisplayOps* ops);
// Frees the batches and brings the device down to closed.  1.
uint32_t RENDER_shutdown();
// Brings the device to ready in the requested mode; nonzero only when it is
// ready.  0 in the closed, suspended, mode-set and bound states.
uint32_t RENDER_setmode(const DisplayModeRequest* request);
// Releases the display mode (a message box or deactivation).  1.
uint32_t RENDER_suspend();
// Sets the stored mode again; 0 when not suspended, else the last call's result.
uint32_t RENDER_resume();
uint32_t RENDER_modeavailable(uint32_t width, uint32_t height, uint32_t depth);
void RENDER_clear(uint32_t flags, uint32_t colour);
// A rectangle of exactly the screen is widened by 2 pixels on every side.
void RENDER_setviewrect(float left, float top, float right, float bottom);
// 1 (and clipping on) unless the box lies wholly inside the view rectangle.
uint32_t RENDER_cliptest(float x0, float y0, float x1, float y1);
void RENDER_setflags(uint32_t bits, uint32_t on);

// ---- render states ------------------------------------------------------------------

constexpr uint32_t RENDER_STATES = 64;

// States 0..51 are 13 groups of one value per texture stage (group * 4 + stage).
constexpr uint32_t RS_ADDRESSU = 0; // 0 clamp, 1 wrap, 2 mirror
constexpr uint32_t RS_ADDRESSV = 4;
constexpr uint32_t RS_ANTIALIAS = 8;
constexpr uint32_t RS_ALPHACOMPARE = 12; // compare code; 1 (always) turns the test off
constexpr uint32_t RS_ALPHAREF = 16;
constexpr uint32_t RS_TEXTURED = 20;
constexpr uint32_t RS_LODBIAS = 24; // float
constexpr uint32_t RS_PERSPECTIVE = 28;
constexpr uint32_t RS_FILTER = 32;  // 0 point, 1 bilinear, 2 mip-mapped
constexpr uint32_t RS_TEXTURE = 36; // texture page, -1 none
constexpr uint32_t RS_USCALE = 44;  // float 1 / page width
constexpr uint32_t RS_VSCALE = 48;  // float 1 / page height
constexpr uint32_t RS_STAGES = 52;  // texture stages in use
constexpr uint32_t RS_DITHER = 54;
constexpr uint32_t RS_CULL = 55;
constexpr uint32_t RS_DEPTHBIAS = 56;
constexpr uint32_t RS_DEPTHWRITE = 57;
constexpr uint32_t RS_DEPTHCOMPARE = 58;
constexpr uint32_t RS_FOGMODE = 59;   // 0 off, 2 on
constexpr uint32_t RS_FOGCOLOUR = 60; // A8R8G8B8
constexpr uint32_t RS_FOGVALUE = 62;  // float; 61 and 63 are fog values as well

constexpr uint32_t RENDER_NOTEXTURE = 0xFFFFFFFFu;

struct StateRecord {
    uint32_t dirty[2]; // bit s of word s / 32 is state s
    uint32_t hash;     // the XOR of all 64 values
    uint32_t values[RENDER_STATES];
};

struct StatePair {
    uint32_t state;
    uint32_t value;
};

struct StateList {
    uint32_t count;
    uint32_t capacity; // at most RENDER_STATES
    StatePair pairs[RENDER_STATES];
};

// What draw code asks for, and what was last sent to the back end.
extern StateRecord RENDER_current;
extern StateRecord RENDER_applied;
// Every state's default, applied whenever the device reaches ready.
extern StateList RENDER_defaults;

void RENDER_setstate(uint32_t state, uint32_t value);
// The same for a float (compared by its bits).
void RENDER_setstatef(uint32_t state, float value);
uint32_t RENDER_statef(float value);
// Shift the texture-stage groups up (stage 0 kept) or down one stage.
void RENDER_pushstage();
void RENDER_popstage();
const StateRecord* RENDER_appliedstates();
// Sends all 64 values of the record, in state order, and records them as applied.
void RENDER_pushstates(const StateRecord* record);
// An empty list of capacity 64.
void RENDER_statelistinit(StateList* list);
// Replaces a state's value or appends a pair; 0 when the list is full.
uint32_t RENDER_statelistset(StateList* list, uint32_t state, uint32_t value);
uint32_t RENDER_statelistsetf(StateList* list, uint32_t state, float value);
// Under the lock: every pair that differs from the current record is set there.
void RENDER_statelistapply(const StateList* list);
void RENDER_builddefaults();
// The defaults onto the current record, then all 64 states to the back end.
void RENDER_applydefaults();
// All dirty bits, the hash and every value zero.
void RENDER_clearrecord(StateRecord* record);

// ---- primitives and batches -------------------------------------------------------------

// Primitive modes: what the caller writes between RENDER_beginprims and
// RENDER_endprims.
enum : uint32_t {
    RENDER_TRIANGLE = 0,  // three vertices
    RENDER_TRIANGLES = 1, // three vertices times the mode multiplier
    RENDER_QUAD = 2,      // four vertices around the quad, drawn as two triangles
    RENDER_LINE = 3,      // two vertices, drawn as a band about a pixel wide
};

constexpr uint32_t RENDER_BATCHES = 32;
constexpr uint32_t RENDER_BATCHVERTICES = 256;
constexpr uint32_t RENDER_VERTEXBUFFER = 0x40000; // bytes, all batches together

// Batch flag bits.
constexpr uint32_t RENDER_BATCHFREE = 1;
constexpr uint32_t RENDER_BATCHCLIPPING = 2;

struct StateBatch {
    uint32_t flags;
    ScreenVertex* start;
    uint32_t capacity; // vertices
    ScreenVertex* write;
    uint32_t room; // vertices left
    StateRecord record;
};

// The batches (null while the device is closed) and the one being filled.
extern StateBatch* RENDER_batches;
extern StateBatch* RENDER_currentbatch;

// Opens a primitive; room for the mode's vertices is guaranteed.
ScreenVertex* RENDER_beginprims(uint32_t mode);
// Commits it, clipping it when the flag word asks for that.
void RENDER_endprims();
void RENDER_flushall();
// Draws every pending batch whose texture page uses the palette.
void RENDER_forgettexture(int32_t palette);
// A texture page goes: the state cache forgets it, so that a page made later
// with the same number is set (its size, its surface) as a new one.
void RENDER_forgetpage(uint32_t page);
// A vertex between a and b at t, with u and v perspective-correct.
ScreenVertex RENDER_lerpvertex(const ScreenVertex& a, const ScreenVertex& b, float t);

// ---- the end of the frame ------------------------------------------------------------

constexpr uint32_t RENDER_FRAMERING = 512;

// Flushes, presents (when the frame is to be shown) and keeps the frame times.
void RENDER_endframe();
// Frames per second over the last n frame intervals; 0 for n outside 1..512.
float RENDER_fps(uint32_t n);

// "fps: %.1f\n" every 30th frame to the diagnostic output.
extern uint32_t RENDER_printfps;
