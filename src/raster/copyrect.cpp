// The rectangle copies between two pixel buffers, scaled by whole steps
// with a carried remainder.
#include "raster/fill.h"
#include "raster/fillint.h"

#include <cstring>

namespace {

// Picks which source pixels a copy leaves out: none, those equal to the key passed in, or those
// that are zero. As a template argument it fixes the test in copyrect's pixel loop at compile
// time.
enum class Key { none, value, zero };

// Walks the destination and picks one source pixel for each destination pixel, without blending.
// Nothing is clipped here, so both rectangles must already lie inside their buffers. Pitches count
// bytes, while x and width count pixels.
template <typename Pixel, Key K>
void copyrect(const BlitRect* source, int32_t sourcepitch, const uint8_t* sourcepixels, const BlitRect* destination,
              int32_t pitch, uint8_t* pixels, Pixel key)
{
    const int32_t dw = destination->width, dh = destination->height;
    // The destination size is a divisor below, so zero must stop here; the sign checks keep the
    // unsigned casts from turning negative sizes into huge ones.
    if (dw <= 0 || dh <= 0 || source->width < 0 || source->height < 0) return;
    const auto sw = static_cast<uint32_t>(source->width), sh = static_cast<uint32_t>(source->height);
    // Whole step and remainder for each destination pixel: 5 source columns onto 2 give qx 2 and
    // rx 1, and columns 1 and 3 are read.
    const uint32_t qx = sw / static_cast<uint32_t>(dw), rx = sw % static_cast<uint32_t>(dw);
    const uint32_t qy = sh / static_cast<uint32_t>(dh), ry = sh % static_cast<uint32_t>(dh);
    int32_t sourcerow = source->y + static_cast<int32_t>(qy / 2);
    uint32_t rowerror = ry / 2;
    const bool block = sw == static_cast<uint32_t>(dw) && K != Key::value;
    for (int32_t y = destination->y; y < destination->y + dh; ++y) {
        // Rows are reached through bytes: either buffer may be odd-aligned.
        const uint8_t* in = sourcepixels + static_cast<ptrdiff_t>(sourcerow) * sourcepitch +
                            static_cast<ptrdiff_t>(source->x) * static_cast<ptrdiff_t>(sizeof(Pixel));
        uint8_t* out = pixels + static_cast<ptrdiff_t>(y) * pitch +
                       static_cast<ptrdiff_t>(destination->x) * static_cast<ptrdiff_t>(sizeof(Pixel));
        // With equal widths the step is exactly 1 from column 0, so an unkeyed row can be copied
        // whole.
        if (block && K == Key::none) {
            std::memcpy(out, in, static_cast<size_t>(dw) * sizeof(Pixel));
        } else {
            uint32_t column = qx / 2, error = rx / 2;
            for (int32_t i = 0; i < dw; ++i) {
                Pixel p;
                std::memcpy(&p, in + column * sizeof(Pixel), sizeof p);
                if ((K == Key::none) || (K == Key::value && p != key) || (K == Key::zero && p != 0))
                    std::memcpy(out + static_cast<size_t>(i) * sizeof(Pixel), &p, sizeof p);
                column += qx;
                error += rx;
                // error and rx both start below dw, so one subtraction is enough. 2 columns onto 4
                // start with error 1 and read 0, 0, 1, 1.
                if (error >= static_cast<uint32_t>(dw)) ++column, error -= static_cast<uint32_t>(dw);
            }
        }
        sourcerow += static_cast<int32_t>(qy);
        rowerror += ry;
        if (rowerror >= static_cast<uint32_t>(dh)) ++sourcerow, rowerror -= static_cast<uint32_t>(dh);
    }
}

} // namespace

void RAST_copyrect8(const BlitRect* source, int32_t sourcepitch, const uint8_t* sourcepixels,
                    const BlitRect* destination, int32_t pitch, uint8_t* pixels)
{
    copyrect<uint8_t, Key::none>(source, sourcepitch, sourcepixels, destination, pitch, pixels, 0);
}

void RAST_copyrect16(const BlitRect* source, int32_t sourcepitch, const uint8_t* sourcepixels,
                     const BlitRect* destination, int32_t pitch, uint8_t* pixels)
{
    copyrect<uint16_t, Key::none>(source, sourcepitch, sourcepixels, destination, pitch, pixels, 0);
}

void RAST_copyrectkey8(const BlitRect* source, int32_t sourcepitch, const uint8_t* sourcepixels,
                       const BlitRect* destination, int32_t pitch, uint8_t* pixels, uint8_t key)
{
    copyrect<uint8_t, Key::value>(source, sourcepitch, sourcepixels, destination, pitch, pixels, key);
}

// Zero is the transparent value here, so the key argument passed on is never compared.
void RAST_copyrectkey16(const BlitRect* source, int32_t sourcepitch, const uint8_t* sourcepixels,
                        const BlitRect* destination, int32_t pitch, uint8_t* pixels)
{
    copyrect<uint16_t, Key::zero>(source, sourcepitch, sourcepixels, destination, pitch, pixels, 0);
}
