// The demo set's drawing surface.
#include "devdata/canvas.h"

#include "devdata/pixelfont.h"
#include "devdata/putle.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace devdata {

// Draws into a row-major vector of 1-5-5-5 colours and exports it as picture data. Lines and
// fills, and through fill also gradients, frames and text, reach the pixels through plot, which
// drops whatever lies off the canvas. Colour 0 means transparent throughout, so blend sets the top
// bit to keep even black visible.
uint16_t blend(uint16_t a, uint16_t b, int32_t step, int32_t steps)
{
    if (steps <= 0) return a;
    uint16_t out = 0x8000;
    for (int shift : {10, 5, 0}) {
        // Signed values let a channel fall as well as rise: from 31 to 0 at step 1 of 3 gives 31 -
        // 10 = 21.
        int32_t from = (a >> shift) & 31, to = (b >> shift) & 31;
        out = uint16_t(out | (from + (to - from) * step / steps) << shift);
    }
    return out;
}

Canvas::Canvas(int32_t w, int32_t h, uint16_t colour) : width(w), height(h), pixels(size_t(w) * size_t(h), colour) {}

void Canvas::plot(int32_t x, int32_t y, uint16_t colour)
{
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[size_t(y) * size_t(width) + size_t(x)] = colour;
}

void Canvas::fill(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour)
{
    for (int32_t row = y; row < y + h; row++)
        for (int32_t column = x; column < x + w; column++)
            plot(column, row, colour);
}

void Canvas::gradient(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t top, uint16_t bottom)
{
    // Dividing by h - 1 makes the last row exactly the bottom colour; a single row gets the top
    // colour.
    for (int32_t row = 0; row < h; row++)
        fill(x, y + row, w, 1, blend(top, bottom, row, h > 1 ? h - 1 : 1));
}

void Canvas::line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour)
{
    // Bresenham's method with dy held negative, so one error term serves all directions.
    int32_t dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int32_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int32_t error = dx + dy;
    for (;;) {
        plot(x0, y0, colour);
        if (x0 == x1 && y0 == y1) return;
        // Taken once before both tests, so that a step in x does not affect the test for y and
        // both can move together.
        int32_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

void Canvas::frame(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour)
{
    fill(x, y, w, 1, colour);
    fill(x, y + h - 1, w, 1, colour);
    fill(x, y, 1, h, colour);
    fill(x + w - 1, y, 1, h, colour);
}

void Canvas::text(int32_t x, int32_t y, const std::string& text, int32_t scale, uint16_t colour, uint16_t shadow)
{
    // The inner call leaves the shadow at 0, which ends the recursion, and the text then covers
    // its shadow.
    if (shadow) this->text(x + scale, y + scale, text, scale, shadow);
    for (char c : text) {
        const uint8_t* rows = pixelfont_rows(c);
        for (int32_t row = 0; row < PIXELFONT_HEIGHT; row++)
            for (int32_t column = 0; column < PIXELFONT_WIDTH; column++)
                if (rows[row] & (0x10 >> column)) fill(x + column * scale, y + row * scale, scale, scale, colour);
        x += PIXELFONT_ADVANCE * scale;
    }
}

void Canvas::centred(int32_t x, int32_t y, const std::string& text, int32_t scale, uint16_t colour, uint16_t shadow)
{
    this->text(x - textwidth(text, scale) / 2, y, text, scale, colour, shadow);
}

int32_t Canvas::textwidth(const std::string& text, int32_t scale)
{
    // The last character's advance loses one font pixel, so that trailing space does not push
    // centred text to the left.
    return text.empty() ? 0 : (int32_t(text.size()) * PIXELFONT_ADVANCE - 1) * scale;
}

PictureData Canvas::cut(int32_t x, int32_t y, int32_t w, int32_t h) const
{
    PictureData picture;
    picture.width = uint16_t(w);
    picture.height = uint16_t(h);
    picture.bits = 16;
    picture.pixels.reserve(size_t(w) * size_t(h) * 2);
    for (int32_t row = y; row < y + h; row++)
        for (int32_t column = x; column < x + w; column++) {
            // Parts beyond the canvas become transparent pixels, so the picture always has w x h
            // of them.
            bool inside = column >= 0 && row >= 0 && column < width && row < height;
            put_le16(picture.pixels, inside ? pixels[size_t(row) * size_t(width) + size_t(column)] : 0);
        }
    return picture;
}

PictureData Canvas::palettised() const
{
    std::map<uint16_t, uint8_t> index;
    PictureData picture;
    picture.width = uint16_t(width);
    picture.height = uint16_t(height);
    picture.bits = 8;
    picture.palette.assign(256, 0);
    for (uint16_t colour : pixels) {
        if (colour == 0 || index.count(colour)) continue;
        // Indices 1 to 255 are taken and another colour has turned up, so the partly built palette
        // is dropped. The local variable hides the method's name, hence this->.
        if (index.size() == 255) return this->picture();
        uint8_t next = uint8_t(index.size() + 1);
        index[colour] = next;
        picture.palette[next] = colour;
    }
    picture.pixels.reserve(pixels.size());
    for (uint16_t colour : pixels)
        picture.pixels.push_back(colour ? index[colour] : 0);
    return picture;
}

} // namespace devdata
