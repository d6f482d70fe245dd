// The PPM picture of a frame as the clip library hands it over: rows packed
// from the top down in the clip's pixel layout, shown through its palette or
// channel layout.
#include "clipplay.h"

#include <cstdlib>
#include <fstream>

namespace {

uint32_t clipplay_scale(uint32_t value, uint32_t most)
{
    return value * 255 / most;
}

// The colour of pixel x of a row, as 0x00RRGGBB.
uint32_t clipplay_pixel(const HostMediaType& type, const uint8_t* row, int x)
{
    switch (type.bitcount) {
    case 1:
    case 4:
    case 8: {
        int per_byte = 8 / type.bitcount;
        int shift = 8 - type.bitcount * (x % per_byte + 1);
        uint32_t index = (row[x / per_byte] >> shift) & ((1u << type.bitcount) - 1);
        return index < type.palettecount ? type.palette[index] : 0;
    }
    case 16: {
        uint32_t value = row[2 * x] | row[2 * x + 1] << 8;
        if (HOST_guidequal(type.subtype, HOST_MEDIASUBTYPE_RGB565))
            return clipplay_scale(value >> 11, 31) << 16 | clipplay_scale((value >> 5) & 63, 63) << 8 |
                   clipplay_scale(value & 31, 31);
        return clipplay_scale((value >> 10) & 31, 31) << 16 | clipplay_scale((value >> 5) & 31, 31) << 8 |
               clipplay_scale(value & 31, 31);
    }
    default: {
        const uint8_t* at = row + x * (type.bitcount / 8);
        return static_cast<uint32_t>(at[2] << 16 | at[1] << 8 | at[0]);
    }
    }
}

} // namespace

bool CLIPPLAY_writeppm(const char* name, const HostMediaType& type, const uint8_t* frame)
{
    int width = type.width;
    int height = std::abs(type.height);
    size_t row_bytes = (static_cast<size_t>(width) * type.bitcount + 7) / 8;
    std::ofstream out(name, std::ios::binary);
    out << "P6\n" << width << ' ' << height << "\n255\n";
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = frame + y * row_bytes;
        for (int x = 0; x < width; ++x) {
            uint32_t colour = clipplay_pixel(type, row, x);
            const char rgb[3] = {static_cast<char>(colour >> 16), static_cast<char>(colour >> 8),
                                 static_cast<char>(colour)};
            out.write(rgb, 3);
        }
    }
    return static_cast<bool>(out);
}
