// pigskinsw's loading screen drawn with the software rasterizer: its
// pictures read from "loaddata.dat", the textured quads and darkened bar they
// are drawn with, the two layouts' first frames and the thread's update.
#include "graphics/display.h"
#include "platform/app/loadint.h"
#include "platform/app/sw/swload.h"
#include "platform/bytes.h"
#include "platform/rand.h"
#include "raster/fill.h"
#include "raster/setup.h"
#include "scene/frame.h"
#include "scene/view.h"
#include "softbuild/blit.h"
#include "softbuild/display.h"
#include "softbuild/fill.h"
#include "softbuild/texstore.h"

#include <algorithm>

namespace {

// Puts up a loading screen in two stages. A setup call picks the layout through frontshown, loads
// pictures into LOAD_screen, draws two complete frames and frees the background tiles. LOAD_draw
// then repaints only the bar, its darkened part and the blink picture over what those frames left,
// so a setup has to come first. Positions are relative to LOAD_origin, and RAST_targetdepth
// chooses between the 16-bit and the 8-bit drawing routines.
constexpr const char* ARCHIVE = "loaddata.dat";
constexpr uint32_t WIDTHAT = 4;
constexpr uint32_t HEIGHTAT = 6;
constexpr uint32_t BITSAT = 8;
constexpr uint32_t COLUMNS = 4;
constexpr uint32_t FIRSTFRAMES = 2;
constexpr uint8_t SETUPFLAGS = 0x14; // texel inset, horizontal clipping, no key
constexpr uint8_t BARFLAGS = RAST_KEYED;
constexpr uint32_t SHADEROW = 3;

// bar, blinka and blinkb are entry numbers in the archive; the rest are pixels within a 640 x 480
// picture.
struct Layout {
    int32_t bar, barx, bary, barw, barh; // the bar frame
    int32_t fillx, filly, fillw, fillh;  // its darkened part
    int32_t blinka, blinkb, blinkx, blinky, blinkw, blinkh;
};

// In the game the darkened part covers the whole bar frame. In the front end it lies inside it,
// starting 14 pixels in and 6 down (238 - 224 and 388 - 382).
const Layout INGAME = {28, 173, 254, 246, 11, 173, 254, 246, 11, 24, 25, 103, 254, 52, 12};
const Layout FRONT = {29, 224, 382, 192, 24, 238, 388, 165, 12, 26, 27, 272, 410, 96, 24};

// Each setup sets this before it draws, because the first frames and every later update take their
// layout from it.
bool frontshown = false;

const Layout& LOAD_layout()
{
    return frontshown ? FRONT : INGAME;
}

// The root view made current for a loading frame.  A new screen's first
// frames size it to the display; the updates after them leave it as the game
// start set it meanwhile (640 x 480, which the game's views scale from).
void LOAD_rootview(bool sized)
{
    VIEW_frameparity ^= 1;
    VIEW_current = &VIEW_root;
    if (sized) VIEW_setsize(&VIEW_root, static_cast<uint16_t>(DISP_width()), static_cast<uint16_t>(DISP_height()));
    // The clip follows the display and not the view, which may have another size during updates.
    RAST_clipright = DISP_width();
    RAST_clipbottom = DISP_height();
    SW_begin2d();
}

void LOAD_blittiles(const LoadOrigin& o)
{
    for (uint32_t k = 0; k < LOAD_TILES; k++) {
        const Texture* tile = LOAD_screen.tiles[k];
        // A tile that failed to load leaves a gap and the others are still drawn.
        if (!tile) continue;
        SpriteBlit blit = {};
        // Tiles run four to a row: k = 5 is column 1 of row 1. The step is the fixed tile size,
        // while the drawn size is the texture's own.
        blit.x = static_cast<int16_t>(o.x + static_cast<int32_t>(LOAD_TILEWIDTH * (k % COLUMNS)));
        blit.y = static_cast<int16_t>(o.y + static_cast<int32_t>(LOAD_TILEHEIGHT * (k / COLUMNS)));
        blit.width = static_cast<int16_t>(tile->width);
        blit.height = static_cast<int16_t>(tile->height);
        blit.u = static_cast<uint8_t>(tile->x);
        blit.v = static_cast<uint8_t>(tile->y);
        blit.page = static_cast<uint16_t>(tile->page);
        if (RAST_targetdepth == 16)
            SW_blit16(&blit);
        else
            SW_blit8(&blit);
    }
}

// Both frames of a new screen: tiles, bar frame, its darkened rectangle and
// the first blink picture.  The root is the display's size while they are
// drawn and is given its own size back after them, so that a screen started
// in a game (a replay file's scene) leaves the game's views as they were.
void LOAD_firstframes()
{
    LoadScreen& s = LOAD_screen;
    const Layout& l = LOAD_layout();
    const uint16_t rootwidth = VIEW_root.width, rootheight = VIEW_root.height;
    // VIEW_frameparity flips with each pass, so both parities get the full picture; the tiles are
    // not drawn again after this.
    for (uint32_t frame = 0; frame < FIRSTFRAMES; frame++) {
        LOAD_rootview(true);
        const LoadOrigin o = LOAD_origin();
        LOAD_blittiles(o);
        LOAD_drawquad(s.caption, o.x + l.barx, o.y + l.bary, l.barw, l.barh, SETUPFLAGS, true);
        LOAD_darken(o.x + l.fillx, o.y + l.filly, l.fillw, l.fillh);
        LOAD_drawquad(s.blinka, o.x + l.blinkx, o.y + l.blinky, l.blinkw, l.blinkh, SETUPFLAGS, true);
        DISP_present();
        DISP_waitframe();
    }
    // A root that had no size yet keeps the display's.
    if (rootwidth != 0 && rootheight != 0) VIEW_setsize(&VIEW_root, rootwidth, rootheight);
}

} // namespace

