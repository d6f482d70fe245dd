// pigskinsw's weather: create and draw of the sky tiles and of the rain and
// snow particles.
#include "softbuild/weather.h"

#include "graphics/display.h"
#include "graphics/objtypes.h"
#include "graphics/ordertable.h"
#include "graphics/texpage.h"
#include "platform/bytes.h"
#include "platform/framestate.h"
#include "platform/rand.h"
#include "platform/report.h"
#include "raster/setup.h"
#include "scene/proj.h"
#include "scene/view.h"
#include "scene/weather.h"
#include "softbuild/blit.h"
#include "softbuild/fill.h"
#include "softbuild/texstore.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Creates and draws the sky, rain and snow. WX_create fills the instance and uploads its picture;
// WX_draw sets the wind and hangs a callback on the table; the callback then blits the sky tiles
// or takes the particles one step, quadrant by quadrant. The particle grid and the sky tiling are
// globals, so instances share them, and creating another of the same kind sets them anew.
const uint32_t WX_instancebytes = sizeof(SoftWeatherInstance);

WeatherParticle WX_particles[WX_CELLS][WX_CELLS];
SkyTiling WX_skytiling = {4, 4, 850};

namespace {

constexpr int32_t ONE = 65536;
constexpr uint32_t IMAGEHEADER = 8; // 4 bytes not read, width, height
constexpr int32_t BOXX = 3072 * ONE;
constexpr int32_t BOXY = 5760 * ONE;
constexpr int32_t SIGHT = 5760; // world units either side of the camera
constexpr int32_t GROUND = 8 * ONE;
constexpr int32_t NEAREST = 225 * ONE;
constexpr int32_t TOP = 3456; // world units of the respawn height
constexpr uint16_t SKYBASE = 850;

// Each quadrant's first row and column and the signs of x and y at respawn.
struct Quadrant {
    uint32_t row, column;
    int32_t sx, sy;
};
// The quadrants start at 0 or 27 and are 27 cells a side, so they do not overlap and end at cell
// 53.
constexpr Quadrant QUADRANTS[4] = {{0, 0, -1, 1}, {0, 27, 1, 1}, {27, 27, 1, -1}, {27, 0, -1, -1}};

SoftWeatherInstance* instanceof (void* object)
{
    return static_cast<SoftWeatherInstance*>(static_cast<DisplayObject*>(object)->instance);
}

// The sky tiles' rows from bottom (a tile row's top; the tiles hung from x0
// as tile is, the texture's full height) down to the ground's top row, the
// screen's bottom at most.
void skybelow(SpriteBlit tile, int32_t x0, int32_t bottom, int32_t groundtop)
{
    // Nothing else draws the rows between a camera-placed sky that ends
    // high and the ground fill (a high camera looking off the field), and
    // the frame does not clear them: the grid's rows go on down to the
    // ground's top row, the last one cut there so that the fill stays.
    const int32_t h = tile.height;
    const int32_t end = std::min(groundtop, int32_t{DISP_height()});
    // A height of 0 would divide by zero and never advance the loop. With bottom -300 and h 256
    // the first row drawn is -44, in step with the grid above.
    if (h <= 0 || bottom >= end) return;
    // Rows wholly above the screen are skipped.
    const int32_t first = bottom < 0 ? bottom + (-bottom / h) * h : bottom;
    for (int32_t y = first; y < end; y += h) {
        tile.y = static_cast<int16_t>(y);
        tile.height = static_cast<int16_t>(std::min(h, end - y));
        for (int32_t i = 0; i < WX_skytiling.columns; ++i) {
            tile.x = static_cast<int16_t>(x0 + i * static_cast<int32_t>(tile.width));
            SW_blit8(&tile);
        }
    }
}

bool poweroftwo(uint32_t n)
{
    return n != 0 && (n & (n - 1)) == 0;
}

// The image entry: width x height 8-bit colour indices after the header,
// and nothing more: an entry of another layout (pigskin3d's, with its depth
// byte and palette) is refused rather than drawn as noise.
void loadtexture(SoftWeatherInstance* weather, const WeatherCreate* create)
{
    const uint8_t* data = ARC_getentry(create->archive, create->entry);
    if (!data) {
        APP_report("WX_create - NO PICTURE\n");
        return;
    }
    const uint32_t size = ARC_entrysize(create->archive, create->entry);
    // The size is tested before the header is read; an entry shorter than 8 bytes gets width 0 and
    // is refused below.
    const uint32_t width = size >= IMAGEHEADER ? BYTES_le16(data + 4) : 0;
    const uint32_t height = size >= IMAGEHEADER ? BYTES_le16(data + 6) : 0;
    if (width == 0 || height == 0 || IMAGEHEADER + uint64_t{width} * height != size) {
        APP_report("WX_create - BAD PICTURE\n");
        ARC_refusednote(create->archive, create->entry, "the game goes on without that weather");
    } else {
        weather->texture = TEX_create(width, height, 0, &page_format8);
        if (weather->texture)
            TEX_upload(weather->texture, data + IMAGEHEADER, static_cast<int32_t>(width), &page_format8);
    }
    ARC_release(create->archive, create->entry);
}

int32_t camerapart(int16_t value)
{
    return int32_t{value} * ONE;
}

// A projected point's whole pixels lie on the display.
bool onscreen(const FixPoint& p)
{
    const int32_t x = p.x >> 16, y = p.y >> 16;
    return x >= 0 && x < int32_t{DISP_width()} && y >= 0 && y < int32_t{DISP_height()};
}

// The 16 x 16 texels at (u, v) over the square of corners a, b, c, d.
void texsquare(const FixPoint (&corner)[4], uint16_t page, uint32_t u, uint32_t v)
{
    // The corners go round the square, so the two triangles share the diagonal from corner 0 to
    // corner 2. The coordinates stop at u + 15 and v + 15, the last texel of the picture, to keep
    // the neighbouring one out.
    SoftSetupVertex p[4];
    const uint32_t us[4] = {u, u + 15, u + 15, u}, vs[4] = {v, v, v + 15, v + 15};
    for (int k = 0; k < 4; ++k)
        p[k] = {static_cast<int16_t>(corner[k].x >> 16), static_cast<int16_t>(corner[k].y >> 16),
                static_cast<uint8_t>(us[k]), static_cast<uint8_t>(vs[k]), 0};
    RAST_triangle(&p[0], &p[1], &p[2], page);
    RAST_triangle(&p[2], &p[3], &p[0], page);
}

// A point as the projection takes it; false when the draw offset took it
// past the 32-bit range.
bool fixpoint(int64_t x, int64_t y, int32_t z, FixPoint* out)
{
    // A particle 3000 units from a camera at 32000 lies at 35000, more than 16.16 can hold, hence
    // the 64-bit arguments. On false, out is left as it was.
    if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) return false;
    *out = {static_cast<int32_t>(x), static_cast<int32_t>(y), z, 0};
    return true;
}

