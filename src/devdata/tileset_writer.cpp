/*
 * Serialises tile maps, tile images and palettes into byte vectors as runs of 16-bit words (single
 * bytes for 8-bit pixels), with sizes first; cell and pixel lists are copied as given, so the
 * caller must match them to the sizes.
 */
#include "devdata/tileset_writer.h"
#include "devdata/putle.h"

namespace devdata {

std::vector<uint8_t> make_tilemap(uint16_t columns, uint16_t rows, const std::vector<uint16_t>& cells)
{
    std::vector<uint8_t> out;
    put_le16(out, columns);
    put_le16(out, rows);
    for (uint16_t cell : cells)
        put_le16(out, cell);
    return out;
}

namespace {

// Four words, 8 bytes, ahead of the pixels; depth is 8 or 16 and tells the reader how wide each
// pixel is.
std::vector<uint8_t> tileheader(uint16_t count, uint16_t width, uint16_t height, uint16_t depth)
{
    std::vector<uint8_t> out;
    put_le16(out, count);
    put_le16(out, width);
    put_le16(out, height);
    put_le16(out, depth);
    return out;
}

} // namespace

std::vector<uint8_t> make_tileimages8(uint16_t count, uint16_t width, uint16_t height,
                                      const std::vector<uint8_t>& pixels)
{
    std::vector<uint8_t> out = tileheader(count, width, height, 8);
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

std::vector<uint8_t> make_tileimages16(uint16_t count, uint16_t width, uint16_t height,
                                       const std::vector<uint16_t>& pixels)
{
    std::vector<uint8_t> out = tileheader(count, width, height, 16);
    for (uint16_t p : pixels)
        put_le16(out, p);
    return out;
}

std::vector<uint8_t> make_tilepalette(const std::vector<uint16_t>& colours)
{
    std::vector<uint8_t> out;
    // Writes 256 entries whatever the input: with 16 colours, entries 16 to 255 become 0, and
    // colours past the 256th are dropped.
    for (uint32_t i = 0; i < 256; ++i)
        put_le16(out, i < colours.size() ? colours[i] : 0);
    return out;
}

} // namespace devdata
