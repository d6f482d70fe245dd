// clipplay: plays an uncompressed AVI clip through the clip library as a
// caller of it would, reports the frames it took, and can write the last one
// as a PPM picture.  A clip it cannot play is refused with the reason.
//
//   clipplay CLIP.avi [FRAME.ppm]
#include "clipplay.h"

#include "clipshow/clipshow.h"
#include "host/clock.h"
#include "host/media.h"
#include "host/media_avi.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Reads a clip's picture size, pixel format and frame count from the AVI reader, then closes it
// and plays the same path again through the clip library. The format picks the size of the frame
// memory, which main owns and lends to the library through a ClipContext. After dsPlayFile accepts
// the clip, main polls dsGetFrame until clipplay_onframe marks the end or a time limit passes. The
// clip is closed before the report is printed and the picture written. Refusals go through
// clipplay_refuse, which gives the exit code.
constexpr int CLIPPLAY_REFUSED = 1;
constexpr int CLIPPLAY_BADARGS = 2;

const char clipplay_usage[] =
    "usage: clipplay CLIP.avi [FRAME.ppm]\n"
    "Plays an uncompressed AVI clip (RGB at 16, 24 or 32 bits per pixel, or palettised at 1, 4 or 8)\n"
    "through the clip library as a program that uses it would, and prints how many frames it took.\n"
    "With FRAME.ppm it also writes the last frame taken as a PPM picture.\n"
    "The path may be at most 63 characters long, the library's limit.\n"
    "Exit code: 0 when the clip played to its end, 1 when it was refused or did not reach its end,\n"
    "2 for wrong arguments.\n";

struct Player {
    ClipContext context; // first, so the callback finds the player
    bool ended = false;
    // Read by main after CLIP_OP_CLOSE, so the frame it points to must outlive the close. Stays
    // null when the callback never ran, and then no picture is written.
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
int32_t clipplay_formatof(const HostMediaType& type)
{
    // The order is the library's format numbering and must match bytes_per_pixel in main: RGB24
    // stands at index 5, and entry 5 there is 3 bytes.
    const HostGuid* subtypes[] = {&HOST_MEDIASUBTYPE_RGB1,   &HOST_MEDIASUBTYPE_RGB4,   &HOST_MEDIASUBTYPE_RGB8,
                                  &HOST_MEDIASUBTYPE_RGB565, &HOST_MEDIASUBTYPE_RGB555, &HOST_MEDIASUBTYPE_RGB24,
                                  &HOST_MEDIASUBTYPE_RGB32};
    for (int32_t i = 0; i < 7; ++i) {
        if (HOST_guidequal(type.subtype, *subtypes[i])) return i;
    }
    return -1;
}

int clipplay_refuse(const std::string& sentence)
{
    std::fprintf(stderr, "clipplay: %s\n", sentence.c_str());
    return CLIPPLAY_REFUSED;
}

} // namespace

int main(int argc, char** argv)
{
    // Options are looked for before the arguments are counted, so --help works beside any number
    // of others. A lone "-" passes as a path.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(clipplay_usage, stdout);
            return 0;
        }
        if (argv[i][0] == '-' && argv[i][1] != 0) {
            std::fprintf(stderr, "clipplay: unknown option %s\n%s", argv[i], clipplay_usage);
            return CLIPPLAY_BADARGS;
        }
    }
    if (argc < 2 || argc > 3) {
        std::fputs(clipplay_usage, stderr);
        return CLIPPLAY_BADARGS;
    }
    const char* path = argv[1];
    HostAviFile* file = nullptr;
    HostResult result = HOST_aviopen(path, &file);
    if (HOST_failed(result)) return clipplay_refuse(CLIPPLAY_openrefusal(path, result));
    HostAviInfo info = HOST_aviinfo(file);
    HOST_aviclose(file);
    int32_t format = clipplay_formatof(info.type);
    // The context holds 16-bit sizes, so a width of 65536 would be cut to 0 by the casts below.
    // The height may be negative, hence its absolute value.
    if (format < 0 || info.type.width > 0xFFFF || std::abs(info.type.height) > 0xFFFF)
        return clipplay_refuse(CLIPPLAY_openrefusal(path, HOST_VFW_E_UNSUPPORTED_STREAM));

    Player player{};
    ClipContext& context = player.context;
    context.width = static_cast<uint16_t>(info.type.width);
    context.height = static_cast<uint16_t>(std::abs(info.type.height));
    context.format = format;
    const uint32_t bytes_per_pixel[] = {1, 1, 1, 2, 2, 3, 4};
    // The palettised formats get a whole byte per pixel even at 1 or 4 bits. A 320x240 clip at 24
    // bits gives 3 * 320 * 240 = 230,400 bytes, and three such frames are allocated.
    size_t frame_size = static_cast<size_t>(bytes_per_pixel[format]) * context.width * context.height;
    std::vector<uint8_t> memory(3 * frame_size);
    context.frame_memory = memory.data();
    context.frame_callback = clipplay_onframe;
    result = dsPlayFile(path, &context);
    // Zero counts as a refusal here too, not just the failure codes.
    if (result <= 0) return clipplay_refuse(CLIPPLAY_playrefusal(path, result));

    // Take frames as a display loop would, until the end of the clip (or
    // long past the real time it should take).
    dsSetOperation(&context, CLIP_OP_RUN);
    // The frame time is in units of 100 ns, so dividing by 10 gives microseconds. 300 frames of
    // 333,333 units last about 10 s, which puts the limit at about 25 s.
    auto clip_time = std::chrono::microseconds(info.frames * info.type.avgtimeperframe / 10);
    auto limit = std::chrono::steady_clock::now() + 2 * clip_time + std::chrono::seconds(5);
    uint32_t taken = 0;
    while (!player.ended && std::chrono::steady_clock::now() < limit) {
        if (dsGetFrame(&context)) ++taken;
        HOST_sleep(5);
    }
    // Copied before the close, so nothing the close does to the player can change the verdict.
    bool ended = player.ended;
    dsSetOperation(&context, CLIP_OP_CLOSE);
    std::printf("%s: %ux%u, format %d, %u frames in the clip, %u taken%s\n", path, context.width, context.height,
                format, info.frames, taken, ended ? "" : ", did not reach the end");
    if (argc == 3 && player.last) {
        if (!CLIPPLAY_writeppm(argv[2], info.type, player.last)) {
            std::fprintf(stderr, "clipplay: %s: cannot write the picture\n", argv[2]);
            return CLIPPLAY_REFUSED;
        }
        std::printf("last frame taken written to %s\n", argv[2]);
    }
    return ended ? 0 : CLIPPLAY_REFUSED;
}