// Centres the 640 x 480 picture: 800 x 600 gives (80, 60). The casts come before the subtraction
// so that a smaller display gives a negative origin instead of a huge unsigned one.
LoadOrigin LOAD_origin()
{
    return {(static_cast<int32_t>(DISP_width()) - 640) / 2, (static_cast<int32_t>(DISP_height()) - 480) / 2};
}

bool LOAD_frontlayout()
{
    return frontshown;
}

Texture* LOAD_maketexture(const uint8_t* entry, uint32_t size)
{
    if (!entry || size < LOAD_HEADERBYTES) return nullptr;
    const uint32_t width = BYTES_le16(entry + WIDTHAT);
    const uint32_t height = BYTES_le16(entry + HEIGHTAT);
    const uint32_t bits = BYTES_le16(entry + BITSAT);
    if (bits != 8 && bits != 16) return nullptr;
    // Width and height can each be 65535, so the product is taken in 64 bits, where it cannot wrap
    // and pass the test. The subtraction cannot go below zero, as the header's size was checked
    // above. A 64 x 64 picture at 16 bits needs 8192 bytes.
    if (uint64_t{width} * height * (bits / 8) > size - LOAD_HEADERBYTES) return nullptr;
    Texture* texture = TEX_create(width, height, 0, nullptr);
    if (!texture) return nullptr;
    if (bits == 8)
        TEX_upload(texture, entry + LOAD_HEADERBYTES, static_cast<int32_t>(width), &page_format8);
    else
        TEX_upload(texture, entry + LOAD_HEADERBYTES, static_cast<int32_t>(2 * width), &format_1555);
    return texture;
}

// The header copy is optional and is made only when a texture came out of the entry; otherwise the
// caller's buffer is left as it was.
Texture* LOAD_loadtexture(ArchiveHandle archive, int32_t entry, uint8_t* header)
{
    const uint8_t* bytes = ARC_getentry(archive, entry);
    if (!bytes) return nullptr;
    const uint32_t size = ARC_entrysize(archive, entry);
    Texture* texture = LOAD_maketexture(bytes, size);
    if (header && texture) {
        std::fill(header, header + LOAD_HEADERBYTES, uint8_t{0});
        std::copy(bytes, bytes + std::min(size, LOAD_HEADERBYTES), header);
    }
    // Released only now because the upload and the header copy both read the entry's bytes, and
    // released even if no texture could be made.
    ARC_release(archive, entry);
    return texture;
}

// Draws one texel to a pixel. At 16 bits keyed picks the triangle routine and flags is not used;
// at other depths flags decides and keyed is not used.
void LOAD_drawquad(const Texture* texture, int32_t x, int32_t y, int32_t width, int32_t height, uint8_t flags,
                   bool keyed)
{
    if (!texture) return;
    const auto u = static_cast<uint8_t>(texture->x), v = static_cast<uint8_t>(texture->y);
    // The last texel is inclusive while the right edge is not: width 246 from u 0 ends at texel
    // 245. A width of 256 from 0 still fits the byte, as 255.
    const auto u1 = static_cast<uint8_t>(u + width - 1), v1 = static_cast<uint8_t>(v + height - 1);
    const auto page = static_cast<uint16_t>(texture->page);
    const int32_t xs[4] = {x, x + width, x + width, x};
    const int32_t ys[4] = {y, y, y + height, y + height};
    const uint8_t us[4] = {u, u1, u1, u};
    const uint8_t vs[4] = {v, v, v1, v1};
    if (RAST_targetdepth == 16) {
        SoftVertex p[4];
        for (int i = 0; i < 4; i++)
            p[i] = {static_cast<int16_t>(xs[i]), static_cast<int16_t>(ys[i]), us[i], vs[i]};
        auto tri = keyed ? SW_keyedtri16 : SW_texturedtri16;
        tri(&p[0], &p[1], &p[2], page);
        tri(&p[2], &p[3], &p[0], page);
        return;
    }
    SoftSetupVertex p[4];
    for (int i = 0; i < 4; i++)
        p[i] = {static_cast<int16_t>(xs[i]), static_cast<int16_t>(ys[i]), us[i], vs[i], 0};
    RAST_mode = RAST_MODECOPY;
    RAST_flags = flags;
    RAST_triangle(&p[0], &p[1], &p[2], page);
    // Set again so that the second triangle does not depend on what the first left there.
    RAST_flags = flags;
    RAST_triangle(&p[2], &p[3], &p[0], page);
}

