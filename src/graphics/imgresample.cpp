// The area-weighted resampler that builds mip levels: images are filtered as
// 8-8-8-8 work images, exact halves through the rasterizer's 2x2 halving.
#include "graphics/image.h"

#include "platform/heap.h"
#include "raster/resample.h"

#include <algorithm>
#include <bit>

namespace {

const PixelFormat RES_8888 = {32, PF_MASKED, 0, 0, 0, PAL_REDMASK, PAL_GREENMASK, PAL_BLUEMASK, PAL_ALPHAMASK, -1};
constexpr uint32_t RES_MAXPIXELS = 0x3FFFFFFF; // a work image's bytes must fit 32 bits

// Each destination pixel covers W x H cells of a grid refined by w and h; each
// source pixel covers w x h of them.  A channel is the overlap-weighted mean,
// rounded from one half.
void res_box(const uint32_t* in, uint32_t W, uint32_t H, uint32_t* out, uint32_t w, uint32_t h)
{
    for (uint32_t y = 0; y < h; ++y) {
        uint64_t top = static_cast<uint64_t>(y) * H, bottom = top + H; // rows [top, bottom)
        uint32_t j0 = static_cast<uint32_t>(top / h), j1 = static_cast<uint32_t>((bottom - 1) / h);
        for (uint32_t x = 0; x < w; ++x) {
            uint64_t left = static_cast<uint64_t>(x) * W, right = left + W;
            uint32_t i0 = static_cast<uint32_t>(left / w), i1 = static_cast<uint32_t>((right - 1) / w);
            uint64_t sum[4] = {0, 0, 0, 0};
            uint64_t total = 0;
            for (uint32_t j = j0; j <= j1; ++j) {
                uint64_t rows =
                    std::min<uint64_t>(bottom, (j + 1) * uint64_t{h}) - std::max<uint64_t>(top, j * uint64_t{h});
                for (uint32_t i = i0; i <= i1; ++i) {
                    uint64_t cols =
                        std::min<uint64_t>(right, (i + 1) * uint64_t{w}) - std::max<uint64_t>(left, i * uint64_t{w});
                    uint64_t weight = rows * cols;
                    uint32_t p = in[static_cast<size_t>(j) * W + i];
                    for (int c = 0; c < 4; ++c)
                        sum[c] += weight * ((p >> (8 * c)) & 0xFF);
                    total += weight;
                }
            }
            uint32_t pixel = 0;
            for (int c = 0; c < 4; ++c)
                pixel |= static_cast<uint32_t>((2 * sum[c] + total) / (2 * total)) << (8 * c);
            out[static_cast<size_t>(y) * w + x] = pixel;
        }
    }
}

} // namespace

void IMG_resample(const ImageDesc* source, const ImageDesc* destination)
{
    if (!source || !destination) return;
    uint32_t W = source->width, H = source->height, w = destination->width, h = destination->height;
    if (!W || !H || !w || !h) return;
    if (static_cast<uint64_t>(W) * H > RES_MAXPIXELS || static_cast<uint64_t>(w) * h > RES_MAXPIXELS) return;
    if (W > 0x7FFFFFFF / 4 || w > 0x7FFFFFFF / 4) return;

    uint32_t* big = static_cast<uint32_t*>(MEM_alloc(0, W * H * 4));
    uint32_t* small = static_cast<uint32_t*>(MEM_alloc(0, w * h * 4));
    if (big && small) {
        ImageDesc work = {W, H, static_cast<int32_t>(W * 4), &RES_8888, big};
        ImageDesc result = {w, h, static_cast<int32_t>(w * 4), &RES_8888, small};
        if (IMG_convert(source, &work)) {
            if (std::has_single_bit(W) && std::has_single_bit(H) && w == W / 2 && h == H / 2)
                RAST_downsample2x2(big, small, W, H, static_cast<int32_t>(W * 4), static_cast<int32_t>(w * 4));
            else
                res_box(big, W, H, small, w, h);
            IMG_convert(&result, destination);
        }
    }
    MEM_free(0, small);
    MEM_free(0, big);
}
