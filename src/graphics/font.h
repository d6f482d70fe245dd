// Bitmap fonts: the four font slots, text measuring and kerning, rendering a
// text into a 4-bit image buffer, and the number-to-text helpers.
#pragma once

#include "platform/archive.h"

#include <cstdint>

constexpr int32_t FONT_SLOTS = 4;
constexpr int32_t FONT_FIRSTCHAR = 32; // widths cover characters 32..127
constexpr int32_t FONT_WIDTHS = 96;
constexpr int32_t FONT_FIRSTGLYPH = 33; // the sheet holds glyphs for 33..126
constexpr int32_t FONT_LASTGLYPH = 126;
constexpr uint32_t FONT_COLOURS = 256;

// Font entry layout (little-endian).
constexpr uint32_t FONT_GLYPHCOUNT = 2;
constexpr uint32_t FONT_SPACING = 4;
constexpr uint32_t FONT_LINEHEIGHT = 6;
constexpr uint32_t FONT_CELLWIDTH = 8;
constexpr uint32_t FONT_WIDTHTABLE = 12;
constexpr uint32_t FONT_SHEETOFFSET = 212;
constexpr uint32_t FONT_COLOURTABLE = 224; // the sheet offset counts from here
constexpr uint32_t FONT_HEADERBYTES = FONT_COLOURTABLE + 2 * FONT_COLOURS;

// Slot flags.
constexpr uint16_t FONT_INUSE = 0x0001;
constexpr uint16_t FONT_SHARED = 0x0002;     // another slot owns the data
constexpr uint16_t FONT_STRICTKERN = 0x0008; // only pixel value 0 is empty when kerning

// FONT_render flags.
constexpr uint32_t FONT_ALLOCATE = 0x0004;

// Longest FONT_itoa text with its NUL: "-2,147,483,648".
constexpr uint32_t FONT_ITOABYTES = 16;

struct FontSlot {
    uint16_t flags;
    uint16_t header[5]; // glyph count, spacing, line height, cell width, unused
    int16_t widths[FONT_WIDTHS];
    const uint8_t* sheet;
    uint16_t* displaycolours; // the entry's colour table, converted at load
    uint16_t* colours;        // the slot's own 1-5-5-5 table
    int16_t entry;
};

// Running bounds of every text rendered so far.
struct FontBounds {
    int32_t x, y, width, height;
};

extern FontSlot FONT_slots[FONT_SLOTS];
extern ArchiveHandle FONT_archive;
extern int32_t FONT_kerning; // non-zero: pairs are kerned
extern FontBounds FONT_bounds;

// Opens the font archive and frees the four slots.  Always 4.
int32_t FONT_openarchive(int32_t layer, int32_t unused1, int32_t unused2, const char* name, uint32_t directorybytes);
ArchiveHandle FONT_closeall();
// Loads a font entry into the first free slot: the slot, or -1 when no slot is
// free or the entry is missing or malformed.
int32_t FONT_load(int32_t entry);
// The same from bytes already in memory (which must outlive the slot); the
// colour table inside them is converted in place.  Entry -1: bytes that are
// not the font archive's, which FONT_free leaves alone.
int32_t FONT_loadbytes(int32_t entry, uint8_t* bytes, uint32_t size);
void FONT_free(int32_t slot);
void FONT_setflags(int32_t slot, uint16_t bits);

int32_t FONT_lineheight(int32_t slot);
// Width in pixels of the widest line.
int32_t FONT_textwidth(int32_t slot, const char* text);
int32_t FONT_textheight(int32_t slot, const char* text);
// How far a pair of characters may close up; 0 for a missing glyph.
int32_t FONT_kern(int32_t previous, int32_t current, int32_t slot);
// The column of the sheet that holds the character's glyph, or -1.
int32_t FONT_glyph(int32_t slot, int32_t character);
// How far a character moves the pen.
int32_t FONT_advance(int32_t slot, int32_t character);

// Bytes of the buffer FONT_render fills for the text: width x height / 2.
uint32_t FONT_renderbytes(int32_t slot, const char* text);
// Renders the text as 4-bit pixels, the left pixel of each pair in the high
// nibble.  With FONT_ALLOCATE the buffer is a new heap-0 block; otherwise the
// caller's buffer must hold FONT_renderbytes.  Null on failure.
uint8_t* FONT_render(int32_t slot, int32_t x, int32_t y, const char* text, uint32_t flags, uint8_t* buffer);

// Decimal text with a ',' between every three digits; the buffer holds
// FONT_ITOABYTES.
void FONT_itoa(int32_t value, char* buffer);
int32_t FONT_atoi(const char* text);
int32_t FONT_hook(int32_t value);