// Lays a square of side size flat on the ground, the particle at its first corner. That corner
// alone decides: if it is too near or off the display, the whole splash is left out.
void drawsplash(const SoftWeatherInstance* weather, const WeatherParticle& cell, bool snow, int32_t size)
{
    const Texture* t = weather->texture;
    const int64_t x = cell.x, y = cell.y;
    FixPoint points[4], screen[4];
    if (!fixpoint(x, y, 0, &points[0]) || !fixpoint(x + size, y, 0, &points[1]) ||
        !fixpoint(x + size, y + size, 0, &points[2]) || !fixpoint(x, y + size, 0, &points[3]))
        return;
    PROJ_projectpoints(points, screen, 4);
    if (screen[0].z <= NEAREST || !onscreen(screen[0])) return;
    // On the ground z is a plain count, not 16.16: 1 to 7 pick pictures 0 to 6, four to a row. z 6
    // gives picture 5, 16 texels right and 16 down.
    const uint32_t frame = snow ? 0 : static_cast<uint32_t>(cell.z) - 1;
    texsquare(screen, t->page, t->x + frame % 4 * 16, t->y % 256 + frame / 4 * 16);
}

} // namespace

void WX_placeparticles()
{
    std::memset(WX_particles, 0, sizeof WX_particles);
    // 3025 tries at 729 cells: a try that hits a filled cell is lost, so some cells can stay
    // empty.
    for (uint32_t n = 0; n < WX_CELLS * WX_CELLS; ++n) {
        const uint32_t i = RAND_range(WX_QUADRANTCELLS);
        const uint32_t j = RAND_range(WX_QUADRANTCELLS);
        WeatherParticle& cell = WX_particles[i][j];
        if (cell.z != 0) continue;
        auto x = static_cast<int32_t>(i * 111 + RAND_range(111));
        auto y = static_cast<int32_t>(j * 209 + RAND_range(209));
        // Odd rows and columns are mirrored, which spreads this one quadrant's particles to all
        // sides of the origin. The largest values, 26 * 111 + 110 = 2996 and 26 * 209 + 208 =
        // 5642, stay inside the box.
        cell.x = (i & 1 ? -x : x) * ONE;
        cell.y = (j & 1 ? -y : y) * ONE;
        cell.z = static_cast<int32_t>(RAND_range(TOP)) * ONE;
        cell.state = RAND_range(8);
    }
}

