// The fillers: triangles, lines, a gouraud rectangle, sprites and rectangle
// copies into the locked target (RAST_target), each member a fast routine and
// a clipping twin; the edge steppers they share; the clip bounds.
#pragma once

#include "raster/setup.h"
#include "scene/proj.h"

#include <cstdint>

// ---- bounds ---------------------------------------------------------------------------

// The exclusive right and bottom bounds of every filler: the projection's
// clip edges, set from the viewport being drawn.
inline uint16_t& RAST_clipright = PROJ_clipright;
inline uint16_t& RAST_clipbottom = PROJ_clipbottom;
// The clip's left and top: the top-left corner of VIEW_current, 0 when no
// viewport is being drawn.
int32_t RAST_clipleft();
int32_t RAST_cliptop();

// The shift that turns 16.16 vertex coordinates into whole pixels (floor).
extern uint8_t RAST_subpixelshift;

// ---- edge stepping ------------------------------------------------------------------

// A vertex as the steppers read it: whole pixels, texel numbers and a word
// that is a display pixel (colour lists) or a shade value (shade steppers).
// Both programs' fillers fill these from their own vertex forms (pigskinsw's
// compact 6- and 8-byte vertices among them), so there is one set of
// steppers.
struct ScanVertex {
    int32_t x, y;
    int16_t u, v;
    uint16_t word;
};

constexpr int RAST_LEFT = 0;
constexpr int RAST_RIGHT = 1;

// The one edge-walking record.  The edge at index i of a side runs from list
// entry i + 1 (upper end) to entry i (lower end); entries are 1 to 3.
struct ScanState {
    const ScanVertex* texlist[2][4];
    const ScanVertex* colourlist[2][4];
    int32_t index[2];
    // left edge
    int32_t leftx, leftxstep, leftrows;
    int32_t leftu, leftustep, leftv, leftvstep;
    int32_t leftshade, leftshadestep;
    int32_t leftcolour[3], leftcolourstep[3]; // red, green, blue: 5 bits in 16.16
    // right edge
    int32_t rightx, rightxstep, rightrows;
    int32_t rightcolour[3], rightcolourstep[3];
    // span gradients, written by the fillers
    int32_t dudx, dvdx;
};

extern ScanState RAST_scan;

// Each sets up the side's current edge and returns its rows, 0 for none.
// The clipping steppers skip the rows above row 0.
int32_t RAST_lefttexedge();
int32_t RAST_lefttexedgeclip();
// The left edge's x alone, rows above row 0 skipped (pigskinsw's flat
// clipping members read it; its u and v are left as they were).
int32_t RAST_leftedgeclip();
int32_t RAST_rightedge();
int32_t RAST_rightedgeclip();
int32_t RAST_rightedgealt();
int32_t RAST_rightedgealtclip();
int32_t RAST_leftcolouredge();
int32_t RAST_rightcolouredge();
int32_t RAST_leftshadeedge();
int32_t RAST_leftshadeedgeclip();

// ---- triangles ----------------------------------------------------------------------

// The fillers' vertex: x and y in 16.16 pixels, texel column and row, a word
// not read.  The flat and gouraud members read only x and y.
struct RasterVertex {
    int32_t x, y;
    int16_t u, v;
    int32_t depth;
};

// Colours are 0x00BBGGRR words (red in the low byte).  The clipping twins
// take the caller's vertices too, and a start flag: 0 when the first vertex
// already failed the fast bounds (the twin then rejects a triangle whose box
// lies wholly outside), 1 otherwise.
void RAST_flattri8(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint8_t index);
void RAST_flattri8clip(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint8_t index, int start);
void RAST_flattri16(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint32_t colour);
void RAST_flattri16clip(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint32_t colour,
                        int start);
void RAST_shadedtri16(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint32_t ca, uint32_t cb,
                      uint32_t cc);
void RAST_shadedtri16clip(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint32_t ca, uint32_t cb,
                          uint32_t cc, int start);
void RAST_texturedtri16(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint16_t page);
void RAST_texturedtri16clip(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint16_t page,
                            int start);
void RAST_keyedtri16(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint16_t page);
void RAST_keyedtri16clip(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint16_t page, int start);
void RAST_shadowtri16(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint16_t page);
void RAST_shadowtri16clip(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint16_t page,
                          int start);
void RAST_texturedtri8(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint16_t page);
void RAST_texturedtri8clip(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint16_t page,
                           int start);
// Reads x and y as whole pixels (no shift).
void RAST_keyedtri8(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint16_t page);
void RAST_keyedtri8clip(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, uint16_t page, int start);

// The 16-bit page memory the 16-bit textured members read (256 x 256 display
// pixels), or null: such a page draws nothing.  By default the texture
// manager's page when it holds 131072 bytes or more.
using RasterWidePageSource = const uint16_t* (*)(uint16_t page);
extern RasterWidePageSource RAST_widepagesource;
const uint16_t* RAST_widetexturepage(uint16_t page);

// ---- lines, rectangle, sprites, copies --------------------------------------------

// Endpoints in whole pixels (x and y only are read).
void RAST_line16(const RasterVertex* a, const RasterVertex* b, uint32_t colour);
void RAST_line16clip(const RasterVertex* a, const RasterVertex* b, uint32_t colour);
// Draws nothing: the 8-bit line member of the packets.
void RAST_line8(const RasterVertex* a, const RasterVertex* b, uint8_t index);

// |value|; *direction = +1 when value is negative, else -1.
int32_t RAST_absdir(int32_t value, int32_t* direction);

// Corners top-left, top-right, bottom-right, bottom-left in 16.16.
void RAST_shadedrect16(const RasterVertex* corners[4], const uint32_t colours[4]);

constexpr uint8_t RAST_SPRITEMIRRORX = 0x01;
constexpr uint8_t RAST_SPRITEMIRRORY = 0x02;

struct SpritePrim {
    uint8_t flags; // mirror bits, read by the scaled members
    uint16_t page;
    int32_t x, y;           // 16.16
    uint16_t u, v;          // top-left texel
    int32_t width, height;  // texels, 16-bit values
    int32_t hotx, hoty;     // whole pixels
    int32_t scalex, scaley; // 8.8
};

void RAST_blit8(const SpritePrim* sprite);
void RAST_blitkey8(const SpritePrim* sprite);
void RAST_blit16(const SpritePrim* sprite);
void RAST_blitkey16(const SpritePrim* sprite);
void RAST_scaledblit8(const SpritePrim* sprite);
void RAST_scaledblitkey8(const SpritePrim* sprite);
void RAST_scaledblit16(const SpritePrim* sprite);
void RAST_scaledblitkey16(const SpritePrim* sprite);

struct BlitRect {
    int16_t x, y, width, height;
};

// The rectangles must already lie inside both buffers (the copies do not
// clip); a destination of no width or height draws nothing.
void RAST_copyrect8(const BlitRect* source, int32_t sourcepitch, const uint8_t* sourcepixels,
                    const BlitRect* destination, int32_t pitch, uint8_t* pixels);
void RAST_copyrect16(const BlitRect* source, int32_t sourcepitch, const uint8_t* sourcepixels,
                     const BlitRect* destination, int32_t pitch, uint8_t* pixels);
void RAST_copyrectkey8(const BlitRect* source, int32_t sourcepitch, const uint8_t* sourcepixels,
                       const BlitRect* destination, int32_t pitch, uint8_t* pixels, uint8_t key);
void RAST_copyrectkey16(const BlitRect* source, int32_t sourcepitch, const uint8_t* sourcepixels,
                        const BlitRect* destination, int32_t pitch, uint8_t* pixels);
