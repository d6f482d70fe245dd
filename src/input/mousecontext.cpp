// The pointer's start and end, its stack of contexts and its cursor shapes.
#include "graphics/display.h"
#include "graphics/object.h"
#include "graphics/picture.h"
#include "host/cursor.h"
#include "input/device.h"
#include "input/mouseint.h"
#include "platform/heap.h"
#include "scene/view.h"

// Holds the pointer's shared state and manages its lifetime. MOUSE_init finds the device, then
// builds the view and layer, the cursor shapes and the default context, in that order because each
// step uses the one before, and finally pushes a first context. Screens then push and pop
// heap-allocated contexts on a linked stack, and the position, mode and cursor calls work on the
// top one. MOUSE_shutdown empties the stack and releases the graphics.
MouseState MOUSE_state;

namespace {

constexpr uint16_t MOUSE_VIEWPRIORITY = 20;
constexpr uint16_t MOUSE_VIEWBUCKETS = 5; // 32
constexpr const char* MOUSE_ARCHIVE = "mouse1.dat";
constexpr uint32_t MOUSE_DIRECTORY = 48;
// The movement step multiplies by this and shifts right by 8: a movement of 10 becomes 5. The
// shift rounds down, so 3 becomes 1 but -3 becomes -2.
constexpr int16_t MOUSE_SPEED = 128; // half speed

// The cursor's own view over the whole screen, above the screens.
void MOUSE_makeview()
{
    MouseState& s = MOUSE_state;
    s.view = VIEW_create(MOUSE_VIEWPRIORITY, MOUSE_VIEWBUCKETS);
    // Without a view the layer stays null, and MOUSE_loadshapes then creates no shapes.
    if (!s.view) return;
    VIEW_setposition(s.view, 0, 0);
    VIEW_setsize(s.view, DISP_width(), DISP_height());
    s.layer = OBJ_createlayer(0, PIC_TYPE, nullptr);
    VIEW_setdisplaylayer(s.view, s.layer);
}

// The 4 shapes, hidden, from "mouse1.dat" while it is the current picture
// archive; the archive of the caller is current again afterwards.
void MOUSE_loadshapes()
{
    MouseState& s = MOUSE_state;
    ArchiveHandle previous = PIC_getarchive();
    s.archive = PIC_openarchive(0, MOUSE_ARCHIVE, MOUSE_DIRECTORY);
    if (s.archive != ARC_NONE && s.layer) {
        for (uint32_t i = 0; i < MOUSE_SHAPES; i++) {
            PictureCreate create;
            create.picture = static_cast<int32_t>(i);
            s.shapes[i] = OBJ_create(s.layer, PIC_TYPE, &create);
            if (s.shapes[i]) PIC_hide(s.shapes[i]);
        }
        // Set even if a single shape could not be created, so users of the array still test each
        // pointer for null.
        s.loaded = true;
    }
    PIC_setarchive(previous);
}

void MOUSE_makedefaults()
{
    PointerContext& d = MOUSE_state.defaults;
    d = {};
    d.mode = MOUSE_MODESCREEN;
    d.x = d.refx = static_cast<int16_t>(DISP_width() / 2);
    d.y = d.refy = static_cast<int16_t>(DISP_height() / 2);
    d.clipright = static_cast<int16_t>(DISP_width());
    d.clipbottom = static_cast<int16_t>(DISP_height());
    d.speedx = d.speedy = MOUSE_SPEED;
    d.flags = MOUSE_SHOWN | MOUSE_READ;
    // Null when the shapes did not load; MOUSE_update draws nothing in that case.
    d.cursor = MOUSE_state.shapes[0];
}

} // namespace

void MOUSE_init()
{
    MouseState& s = MOUSE_state;
    // The loading screen's end and the front end both start the pointer: one
    // view, one shape set and one archive handle at a time.
    if (s.running) MOUSE_shutdown();
    // With a negative index MOUSE_update skips the readout, so the pointer stays still.
    s.device = CTRL_nextdevice(CTRL_KINDMOUSE, -1);
    MOUSE_makeview();
    MOUSE_loadshapes();
    MOUSE_makedefaults();
    s.running = true;
    MOUSE_pushcontext(0, MOUSE_MODENONE);
}

