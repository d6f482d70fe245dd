// clipplay: plays an uncompressed AVI clip through the clip library as a
// caller of it would, reports the frames it took, and can write the last one
// as a PPM picture.
//
//   clipplay CLIP.avi [FRAME.ppm]
#include "clipshow/clipshow.h"
#include "host/clock.h"
#include "host/media.h"
#include "host/media_avi.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

struct Player {
    ClipContext context; // first, so the callback finds the player
    bool ended = false;
    uint8_t* last = nullptr;
};

int32_t clipplay_onframe(ClipContext* context, uint8_t* frame)
{
    auto* player = reinterpret_cast<Player*>(context);
    player->ended = true;
    player->last = frame;
    return 0;
}

// The library's format index for the clip's video, -1 when it has none.
int32_t clipplay_format(const HostMediaType& type)
{
    const HostGuid* subtypes[] = {&HOST_MEDIASUBTYPE_RGB1,   &HOST_MEDIASUBTYPE_RGB4,   &HOST_MEDIASUBTYPE_RGB8,
                                  &HOST_MEDIASUBTYPE_RGB565, &HOST_MEDIASUBTYPE_RGB555, &HOST_MEDIASUBTYPE_RGB24,
                                  &HOST_MEDIASUBTYPE_RGB32};
    for (int32_t i = 0; i < 7; ++i) {
        if (HOST_guidequal(type.subtype, *subtypes[i])) return i;
    }
    return -1;
}

// The colour of pixel x of a stored row, as 0x00RRGGBB.
uint32_t clipplay_pixel(const HostMediaType& type, const uint8_t* row, int x)
{
    auto scale = [](uint32_t value, uint32_t most) { return value * 255 / most; };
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
            return scale(value >> 11, 31) << 16 | scale((value >> 5) & 63, 63) << 8 | scale(value & 31, 31);
        return scale((value >> 10) & 31, 31) << 16 | scale((value >> 5) & 31, 31) << 8 | scale(value & 31, 31);
    }
    default: {
        const uint8_t* at = row + x * (type.bitcount / 8);
        return static_cast<uint32_t>(at[2] << 16 | at[1] << 8 | at[0]);
    }
    }
}

// Writes a frame as it lies in the frame memory: the stored rows of the
// clip, cut at the frame size.
bool clipplay_writeppm(const char* name, const HostMediaType& type, const uint8_t* frame, size_t frame_size)
{
    int width = type.width;
    int height = type.height < 0 ? -type.height : type.height;
    size_t stride = (static_cast<size_t>(width) * type.bitcount + 31) / 32 * 4;
    std::ofstream out(name, std::ios::binary);
    out << "P6\n" << width << ' ' << height << "\n255\n";
    for (int y = 0; y < height; ++y) {
        int stored = type.height < 0 ? y : height - 1 - y; // rows are stored bottom-up unless the height is negative
        const uint8_t* row = frame + stored * stride;
        for (int x = 0; x < width; ++x) {
            bool inside = static_cast<size_t>(stored) * stride + stride <= frame_size;
            uint32_t colour = inside ? clipplay_pixel(type, row, x) : 0;
            const char rgb[3] = {static_cast<char>(colour >> 16), static_cast<char>(colour >> 8),
                                 static_cast<char>(colour)};
            out.write(rgb, 3);
        }
    }
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: clipplay CLIP.avi [FRAME.ppm]\n");
        return 2;
    }
    HostAviFile* file = nullptr;
    HostResult result = HOST_aviopen(argv[1], &file);
    if (HOST_failed(result)) {
        std::fprintf(stderr, "clipplay - CANNOT READ %s (0x%08X)\n", argv[1], static_cast<unsigned>(result));
        return 1;
    }
    HostAviInfo info = HOST_aviinfo(file);
    HOST_aviclose(file);
    int32_t format = clipplay_format(info.type);
    const uint32_t bytes_per_pixel[] = {1, 1, 1, 2, 2, 3, 4};
    if (format < 0 || info.type.width > 0xFFFF || std::abs(info.type.height) > 0xFFFF) {
        std::fprintf(stderr, "clipplay - NO PLAYABLE VIDEO IN %s\n", argv[1]);
        return 1;
    }

    Player player{};
    ClipContext& context = player.context;
    context.width = static_cast<uint16_t>(info.type.width);
    context.height = static_cast<uint16_t>(std::abs(info.type.height));
    context.format = format;
    size_t frame_size = static_cast<size_t>(bytes_per_pixel[format]) * context.width * context.height;
    std::vector<uint8_t> memory(3 * frame_size);
    context.frame_memory = memory.data();
    context.frame_callback = clipplay_onframe;
    result = dsPlayFile(argv[1], &context);
    if (result <= 0) {
        std::fprintf(stderr, "clipplay - CANNOT PLAY %s (0x%08X)\n", argv[1], static_cast<unsigned>(result));
        return 1;
    }

    // Take frames as a display loop would, until the end of the clip (or
    // long past the real time it should take).
    dsSetOperation(&context, CLIP_OP_RUN);
    auto clip_time = std::chrono::microseconds(info.frames * info.type.avgtimeperframe / 10);
    auto limit = std::chrono::steady_clock::now() + 2 * clip_time + std::chrono::seconds(5);
    uint32_t taken = 0;
    while (!player.ended && std::chrono::steady_clock::now() < limit) {
        if (dsGetFrame(&context)) ++taken;
        HOST_sleep(5);
    }
    bool ended = player.ended;
    dsSetOperation(&context, CLIP_OP_CLOSE);
    std::printf("%s: %ux%u, format %d, %u frames in the clip, %u taken%s\n", argv[1], context.width, context.height,
                format, info.frames, taken, ended ? "" : ", did not reach the end");
    if (argc == 3 && player.last) {
        if (!clipplay_writeppm(argv[2], info.type, player.last, frame_size)) {
            std::fprintf(stderr, "clipplay - CANNOT WRITE %s\n", argv[2]);
            return 1;
        }
        std::printf("last frame taken written to %s\n", argv[2]);
    }
    return ended ? 0 : 1;
}
