// pigskinsw's sprite figure draws: the view direction and its frame, the
// upright figure as a scaled keyed blit at its foot point with one shadow
// per light, and the ground figure as a keyed (or shadow) quad turned by its
// heading or against the camera.
#include "graphics/display.h"
#include "graphics/object.h"
#include "graphics/objtypes.h"
#include "graphics/ordertable.h"
#include "platform/build.h"
#include "raster/setup.h"
#include "scene/figure.h"
#include "scene/matrix.h"
#include "scene/proj.h"
#include "scene/view.h"
#include "softbuild/blit.h"
#include "softbuild/figure.h"
#include "softbuild/fill.h"

namespace {

// Draws figures in two ways, both run later through callbacks. FIG_draw marks an upright figure's
// depth record as pending, and FIG_drawcallback then places, scales and blits it; FIG_drawground
// queues FIG_groundcallback, which projects a flat quad. Both callbacks follow the template, turn
// the headings into one of eight directions and let FIG_viewframe choose the frame before they
// read the texture. The upright callback also stores the depth key that the next FIG_draw sorts
// by, so the key comes from an earlier draw.
constexpr int32_t FIG_NEAREST = 225;         // upright figures at this depth or nearer are not drawn
constexpr int32_t FIG_GROUNDZ = -4 * 65536;  // ground figures lie just below the ground plane
constexpr int32_t FIG_GROUNDNEAREST = 65536; // a ground quad with a corner this near is dropped
constexpr int32_t FIG_LOWCAMERA = 240;       // below this camera height shadows are halved
constexpr int32_t FIG_SCALELIMIT = 32767;
constexpr int64_t FIG_OFFSETLIMIT = int64_t{1} << 30;

SoftFigureInstance* FIG_soft(DisplayObject* object)
{
    return static_cast<SoftFigureInstance*>(object->instance);
}

// 16.16 multiply with a 64-bit product: worldunits of 65536 leaves the value as it is.
int32_t FIG_toworld(int32_t value)
{
    return static_cast<int32_t>(static_cast<int64_t>(value) * BUILD_variant.worldunits >> 16);
}

// A ground corner's offset from the centre in world units, kept inside the
// 32-bit range the matrices take.
int32_t FIG_worldoffset(int64_t offset)
{
    // Division rounds towards zero where a shift would round down, so opposite corners stay
    // symmetrical: with worldunits 32768, offsets 3 and -3 become 1 and -1.
    const int64_t world = offset * BUILD_variant.worldunits / 65536;
    return static_cast<int32_t>(world > FIG_OFFSETLIMIT    ? FIG_OFFSETLIMIT
                                : world < -FIG_OFFSETLIMIT ? -FIG_OFFSETLIMIT
                                                           : world);
}

// Gives an 8.8 scale in which 256 is one screen pixel a texel: k = 512, scale = 256 and viewscale
// = 1 give 131072 >> 8 = 512. The cap keeps the result within the 16-bit fields of SpriteBlit.
int32_t FIG_screenscale(int32_t k, uint16_t scale, float viewscale)
{
    const float product = static_cast<float>(k) * static_cast<float>(scale) * viewscale;
    // Written as a negated test so that a NaN is caught along with values too large to convert to
    // int32_t.
    if (!(product < 2147483647.0f)) return FIG_SCALELIMIT;
    const int32_t value = product > 0.0f ? static_cast<int32_t>(product) >> 8 : 0;
    return value > FIG_SCALELIMIT ? FIG_SCALELIMIT : value;
}

// The template's heading (when asked) and animation for a copy.
void FIG_follow(DisplayObject* object, SoftFigureInstance* figure, bool heading)
{
    // A figure without a template keeps its own heading and animation.
    if (!figure->templateobject) return;
    if (heading) figure->script.heading = FIG_soft(figure->templateobject)->script.heading;
    object->value = figure->templateobject->value;
}

// Chooses the frame of the view direction: selected again when a palette or
// colour asked for it, or when the frame changed on a figure that owns its
// frames.
void FIG_viewframe(DisplayObject* object, SoftFigureInstance* figure, uint32_t direction)
{
    uint16_t word = 0;
    // Eight frame words belong to each animation value: value 5 seen from direction 3 is word 43.
    // If the set has no such word, the current frame stays.
    if (!SPR_frameword(figure->frames, static_cast<uint32_t>(object->value) * 8 + direction, &word)) return;
    // The mask leaves out the mirror bit, so the same picture turned round does not count as a
    // change and is not decoded again.
    const bool changed = ((word ^ figure->frameword) & FIG_FRAMEMASK) != 0;
    const bool copy = (figure->flags & SWFIG_COPY) != 0;
    if ((figure->flags & SWFIG_DECODE) || (changed && !copy))
        FIG_selectframe(object, word);
    else if (!copy)
        figure->frameword = word; // the same picture, perhaps mirrored the other way
}

// The angle of the last light relative to the camera, as the figure group's
// light tick takes it.
int32_t FIG_lastlightangle(uint16_t cameraheading)
{
    // At least one light is assumed, even when the count is 0, so the index below stays inside the
    // table.
    const uint32_t count =
        FIG_lights.count < 1 ? 1 : (FIG_lights.count > FIG_MAXLIGHTS ? FIG_MAXLIGHTS : FIG_lights.count);
    const int32_t angle = FIG_lights.angle[count - 1];
    int32_t d = static_cast<int16_t>(angle - cameraheading);
    // Angles up to a quarter turn behind the camera stay negative; larger ones wrap: angle 100
    // with camera 3000 gives -2900 + 4096 = 1196, with camera 600 it stays -500.
    if (d < 0 && cameraheading - angle > 1024) d += 4096;
    return d;
}

struct ScreenCorner {
    int32_t x, y;
};

// Lays the figure's own picture on the screen as a quad hanging from its foot line, once for each
// light. The picture's bottom row lies along the foot line and its top row at the far edge, so the
// shadow joins the figure at the feet.
void FIG_drawshadows(const SoftFigureInstance* figure, const Texture* texture, int32_t fx, int32_t fy, int32_t xscale,
                     int32_t yscale, int32_t screenwidth, bool mirrored, const Viewport* view)
{
    const bool wide = figure->width > figure->height;
    SpriteFrame frame{};
    const bool known = SPR_frame(figure->frames, figure->frameword & FIG_FRAMEMASK, &frame);
    const bool up = known && (frame.flags & SWFRAME_SHADOWUP);
    // Height 64 at yscale 512 is 128 pixels; with shadowlength 256 that gives a shadow of 64, or
    // 32 when halved below. A negative length runs up the screen.
    int32_t length = figure->height * yscale / 256 * FIG_softlights.shadowlength / 512;
    if (wide || view->worldz < FIG_LOWCAMERA) length /= 2;
    if (up) length = -length;
    const int32_t offset = figure->xoffset * xscale / 256;
    const ScreenCorner a = {fx + (mirrored ? -offset : offset), fy};
    // A mirrored figure extends to the left of its foot point, so both the offset and the width
    // change sign.
    const ScreenCorner b = {a.x + (mirrored ? -screenwidth : screenwidth), fy};
    const ScreenCorner c = {b.x, b.y + length};
    const ScreenCorner d = {a.x, a.y + length};
    const int32_t u0 = texture->x & 0xFF, v0 = texture->y & 0xFF;
    const int32_t u1 = u0 + figure->width - 1, v1 = v0 + figure->height - 1;
    // Swapping left and right texels turns the silhouette over when the last light is a quarter
    // turn or more round from the camera.
    const bool swap = FIG_lastlightangle(view->anglez) >= 1024 && !wide;
    const int32_t left = swap ? u1 : u0, right = swap ? u0 : u1;
    const int32_t texels[4][2] = {{left, v1}, {right, v1}, {right, v0}, {left, v0}};
    const ScreenCorner corners[4] = {a, b, c, d};
    const uint32_t count =
        FIG_lights.count < 1 ? 1 : (FIG_lights.count > FIG_MAXLIGHTS ? FIG_MAXLIGHTS : FIG_lights.count);
    for (uint32_t n = 0; n < count; n++) {
        SoftVertex v[4];
        for (int k = 0; k < 4; k++) {
            int64_t x = corners[k].x, y = corners[k].y;
            // Each light turns the original corners about the foot point, with 16.16 sine and
            // cosine and 64-bit products. For cosine 0 and sine 65536 a corner 64 below the foot
            // moves to 64 left of it. Upward and wide shadows are not turned.
            if (!up && !wide) {
                const int64_t dx = x - fx, dy = y - fy;
                const int64_t cs = FIG_lights.cosine[n], sn = FIG_lights.sine[n];
                x = fx + ((dx * cs - dy * sn) >> 16);
                y = fy + ((dx * sn + dy * cs) >> 16);
            }
            v[k] = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint8_t>(texels[k][0]),
                    static_cast<uint8_t>(texels[k][1])};
        }
        SW_shadowtri8(&v[0], &v[1], &v[2], texture->page, SWFIG_SHADOWLEVEL);
        SW_shadowtri8(&v[2], &v[3], &v[0], texture->page, SWFIG_SHADOWLEVEL);
    }
}

} // namespace

