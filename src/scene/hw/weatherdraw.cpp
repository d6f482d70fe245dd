// pigskin3d's weather: the sky dome, the flake grid and the rain and snow
// draw.
#include "scene/weather.h"

#include "graphics/framepool.h"
#include "graphics/hw/ordertable.h"
#include "graphics/image.h"
#include "graphics/objtypes.h"
#include "graphics/packet.h"
#include "graphics/palette.h"
#include "graphics/render.h"
#include "graphics/texpage.h"
#include "platform/bytes.h"
#include "platform/framestate.h"
#include "platform/heap.h"
#include "platform/rand.h"
#include "platform/report.h"
#include "scene/matrix.h"
#include "scene/proj.h"
#include "scene/view.h"

#include <algorithm>
#include <cstring>

// Animates and draws a sky dome, rain or snow, textured from a picture in an archive. WX_create
// fills the shared state, WX_sky for the dome and WX_flakegrid for the flakes, and WX_draw only
// queues a callback. Motion happens inside the callbacks: they scroll the dome or move the flakes
// by VIEW_frameticks and the wind, then draw, so nothing moves unless they run. The dome and the
// grid belong to the program and not to an instance, so a second rain or snow object reseeds and
// moves the same flakes.
const uint32_t WX_instancebytes = sizeof(WeatherInstance);

SkyBlock* WX_sky = nullptr;
FlakeCell WX_flakegrid[WX_GRID][WX_GRID];

