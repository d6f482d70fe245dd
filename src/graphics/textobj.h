// Text objects (display type 5): short labels drawn with the label glyph sets
// into small 4-bit textures, shown doubled on a translucent dark plate below
// the projected point of the display object they follow.
#pragma once

#include "graphics/glyph.h"
#include "graphics/object.h"
#include "graphics/palette.h"

#include <cstdint>

struct Texture;

constexpr uint32_t TXT_TYPE = 5; // display-object type of a text object

// Instance flags (TXT_settext ORs the caller's flags in).
constexpr uint8_t TXT_PALETTECHANGED = 0x01;
constexpr uint8_t TXT_FONTB = 0x02; // label font B, else font A
constexpr uint8_t TXT_LOWER = 0x04; // the label sits 30 pixels below its anchor's point, else 14

constexpr uint16_t TXT_HEIGHT = 7;        // texture rows
constexpr uint16_t TXT_MAXWIDTH = 64;     // texture width limit
constexpr int32_t TXT_BASELINE = 6;       // glyphs are placed from this row
constexpr int32_t TXT_FONTAOFFSET = 9;    // font A's first glyphs are other symbols
constexpr uint32_t TXT_LAYER = 4;         // ordering-table layer of the draw callback
constexpr uint32_t TXT_BUCKET = 2045;     // plate and text packets
constexpr uint8_t TXT_PLATEALPHA = 140;   //
constexpr uint32_t TXT_SAMPLELENGTH = 10; // characters of TXT_samplestring

struct TextObjectInstance {
    uint16_t width;   // texture width, a multiple of 16, at most 64
    uint16_t height;  // texture height
    Texture* texture; // null when no text is set
    uint8_t flags;    // TXT_*
    uint8_t spare;
    DisplayObject* anchor; // its x, y and z place the label
    PaletteHandle palette; // 16 entries
};

// TXT_create, TXT_destroy and TXT_draw are the type's operations
// (graphics/objtypes.h).

// Keeps the two label fonts (copies of the views; the glyph bytes stay the
// caller's) and sets up the shared 4-bit format and palette description.
void TXT_init(const GlyphSet* fonta, const GlyphSet* fontb);
// Draws the text into a new texture (null removes it); flags are ORed in.
void TXT_settext(DisplayObject* object, const char* text, uint8_t flags);
// Entries 0-15 from 16 colours of 5-5-5 bits (red lowest); entry 0, the
// background, becomes transparent black.
void TXT_setpalette(DisplayObject* object, const uint16_t colours[16]);
void TXT_copypalette(const DisplayObject* source, DisplayObject* target);
TextObjectInstance* TXT_setanchor(DisplayObject* object, DisplayObject* anchor);
// "ABC..." of the length (at most 10), then the characters 75 + position.
const char* TXT_samplestring(int32_t length);
// The draw callback: plate and text at the anchor's projected point.
void TXT_drawcallback(void* object);
