// Viewports: rectangles of the screen, each with its own camera, display
// layer and ordering table, in a list kept in priority order behind the root
// viewport (the screen); and the viewport being drawn.
#pragma once

#include <cstdint>

struct DisplayLayer;
struct OrderingTable;
struct Viewport;

using ViewCallback = void (*)(Viewport* view);

// flags
constexpr uint8_t VIEW_ALWAYS = 0x04;      // set on every viewport, read by nothing
constexpr uint8_t VIEW_ACTIVE = 0x08;      // drawn by the frame render
constexpr uint8_t VIEW_MARK = 0x10;        // the ground fill may run (pigskinsw)
constexpr uint8_t VIEW_CLONE = 0x20;       //
constexpr uint8_t VIEW_SHAREDTABLE = 0x40; // its ordering table is not its own
constexpr uint8_t VIEW_CLIPSIZE = 0x80;    // the clip size differs from the size
// flags2
constexpr uint8_t VIEW_FLIPPED = 0x01; // the field is shown end for end
constexpr uint8_t VIEW_CAMERA = 0x02;  // the callback and the camera matrices run
constexpr uint8_t VIEW_FADING = 0x04;

struct Viewport {
    Viewport* next;  // null at the end of the list
    uint16_t focal;  // focal length in pixels
    uint16_t right;  // x + width
    uint16_t bottom; // y + height
    uint16_t x, y, width, height;
    // The rest starts cleared, so that a record built from the fields above
    // (a test's view) needs no more.
    uint8_t red = 0, green = 0, blue = 0;        // clear colour, used on the root only
    uint16_t anglex = 0, angley = 0, anglez = 0; // camera rotations, 4096 a turn
    int16_t worldx = 0, worldy = 0, worldz = 0;  // camera position in world units
    int16_t fieldx = 0, fieldy = 0, fieldz = 0;  // the same in field units
    ViewCallback camera = nullptr;               // run once a frame before the camera matrices
    void* cameradata = nullptr;                  // read by the callback itself
    uint16_t depth = 0;                          // bits per pixel, root only
    uint16_t clipwidth = 0, clipheight = 0;
    uint16_t priority = 0; // the list ascends by it
    uint8_t flags = 0;     // VIEW_ACTIVE ...
    uint8_t flags2 = 0;    // VIEW_FLIPPED ...
    float halfwidth = 0.0f, halfheight = 0.0f;
    float centrex = 0.0f, centrey = 0.0f;
    float scalex = 0.0f, scaley = 0.0f; // size over the root's size
    DisplayLayer* layer = nullptr;      // drawn in this viewport, or null
    OrderingTable* table = nullptr;
    uint8_t fademode = 0;
    uint8_t fadelevel = 0; // 0..255
    int8_t fadestep = 0;
    uint16_t depthlevel = 0; // 4 doubled for each halving of the focal length down to the build's base, at most 256
    // pigskinsw's ground fill: on while the field surface exists, the palette
    // index it fills with, and the field area's top screen row at the last
    // camera set-up.
    uint8_t groundfill = 0;
    uint8_t groundcolour = 0;
    int32_t groundtop = 0;
};

// The record VIEW_init is given: eight 16-bit words.
struct ViewportInit {
    uint16_t width;
    uint16_t height;
    uint16_t depth;
    uint16_t maxviewports; // besides the root
    uint16_t unused1, unused2;
    uint16_t focal; // of the root
    uint16_t unused3;
};

// The root viewport: the screen, first in the list.
extern Viewport VIEW_root;
// The viewport being drawn: the projection and the draw operations read its
// focal length and size.  Null outside a frame render.
extern Viewport* VIEW_current;

// The root viewport, the viewport pool, the root's ordering table and the
// packet buffer; a previous set-up is let go first.
void VIEW_init(const ViewportInit* init);
void VIEW_shutdown();
// An active viewport after every viewport of its priority or lower, with an
// ordering table of min(2^log2buckets, 2048) buckets and 14 layers; null,
// with a report, when the pool is used up.
Viewport* VIEW_create(uint16_t priority, uint16_t log2buckets);
void VIEW_destroy(Viewport* view);
// A copy of a viewport at another priority that shares its ordering table; it
// must be destroyed before its source.
Viewport* VIEW_clone(Viewport* view, uint16_t priority);
// Inserts a viewport into the list by priority, or takes it out.
void VIEW_relink(Viewport* view);
void VIEW_unlink(Viewport* view);

Viewport* VIEW_setdisplaylayer(Viewport* view, DisplayLayer* layer);
DisplayLayer* VIEW_getdisplaylayer(const Viewport* view);
Viewport* VIEW_activate(Viewport* view);
void VIEW_deactivate(Viewport* view);
Viewport* VIEW_setflipped(Viewport* view);
Viewport* VIEW_clearflipped(Viewport* view);
uint32_t VIEW_isflipped(const Viewport* view);
void VIEW_setmark(Viewport* view);
void VIEW_clearmark(Viewport* view);
void VIEW_setbackground(Viewport* view, uint8_t red, uint8_t green, uint8_t blue);

// Position and size; the size also sets the clip size, the focal length (the
// root's, scaled by width) and the scales.
void VIEW_setposition(Viewport* view, uint16_t x, uint16_t y);
void VIEW_setsize(Viewport* view, uint16_t width, uint16_t height);
// Focal length = focal x width / root width.
void VIEW_setfocal(Viewport* view, uint16_t focal);
// The depth level of a focal length: 4, doubled while the focal length halved
// that many times stays above the build's base, at most 256.
uint16_t VIEW_depthlevel(uint16_t focal);
void VIEW_setclipsize(Viewport* view, uint16_t width, uint16_t height);
// Right, bottom, centre and half extents from the position and size.
void VIEW_recentre(Viewport* view);
// The rectangle to the render device.
void VIEW_applyrect(const Viewport* view);

void VIEW_getangles(const Viewport* view, uint16_t out[3]);
void VIEW_setangles(Viewport* view, const uint16_t in[3]);
// The camera position from a 16.16 field vector: world units (x 4.8) and
// field units, x and y negated in a flipped viewport.
void VIEW_setcamerapos(Viewport* view, const int32_t in[3]);
void VIEW_getcamerapos(const Viewport* view, int32_t out[3]);
// Installs the camera callback (and the camera matrices).
Viewport* VIEW_setcallback(Viewport* view, ViewCallback callback, void* data);
void VIEW_clearcallback(Viewport* view);
// Clip limits and view rectangle, then for a camera viewport its callback,
// the near planes and the camera and light matrices.
void VIEW_setupcamera(Viewport* view);

// Fades: a viewport fades out (negative step, deactivated at level 0) or in.
uint32_t VIEW_isfading(const Viewport* view);
void VIEW_fadetick(Viewport* view);
// One fade tick per game tick of the frame, while the fade mode is at most 1.
void VIEW_fadestep(Viewport* view);