void WX_create(DisplayObject* object, const void* parameters)
{
    // The instance is overwritten whole, texture pointer included, so a texture from an earlier
    // create must go through WX_destroy first.
    auto* weather = static_cast<SoftWeatherInstance*>(object->instance);
    *weather = {};
    object->x = object->y = object->z = 0;
    const auto* create = static_cast<const WeatherCreate*>(parameters);
    if (!create) return;
    weather->kind = create->kind & 0x7F;
    weather->parameter = create->parameter;
    if (weather->kind == WX_SKY) {
        const uint32_t width = DISP_width();
        const uint8_t tiles = width > 800 ? 6 : width > 640 ? 5 : 4;
        WX_skytiling = {tiles, tiles, SKYBASE};
        loadtexture(weather, create);
        // The scroll masks x by the width; any other width hangs still.
        if (weather->texture && !poweroftwo(weather->texture->width))
            APP_report("WX_create - SKY WIDTH NOT A POWER OF TWO\n");
    } else if (weather->kind == WX_RAIN || weather->kind == WX_SNOW) {
        WX_placeparticles();
        loadtexture(weather, create);
    }
}

void WX_destroy(DisplayObject* object)
{
    auto* weather = static_cast<SoftWeatherInstance*>(object->instance);
    if (weather->texture) TEX_free(weather->texture);
    weather->texture = nullptr;
}

// This only queues the work, so object must live until the table's callbacks have run. Particles
// move in their callback: while WX_enabled is zero they stand still, and later go on from there.
void WX_draw(DisplayObject* object, OrderingTable* table)
{
    const auto* weather = static_cast<const SoftWeatherInstance*>(object->instance);
    WX_setwind();
    if (weather->kind == WX_SKY)
        RENDER_adddrawcallback(table, WX_drawsky, object, WX_SKYBUCKET);
    else if (weather->kind == WX_RAIN && WX_enabled)
        RENDER_adddrawcallback(table, WX_drawrain, object, WX_PARTICLEBUCKET);
    else if (weather->kind == WX_SNOW && WX_enabled)
        RENDER_adddrawcallback(table, WX_drawsnow, object, WX_PARTICLEBUCKET);
}