void LOAD_darken(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // A bar at zero progress has no width and ends here.
    if (width <= 0 || height <= 0) return;
    const auto x0 = static_cast<int16_t>(x), y0 = static_cast<int16_t>(y);
    const auto x1 = static_cast<int16_t>(x + width), y1 = static_cast<int16_t>(y + height);
    const SoftVertex corners[4] = {{x0, y0, 0, 0}, {x1, y0, 0, 0}, {x1, y1, 0, 0}, {x0, y1, 0, 0}};
    if (RAST_targetdepth == 16)
        SW_darkenrect16(corners);
    else
        SW_shaderect8(corners, SHADEROW);
}

void LOAD_setupgame()
{
    LoadScreen& s = LOAD_screen;
    frontshown = false;
    ArchiveHandle archive = ARC_open(ARCHIVE, LOAD_DIRECTORY);
    if (archive != ARC_NONE) {
        s.caption = LOAD_loadtexture(archive, INGAME.bar, nullptr);
        s.blinka = LOAD_loadtexture(archive, INGAME.blinka, nullptr);
    }
    // No tiles are loaded here, so the background is whatever tiles LOAD_screen already holds.
    LOAD_firstframes();
    LOAD_freetiles();
    // The first frames show only blinka, so the second picture can wait until the screen is up.
    if (archive != ARC_NONE) {
        s.blinkb = LOAD_loadtexture(archive, INGAME.blinkb, nullptr);
        ARC_close(archive);
    }
}

void LOAD_setupfrontend()
{
    LoadScreen& s = LOAD_screen;
    frontshown = true;
    const auto variant = static_cast<int32_t>(RAND_range(1));
    // The tile sets for the two depths start at different entries, eight to a variant: variant 1
    // starts at 8 + 8 = 16 at 16 bits and at 38 + 8 = 46 otherwise.
    const int32_t first = RAST_targetdepth == 16 ? 8 : 38;
    ArchiveHandle archive = ARC_open(ARCHIVE, LOAD_DIRECTORY);
    // The old tiles go before the loop overwrites their pointers, or they would be lost unfreed.
    LOAD_freetiles();
    if (archive != ARC_NONE) {
        for (uint32_t k = 0; k < LOAD_TILES; k++)
            s.tiles[k] = LOAD_loadtexture(archive, first + 8 * variant + static_cast<int32_t>(k), nullptr);
        s.caption = LOAD_loadtexture(archive, FRONT.bar, nullptr);
        s.blinka = LOAD_loadtexture(archive, FRONT.blinka + variant, nullptr);
    }
    LOAD_firstframes();
    LOAD_freetiles();
    if (archive != ARC_NONE) {
        s.blinkb = LOAD_loadtexture(archive, FRONT.blinkb + variant, nullptr);
        ARC_close(archive);
    }
}

void LOAD_draw()
{
    LoadScreen& s = LOAD_screen;
    // Without a bar picture nothing is drawn, and the draw is not counted either.
    if (!s.caption) return;
    const Layout& l = LOAD_layout();
    LOAD_rootview(false);
    const LoadOrigin o = LOAD_origin();
    // The bar is painted afresh each time, so the darkening below goes onto the plain picture and
    // not onto an already darkened one.
    LOAD_drawquad(s.caption, o.x + l.barx, o.y + l.bary, l.barw, l.barh, BARFLAGS, true);
    // Percent to 16.16 fixed point: 50 gives 32768, and a front-end bar of 165 pixels is then
    // filled to 82, the half pixel dropped.
    const auto fraction = static_cast<int32_t>(s.progress * 0.01 * 65536.0);
    const int32_t fill = (fraction * l.fillw) >> 16;
    LOAD_darken(o.x + l.fillx, o.y + l.filly, fill, l.fillh);
    // A width from the fill's left edge, not a screen position.
    s.barright = fill;
    const Texture* blink = s.blink == 0 ? s.blinka : s.blinkb;
    // Drawn without a key so that the whole rectangle covers the other blink picture; if this one
    // is missing, the old one stays on screen.
    LOAD_drawquad(blink, o.x + l.blinkx, o.y + l.blinky, l.blinkw, l.blinkh, 0, false);
    DISP_present();
    DISP_waitframe();
    s.draws++;
}
