// The render device: bringing the display back end up to a drawing display
// mode and down again, suspension while another window owns the screen, the
// view rectangle and the clip test.
#include "graphics/d3d.h"
#include "graphics/renderint.h"
#include "graphics/texpage.h"
#include "platform/app.h"

RenderDevice RENDER_device = {};
uint32_t RENDER_alloworigin = 1;
uint32_t RENDER_textureunits = 1;

namespace {

// The services release the device and the pages through these while the
// program pauses or a system box is up.
[[maybe_unused]] const bool holdsset = [] {
    APP_holds.displaysuspend = [] { RENDER_suspend(); };
    APP_holds.displayresume = [] { RENDER_resume(); };
    APP_holds.restorepages = TEX_restorepages;
    return true;
}();

// From ready down to the state the texture manager started in: 6 -> 5 -> 4 -> 3.
void RENDER_releasetomode()
{
    RenderDevice& device = RENDER_device;
    if (device.state == RENDER_READY) device.state = RENDER_BOUND;
    if (device.state == RENDER_BOUND) {
        TEX_releasebackend();
        device.state = RENDER_MODESET;
    }
    if (device.state == RENDER_MODESET) {
        device.ops->releasemode();
        device.state = RENDER_TEXTURES;
    }
}

// From any state down to closed.  A suspended device has its textures
// started, so it releases them and closes as well.
void RENDER_unwind()
{
    RenderDevice& device = RENDER_device;
    if (!device.ops) {
        device.state = RENDER_CLOSED;
        return;
    }
    RENDER_releasetomode();
    if (device.state == RENDER_TEXTURES || device.state == RENDER_SUSPENDED) {
        device.ops->releasetextures();
        device.state = RENDER_OPEN;
    }
    if (device.state == RENDER_OPEN) {
        device.ops->close();
        device.state = RENDER_CLOSED;
    }
}

// The end of a successful mode set: the request is kept for resumption and
// the back end gets every state's default.
void RENDER_becomeready(const DisplayModeRequest* request)
{
    RENDER_device.request = *request;
    RENDER_device.state = RENDER_READY;
    RENDER_applydefaults();
}

// Set mode and the texture set-up from state 3; the result of the last call.
uint32_t RENDER_modefromtextures(const DisplayModeRequest* request)
{
    RenderDevice& device = RENDER_device;
    uint32_t result = device.ops->setmode(request);
    if (!result) return 0;
    device.state = RENDER_MODESET;
    result = TEX_startbackend();
    if (result) device.state = RENDER_BOUND;
    return result;
}

} // namespace

const DisplayOps* RENDER_opstable(uint32_t index)
{
    switch (index) {
    case RENDER_BACKEND_D3D:
        return D3D_displayops();
    case 2:
    case 3:
        return GLIDE_displayops();
    default:
        return nullptr;
    }
}

uint32_t RENDER_init(uint32_t index)
{
    uint32_t result = RENDER_initwith(RENDER_opstable(index));
    RENDER_device.index = index;
    return result;
}

uint32_t RENDER_initwith(const DisplayOps* ops)
{
    RenderDevice& device = RENDER_device;
    // A device that is up already is taken down first, so nothing it holds is lost.
    if (device.lock) RENDER_shutdown();
    device.lock = CS_take();
    CS_enter(device.lock);

    RENDER_clearrecord(&RENDER_current);
    RENDER_clearrecord(&RENDER_applied);
    RENDER_builddefaults();
    bool batches = RENDER_createbatches();

    device.index = 0;
    RENDER_currentbatch = nullptr;
    RENDER_clipstart = 0;
    device.flags = 0;
    RENDER_mode = 5;
    RENDER_alloworigin = 1;
    RENDER_resetframetimes();

    // No table (an unknown back end) or no memory for the batches fails as a
    // back end that cannot open does.
    device.ops = ops;
    uint32_t result = batches && ops ? ops->open() : 0;
    if (result) {
        device.state = RENDER_OPEN;
        CS_leave(device.lock);
        return result;
    }

    RENDER_freebatches();
    RENDER_unwind();
    device.ops = nullptr;
    CS_leave(device.lock);
    CS_give(device.lock);
    device.lock = nullptr;
    return 0;
}

