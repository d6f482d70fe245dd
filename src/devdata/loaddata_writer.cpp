// Writes "loaddata.dat" for the loading-screen tests and the demo set.
#include "devdata/loaddata_writer.h"

#include "devdata/archive_writer.h"
#include "devdata/putle.h"

namespace devdata {

// Makes the pictures of a loading-screen archive and packs them by entry number. loaddata_solid
// and loaddata_font draw the pixels, picture_entry encodes them, and loaddata_entries collects the
// results in a map that make_loaddata turns into the archive. loaddata_gameindexed stands apart:
// it remaps an existing picture to a fixed colour cube. Colours are 1-5-5-5 words throughout, with
// the top bit set even for black palette entries.
uint16_t loaddata_tilecolour(uint32_t k)
{
    // Distinct, opaque, and none of them white, red or green.
    static const uint16_t COLOURS[8] = {0x801F, 0x8C63, 0xA94A, 0xFFE0, 0xFC1F, 0x83FF, 0xC210, 0x9CE7};
    return COLOURS[k % 8];
}

PictureData loaddata_solid(uint16_t width, uint16_t height, uint16_t colour, uint16_t bits, bool palette)
{
    PictureData picture;
    picture.width = width;
    picture.height = height;
    picture.bits = bits;
    uint32_t count = uint32_t(width) * height;
    for (uint32_t i = 0; i < count; i++) {
        // 16-bit pixels hold the colour itself, while 8-bit ones hold index 1, which gets its
        // colour from the palette below.
        if (bits == 16)
            put_le16(picture.pixels, colour);
        else
            picture.pixels.push_back(1);
    }
    if (bits == 8 && palette) {
        picture.palette.assign(256, 0x8000);
        picture.palette[1] = colour;
    }
    return picture;
}

std::vector<uint8_t> loaddata_font()
{
    PictureData font;
    font.width = 256;
    font.height = 16;
    font.bits = 8;
    font.pixels.assign(256 * 16, 0);
    for (uint32_t g = 0; g < 64; g++) {
        // Glyphs run 32 to a row, so glyph 33 has its corner at x 8, y 8.
        const uint32_t left = (g % 32) * 8, top = (g / 32) * 8;
        for (uint32_t y = 0; y < 8; y++)
            for (uint32_t x = 0; x < 8; x++) {
                const bool border = x == 0 || y == 0 || x == 7 || y == 7;
                // Six pixels show the number, lowest bit at the left, which is enough for 64
                // glyphs: glyph 5 lights x = 1 and x = 3.
                const bool bit = y == 3 && x >= 1 && x <= 6 && (g >> (x - 1) & 1);
                if (border || bit) font.pixels[(top + y) * 256 + left + x] = 1;
            }
    }
    return picture_entry(font);
}

PictureData loaddata_gameindexed(const PictureData& picture)
{
    PictureData out;
    out.width = picture.width;
    out.height = picture.height;
    out.bits = 8;
    const uint32_t count = uint32_t(picture.width) * picture.height;
    // Widens a 5-bit channel to 0..255, then rounds to the nearest multiple of 85, giving 0 to 3.
    // For 16 this is 131, then 173 / 85 = 2.
    auto level = [](uint32_t five) { return (five * 255 / 31 + 42) / 85; };
    for (uint32_t i = 0; i < count; i++) {
        uint16_t colour = 0;
        // A pixel with no data, or with an index beyond the palette, keeps colour 0 and so becomes
        // index 32, the cube's black.
        if (picture.bits == 16 && picture.pixels.size() >= 2 * (i + 1))
            colour = uint16_t(picture.pixels[2 * i] | picture.pixels[2 * i + 1] << 8);
        else if (picture.bits == 8 && i < picture.pixels.size() && picture.pixels[i] < picture.palette.size())
            colour = picture.palette[picture.pixels[i]];
        const uint32_t r = level(colour >> 10 & 31), g = level(colour >> 5 & 31), b = level(colour & 31);
        // The results stay within 32..95. Pure red 0xFC00 has levels 3, 0, 0 and gives 32 + 48 =
        // 80.
        out.pixels.push_back(uint8_t(32 + 16 * r + 4 * g + b));
    }
    // The cube's colours as the palette (black elsewhere), for the matchup's
    // picture objects, which convert their pixels through it.
    out.palette.assign(256, 0x8000);
    for (uint32_t r = 0; r < 4; r++)
        for (uint32_t g = 0; g < 4; g++)
            for (uint32_t b = 0; b < 4; b++) {
                // Goes back from a level to five bits with rounding: 0, 1, 2 and 3 give 0, 10, 21
                // and 31, and the level function above maps these to the same levels again.
                auto five = [](uint32_t level) { return (level * 85 * 31 + 127) / 255; };
                out.palette[32 + 16 * r + 4 * g + b] = uint16_t(0x8000 | five(r) << 10 | five(g) << 5 | five(b));
            }
    return out;
}

std::vector<uint8_t> make_loaddata(const std::map<uint32_t, std::vector<uint8_t>>& entries)
{
    std::vector<ArchiveMember> members(LOADDATA_ENTRIES);
    for (const auto& [number, bytes] : entries)
        if (number < LOADDATA_ENTRIES) members[number] = stored_member(bytes);
    return make_archive(members).bytes;
}

std::map<uint32_t, std::vector<uint8_t>> loaddata_entries()
{
    std::map<uint32_t, std::vector<uint8_t>> entries;
    for (uint32_t k = 0; k < 8; k++) {
        entries[8 + k] = picture_entry(loaddata_solid(160, 240, loaddata_tilecolour(k)));
        // Matchup tile k shares its colour with front-end tile k, so the two differ only in size
        // and entry number.
        entries[16 + k] = picture_entry(loaddata_solid(16, 16, loaddata_tilecolour(k)));
    }
    // The blink pictures come in pairs of equal size, differing only in colour.
    entries[24] = picture_entry(loaddata_solid(52, 12, LOADDATA_BLINKA));
    entries[25] = picture_entry(loaddata_solid(52, 12, LOADDATA_BLINKB));
    entries[26] = picture_entry(loaddata_solid(96, 24, LOADDATA_BLINKA));
    entries[27] = picture_entry(loaddata_solid(96, 24, LOADDATA_BLINKB));
    entries[28] = picture_entry(loaddata_solid(246, 11, LOADDATA_CAPTION));
    entries[29] = picture_entry(loaddata_solid(192, 24, LOADDATA_CAPTION));
    entries[LOADDATA_FONT] = loaddata_font();
    return entries;
}

} // namespace devdata
