// The two loading-screen layouts: their pictures from "loaddata.dat", their
// packets, and the first drawing of the whole screen into every buffer.
#include "graphics/display.h"
#include "graphics/render.h"
#include "graphics/texpage.h"
#include "platform/app/loadint.h"
#include "platform/bytes.h"
#include "platform/rand.h"
#include "scene/frame.h"
#include "scene/view.h"

#include <algorithm>

namespace {

constexpr int32_t DEPTH = 600 << 16; // every packet at depth 600.0
constexpr int32_t BARHEIGHT = 11;
// A full buffer set: the display flips between up to three buffers.
constexpr uint32_t PASSES = 3;
constexpr uint32_t TILECOLUMNS = 4;
constexpr uint32_t PALETTEENTRIES = 256;
constexpr uint32_t ALWAYS = 1; // depth compare code

// Image entry fields.
constexpr uint32_t WIDTHAT = 4;
constexpr uint32_t HEIGHTAT = 6;
constexpr uint32_t BITSAT = 8;

struct Layout {
    int32_t caption, captionx, captiony;
    int32_t barx, bary, barwidth;
    int32_t blinka, blinkb, blinkx, blinky; // blink entries of picture set 0
    int32_t firsttile;                      // of picture set 0
};

// The pictures of picture set s are 8s entries on for the tiles, s for the
// blink pictures.
const Layout FRONT = {29, 224, 382, 238, 388, 164, 26, 27, 272, 410, 8};
const Layout INGAME = {28, 173, 254, 173, 254, 246, 24, 25, 103, 254, 0};

constexpr const char* ARCHIVE = "loaddata.dat";

// The colours of an 8-bit entry: the 1-5-5-5 words after its rows, or a
// grey ramp when the entry does not hold them.
PaletteHandle LOAD_palette(const uint8_t* colours)
{
    uint16_t entries[PALETTEENTRIES];
    for (uint32_t i = 0; i < PALETTEENTRIES; i++) {
        auto level = static_cast<uint16_t>(i >> 3);
        entries[i] = colours ? BYTES_le16(colours + 2 * i) : static_cast<uint16_t>(level << 10 | level << 5 | level);
    }
    PaletteDesc desc = {0x7C00, 0x03E0, 0x001F, 0, PALETTEENTRIES, 16, entries};
    return PAL_create(&desc);
}

Texture* LOAD_maketexture(const uint8_t* entry, uint32_t size)
{
    if (size < LOAD_HEADERBYTES) return nullptr;
    uint32_t width = BYTES_le16(entry + WIDTHAT);
    uint32_t height = BYTES_le16(entry + HEIGHTAT);
    uint32_t bits = BYTES_le16(entry + BITSAT);
    if (bits != 8 && bits != 16) return nullptr;
    uint64_t rows = uint64_t{width} * height * bits / 8;
    if (LOAD_HEADERBYTES + rows > size) return nullptr;
    const uint8_t* pixels = entry + LOAD_HEADERBYTES;
    if (bits == 16) {
        Texture* texture = TEX_create(width, height, 0, &TEX_format1555);
        if (texture) TEX_upload(texture, pixels, static_cast<int32_t>(2 * width), &TEX_format1555);
        return texture;
    }
    bool colours = LOAD_HEADERBYTES + rows + 2 * PALETTEENTRIES <= size;
    PixelFormat source = TEX_formatpal8;
    source.palette = LOAD_palette(colours ? pixels + rows : nullptr);
    if (source.palette < 0) return nullptr;
    Texture* texture = TEX_create(width, height, 0, &source);
    if (texture) TEX_upload(texture, pixels, static_cast<int32_t>(width), &source);
    // The texture's page holds its own reference to the colours.
    PAL_release(source.palette);
    return texture;
}

// A textured quad of the texture's own texels with its top left at (x, y).
void LOAD_picturepacket(PacketTexQuad* packet, const Texture* texture, int32_t x, int32_t y)
{
    *packet = {};
    packet->head.type = PACKET_TEXQUAD;
    if (!texture) return;
    packet->page = texture->page;
    const int32_t w = texture->width, h = texture->height;
    const int32_t u = texture->x, v = texture->y % 256;
    const int32_t xs[4] = {x, x + w, x + w, x};
    const int32_t ys[4] = {y, y, y + h, y + h};
    const int32_t us[4] = {u, u + w, u + w, u};
    const int32_t vs[4] = {v, v, v + h, v + h};
    for (int i = 0; i < 4; i++)
        packet->points[i] = {xs[i] * 65536, ys[i] * 65536, static_cast<int16_t>(us[i]), static_cast<int16_t>(vs[i]),
                             DEPTH};
}

void LOAD_barpacket(const Layout& layout)
{
    LoadScreen& s = LOAD_screen;
    s.bar = {};
    s.bar.head.type = PACKET_GOURAUDQUADCROSSED;
    s.barleft = layout.barx * 65536;
    s.barwidth = layout.barwidth;
    const int32_t top = layout.bary * 65536, bottom = (layout.bary + BARHEIGHT) * 65536;
    const int32_t right = s.barleft + s.barwidth * 65536;
    s.bar.points[0] = {s.barleft, top, DEPTH};
    s.bar.points[1] = {right, top, DEPTH};
    s.bar.points[2] = {right, bottom, DEPTH};
    s.bar.points[3] = {s.barleft, bottom, DEPTH};
    for (PacketColour& colour : s.bar.colours)
        colour = {0, 0, 0, 128};
}

void LOAD_drawpicture(PacketTexQuad& packet, const Texture* texture)
{
    if (texture) RENDER_drawpacket(&packet.head);
}

// Puts the whole screen into every display buffer.
void LOAD_firstpasses()
{
    LoadScreen& s = LOAD_screen;
    for (uint32_t pass = 0; pass < PASSES; pass++) {
        VIEW_frameparity ^= 1;
        LOAD_setuproot();
        for (uint32_t k = 0; k < LOAD_TILES; k++)
            LOAD_drawpicture(s.tilepackets[k], s.tiles[k]);
        LOAD_drawpicture(s.captionpacket, s.caption);
        LOAD_drawpicture(s.blinkapacket, s.blinka);
        RENDER_drawpacket(&s.bar.head);
        DISP_present();
        DISP_waitframe();
    }
}

void LOAD_tilepackets()
{
    LoadScreen& s = LOAD_screen;
    for (uint32_t k = 0; k < LOAD_TILES; k++)
        LOAD_picturepacket(&s.tilepackets[k], s.tiles[k], static_cast<int32_t>(LOAD_TILEWIDTH * (k % TILECOLUMNS)),
                           static_cast<int32_t>(LOAD_TILEHEIGHT * (k / TILECOLUMNS)));
}

// The pictures of one layout and picture set, over the tiles now in the slots.
void LOAD_setup(const Layout& layout, ArchiveHandle archive, int32_t set)
{
    LoadScreen& s = LOAD_screen;
    LOAD_tilepackets();
    if (archive != ARC_NONE) {
        s.caption = LOAD_loadtexture(archive, layout.caption, nullptr);
        s.blinka = LOAD_loadtexture(archive, layout.blinka + set, nullptr);
    }
    LOAD_picturepacket(&s.captionpacket, s.caption, layout.captionx, layout.captiony);
    LOAD_picturepacket(&s.blinkapacket, s.blinka, layout.blinkx, layout.blinky);
    LOAD_barpacket(layout);
    LOAD_firstpasses();
    // From here on the background lives only in the display's buffers.
    LOAD_freetiles();
    if (archive != ARC_NONE) s.blinkb = LOAD_loadtexture(archive, layout.blinkb + set, nullptr);
    LOAD_picturepacket(&s.blinkbpacket, s.blinkb, layout.blinkx, layout.blinky);
    if (archive != ARC_NONE) ARC_close(archive);
}

} // namespace

