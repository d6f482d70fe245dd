// Viewport settings: flags, layer, background, rectangle, focal length,
// camera angles and position, and the camera callback.
#include "graphics/render.h"
#include "platform/build.h"
#include "platform/divide.h"
#include "scene/viewint.h"

namespace {

// Field units to world units: x the program's world units (4.8 as 16.16,
// 0x4CCCC, in pigskin3d), the low 32 bits of the product shifted right 16.
int32_t VIEW_toworld(int32_t field)
{
    // The 64-bit product keeps large coordinates from overflowing before the shift. At 0x4CCCC a
    // field value of 10.0 (0xA0000) gives 0x2FFFF8, just under 48.0.
    return static_cast<int32_t>(static_cast<uint32_t>((static_cast<int64_t>(field) * BUILD_variant.worldunits) >> 16));
}

int32_t VIEW_negate(int32_t value)
{
    // Unsigned subtraction wraps, so the lowest int32_t maps to itself, where a signed negation
    // would be undefined.
    return static_cast<int32_t>(0u - static_cast<uint32_t>(value));
}

} // namespace

Viewport* VIEW_setdisplaylayer(Viewport* view, DisplayLayer* layer)
{
    view->layer = layer;
    return view;
}

DisplayLayer* VIEW_getdisplaylayer(const Viewport* view)
{
    return view->layer;
}

Viewport* VIEW_activate(Viewport* view)
{
    view->flags |= VIEW_ACTIVE;
    return view;
}

void VIEW_deactivate(Viewport* view)
{
    view->flags &= static_cast<uint8_t>(~VIEW_ACTIVE);
}

// Changes the flag alone and leaves a stored camera position as it is. VIEW_setcamerapos and
// VIEW_getcamerapos must run under the same flag, or x and y come back negated.
Viewport* VIEW_setflipped(Viewport* view)
{
    view->flags2 |= VIEW_FLIPPED;
    return view;
}

Viewport* VIEW_clearflipped(Viewport* view)
{
    view->flags2 &= static_cast<uint8_t>(~VIEW_FLIPPED);
    return view;
}

uint32_t VIEW_isflipped(const Viewport* view)
{
    return (view->flags2 & VIEW_FLIPPED) ? 1 : 0;
}

void VIEW_setmark(Viewport* view)
{
    view->flags |= VIEW_MARK;
}

void VIEW_clearmark(Viewport* view)
{
    view->flags &= static_cast<uint8_t>(~VIEW_MARK);
}

void VIEW_setbackground(Viewport* view, uint8_t red, uint8_t green, uint8_t blue)
{
    view->red = red;
    view->green = green;
    view->blue = blue;
}

// Must follow a change of position or size. The centre is halved in whole pixels while the half
// extents keep the fraction: width 321 at x 0 gives centrex 160 and halfwidth 160.5.
void VIEW_recentre(Viewport* view)
{
    view->right = static_cast<uint16_t>(view->x + view->width);
    view->bottom = static_cast<uint16_t>(view->y + view->height);
    view->centrex = static_cast<int16_t>(view->x + view->width / 2);
    view->centrey = static_cast<int16_t>(view->y + view->height / 2);
    view->halfwidth = view->width * 0.5f;
    view->halfheight = view->height * 0.5f;
}

void VIEW_setposition(Viewport* view, uint16_t x, uint16_t y)
{
    view->x = x;
    view->y = y;
    VIEW_recentre(view);
}

void VIEW_setsize(Viewport* view, uint16_t width, uint16_t height)
{
    const Viewport& root = VIEW_root;
    view->width = width;
    view->height = height;
    view->clipwidth = width;
    view->clipheight = height;
    // Needs the new width already stored, since the focal length is scaled by it. It restarts from
    // the root's focal length, so one set through VIEW_setfocal is lost on a resize.
    VIEW_setfocal(view, VIEW_rootfocal);
    VIEW_recentre(view);
    view->scalex = root.width ? static_cast<float>(width) / root.width : 1.0f;
    view->scaley = root.height ? static_cast<float>(height) / root.height : 1.0f;
}