namespace {

constexpr uint32_t WX_HEADER = 10;
constexpr int32_t WX_ONE = 65536;
// Half sizes of the box the flakes drift in. Flakes are placed in steps of 81 by 153 over 37 rows
// or columns, reaching 2997 by 5661, just inside 3072 by 5760.
constexpr int32_t WX_BOXX = 3072 * WX_ONE;
constexpr int32_t WX_BOXY = 5760 * WX_ONE;
// Resting height of a landed flake. It must differ from 0, which marks an empty cell, so that the
// splash can play before the cell is refilled.
constexpr int32_t WX_LANDED = 8 * WX_ONE;
// The same 225 that VIEW_setupcamera passes as the fixed near plane, here in 16.16 to compare with
// projected depths.
constexpr int32_t WX_NEAR = 225 * WX_ONE;
constexpr int32_t WX_RESPAWNHEIGHT = 322122547; // 4915.2
constexpr float WX_DEPTHSCALE = 1.0f / 30000.0f;

// Quadrant rows, columns and the signs of x and y.
struct Quadrant {
    uint32_t row, column;
    int32_t sx, sy;
};
constexpr Quadrant WX_quadrants[4] = {{0, 0, -1, 1}, {0, 37, 1, 1}, {37, 37, 1, -1}, {37, 0, -1, -1}};

// Leaves the instance's texture null when the picture is absent or refused. Rain streaks still
// draw then, while the sky, the snow and the splashes test for it and skip.
void WX_loadtexture(WeatherInstance* instance, ArchiveHandle archive, uint16_t entry, uint32_t flags, bool alpha)
{
    const uint8_t* data = ARC_getentry(archive, entry);
    if (!data) {
        APP_report("WX_create - NO PICTURE\n");
        return;
    }
    const uint32_t size = ARC_entrysize(archive, entry);
    // An entry shorter than the header reads as zeros, which the depth test below refuses, so no
    // header field is read past its end.
    const uint32_t width = size >= WX_HEADER ? BYTES_le16(data + 4) : 0;
    const uint32_t height = size >= WX_HEADER ? BYTES_le16(data + 6) : 0;
    const uint32_t depth = size >= WX_HEADER ? data[8] : 0;
    const uint64_t pixels = uint64_t{width} * height * (depth / 8);
    // The bytes the entry must hold: header, pixels and, at 8 bits, 256 two-byte colours behind
    // the pixels. A 64 by 64 picture at 8 bits needs 10 + 4096 + 512 = 4618. The sum is 64 bits
    // wide, so a huge size cannot wrap round to a small one and pass.
    const uint64_t need = WX_HEADER + pixels + (depth == 8 ? 512 : 0);
    if ((depth != 8 && depth != 16) || width == 0 || height == 0 || need > size) {
        APP_report("WX_create - BAD PICTURE\n");
        ARC_refusednote(archive, entry, "the game goes on without that weather");
    } else if (depth == 8) {
        uint16_t colours[256];
        for (uint32_t c = 0; c < 256; ++c)
            colours[c] = BYTES_le16(data + WX_HEADER + pixels + 2 * c);
        PaletteDesc desc = {0x7C00, 0x03E0, 0x001F, alpha ? 0x8000u : 0u, 256, 16, colours};
        const PaletteHandle palette = PAL_create(&desc);
        const PixelFormat format = {8, PF_PALETTISED | (alpha ? PF_ALPHA : 0u), 0, 0, 0, 0, 0, 0, 0, palette};
        instance->texture = TEX_create(width, height, flags, &format);
        if (instance->texture) TEX_upload(instance->texture, data + WX_HEADER, int32_t(width), &format);
        // Released whether or not the texture could be created; -1 means there is no palette to
        // give back.
        if (palette != -1) PAL_release(palette);
    } else {
        const PixelFormat format = {16, PF_MASKED, 0, 0, 0, 0x7C00, 0x03E0, 0x001F, 0x8000, -1};
        instance->texture = TEX_create(width, height, flags, &format);
        if (instance->texture) TEX_upload(instance->texture, data + WX_HEADER, int32_t(width * 2), &format);
    }
    // Has to follow the uploads, since data points into the entry. A refused picture is released
    // here too.
    ARC_release(archive, entry);
}

// Makes an 11 by 11 grid, x from -18000 to 18000 and y from 22000 down to -22000, higher toward
// the middle. Point 12 is column 1, row 1: x -14400, y 17600, height 3225.6, alpha 128. The outer
// ring has alpha 0, so the sky fades out instead of ending in a hard edge. An existing block is
// reused and its scroll starts again.
bool WX_buildsky()
{
    if (!WX_sky) WX_sky = static_cast<SkyBlock*>(MEM_alloc(0, sizeof(SkyBlock)));
    if (!WX_sky) return false;
    for (int i = 0; i < 121; ++i) {
        const int c = i % 11, r = i / 11;
        SkyPoint& p = WX_sky->points[i];
        p.x = float(-18000 + 3600 * c);
        p.y = float(22000 - 4400 * r);
        if (c == 0 || c == 10 || r == 0 || r == 10) {
            p.height = 2457.6f;
            p.alpha = 0.0f;
        } else if (c == 1 || c == 9 || r == 1 || r == 9) {
            p.height = 3225.6f;
            p.alpha = 128.0f;
        } else {
            p.height = 4147.2f;
            p.alpha = 255.0f;
        }
    }
    WX_sky->speedu = WX_sky->speedv = 0.0002f;
    WX_sky->offsetu = WX_sky->offsetv = 0.0f;
    return true;
}

bool WX_onscreen(const FixPoint& p, const Viewport* v)
{
    // Compared in 64 bits, as a size shifted into 16.16 could pass the 32-bit range.
    return p.x >= 0 && p.y >= 0 && int64_t{p.x} < (int64_t{v->width} << 16) &&
           int64_t{p.y} < (int64_t{v->height} << 16);
}

ScreenVertex WX_vertex(float x, float y, int32_t depth, uint32_t colour, float u = 0.0f, float v = 0.0f)
{
    const float d = float(depth) / 65536.0f;
    return {x, y, d * WX_DEPTHSCALE, 1.0f / d, colour, 0, u, v};
}

// Each channel must fit in 8 bits, or it spills into the one above it.
uint32_t WX_argb(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return a << 24 | r << 16 | g << 8 | b;
}

// Draws a landed flake as a quad lying at height 0, streak units a side. It goes through the
// ordering table as a packet, while falling flakes are drawn directly as triangles.
void WX_splash(const WeatherInstance* instance, const FlakeCell& cell, bool snow, int32_t streak)
{
    const Viewport* v = VIEW_current;
    if (!instance->texture || !v->table) return;
    const FixPoint ground[4] = {{cell.x, cell.y, 0, 0},
                                {cell.x + streak, cell.y, 0, 0},
                                {cell.x + streak, cell.y + streak, 0, 0},
                                {cell.x, cell.y + streak, 0, 0}};
    FixPoint screen[4];
    PROJ_projectpoints(ground, screen, 4);
    if (screen[0].z <= WX_NEAR || !WX_onscreen(screen[0], v)) return;
    const uint32_t frame = cell.word >> 16;
    const Texture* t = instance->texture;
    // Rain steps through the sheet, four 16-texel cells to a row: frame 6 is cell 5, so 16 texels
    // right and 16 down. Snow stays on cell 0 and fades instead, from alpha 220 at frame 1 to 124
    // at frame 7.
    const uint32_t cellindex = snow ? 0 : frame - 1;
    const int16_t u = int16_t((t->x & 0xFF) + (cellindex % 4) * 16);
    const int16_t tv = int16_t((t->y & 0xFF) + (cellindex / 4) * 16);
    const int16_t texels[4][2] = {
        {u, tv}, {int16_t(u + 15), tv}, {int16_t(u + 15), int16_t(tv + 15)}, {u, int16_t(tv + 15)}};
    const PacketColour colour =
        snow ? PacketColour{255, 255, 255, uint8_t(220 - 16 * (frame - 1))} : PacketColour{200, 200, 200, 225};
    auto* quad = reinterpret_cast<PacketTexGouraudQuad*>(RENDER_allocpacket(v->table, PACKET_TEXGOURAUDQUAD));
    if (!quad) return;
    quad->head.flags0 = PACKET_PRODUCED;
    quad->head.flags1 = PACKET_BILINEAR;
    quad->page = t->page;
    for (int n = 0; n < 4; ++n) {
        quad->points[n] = {screen[n].x, screen[n].y, texels[n][0], texels[n][1], screen[n].z};
        quad->colours[n] = colour;
    }
    // The shift by 20 makes a bucket 16 units deep, so depth 1600.0 falls in bucket 100. Greater
    // depths are held at 2047, where everything goes when RENDER_depthkey is set.
    const uint32_t bucket = RENDER_depthkey ? 2047u : std::min<uint32_t>(uint32_t(screen[0].z) >> 20, 2047u);
    RENDER_insert(v->table, &quad->head, bucket);
}

// A streak is one thin triangle, faint at the top and bright at the bottom. The bottom is cut down
// to whole pixels, and the third corner, 0.6 of a pixel away, gives the streak its width.
void WX_drawrain(const FixPoint& top, const FixPoint& bottom)
{
    RENDER_setstate(RS_TEXTURE, RENDER_NOTEXTURE);
    RENDER_setstate(RS_TEXTURED, 0);
    RENDER_setstate(RS_ALPHACOMPARE, 1);
    const uint32_t faint = WX_argb(150, 150, 150, 40), bright = WX_argb(180, 180, 180, 180);
    const float bx = float(bottom.x >> 16), by = float(bottom.y >> 16);
    ScreenVertex* out = RENDER_beginprims(RENDER_TRIANGLE);
    out[0] = WX_vertex(float(top.x) / 65536.0f, float(top.y) / 65536.0f, top.z, faint);
    out[1] = WX_vertex(bx, by, bottom.z, bright);
    out[2] = WX_vertex(bx - 0.6f, by - 0.6f, bottom.z, bright);
    RENDER_endprims();
}

void WX_drawsnow(const WeatherInstance* instance, const FixPoint& top, const FixPoint& bottom, uint32_t frame)
{
    const Texture* t = instance->texture;
    if (!t) return;
    // The size is the projected gap between two points 12 units apart in height, so flakes shrink
    // with distance; the cap stops near ones from growing past 8 pixels.
    const float s = std::min(float(bottom.y - top.y) / 65536.0f, 8.0f);
    const float x = float(top.x) / 65536.0f, y = float(top.y) / 65536.0f;
    const float u = float((t->x & 0xFF) + (frame % 4) * 16), v = float((t->y & 0xFF) + (frame / 4) * 16);
    RENDER_setstate(RS_TEXTURE, t->page);
    RENDER_setstate(RS_TEXTURED, 1);
    RENDER_setstate(RS_ALPHACOMPARE, 1);
    const uint32_t white = WX_argb(255, 255, 255, 192);
    ScreenVertex* out = RENDER_beginprims(RENDER_TRIANGLE);
    out[0] = WX_vertex(x + s / 2, y, top.z, white, u + 8, v);
    out[1] = WX_vertex(x + s, y + s, top.z, white, u + 15, v + 15);
    out[2] = WX_vertex(x, y + s, top.z, white, u, v + 15);
    RENDER_endprims();
}

} // namespace

