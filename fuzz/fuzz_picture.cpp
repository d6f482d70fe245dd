// Pictures: a hostile picture entry read as a picture object reads it (with
// and without the packing check), then every pixel row and palette entry the
// reader hands out is touched, and the picture is cut into texture pieces.
#include "graphics/picture.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 22)) return 0;
    std::vector<uint8_t> bytes(data, data + size);
    for (uint16_t flags : {uint16_t{0}, PIC_CHECKPACKED}) {
        PictureImage image;
        if (!PIC_loadimage(bytes.data(), static_cast<uint32_t>(bytes.size()), flags, &image)) continue;
        const PictureEntry& entry = image.entry;
        uint32_t sum = 0;
        for (uint32_t row = 0; row < entry.height; row++)
            for (uint32_t at = 0; at < entry.pitch; at++)
                sum += entry.pixels[row * entry.pitch + at];
        for (uint32_t colour = 0; colour < entry.palettecount * 2; colour++)
            sum += entry.palette[colour];
        uint64_t area = 0;
        for (const PicturePiece& piece : PIC_cut(entry.width, entry.height))
            area += uint64_t{piece.width} * piece.height;
        if (area != uint64_t{entry.width} * entry.height) std::abort(); // the pieces cover the picture
        if (sum == 0xFFFFFFFFu) std::abort();                           // keeps the reads
    }
    return 0;
}