SoftFigureLights FIG_softlights = {0, 256};

uint32_t FIG_direction(uint16_t cameraheading, uint16_t heading, bool flipped, int32_t* x, int32_t* y)
{
    // Adding 256, half of an eighth turn, rounds to the nearest direction. Camera 1024 and heading
    // 0 give 1280 / 512 = 2, returned as -2 & 7 = 6; flipped, it is -6 & 7 = 2.
    const uint32_t octant = ((static_cast<uint32_t>(cameraheading) - heading + 256) & 0xFFF) / 512;
    int32_t direction = -static_cast<int32_t>(octant);
    // A flipped view also negates the caller's coordinates in place, through unsigned arithmetic
    // so that the lowest value does not overflow.
    if (flipped) {
        *x = static_cast<int32_t>(0u - static_cast<uint32_t>(*x));
        *y = static_cast<int32_t>(0u - static_cast<uint32_t>(*y));
        direction -= 4;
    }
    return static_cast<uint32_t>(direction) & 7;
}

int32_t FIG_depthfactor(int32_t depth)
{
    // The first quotient is whole, so the scale changes in steps: depth 255 gives 33022 / 256 =
    // 128, then 128 * 65536 / 3535 = 2373. A depth of -1 would divide by zero; FIG_drawcallback
    // returns before that for near figures.
    return static_cast<int32_t>(int64_t{(depth + 32767) / (depth + 1)} * 65536 / 3535);
}

