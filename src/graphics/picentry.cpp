// Picture entries: the header, packed entries and the cutting into texture pieces.
#include "graphics/picture.h"
#include "platform/bytes.h"
#include "platform/lz.h"

#include <cstddef>
#include <utility>

namespace {

// A byte-form LZ token yields at most 127 bytes and takes at least one packed byte.
constexpr uint64_t PIC_MAXRATIO = 127;
// The decoder counts in int.
constexpr uint64_t PIC_MAXEXPANDED = 0x7FFFFFFF;

} // namespace

bool PIC_checkpacking(uint16_t flags)
{
    return (flags & (PIC_CHECKPACKED | PIC_KEEPENTRY | PIC_FROMMEMORY)) != 0 && (flags & PIC_NEVERPACKED) == 0;
}

uint64_t PIC_entrybytes(uint32_t width, uint32_t height, uint32_t bits)
{
    uint64_t pixels = uint64_t(width) * height;
    switch (bits) {
    case 4:
        return width % 2 == 0 ? PIC_PIXELS + pixels / 2 + 16 * 2 : 0; // rows must fill whole bytes
    case 8:
        return PIC_PIXELS + pixels + 256 * 2;
    case 16:
        return PIC_PIXELS + pixels * 2;
    default:
        return 0;
    }
}

bool PIC_readentry(const uint8_t* data, uint32_t size, PictureEntry* entry)
{
    if (data == nullptr || size < PIC_PIXELS) return false;
    PictureEntry e;
    e.width = BYTES_le16(data + PIC_WIDTH);
    e.height = BYTES_le16(data + PIC_HEIGHT);
    e.bits = BYTES_le16(data + PIC_BITS);
    uint64_t need = PIC_entrybytes(e.width, e.height, e.bits);
    if (need == 0 || need > size) return false;
    e.pitch = e.bits == 4 ? e.width / 2u : e.width * (e.bits / 8u);
    uint64_t pixelbytes = uint64_t(e.pitch) * e.height;
    e.pixels = data + PIC_PIXELS;
    if (e.bits != 16) {
        e.palette = e.pixels + pixelbytes;
        e.palettecount = e.bits == 4 ? 16 : 256;
    }
    *entry = e;
    return true;
}

bool PIC_expand(const uint8_t* data, uint32_t size, std::vector<uint8_t>* expanded)
{
    if (data == nullptr || size <= PIC_PACKEDSTART || size > PIC_MAXEXPANDED) return false;
    uint64_t packed = size - PIC_PACKEDSTART;
    uint64_t most = packed * PIC_MAXRATIO + PIC_PIXELS;
    // The header that gives the picture's size lies inside the stream.  A first
    // pass into a modest buffer always gets far enough to write it (no token is
    // longer than PIC_MAXRATIO); when the picture needs more room, the stream is
    // expanded again into exactly the size its header asks for.
    uint64_t room = packed * 4 + PIC_PIXELS + 2 * PIC_MAXRATIO;
    if (room > most) room = most;
    if (room > PIC_MAXEXPANDED) room = PIC_MAXEXPANDED;
    std::vector<uint8_t> out(room, 0);
    int got = LZ_decodebytes(data + PIC_PACKEDSTART, int(packed), out.data(), int(room));
    uint64_t need =
        PIC_entrybytes(BYTES_le16(&out[PIC_WIDTH]), BYTES_le16(&out[PIC_HEIGHT]), BYTES_le16(&out[PIC_BITS]));
    if (need == 0 || need > most || need > PIC_MAXEXPANDED) return false;
    if (got == LZ_ERROR) {
        if (need <= room) return false; // the stream is damaged, not short of room
        out.assign(size_t(need), 0);
        got = LZ_decodebytes(data + PIC_PACKEDSTART, int(packed), out.data(), int(need));
    }
    if (got < 0 || uint64_t(got) != need) return false;
    out.resize(size_t(need));
    *expanded = std::move(out);
    return true;
}

bool PIC_loadimage(const uint8_t* data, uint32_t size, uint16_t flags, PictureImage* image)
{
    image->expanded.clear();
    if (data == nullptr || size < PIC_PIXELS) return false;
    if (PIC_checkpacking(flags) && BYTES_le16(data + PIC_MARKER) == 0) {
        if (!PIC_expand(data, size, &image->expanded)) return false;
        return PIC_readentry(image->expanded.data(), uint32_t(image->expanded.size()), &image->entry);
    }
    return PIC_readentry(data, size, &image->entry);
}

std::vector<PicturePiece> PIC_cut(uint32_t width, uint32_t height)
{
    std::vector<PicturePiece> pieces;
    for (uint32_t y = 0; y < height; y += PIC_PIECESIDE) {
        uint32_t rows = height - y < PIC_PIECESIDE ? height - y : PIC_PIECESIDE;
        for (uint32_t x = 0; x < width; x += PIC_PIECESIDE) {
            uint32_t columns = width - x < PIC_PIECESIDE ? width - x : PIC_PIECESIDE;
            pieces.push_back({int16_t(x), int16_t(y), uint16_t(columns), uint16_t(rows)});
        }
    }
    return pieces;
}

uint32_t PIC_textwidth(uint32_t measured)
{
    return (measured + 7) & ~7u;
}