// Clears the whole grid, then makes 5625 tries at random cells. A try that hits a filled cell is
// dropped, so fewer flakes result. The row sets x and the column y, and odd ones are negated: row
// 3 starts at x -243 and goes down from there. A random height of 0 leaves the cell empty.
void WX_seedflakes()
{
    WX_enabled = 1;
    std::memset(WX_flakegrid, 0, sizeof(WX_flakegrid));
    for (int n = 0; n < 5625; ++n) {
        const uint32_t r = RAND_range(37);
        const uint32_t c = RAND_range(37);
        FlakeCell& cell = WX_flakegrid[r][c];
        if (cell.height != 0) continue;
        int32_t x = int32_t(81 * r + RAND_range(81));
        if (r & 1) x = -x;
        int32_t y = int32_t(153 * c + RAND_range(153));
        if (c & 1) y = -y;
        cell.x = x * WX_ONE;
        cell.y = y * WX_ONE;
        cell.height = int32_t(RAND_range(4915)) * WX_ONE;
        cell.word = RAND_range(8);
    }
}

// A sky block or picture that could not be had is only reported, and the object lives on; the
// drawing code tests for both.
void WX_create(DisplayObject* object, const void* parameters)
{
    auto* instance = static_cast<WeatherInstance*>(object->instance);
    std::memset(static_cast<void*>(instance), 0, sizeof(WeatherInstance));
    const auto* create = static_cast<const WeatherCreate*>(parameters);
    instance->kind = create->kind & 0x7F;
    instance->parameter = create->parameter;
    object->x = object->y = object->z = 0;
    if (instance->kind == WX_SKY) {
        WX_setwind();
        if (!WX_buildsky()) APP_report("WX_create - OUT OF MEMORY\n");
        WX_loadtexture(instance, create->archive, create->entry, 3, false);
    } else {
        WX_seedflakes();
        WX_loadtexture(instance, create->archive, create->entry, 0, true);
    }
}

