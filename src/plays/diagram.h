// Play diagrams: a formation's players with their route glyphs, the ball
// carrier and receivers highlighted and the receivers' button glyphs,
// painted into a 4-bit picture buffer, plainly or mirrored left to right.
#pragma once

#include "platform/bytes.h"

#include <cstdint>

// Paints the diagram of a play (its formation's layout and its summary) into
// a buffer of width x height 4-bit pixels; slot 0 draws with the offence
// book's glyph lists, 1 with the defence book's.
void PLAY_drawdiagram(int32_t width, int32_t height, uint8_t* buffer, ByteSpan layout, ByteSpan summary, int32_t slot);
void PLAY_drawdiagrammirrored(int32_t width, int32_t height, uint8_t* buffer, ByteSpan layout, ByteSpan summary,
                              int32_t slot);
// Whether the receivers' button glyphs are drawn.
void PLAY_setdiagramsymbols(int32_t flag);
