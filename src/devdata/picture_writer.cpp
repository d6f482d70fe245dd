// Writes picture entries for the tests and the demo set: the 10-byte header, the pixels and the palette, stored or
// packed.
#include "devdata/picture_writer.h"

#include "devdata/lz_encoder.h"
#include "devdata/putle.h"

namespace devdata {

// Makes test pictures and turns pictures into entry bytes. sample_picture fills the pixels and a
// grey palette, picture_entry puts a header before them, and packed_picture_entry runs that whole
// entry through lz_pack. Sizes aren't checked against the pixels held, so damaged entries can be
// written too.
PictureData sample_picture(uint16_t width, uint16_t height, uint16_t bits)
{
    PictureData picture;
    picture.width = width;
    picture.height = height;
    picture.bits = bits;
    uint32_t count = uint32_t(width) * height;
    // The loop ORs half bytes in, so the zeroed buffer must exist first; 3 x 3 pixels need 5
    // bytes, as rows aren't padded.
    if (bits == 4) picture.pixels.assign((count + 1) / 2, 0);
    for (uint32_t y = 0; y < height; y++) {
        for (uint32_t x = 0; x < width; x++) {
            uint32_t value = x + 3 * y;
            uint32_t index = y * width + x;
            if (bits == 4)
                picture.pixels[index / 2] |= uint8_t((value & 15) << (index % 2 == 0 ? 4 : 0));
            else if (bits == 8)
                picture.pixels.push_back(uint8_t(value));
            else
                put_le16(picture.pixels, 0x8000 | (value & 0x7FFF));
        }
    }
    uint32_t entries = bits == 4 ? 16 : bits == 8 ? 256 : 0;
    for (uint32_t i = 0; i < entries; i++) {
        // Spreads the greys over 0 to 31: entry 7 of 16 gets 7 * 31 / 15 = 14.
        uint16_t level = uint16_t(i * 31 / (entries - 1));
        picture.palette.push_back(uint16_t(0x8000 | level << 10 | level << 5 | level));
    }
    return picture;
}

std::vector<uint8_t> picture_entry(const PictureData& picture)
{
    std::vector<uint8_t> out;
    put_le16(out, picture.marker);
    put_le16(out, 0);
    put_le16(out, picture.width);
    put_le16(out, picture.height);
    put_le16(out, picture.bits);
    out.insert(out.end(), picture.pixels.begin(), picture.pixels.end());
    if (picture.bits != 16)
        for (uint16_t colour : picture.palette)
            put_le16(out, colour);
    return out;
}

std::vector<uint8_t> packed_picture_entry(const PictureData& picture)
{
    // The packed bytes include the plain entry's own header and marker.
    std::vector<uint8_t> packed = lz_pack(0, picture_entry(picture));
    std::vector<uint8_t> out;
    put_le16(out, 0);
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

} // namespace devdata