// The dome is shared, so destroying a rain or snow object frees it too. The null pointer then
// makes WX_draw and WX_skycallback pass over the sky.
void WX_destroy(DisplayObject* object)
{
    auto* instance = static_cast<WeatherInstance*>(object->instance);
    if (WX_sky) MEM_free(0, WX_sky);
    WX_sky = nullptr;
    if (instance->texture) TEX_free(instance->texture);
    instance->texture = nullptr;
}

void WX_draw(DisplayObject* object, OrderingTable* table)
{
    const auto* instance = static_cast<const WeatherInstance*>(object->instance);
    // Called before the callback is queued, as the callbacks read WX_windx and WX_windy.
    WX_setwind();
    if (instance->kind == WX_SKY) {
        if (WX_sky) RENDER_adddrawcallback(table, WX_skycallback, object, WX_SKYLAYER);
    } else if (WX_enabled) {
        RENDER_adddrawcallback(table, instance->kind == WX_SNOW ? WX_snowcallback : WX_raincallback, object,
                               WX_FLAKELAYER);
    }
}

void WX_skycallback(void* object)
{
    const auto* instance = static_cast<const WeatherInstance*>(static_cast<DisplayObject*>(object)->instance);
    if (!WX_sky || !VIEW_current) return;
    const Texture* t = instance->texture;
    const float w = t ? float(t->width) : 0.0f, h = t ? float(t->height) : 0.0f;
    const float ticks = float(VIEW_frameticks);
    SkyBlock& sky = *WX_sky;
    sky.offsetu -= sky.speedu * (float(WX_windx) / 65536.0f) * ticks;
    sky.offsetv += sky.speedv * (float(WX_windy) / 65536.0f) * ticks;
    // Keeps the offsets within one texture size either way. A single correction is enough as long
    // as one call scrolls by less than the texture's size.
    if (sky.offsetu > w) sky.offsetu -= w;
    if (sky.offsetu < -w) sky.offsetu += w;
    if (sky.offsetv > h) sky.offsetv -= h;
    if (sky.offsetv < -h) sky.offsetv += h;
    if (!t) return;
    FloatVec points[121], screen[121], view[121];
    for (int i = 0; i < 121; ++i)
        points[i] = {sky.points[i].x, sky.points[i].y, sky.points[i].height};
    // The push and pop keep the switch to a float matrix from reaching whatever is drawn next.
    MTX_push();
    MTX_tofloat();
    PROJ_projectfloat(points, screen, 121, view);
    MTX_pop();
    RENDER_setstate(RS_TEXTURED, 1);
    RENDER_setstate(RS_FILTER, 1);
    RENDER_setstate(RS_ADDRESSU, 1);
    RENDER_setstate(RS_ADDRESSV, 1);
    const float u0 = float(t->x) + sky.offsetu, v0 = float(t->y % 256) + sky.offsetv;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            // The corners go round the cell: row 2, column 3 gives 25, 26, 37, 36. The u and v
            // choices below rely on this, with 1 and 2 on the right side and 2 and 3 on the next
            // row. Each cell shows the whole texture once.
            const int corner[4] = {r * 11 + c, r * 11 + c + 1, (r + 1) * 11 + c + 1, (r + 1) * 11 + c};
            bool near = false;
            for (int k : corner)
                near = near || screen[k].z <= 100.0f;
            // A cell with any corner at depth 100 or nearer is dropped whole, which also keeps 1 /
            // p.z from dividing by zero.
            if (near) continue;
            RENDER_setstate(RS_TEXTURE, t->page);
            RENDER_setstate(RS_ALPHACOMPARE, 1);
            ScreenVertex* out = RENDER_beginprims(RENDER_QUAD);
            for (int k = 0; k < 4; ++k) {
                const FloatVec& p = screen[corner[k]];
                const float u = u0 + ((k == 1 || k == 2) ? w : 0.0f);
                const float v = v0 + (k >= 2 ? h : 0.0f);
                const uint32_t alpha = uint32_t(sky.points[corner[k]].alpha);
                out[k] = {p.x, p.y, p.z * WX_DEPTHSCALE, 1.0f / p.z, alpha << 24 | 0xFFFFFFu, 0, u, v};
            }
            RENDER_endprims();
        }
}