void WX_drawsky(void* object)
{
    const Texture* t = instanceof (object)->texture;
    const Viewport* view = VIEW_current;
    if (!t || !view) return;
    const auto w = static_cast<int32_t>(t->width), h = static_cast<int32_t>(t->height);
    const int32_t heading = static_cast<int16_t>(view->anglez), pitch = static_cast<int16_t>(view->anglex);
    // The mask brings -heading into 0 to w - 1, and taking w off puts the first column left of the
    // screen's edge. With w 256, heading 100 gives 156 - 256 = -100 and heading 0 gives -256.
    const int32_t x0 = poweroftwo(t->width) ? (-heading & (w - 1)) - w : 0;
    int32_t y0 = -pitch + WX_skytiling.base + (int32_t{view->worldz} >> 5);
    const int32_t bottom = y0 + WX_skytiling.rows * h;
    // The grid is only ever moved up here: a bottom of 324 over a groundtop of 300 takes 24 off
    // y0. A grid that ends too high stays put, and skybelow fills the gap.
    if (bottom > view->groundtop) y0 -= bottom - view->groundtop;
    SpriteBlit tile{};
    tile.page = t->page;
    tile.u = static_cast<uint8_t>(t->x);
    tile.v = static_cast<uint8_t>(t->y);
    tile.width = static_cast<int16_t>(w);
    tile.height = static_cast<int16_t>(h);
    for (int32_t i = 0; i < WX_skytiling.columns; ++i)
        for (int32_t j = 0; j < WX_skytiling.rows; ++j) {
            tile.x = static_cast<int16_t>(x0 + i * w);
            tile.y = static_cast<int16_t>(y0 + j * h);
            SW_blit8(&tile);
        }
    skybelow(tile, x0, y0 + WX_skytiling.rows * h, view->groundtop);
}

void WX_drawrain(void* object)
{
    for (uint32_t q = 0; q < 4; ++q)
        WX_drawquadrant(instanceof (object), q, false);
}

void WX_drawsnow(void* object)
{
    for (uint32_t q = 0; q < 4; ++q)
        WX_drawquadrant(instanceof (object), q, true);
}