void FIG_draw(DisplayObject* object, OrderingTable*)
{
    SoftFigureInstance* figure = FIG_soft(object);
    // Figures created without a depth callback have no record to mark.
    if (!figure->record) return;
    figure->record->key = figure->depthkey;
    figure->record->pending = 1;
}

void FIG_drawground(DisplayObject* object, OrderingTable* table)
{
    RENDER_adddrawcallback(table, FIG_groundcallback, object, SWFIG_GROUNDBUCKET);
}

void FIG_drawcallback(void* data)
{
    auto* object = static_cast<DisplayObject*>(data);
    SoftFigureInstance* figure = FIG_soft(object);
    const Viewport* view = VIEW_current;
    if (!view) return;
    // Comes before FIG_direction, which needs the template's current heading.
    FIG_follow(object, figure, true);

    // Reloaded at each draw because FIG_direction may negate them; without this a flipped view
    // would turn them back and forth.
    figure->x = object->x;
    figure->y = object->y;
    figure->z = object->z;
    const uint32_t direction =
        FIG_direction(view->anglez, figure->script.heading, VIEW_isflipped(view) != 0, &figure->x, &figure->y);
    const FixPoint point = {FIG_toworld(figure->x), FIG_toworld(figure->y), figure->z, 0};
    FixPoint screen;
    PROJ_projectpoints(&point, &screen, 1);
    const int32_t depth = screen.z >> 16;
    // Leaves before the depth key is stored, so a figure too near keeps its last key.
    if (screen.z <= FIG_NEAREST * 65536) return;
    figure->depthkey = static_cast<int16_t>(depth > 0x7FFF ? 0x7FFF : depth);
    FIG_viewframe(object, figure, direction);

    const bool copy = (figure->flags & SWFIG_COPY) != 0;
    // Read from the template at each draw, since the template frees and recreates its texture when
    // its frame changes and the pointer copied at creation would go stale.
    const Texture* texture = copy ? FIG_soft(figure->templateobject)->texture : figure->texture;
    if (!texture) return;
    const int32_t k = FIG_depthfactor(depth);
    const int32_t xscale = FIG_screenscale(k, figure->widthscale, view->scalex);
    const int32_t yscale = FIG_screenscale(k, figure->heightscale, view->scaley);
    const int32_t screenwidth = texture->width * xscale / 256;
    const int32_t sx = screen.x >> 16, sy = screen.y >> 16;

    SpriteBlit sprite{};
    sprite.page = texture->page;
    sprite.u = static_cast<uint8_t>(texture->x);
    sprite.v = static_cast<uint8_t>(texture->y);
    sprite.width = static_cast<int16_t>(figure->width);
    sprite.height = static_cast<int16_t>(figure->height);
    sprite.x = static_cast<int16_t>(sx);
    sprite.y = static_cast<int16_t>(sy);
    sprite.hoty = figure->yoffset;
    sprite.hotx = figure->xoffset;
    sprite.scalex = static_cast<int16_t>(xscale);
    sprite.scaley = static_cast<int16_t>(yscale);
    const bool mirrored = (figure->frameword & FIG_MIRROR) != 0;
    if (mirrored) {
        sprite.flags |= SW_BLITMIRRORX;
        sprite.hotx = static_cast<int16_t>(-figure->xoffset);
        // The blit starts at the left edge, so a mirrored sprite moves back by its width and two
        // pixels more: foot at 300 and width 40 give x = 258.
        sprite.x = static_cast<int16_t>(sx - screenwidth - 2);
    }
    // Shadows go first so that the figure covers them where they overlap.
    if (object->flags & SWFIG_OBJSHADOWS)
        FIG_drawshadows(figure, texture, sx, sy, xscale, yscale, screenwidth, mirrored, view);
    SW_scaledblitkey8(&sprite);
}

