// pigskinsw's built-in font and its on-screen text queue: lines formatted
// with a reduced printf, upper-cased and drawn once straight into the
// surface after the frame's viewports; the load timer and the page and
// palette views that debugging uses.
#pragma once

#include <cstdarg>
#include <cstdint>

// The font entry of "loaddata.dat": 64 glyphs "!" to "`" in two rows of 32.
constexpr int32_t SW_FONTENTRY = 3;
constexpr uint32_t SW_FONTGLYPHS = 64;
constexpr uint32_t SW_FONTCOLUMNS = 32;
constexpr uint8_t SW_FONTFIRST = 0x21;
constexpr uint32_t SW_FORMATBYTES = 1024;

struct SwFont {
    uint8_t* image; // width x height pixels of the display's depth, or null
    uint16_t depth; // 8 or 16, the depth the image was built for
    uint32_t width;
    uint32_t height;
    uint32_t glyphwidth;
    uint32_t glyphheight;
};

extern SwFont SW_font;

// Converts the built-in font for the display's current depth; a missing,
// short or malformed entry leaves no font, with a report.
void SW_loadfont();
// Builds the font image from an entry's bytes (bytes 0-3 unused, width u16
// at 4, height u16 at 6, bits u16 at 8, then width x height bytes of which
// only zero and non-zero matter) for the depth; false, with no font, when
// the entry is short, its width is not a multiple of 32, its height odd or
// zero, or the depth neither 8 nor 16.
bool SW_buildfont(const uint8_t* entry, uint32_t size, uint16_t depth);
// Frees the font image.
void SW_freefont();
// Formats into destination (SW_FORMATBYTES long): "%" skips digits, "." and
// "l", then "d"/"i" take a 32-bit number, "x" one as 8 hex digits, "s" a
// text; any other letter is copied and takes nothing.  At most 1,023
// characters and a NUL.
void SW_formattext(char* destination, const char* format, va_list arguments);
// Queues a line, upper-cased, for the next frame.
void SW_queuetext(int32_t x, int32_t y, const char* format, ...);
// Draws a text at a pixel of the locked surface; characters outside "!" to
// "`" draw nothing but advance, and glyphs past the surface's edges are cut.
void SW_drawtext(int32_t x, int32_t y, const char* text);
// Draws the queued texts into the surface, 8 pixels above their y, after the
// frame's viewports, and empties the queue.
void SW_drawtextlist();
// Empties the queue without drawing it.
void SW_cleartextlist();
// The text of queued line n, or null past the last (tests).
const char* SW_queuedtext(uint32_t n);

// The load timer: its start, and a line of the time since, in seconds and
// sixtieths / 2.
void LOAD_timerstart();
void LOAD_timershow();

// Debug views: a texture page or the palette into the top left of the locked
// surface.
void SW_showtexpage(uint32_t page);
void SW_showpalette();