// Moves and draws one quadrant of the grid, then refills part of it. The height tells a cell's
// state: above WX_LANDED it is falling, at a lower nonzero height it shows a splash, and at 0 it
// is empty. The word changes meaning on landing, from a snow picture number to a splash timer in
// the low half and a splash frame in the high half.
void WX_flakes(WeatherInstance* instance, uint32_t quadrant, bool snow)
{
    const Viewport* v = VIEW_current;
    const Quadrant& q = WX_quadrants[quadrant & 3];
    const int32_t ticks = VIEW_frameticks;
    int32_t dx, dy, fall, streak;
    if (snow) {
        dx = ticks * (WX_windx >> 6);
        dy = ticks * (WX_windy >> 6);
        fall = 5 * WX_ONE * ticks;
        streak = 12 * WX_ONE;
    } else {
        // Rain counts at most two ticks, so a slow frame drops it by no more than 72 units and the
        // streaks stay short. The splash timer further down still uses the full count.
        const int32_t n = std::min(ticks, 2);
        dx = n * (WX_windx >> 5);
        dy = n * (WX_windy >> 5);
        fall = 36 * WX_ONE * n;
        streak = 14 * WX_ONE;
    }
    const int32_t camx = v ? int32_t(v->worldx) * WX_ONE : 0, camy = v ? int32_t(v->worldy) * WX_ONE : 0;
    // With WX_focus set the box travels with the camera. Otherwise it stays put in the world, and
    // flakes too far from the camera are moved but not drawn.
    const int32_t offx = WX_focus ? camx : 0, offy = WX_focus ? camy : 0;
    for (uint32_t r = q.row; r < q.row + WX_QUADRANT; ++r)
        for (uint32_t c = q.column; c < q.column + WX_QUADRANT; ++c) {
            FlakeCell& cell = WX_flakegrid[r][c];
            if (cell.height == 0) continue;
            if (cell.height > WX_LANDED) {
                int32_t topx = cell.x, topy = cell.y;
                const int32_t topz = cell.height;
                cell.x += dx;
                cell.y += dy;
                cell.height -= fall;
                // A flake leaving one side comes back at the other, and the top of its streak is
                // moved to within one unit of it. Without that, a rain streak would stretch across
                // the whole box: x 3073 becomes -3072, and its top -3071.
                if (cell.x > WX_BOXX) {
                    cell.x = -WX_BOXX;
                    topx = -WX_BOXX + WX_ONE;
                } else if (cell.x < -WX_BOXX) {
                    cell.x = WX_BOXX;
                    topx = WX_BOXX + WX_ONE;
                }
                if (cell.y > WX_BOXY) {
                    cell.y = -WX_BOXY;
                    topy = -WX_BOXY - WX_ONE;
                } else if (cell.y < -WX_BOXY) {
                    cell.y = WX_BOXY;
                    topy = WX_BOXY + WX_ONE;
                }
                if (cell.height < WX_LANDED) {
                    cell.height = WX_LANDED;
                    // Wipes the picture number, so that a timer of 0 makes the landed branch start
                    // at frame 1.
                    cell.word = 0;
                }
                // Tested after the move, so flakes keep falling while there is no viewport.
                if (!v) continue;
                const int32_t x = cell.x + offx, y = cell.y + offy;
                if (int64_t{x} - camx <= -int64_t{WX_BOXY} || int64_t{x} - camx >= WX_BOXY ||
                    int64_t{y} - camy <= -int64_t{WX_BOXY} || int64_t{y} - camy >= WX_BOXY)
                    continue;
                FixPoint points[2], screen[2];
                if (snow) {
                    points[0] = {x, y, cell.height + 12 * WX_ONE, 0};
                    points[1] = {x, y, cell.height, 0};
                    PROJ_projectpoints(points, screen, 2);
                    if (screen[0].z > WX_NEAR && WX_onscreen(screen[0], v))
                        WX_drawsnow(instance, screen[0], screen[1], cell.word & 7);
                } else {
                    // The streak runs from where the drop was to where it is now, so its length is
                    // the distance covered in this call.
                    points[0] = {topx + offx, topy + offy, topz, 0};
                    points[1] = {x, y, cell.height, 0};
                    PROJ_projectpoints(points, screen, 2);
                    if (screen[1].z > WX_NEAR && WX_onscreen(screen[1], v)) WX_drawrain(screen[0], screen[1]);
                }
            } else {
                uint32_t timer = cell.word & 0xFFFF, frame = cell.word >> 16;
                if (timer == 0) {
                    timer = 1;
                    frame = 1;
                }
                timer += uint32_t(ticks);
                // At one tick a call, a new splash counts 2, 3, 4 in frame 1 and then 1 to 4 in
                // each later frame. The frame rises by one at most, however many ticks have
                // passed.
                if (timer > 4) {
                    timer = 1;
                    frame++;
                }
                cell.word = timer | frame << 16;
                if (frame >= 8) {
                    // The splash ends after frame 7. The zero height frees the cell for the refill
                    // loop below.
                    cell = {};
                    continue;
                }
                if (v) WX_splash(instance, cell, snow, streak);
            }
        }
    const int32_t camz = v ? v->worldz : 0;
    // Six tries a call, and a filled cell wastes its try, so refilling slows as the quadrant fills
    // up. Unlike in WX_seedflakes, the column sets x, the row sets y and the quadrant gives the
    // signs: in quadrant 2, column 10 with a random 5 gives x 815, and y is negative.
    for (int n = 0; n < 6; ++n) {
        const uint32_t ro = RAND_range(37);
        const uint32_t co = RAND_range(37);
        FlakeCell& cell = WX_flakegrid[q.row + ro][q.column + co];
        if (cell.height != 0) continue;
        cell.x = q.sx * int32_t(81 * co + RAND_range(81)) * WX_ONE;
        cell.y = q.sy * int32_t(153 * ro + RAND_range(153)) * WX_ONE;
        cell.height = WX_RESPAWNHEIGHT + camz;
        cell.word = RAND_range(8);
    }
}

// Covers all four quadrants, so one call refills 24 cells at most; WX_snowcallback does the same
// for snow.
void WX_raincallback(void* object)
{
    auto* instance = static_cast<WeatherInstance*>(static_cast<DisplayObject*>(object)->instance);
    MTX_push();
    for (uint32_t q = 0; q < 4; ++q)
        WX_flakes(instance, q, false);
    MTX_pop();
}

void WX_snowcallback(void* object)
{
    auto* instance = static_cast<WeatherInstance*>(static_cast<DisplayObject*>(object)->instance);
    MTX_push();
    for (uint32_t q = 0; q < 4; ++q)
        WX_flakes(instance, q, true);
    MTX_pop();
}