void FIG_groundcallback(void* data)
{
    auto* object = static_cast<DisplayObject*>(data);
    SoftFigureInstance* figure = FIG_soft(object);
    const Viewport* view = VIEW_current;
    if (!view) return;
    const bool facecamera = (figure->flags & SWFIG_FACECAMERA) != 0;
    FIG_follow(object, figure, facecamera);

    int32_t x = object->x, y = object->y;
    const uint32_t direction = FIG_direction(view->anglez, figure->script.heading, VIEW_isflipped(view) != 0, &x, &y);
    FIG_viewframe(object, figure, direction);
    const Texture* texture = figure->texture;
    if (!texture) return;

    const int32_t turn = facecamera ? -int32_t{view->anglez} : figure->script.heading;
    // Half the size in 16.16: width 32 at scale 256 gives 32 * 256 * 128 = 16 * 65536.
    const int64_t hw = int64_t{figure->width} * figure->widthscale * 128;
    const int64_t hh = int64_t{figure->height} * figure->heightscale * 128;
    const int64_t corners[4][2] = {{-hw, hh}, {hw, hh}, {hw, -hh}, {-hw, -hh}};
    const int32_t cx = FIG_toworld(x), cy = FIG_toworld(y);
    FixPoint points[4];
    MTX_pushidentity();
    // The corners are turned about the quad's own centre and moved to the figure's place
    // afterwards. The mask brings a negative turn into range: -512 becomes 3584.
    MTX_rotatez(turn & 0xFFF);
    for (int n = 0; n < 4; n++) {
        const FixVec offset = {FIG_worldoffset(corners[n][0]), FIG_worldoffset(corners[n][1]), 0};
        FixVec turned;
        MTX_transformpoint(&offset, &turned);
        // The object's own z is not used; a ground figure's height is fixed.
        points[n] = {turned.x + cx, turned.y + cy, FIG_GROUNDZ, 0};
    }
    MTX_pop();
    FixPoint screen[4];
    PROJ_projectpoints(points, screen, 4);

    bool visible = false;
    for (const FixPoint& corner : screen) {
        const int32_t px = corner.x >> 16, py = corner.y >> 16;
        // One corner on the screen is enough to draw the quad, but the near test below must pass
        // for all four.
        visible = visible || (px >= 0 && px < int32_t{DISP_width()} && py >= 0 && py < int32_t{DISP_height()});
        // A corner at or behind the near limit projects to a fixed point:
        // the quad is dropped rather than drawn to it.
        if (corner.z <= FIG_GROUNDNEAREST) return;
    }
    if (!visible) return;

    const uint8_t u0 = static_cast<uint8_t>(texture->x), v0 = static_cast<uint8_t>(texture->y);
    // Last texel, inclusive: u0 = 64 and width 32 give u1 = 95.
    const auto u1 = static_cast<uint8_t>(u0 + figure->width - 1), v1 = static_cast<uint8_t>(v0 + figure->height - 1);
    const uint8_t texels[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    // A shadow figure uses the picture as a silhouette and returns without touching the
    // rasteriser's mode and flags.
    if (figure->flags & SWFIG_SHADOW) {
        SoftVertex v[4];
        for (int n = 0; n < 4; n++)
            v[n] = {static_cast<int16_t>(screen[n].x >> 16), static_cast<int16_t>(screen[n].y >> 16), texels[n][0],
                    texels[n][1]};
        SW_shadowtri8(&v[0], &v[1], &v[2], texture->page, SWFIG_SHADOWLEVEL);
        SW_shadowtri8(&v[2], &v[3], &v[0], texture->page, SWFIG_SHADOWLEVEL);
        return;
    }
    SoftSetupVertex v[4];
    for (int n = 0; n < 4; n++)
        v[n] = {static_cast<int16_t>(screen[n].x >> 16), static_cast<int16_t>(screen[n].y >> 16), texels[n][0],
                texels[n][1], 0};
    // Mode and flags are global and other drawing code sets its own, so they are set again just
    // before the triangles.
    RAST_mode = RAST_MODECOPY;
    RAST_flags = SWFIG_GROUNDFLAGS;
    RAST_triangle(&v[0], &v[1], &v[2], texture->page);
    RAST_triangle(&v[2], &v[3], &v[0], texture->page);
}
