// The FLC chunk decoders: palette packets, the byte-run full frame, the byte
// and word deltas, black and the plain copy.  Every read and write is checked
// against its chunk and its buffer.
#include "graphics/flic.h"

#include <cstring>

namespace {

// Reads a chunk's bytes in order; every read fails once they run out.
struct FlicReader {
    const uint8_t* data;
    uint32_t size;
    uint32_t at = 0;

    bool byte(uint32_t* out)
    {
        if (at >= size) return false;
        *out = data[at++];
        return true;
    }
    bool signedbyte(int32_t* out)
    {
        uint32_t b = 0;
        if (!byte(&b)) return false;
        *out = static_cast<int8_t>(b);
        return true;
    }
    bool word(uint32_t* out)
    {
        if (at > size || size - at < 2) return false;
        *out = data[at] | static_cast<uint32_t>(data[at + 1]) << 8;
        at += 2;
        return true;
    }
    // count bytes in place.
    const uint8_t* take(uint32_t count)
    {
        if (at > size || size - at < count) return nullptr;
        const uint8_t* p = data + at;
        at += count;
        return p;
    }
};

// One packet of a byte-oriented line: count > 0 copies count bytes, count < 0
// repeats one byte -count times, both from column *x on.
bool FLIC_bytepacket(FlicReader& in, uint8_t* row, uint32_t width, uint32_t* x, int32_t count)
{
    if (count >= 0) {
        auto n = static_cast<uint32_t>(count);
        const uint8_t* from = in.take(n);
        if (!from || n > width - *x) return false;
        std::memcpy(row + *x, from, n);
        *x += n;
    } else {
        auto n = static_cast<uint32_t>(-count);
        uint32_t value = 0;
        if (!in.byte(&value) || n > width - *x) return false;
        std::memset(row + *x, static_cast<int>(value), n);
        *x += n;
    }
    return true;
}

// The packets of one line of a word delta.
bool FLIC_wordpackets(FlicReader& in, uint8_t* row, uint32_t width, uint32_t packets)
{
    uint32_t x = 0;
    for (uint32_t p = 0; p < packets; ++p) {
        uint32_t skip = 0;
        int32_t count = 0;
        if (!in.byte(&skip) || !in.signedbyte(&count)) return false;
        if (skip > width - x) return false;
        x += skip;
        if (count >= 0) {
            uint32_t n = 2 * static_cast<uint32_t>(count);
            const uint8_t* from = in.take(n);
            if (!from || n > width - x) return false;
            std::memcpy(row + x, from, n);
            x += n;
        } else {
            uint32_t n = static_cast<uint32_t>(-count);
            const uint8_t* pair = in.take(2);
            if (!pair || 2 * n > width - x) return false;
            for (uint32_t i = 0; i < n; ++i, x += 2) {
                row[x] = pair[0];
                row[x + 1] = pair[1];
            }
        }
    }
    return true;
}

} // namespace

bool FLIC_colours(uint8_t* palette, const uint8_t* data, uint32_t size, uint32_t fullcount)
{
    FlicReader in{data, size};
    uint32_t packets = 0;
    if (!in.word(&packets)) return false;
    uint32_t index = 0;
    for (uint32_t p = 0; p < packets; ++p) {
        uint32_t skip = 0, count = 0;
        if (!in.byte(&skip) || !in.byte(&count)) return false;
        index += skip;
        if (count == 0) count = fullcount;
        const uint8_t* from = in.take(3 * count);
        if (!from || index + count > FLIC_PALETTEBYTES / 3) return false;
        std::memcpy(palette + 3 * index, from, 3 * count);
        index += count;
    }
    return true;
}

bool FLIC_byterun(uint8_t* pixels, uint32_t width, uint32_t height, const uint8_t* data, uint32_t size)
{
    FlicReader in{data, size};
    for (uint32_t y = 0; y < height; ++y) {
        // The packet count of the line is not trusted (wide lines overflow
        // it): the line ends when it is full.
        uint32_t ignored = 0;
        if (!in.byte(&ignored)) return false;
        uint8_t* row = pixels + static_cast<size_t>(y) * width;
        uint32_t x = 0;
        while (x < width) {
            int32_t count = 0;
            if (!in.signedbyte(&count)) return false;
            // Here a positive count repeats and a negative one copies.
            if (!FLIC_bytepacket(in, row, width, &x, -count)) return false;
        }
    }
    return true;
}

bool FLIC_deltafli(uint8_t* pixels, uint32_t width, uint32_t height, const uint8_t* data, uint32_t size)
{
    FlicReader in{data, size};
    uint32_t first = 0, lines = 0;
    if (!in.word(&first) || !in.word(&lines)) return false;
    if (first > height || lines > height - first) return false;
    for (uint32_t y = first; y < first + lines; ++y) {
        uint8_t* row = pixels + static_cast<size_t>(y) * width;
        uint32_t packets = 0, x = 0;
        if (!in.byte(&packets)) return false;
        for (uint32_t p = 0; p < packets; ++p) {
            uint32_t skip = 0;
            int32_t count = 0;
            if (!in.byte(&skip) || !in.signedbyte(&count)) return false;
            if (skip > width - x) return false;
            x += skip;
            if (!FLIC_bytepacket(in, row, width, &x, count)) return false;
        }
    }
    return true;
}

bool FLIC_deltaflc(uint8_t* pixels, uint32_t width, uint32_t height, const uint8_t* data, uint32_t size)
{
    FlicReader in{data, size};
    uint32_t lines = 0;
    if (!in.word(&lines)) return false;
    uint32_t y = 0;
    for (uint32_t line = 0; line < lines; ++line) {
        // Line skips and a last-pixel word may come before the packet count.
        bool setlast = false;
        uint32_t last = 0, op = 0;
        for (;;) {
            if (!in.word(&op)) return false;
            if ((op & 0xC000) == 0xC000) {
                y += 0x10000 - op;
            } else if ((op & 0xC000) == 0x8000) {
                setlast = true;
                last = op & 0xFF;
            } else if ((op & 0xC000) == 0) {
                break;
            } else {
                return false;
            }
            if (y >= height) return false;
        }
        if (y >= height) return false;
        uint8_t* row = pixels + static_cast<size_t>(y) * width;
        if (!FLIC_wordpackets(in, row, width, op)) return false;
        if (setlast) row[width - 1] = static_cast<uint8_t>(last);
        ++y;
    }
    return true;
}

bool FLIC_copy(uint8_t* pixels, uint32_t width, uint32_t height, const uint8_t* data, uint32_t size)
{
    size_t bytes = static_cast<size_t>(width) * height;
    if (size < bytes) return false;
    std::memcpy(pixels, data, bytes);
    return true;
}

void FLIC_black(uint8_t* pixels, uint32_t width, uint32_t height)
{
    std::memset(pixels, 0, static_cast<size_t>(width) * height);
}
