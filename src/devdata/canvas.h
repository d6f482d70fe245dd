// A 16-bit drawing surface for the demo set's pictures: solid fields,
// gradients, lines and text in the pixel font, cut into picture entries.
#pragma once

#include "devdata/picture_writer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace devdata {

// An opaque 1-5-5-5 colour from 8-bit channels (each keeps its top 5 bits).
constexpr uint16_t rgb(uint32_t red, uint32_t green, uint32_t blue)
{
    return uint16_t(0x8000 | (red >> 3) << 10 | (green >> 3) << 5 | (blue >> 3));
}
// The colour a fraction step / steps of the way from a to b, channel by channel.
uint16_t blend(uint16_t a, uint16_t b, int32_t step, int32_t steps);

struct Canvas {
    int32_t width = 0, height = 0;
    std::vector<uint16_t> pixels; // rows from the top; 0 is transparent

    Canvas(int32_t width, int32_t height, uint16_t colour = 0);
    void plot(int32_t x, int32_t y, uint16_t colour); // clipped
    void fill(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour);
    // Top to bottom from `top` to `bottom`.
    void gradient(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t top, uint16_t bottom);
    void line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour);
    void frame(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour); // a rectangle's outline
    // Text in the pixel font, each font pixel scale x scale; with a shadow
    // colour, the text is first drawn one font pixel down and to the right.
    void text(int32_t x, int32_t y, const std::string& text, int32_t scale, uint16_t colour, uint16_t shadow = 0);
    // The same, centred on x.
    void centred(int32_t x, int32_t y, const std::string& text, int32_t scale, uint16_t colour, uint16_t shadow = 0);
    static int32_t textwidth(const std::string& text, int32_t scale);

    // A 16-bit picture of the part at (x, y), w x h.
    PictureData cut(int32_t x, int32_t y, int32_t w, int32_t h) const;
    PictureData picture() const { return cut(0, 0, width, height); }
    // An 8-bit picture of the whole canvas, when it holds at most 255 colours
    // (index 0 is transparent); otherwise the 16-bit picture.
    PictureData palettised() const;
};

} // namespace devdata