// Takes each filled cell one step, as a splash or a falling particle, then tries to refill empty
// ones. A cell is changed before it is drawn, so a missing view or texture skips just the drawing.
void WX_drawquadrant(SoftWeatherInstance* weather, uint32_t quadrant, bool snow)
{
    const Viewport* view = VIEW_current;
    const Quadrant& q = QUADRANTS[quadrant & 3];
    RAST_mode = RAST_MODECOPY;
    RAST_flags = RAST_KEYED | RAST_CLIPX | RAST_INSET;
    // The game's precipitation strength is the frame's tick count.
    const int32_t strength = VIEW_frameticks;
    // Rain counts at most 2 ticks, so a slow frame does not stretch its fall past 72 units; snow
    // takes every tick, 5 units each.
    const int32_t s = snow ? strength : std::min(strength, 2);
    const int32_t dx = (WX_windx >> (snow ? 6 : 5)) * s, dy = (WX_windy >> (snow ? 6 : 5)) * s;
    const int32_t fall = (snow ? 5 : 36) * ONE * s;
    const int32_t size = (snow ? 14 : 20) * ONE;
    const int64_t camx = view ? camerapart(view->worldx) : 0, camy = view ? camerapart(view->worldy) : 0;
    // With WX_focus set the particles' box is centred on the camera, otherwise on the world's
    // origin.
    const int64_t offx = WX_focus ? camx : 0, offy = WX_focus ? camy : 0;
    const Texture* t = weather->texture;

    for (uint32_t r = q.row; r < q.row + WX_QUADRANTCELLS; ++r)
        for (uint32_t c = q.column; c < q.column + WX_QUADRANTCELLS; ++c) {
            WeatherParticle& cell = WX_particles[r][c];
            if (cell.z == 0) continue;
            // z tells the two states apart: a falling particle is above 8 * 65536, while splash
            // frames are the plain numbers 1 to 7.
            if (cell.z <= GROUND) {
                if (cell.state == 0) {
                    cell.state = 1;
                    cell.z = 1;
                } else {
                    // With strength 2, state runs 1, 3, 5 and the splash moves on a frame at the
                    // second step; with strength 1 it takes four steps.
                    cell.state += static_cast<uint32_t>(strength);
                    if (cell.state > 4) {
                        ++cell.z;
                        cell.state = 1;
                    }
                }
                if (cell.z >= 8) {
                    cell.z = 0;
                    cell.state = 0;
                } else if (view && t) {
                    drawsplash(weather, cell, snow, size);
                }
                continue;
            }
            int32_t oldx = cell.x, oldy = cell.y;
            const int32_t oldz = cell.z;
            cell.x += dx;
            cell.y += dy;
            cell.z -= fall;
            // A particle that leaves the box enters at the opposite side. The old x is put one
            // unit outside that side to keep the rain streak short; the true old x would draw a
            // line across the whole box.
            if (cell.x > BOXX) {
                cell.x = -BOXX;
                oldx = -BOXX - ONE;
            } else if (cell.x < -BOXX) {
                cell.x = BOXX;
                oldx = BOXX + ONE;
            }
            if (cell.y > BOXY) {
                cell.y = -BOXY;
                oldy = -BOXY - ONE;
            } else if (cell.y < -BOXY) {
                cell.y = BOXY;
                oldy = BOXY + ONE;
            }
            // A landing stops at exactly 8.0 with state 0, which the next step reads as the start
            // of a splash.
            if (cell.z < GROUND) {
                cell.z = GROUND;
                cell.state = 0;
            }
            if (!view || !t) continue;
            const int64_t x = cell.x + offx, y = cell.y + offy;
            if (x <= camx - int64_t{SIGHT} * ONE || x >= camx + int64_t{SIGHT} * ONE ||
                y <= camy - int64_t{SIGHT} * ONE || y >= camy + int64_t{SIGHT} * ONE)
                continue;
            FixPoint points[2], screen[2];
            // The flake's top and foot are projected to get its height d in pixels. The square is
            // then built on the screen, right and down from the top point, so the flake faces the
            // viewer.
            if (snow) {
                if (!fixpoint(x, y, cell.z + size, &points[0]) || !fixpoint(x, y, cell.z, &points[1])) continue;
                PROJ_projectpoints(points, screen, 2);
                if (screen[0].z <= NEAREST || !onscreen(screen[0])) continue;
                const int32_t d = std::abs((screen[0].y >> 16) - (screen[1].y >> 16));
                FixPoint square[4] = {screen[0], screen[0], screen[0], screen[0]};
                square[1].x += d * ONE;
                square[2].x += d * ONE;
                square[2].y += d * ONE;
                square[3].y += d * ONE;
                texsquare(square, t->page, t->x + cell.state % 4 * 16, t->y % 256 + cell.state / 4 * 16);
            } else {
                if (!fixpoint(oldx + offx, oldy + offy, oldz, &points[0]) || !fixpoint(x, y, cell.z, &points[1]))
                    continue;
                PROJ_projectpoints(points, screen, 2);
                // The new end alone decides whether the streak is drawn; the tail may lie off the
                // display.
                if (screen[1].z <= NEAREST || !onscreen(screen[1])) continue;
                const SoftVertex a = {static_cast<int16_t>(screen[0].x >> 16), static_cast<int16_t>(screen[0].y >> 16),
                                      0, 0};
                const SoftVertex b = {static_cast<int16_t>(screen[1].x >> 16), static_cast<int16_t>(screen[1].y >> 16),
                                      0, 0};
                SW_line8(&a, &b, WX_RAININDEX);
            }
        }

    const int32_t height = view ? view->worldz : 0;
    // Four tries for each quadrant at every step. WX_placeparticles fills quadrant 0 alone, so the
    // other three fill up here bit by bit.
    for (int n = 0; n < 4; ++n) {
        const uint32_t row = RAND_range(WX_QUADRANTCELLS);
        const uint32_t column = RAND_range(WX_QUADRANTCELLS);
        WeatherParticle& cell = WX_particles[q.row + row][q.column + column];
        if (cell.z != 0) continue;
        cell.x = q.sx * static_cast<int32_t>(column * 111 + RAND_range(111)) * ONE;
        cell.y = q.sy * static_cast<int32_t>(row * 209 + RAND_range(209)) * ONE;
        // The camera's height is added: at height 200 particles start at 3656, still 3456 above
        // it.
        cell.z = (TOP + height) * ONE;
        cell.state = RAND_range(8);
    }
}