void LOAD_setuproot()
{
    VIEW_current = &VIEW_root;
    // Drawn in order over what the buffers hold, whatever the depth buffer
    // kept of the last frame.
    RENDER_setstate(RS_DEPTHCOMPARE, ALWAYS);
    RENDER_setstate(RS_DEPTHWRITE, 0);
    if (VIEW_root.right && VIEW_root.bottom)
        VIEW_setupcamera(&VIEW_root);
    else // no view set-up yet: the whole screen
        RENDER_setviewrect(0, 0, DISP_width(), DISP_height());
}

Texture* LOAD_loadtexture(ArchiveHandle archive, int32_t entry, uint8_t* header)
{
    const uint8_t* bytes = ARC_getentry(archive, entry);
    if (!bytes) return nullptr;
    uint32_t size = ARC_entrysize(archive, entry);
    Texture* texture = LOAD_maketexture(bytes, size);
    if (header) {
        std::fill(header, header + LOAD_HEADERBYTES, uint8_t{0});
        std::copy(bytes, bytes + std::min(size, LOAD_HEADERBYTES), header);
    }
    ARC_release(archive, entry);
    return texture;
}

void LOAD_setupfront()
{
    auto set = static_cast<int32_t>(RAND_range(1));
    ArchiveHandle archive = ARC_open(ARCHIVE, LOAD_DIRECTORY);
    LOAD_freetiles();
    if (archive != ARC_NONE)
        for (uint32_t k = 0; k < LOAD_TILES; k++)
            LOAD_screen.tiles[k] =
                LOAD_loadtexture(archive, FRONT.firsttile + 8 * set + static_cast<int32_t>(k), nullptr);
    LOAD_setup(FRONT, archive, set);
}

void LOAD_setupgame()
{
    // The tiles, when a capture left any, are drawn; otherwise the matchup
    // screen already in the buffers shows through.
    LOAD_setup(INGAME, ARC_open(ARCHIVE, LOAD_DIRECTORY), 0);
}