uint32_t RENDER_shutdown()
{
    RenderDevice& device = RENDER_device;
    CriticalSection* lock = device.lock;
    CS_enter(lock);
    RENDER_freebatches();
    RENDER_unwind();
    device.ops = nullptr;
    device.lock = nullptr;
    // A lock must not be destroyed while it is held.
    CS_leave(lock);
    CS_give(lock);
    return 1;
}

uint32_t RENDER_setmode(const DisplayModeRequest* request)
{
    RenderDevice& device = RENDER_device;
    if (!request) return 0;
    CS_enter(device.lock);
    uint32_t result = 0;
    switch (device.state) {
    case RENDER_OPEN:
        result = device.ops->starttextures();
        if (!result) break;
        device.state = RENDER_TEXTURES;
        result = RENDER_modefromtextures(request);
        break;
    case RENDER_TEXTURES:
        result = RENDER_modefromtextures(request);
        break;
    case RENDER_READY:
        RENDER_releasetomode();
        result = RENDER_modefromtextures(request);
        if (!result && device.state == RENDER_MODESET) {
            // The new mode is set but the textures cannot serve it: rest
            // without a mode, as after a refused mode.
            TEX_releasebackend();
            device.ops->releasemode();
            device.state = RENDER_TEXTURES;
        }
        break;
    default:
        CS_leave(device.lock);
        return 0;
    }
    if (device.state == RENDER_BOUND) RENDER_becomeready(request);
    device.refresh = 1;
    // Only a device that reached ready reports success.
    if (device.state != RENDER_READY) result = 0;
    CS_leave(device.lock);
    return result;
}

uint32_t RENDER_suspend()
{
    RenderDevice& device = RENDER_device;
    if (device.state >= RENDER_TEXTURES) {
        RENDER_releasetomode();
        device.state = RENDER_SUSPENDED;
    }
    return 1;
}

uint32_t RENDER_resume()
{
    RenderDevice& device = RENDER_device;
    if (device.state != RENDER_SUSPENDED) return 0;
    uint32_t result = device.ops->setmode(&device.request);
    if (!result) return result;
    device.state = RENDER_MODESET;
    result = TEX_startbackend();
    if (!result) return result;
    device.state = RENDER_BOUND;
    RENDER_becomeready(&device.request);
    return result;
}

uint32_t RENDER_modeavailable(uint32_t width, uint32_t height, uint32_t depth)
{
    RenderDevice& device = RENDER_device;
    CS_enter(device.lock);
    uint32_t result = device.ops ? device.ops->modeavailable(width, height, depth) : 0;
    CS_leave(device.lock);
    return result;
}

void RENDER_clear(uint32_t flags, uint32_t colour)
{
    RenderDevice& device = RENDER_device;
    if (!device.ops) return;
    CS_enter(device.lock);
    // A depth clear needs depth writes on.
    if ((flags & RENDER_CLEAR_DEPTH) && RENDER_applied.values[RS_DEPTHWRITE] == 0) RENDER_sendstate(RS_DEPTHWRITE, 1);
    device.ops->clear(colour, flags);
    CS_leave(device.lock);
}

void RENDER_setviewrect(float left, float top, float right, float bottom)
{
    const DisplayModeRequest& screen = RENDER_device.request;
    // Primitives that only touch the screen's edge are not cut.
    if (left == 0.0f && top == 0.0f && right == static_cast<float>(screen.width) &&
        bottom == static_cast<float>(screen.height)) {
        left -= 2.0f;
        top -= 2.0f;
        right += 2.0f;
        bottom += 2.0f;
    }
    float* view = RENDER_device.view;
    view[0] = left;
    view[1] = top;
    view[2] = right;
    view[3] = bottom;
}

uint32_t RENDER_cliptest(float x0, float y0, float x1, float y1)
{
    const float* view = RENDER_device.view;
    if (x0 >= view[0] && y0 >= view[1] && x1 <= view[2] && y1 <= view[3]) {
        RENDER_device.flags &= ~RENDER_CLIP;
        return 0;
    }
    RENDER_device.flags |= RENDER_CLIP;
    return 1;
}

void RENDER_setflags(uint32_t bits, uint32_t on)
{
    uint32_t& flags = RENDER_device.flags;
    flags = on ? flags | bits : flags & ~bits;
}