void VIEW_setfocal(Viewport* view, uint16_t focal)
{
    // A root of no width gives the saturated quotient, as the game always got.
    uint32_t scaled = DIV_udiv(uint32_t{focal} * view->width, VIEW_root.width);
    // The argument is a focal length at the root's width: 512 for a view 320 wide under a root 640
    // wide stores 256. Passing view->focal back in would scale it twice.
    view->focal = static_cast<uint16_t>(scaled);
    view->depthlevel = VIEW_depthlevel(view->focal);
}

uint16_t VIEW_depthlevel(uint16_t focal)
{
    // With a base of 256, a focal length of 1024 passes the test at 1024 and at 512 and stops at
    // 256, so 4 becomes 16.
    uint32_t level = 4;
    for (float f = focal; f > BUILD_variant.depthbase && level < 256; f *= 0.5f)
        level *= 2;
    return static_cast<uint16_t>(level);
}

void VIEW_setclipsize(Viewport* view, uint16_t width, uint16_t height)
{
    // Compares with the size at this moment, so call it after VIEW_setsize, which overwrites the
    // clip size.
    if (width == view->width && height == view->height)
        view->flags &= static_cast<uint8_t>(~VIEW_CLIPSIZE);
    else
        view->flags |= VIEW_CLIPSIZE;
    view->clipwidth = width;
    view->clipheight = height;
}

void VIEW_applyrect(const Viewport* view)
{
    RENDER_setviewrect(view->x, view->y, view->right, view->bottom);
}

void VIEW_getangles(const Viewport* view, uint16_t out[3])
{
    out[0] = view->anglex;
    out[1] = view->angley;
    out[2] = view->anglez;
}

void VIEW_setangles(Viewport* view, const uint16_t in[3])
{
    view->anglex = in[0];
    view->angley = in[1];
    view->anglez = in[2];
}

void VIEW_setcamerapos(Viewport* view, const int32_t in[3])
{
    int16_t* world[3] = {&view->worldx, &view->worldy, &view->worldz};
    int16_t* field[3] = {&view->fieldx, &view->fieldy, &view->fieldz};
    bool flipped = VIEW_isflipped(view);
    for (int i = 0; i < 3; i++) {
        // z is never mirrored.
        bool negate = flipped && i < 2;
        int32_t w = VIEW_toworld(in[i]);
        int32_t f = in[i];
        // Negated before the shift, which rounds down: 1.5 mirrored is stored as -2, not -1.
        if (negate) {
            w = VIEW_negate(w);
            f = VIEW_negate(f);
        }
        *world[i] = static_cast<int16_t>(w >> 16);
        *field[i] = static_cast<int16_t>(f >> 16);
    }
}

void VIEW_getcamerapos(const Viewport* view, int32_t out[3])
{
    // Rebuilt from the whole field units, so the fraction given to VIEW_setcamerapos is gone: 1.5
    // comes back as 1.0, or as 2.0 in a flipped viewport.
    out[0] = int32_t{view->fieldx} * 0x10000;
    out[1] = int32_t{view->fieldy} * 0x10000;
    out[2] = int32_t{view->fieldz} * 0x10000;
    if (VIEW_isflipped(view)) {
        out[0] = VIEW_negate(out[0]);
        out[1] = VIEW_negate(out[1]);
    }
}

Viewport* VIEW_setcallback(Viewport* view, ViewCallback callback, void* data)
{
    view->camera = callback;
    view->cameradata = data;
    // Set even when the callback is null; VIEW_clearcallback is what turns the camera off.
    view->flags2 |= VIEW_CAMERA;
    return view;
}

void VIEW_clearcallback(Viewport* view)
{
    view->camera = nullptr;
    view->cameradata = nullptr;
    view->flags2 &= static_cast<uint8_t>(~VIEW_CAMERA);
}
