// What the picture files share among themselves: the piece list and the text
// and palette helpers.
#pragma once

#include "graphics/picture.h"

#include <cstdint>

// 1-5-5-5 entries as the palette store reads them.
constexpr uint32_t PIC_RED = 0x7C00;
constexpr uint32_t PIC_GREEN = 0x03E0;
constexpr uint32_t PIC_BLUE = 0x001F;
constexpr uint32_t PIC_ALPHA = 0x8000;
// Entries of a palette a 4-bit picture uses.
constexpr uint32_t PIC_BANKENTRIES = 16;
// Entries of the colour tables pictures are given (fonts, FLIC pictures).
constexpr uint32_t PIC_TABLEENTRIES = 256;

// Frees every piece with its texture and clears the list.
void PIC_freepieces(PictureInstance* instance);
// Sixteen entries of a colour table from first on, as little-endian bytes.
void PIC_colourbytes(const uint16_t* table, uint32_t first, uint8_t out[2 * PIC_BANKENTRIES]);
// Renders the picture's text with its font and makes its textures, the palette
// taken from the colour table at first.  Nothing when the font cannot render it.
void PIC_rendertext(PictureInstance* instance, uint32_t first);