void MOUSE_shutdown()
{
    // The controller slot is not reset here, so it survives the restart that MOUSE_init makes when
    // the pointer is already running.
    MouseState& s = MOUSE_state;
    HOST_setcursor(nullptr);
    MOUSE_dropspots();
    // Shapes go while their layer still exists, because OBJ_destroy needs it. The reference lets
    // the loop clear the array entries themselves.
    for (DisplayObject*& shape : s.shapes) {
        if (shape) OBJ_destroy(s.layer, shape);
        shape = nullptr;
    }
    s.loaded = false;
    while (s.top)
        MOUSE_popcontext(MOUSE_ANYCONTEXT);
    if (s.view) VIEW_destroy(s.view);
    if (s.layer) OBJ_destroylayer(s.layer);
    s.view = nullptr;
    s.layer = nullptr;
    if (s.archive != ARC_NONE) ARC_close(s.archive);
    s.archive = ARC_NONE;
    // Clears the default cursor too, which pointed at a shape destroyed above.
    s.defaults = {};
    s.pressed = {};
    s.running = false;
}

void MOUSE_pushcontext(int32_t copy, int32_t mode)
{
    MouseState& s = MOUSE_state;
    if (s.top && s.top->mode == MOUSE_MODEPOPUP && MOUSE_modehooks.closepopup) MOUSE_modehooks.closepopup();
    // Read after the popup hook, in case closing the popup changed the top of the stack.
    PointerContext* current = s.top;
    auto* context = static_cast<PointerContext*>(MEM_allocorfail(0, sizeof(PointerContext), "MOUSE_pushcontext"));
    *context = copy && current ? *current : s.defaults;
    context->mode = static_cast<uint8_t>(mode);
    // Carries held buttons over. MOUSE_update compares against the top context's old events, so a
    // button already down during the push would otherwise count as a new press on the next tick.
    if (current) {
        context->events |= current->events;
        context->moved |= current->moved;
    }
    context->link = current;
    s.top = context;
    // Runs after the copy because a mode's push routine may overwrite position, reference and
    // clip, as the steering modes do.
    MOUSE_modepush(context);
    context->tick = CTRL_now();
}

void MOUSE_popcontext(int32_t mode)
{
    MouseState& s = MOUSE_state;
    PointerContext* context = s.top;
    // A caller that names a mode removes its context only while that one is on top; otherwise
    // nothing happens.
    if (!context || (mode != MOUSE_ANYCONTEXT && context->mode != mode)) return;
    HOST_setcursor(nullptr);
    // The spots' leave routines run while this context is still the top one.
    MOUSE_dropspots();
    s.top = context->link;
    // What happened in this tick is still seen by the context below.
    if (s.top) {
        s.top->events |= context->events;
        s.top->moved |= context->moved;
    }
    MEM_free(0, context);
}

PointerContext* MOUSE_context()
{
    return MOUSE_state.top;
}

int32_t MOUSE_contextmode()
{
    return MOUSE_state.top ? MOUSE_state.top->mode : -1;
}

int32_t MOUSE_getpos()
{
    const PointerContext* context = MOUSE_state.top;
    if (!context) return 0;
    // x is in the low half and y in the high half. The 16-bit casts keep a negative x from
    // spilling into y: x = -2, y = 3 gives 0x0003FFFE.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(context->x)) |
                                static_cast<uint32_t>(static_cast<uint16_t>(context->y)) << 16);
}

void MOUSE_showcursor(const PointerContext* context)
{
    for (DisplayObject* shape : MOUSE_state.shapes) {
        if (!shape) continue;
        // A null cursor matches no shape, so all of them end up hidden.
        if (shape == context->cursor) {
            PIC_setposition(shape, static_cast<int16_t>(context->x - MOUSE_HOTX),
                            static_cast<int16_t>(context->y - MOUSE_HOTY));
            PIC_show(shape);
        } else {
            PIC_hide(shape);
        }
    }
}

void MOUSE_setshape(int32_t shape)
{
    PointerContext* context = MOUSE_state.top;
    if (!context || shape < 0 || static_cast<uint32_t>(shape) >= MOUSE_SHAPES) return;
    // Stored in the top context alone, so the context below keeps its own shape for when this one
    // is popped.
    context->cursor = MOUSE_state.shapes[shape];
    MOUSE_showcursor(context);
}

int32_t MOUSE_issteermode()
{
    return MOUSE_contextmode() == MOUSE_MODESTICK ? 1 : 0;
}

DisplayObject* MOUSE_shape(int32_t shape)
{
    if (shape < 0 || static_cast<uint32_t>(shape) >= MOUSE_SHAPES) return nullptr;
    return MOUSE_state.shapes[shape];
}
