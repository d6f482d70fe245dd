// pigskinsw's sprite blits: a rectangle of texels from a texture page onto
// the locked surface, unscaled or scaled by 8.8 factors with mirroring,
// opaque or skipping transparent texels, once per display depth.
#pragma once

#include <cstdint>

constexpr uint8_t SW_BLITMIRRORX = 0x01;
constexpr uint8_t SW_BLITMIRRORY = 0x02;

struct SpriteBlit {
    uint8_t flags;          // second flag byte: SW_BLITMIRRORX, SW_BLITMIRRORY (scaled members)
    uint16_t page;          // texture page
    int16_t x, y;           // screen position of the origin
    uint8_t u, v;           // top-left texel in the page
    int16_t width, height;  // texels, at least 0
    int16_t hotx, hoty;     // offset from the origin to the top-left corner
    int16_t scalex, scaley; // 8.8, 256 = one pixel a texel (scaled members)
};

// {left, top, right, bottom}, right and bottom exclusive.
struct SwRect {
    int32_t left, top, right, bottom;
};

// {u, v, width, height} in the page.
struct SwSource {
    int32_t u, v, width, height;
};

void SW_blit8(const SpriteBlit* sprite);
void SW_blitkey8(const SpriteBlit* sprite);
void SW_blit16(const SpriteBlit* sprite);
void SW_blitkey16(const SpriteBlit* sprite);
void SW_scaledblit8(const SpriteBlit* sprite);
void SW_scaledblitkey8(const SpriteBlit* sprite);
void SW_scaledblit16(const SpriteBlit* sprite);
void SW_scaledblitkey16(const SpriteBlit* sprite);
// Cuts both rectangles to the current viewport's view rectangle: true when
// nothing is left to draw.
bool SW_clipblitrect(SwRect* destination, SwSource* source);
