// pigskinsw's built-in font: the 64-glyph image from "loaddata.dat" entry 3,
// converted for the display's depth, and the text drawing straight into the
// locked surface.
#include "graphics/display.h"
#include "platform/archive.h"
#include "platform/bytes.h"
#include "platform/heap.h"
#include "platform/report.h"
#include "raster/setup.h"
#include "softbuild/text.h"

#include <algorithm>

// Keeps one font image, expanded to the display's pixel size, and copies glyph cells from it into
// the surface. SW_loadfont fetches the archive entry and hands it to SW_buildfont, which replaces
// SW_font whole; SW_drawtext then reads that record and cuts each glyph to the surface. The image
// belongs to SW_font and is freed by SW_freefont. Text appears only while the surface has pixels
// and the font's depth matches the target's, so a depth change needs a new load.
SwFont SW_font = {};

namespace {

constexpr const char* ARCHIVE = "loaddata.dat";
constexpr uint32_t DIRECTORY = 552;
constexpr uint32_t HEADERBYTES = 10;
constexpr uint32_t WIDTHAT = 4;
constexpr uint32_t HEIGHTAT = 6;

// Copies one glyph to (x, y) of the locked surface, cut to the surface.
void font_drawglyph(uint32_t glyph, int32_t x, int32_t y)
{
    const SwFont& f = SW_font;
    const auto gw = static_cast<int32_t>(f.glyphwidth), gh = static_cast<int32_t>(f.glyphheight);
    // A glyph hanging over an edge keeps its visible part: with x at -3 and an 8-pixel glyph, left
    // is 0 and right 5, so the copy starts 3 texels into the glyph.
    const int32_t left = std::max(x, 0), top = std::max(y, 0);
    const int32_t right = std::min<int32_t>(x + gw, static_cast<int32_t>(RAST_target.width));
    const int32_t bottom = std::min<int32_t>(y + gh, static_cast<int32_t>(RAST_target.height));
    if (left >= right || top >= bottom) return;
    const uint32_t column = (glyph % SW_FONTCOLUMNS) * f.glyphwidth;
    const uint32_t row = (glyph / SW_FONTCOLUMNS) * f.glyphheight;
    const uint32_t bytes = f.depth == 16 ? 2 : 1;
    for (int32_t sy = top; sy < bottom; sy++) {
        const uint8_t* source =
            f.image +
            ((row + static_cast<uint32_t>(sy - y)) * f.width + column + static_cast<uint32_t>(left - x)) * bytes;
        uint8_t* target = RAST_target.pixels + static_cast<ptrdiff_t>(sy) * RAST_target.pitch + left * bytes;
        // Unlit texels are copied too, so a glyph cell overwrites what was behind it with zeros.
        std::copy(source, source + static_cast<ptrdiff_t>(right - left) * bytes, target);
    }
}

} // namespace

void SW_freefont()
{
    if (SW_font.image) MEM_free(0, SW_font.image);
    SW_font = {};
}

bool SW_buildfont(const uint8_t* entry, uint32_t size, uint16_t depth)
{
    SW_freefont();
    // The size test comes before the header reads and keeps the later subtraction of HEADERBYTES
    // from wrapping.
    if (!entry || size < HEADERBYTES || (depth != 8 && depth != 16)) return false;
    const uint32_t width = BYTES_le16(entry + WIDTHAT);
    const uint32_t height = BYTES_le16(entry + HEIGHTAT);
    // Glyph sizes are whole: 32 glyphs a row, two rows.
    if (width == 0 || width % SW_FONTCOLUMNS != 0 || height == 0 || height % 2 != 0) return false;
    const uint32_t pixels = width * height;
    if (size - HEADERBYTES < pixels) return false;
    const uint32_t bytes = depth == 16 ? 2 : 1;
    auto* image = static_cast<uint8_t*>(MEM_alloc(0, pixels * bytes));
    if (!image) return false;
    const uint8_t* source = entry + HEADERBYTES;
    for (uint32_t i = 0; i < pixels; i++) {
        if (depth == 8) {
            image[i] = source[i] != 0 ? 1 : 0;
        } else {
            // Both bytes are equal, so a lit pixel is 0xFFFF, full in every channel of a 565 or
            // 555 display.
            const uint8_t on = source[i] != 0 ? 0xFF : 0;
            image[2 * i] = on;
            image[2 * i + 1] = on;
        }
    }
    SW_font = {image, depth, width, height, width / SW_FONTCOLUMNS, height / 2};
    return true;
}

void SW_loadfont()
{
    SW_freefont();
    ArchiveHandle archive = ARC_open(ARCHIVE, DIRECTORY);
    if (archive == ARC_NONE) {
        APP_report("SW_loadfont - NO %s\n", ARCHIVE);
        return;
    }
    const uint8_t* entry = ARC_getentry(archive, SW_FONTENTRY);
    const uint32_t size = entry ? ARC_entrysize(archive, SW_FONTENTRY) : 0;
    if (!SW_buildfont(entry, size, RAST_targetdepth)) APP_report("SW_loadfont - NO FONT IN ENTRY %d\n", SW_FONTENTRY);
    // Released only after the build, which reads the entry's bytes while converting them.
    if (entry) ARC_release(archive, SW_FONTENTRY);
    ARC_close(archive);
}

void SW_drawtext(int32_t x, int32_t y, const char* text)
{
    const SwFont& f = SW_font;
    if (!f.image || !RAST_target.pixels || f.depth != RAST_targetdepth) return;
    if (x >= static_cast<int32_t>(DISP_width()) || y >= static_cast<int32_t>(DISP_height())) return;
    const int32_t startx = x;
    // Unsigned bytes keep characters above 127 from turning negative in the glyph range test.
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == '\n') {
            x = startx;
            y += static_cast<int32_t>(f.glyphheight);
            continue;
        }
        if (*p >= SW_FONTFIRST && *p < SW_FONTFIRST + SW_FONTGLYPHS) font_drawglyph(*p - SW_FONTFIRST, x, y);
        // A character without a glyph still advances, leaving a gap one glyph wide.
        x += static_cast<int32_t>(f.glyphwidth);
    }
}
