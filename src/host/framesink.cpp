// The frame sink: the count of presented frames, a copy of the last one, and
// the PPM files of PIGSKIN_DUMP.
#include "host/framesink.h"
#include "host/settings.h"
#include "host/video.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>

namespace {

std::mutex g_mutex;
HostFrame g_last;
uint32_t g_count = 0;

uint32_t widen(uint32_t pixel, uint32_t mask)
{
    if (mask == 0) return 0;
    auto shift = static_cast<uint32_t>(std::countr_zero(mask));
    auto bits = static_cast<uint32_t>(std::popcount(mask));
    uint32_t value = (pixel & mask) >> shift;
    if (bits >= 8) return value >> (bits - 8);
    uint32_t wide = value << (8 - bits);
    for (uint32_t filled = bits; filled < 8; filled += bits)
        wide |= wide >> bits;
    return wide & 255;
}

// One colour of a frame's pixels widened to 8 bits as widen does, through a
// table of the mask's values (its top 8 bits when it has more).
class FrameChannel {
public:
    explicit FrameChannel(uint32_t mask) : mask_(mask)
    {
        if (mask == 0) return;
        shift_ = static_cast<uint32_t>(std::countr_zero(mask));
        const auto bits = static_cast<uint32_t>(std::popcount(mask));
        drop_ = bits > 8 ? bits - 8 : 0;
        const uint32_t values = 1u << std::min(bits, 8u);
        for (uint32_t value = 0; value < values; ++value)
            table_[value] = static_cast<uint8_t>(widen(value << drop_ << shift_, mask));
    }
    uint32_t wide(uint32_t pixel) const { return table_[(pixel & mask_) >> shift_ >> drop_]; }

private:
    uint32_t mask_;
    uint32_t shift_ = 0;
    uint32_t drop_ = 0;
    std::array<uint8_t, 256> table_{};
};

// The crash path's test (PIGSKIN_FAULTFRAME): a real access violation on
// the thread that presents, the game's.  The address comes from a variable so
// that the compiler sees no constant bad pointer; the faulting instruction
// runs again after the first report, as a crashing game's would.
volatile uintptr_t faultaddress = 16;

void faultnow()
{
    *reinterpret_cast<volatile uint8_t*>(faultaddress) = 0;
}

} // namespace

void HOST_framepresent(uint32_t width, uint32_t height, uint32_t bits, uint32_t redmask, uint32_t greenmask,
                       uint32_t bluemask, const uint8_t* pixels, int32_t pitch, const uint32_t* palette)
{
    // The presenting thread's frame, kept from one present to the next so
    // that its pixel buffer is reused rather than allocated and cleared anew.
    thread_local HostFrame frame;
    frame.width = width;
    frame.height = height;
    frame.bits = bits;
    frame.redmask = redmask;
    frame.greenmask = greenmask;
    frame.bluemask = bluemask;
    size_t rowbytes = static_cast<size_t>(width) * ((bits + 7) / 8);
    frame.pixels.resize(rowbytes * height);
    for (uint32_t y = 0; y < height && pixels; ++y)
        std::memcpy(&frame.pixels[y * rowbytes], pixels + static_cast<ptrdiff_t>(y) * pitch, rowbytes);
    if (pixels == nullptr) std::fill(frame.pixels.begin(), frame.pixels.end(), uint8_t{0});
    if (palette)
        std::memcpy(frame.palette.data(), palette, sizeof frame.palette);
    else
        frame.palette = {};

    std::string dump = HOST_settings().dump;
    {
        std::lock_guard lock(g_mutex);
        frame.number = ++g_count;
        g_last = frame;
    }
    HOST_videoframe(frame);
    const HostSettings& settings = HOST_settings();
    const uint32_t every = settings.dump_every;
    const bool inrange =
        frame.number >= settings.dump_from && (settings.dump_to == 0 || frame.number <= settings.dump_to);
    if (!dump.empty() && inrange && (every <= 1 || frame.number % every == 0)) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame%06u.ppm", frame.number);
        HOST_framewriteppm(frame, dump + name);
    }
    uint32_t fault = HOST_settings().fault_frame;
    if (fault != 0 && frame.number == fault) faultnow();
}

uint32_t HOST_framecount()
{
    std::lock_guard lock(g_mutex);
    return g_count;
}

bool HOST_framelast(HostFrame* out)
{
    std::lock_guard lock(g_mutex);
    if (g_last.number == 0) return false;
    if (out) *out = g_last;
    return true;
}

uint32_t HOST_framepixel(const HostFrame& frame, uint32_t x, uint32_t y)
{
    if (x >= frame.width || y >= frame.height) return 0;
    uint32_t bytes = (frame.bits + 7) / 8;
    size_t at = (static_cast<size_t>(y) * frame.width + x) * bytes;
    if (at + bytes > frame.pixels.size()) return 0;
    uint32_t value = 0;
    for (uint32_t i = 0; i < bytes; ++i)
        value |= uint32_t{frame.pixels[at + i]} << (8 * i);
    return value;
}

uint32_t HOST_framergb(const HostFrame& frame, uint32_t x, uint32_t y)
{
    if (x >= frame.width || y >= frame.height) return 0;
    uint32_t pixel = HOST_framepixel(frame, x, y);
    if (frame.bits == 8) return frame.palette[pixel & 255] & 0xFFFFFF;
    return widen(pixel, frame.redmask) << 16 | widen(pixel, frame.greenmask) << 8 | widen(pixel, frame.bluemask);
}

bool HOST_framewriteppm(const HostFrame& frame, const std::string& path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << "P6\n" << frame.width << ' ' << frame.height << "\n255\n";
    // HOST_framergb's colours, with each mask's widening looked up in a table
    // made once a frame: a call a pixel was a third of a dumping run's time.
    const FrameChannel red(frame.redmask), green(frame.greenmask), blue(frame.bluemask);
    const uint32_t bytes = (frame.bits + 7) / 8;
    const size_t whole = bytes ? frame.pixels.size() / bytes : 0; // the pixels the buffer holds
    std::vector<char> row(static_cast<size_t>(frame.width) * 3);
    for (uint32_t y = 0; y < frame.height; ++y) {
        for (uint32_t x = 0; x < frame.width; ++x) {
            const size_t at = static_cast<size_t>(y) * frame.width + x;
            uint32_t pixel = 0;
            for (uint32_t i = 0; at < whole && i < bytes; ++i)
                pixel |= uint32_t{frame.pixels[at * bytes + i]} << (8 * i);
            const uint32_t rgb = frame.bits == 8 ? frame.palette[pixel & 255] & 0xFFFFFF
                                                 : red.wide(pixel) << 16 | green.wide(pixel) << 8 | blue.wide(pixel);
            row[3 * x] = static_cast<char>(rgb >> 16);
            row[3 * x + 1] = static_cast<char>(rgb >> 8);
            row[3 * x + 2] = static_cast<char>(rgb);
        }
        out.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
    return static_cast<bool>(out);
}

void HOST_framereset()
{
    std::lock_guard lock(g_mutex);
    g_last = HostFrame{};
    g_count = 0;
}
