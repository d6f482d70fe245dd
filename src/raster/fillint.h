// Helpers the fillers share: 32-bit arithmetic that wraps as the fillers'
// registers do, the drawing bounds and the target's rows.
#pragma once

#include "raster/fill.h"
#include "raster/setupint.h"

#include <algorithm>
#include <cstdint>

inline int32_t RAST_sub32(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

inline int32_t RAST_mul32(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// ((end - start) << 16) / rows in 32 bits, truncated toward zero.
inline int32_t RAST_edgestep(int32_t start, int32_t end, int32_t rows)
{
    const auto numerator = static_cast<int32_t>(static_cast<uint32_t>(RAST_sub32(end, start)) << 16);
    return static_cast<int32_t>(int64_t{numerator} / rows);
}

// A rectangle of pixels: columns l to r - 1, rows t to b - 1.
struct FillBounds {
    int32_t l, t, r, b;

    bool inside(int32_t x, int32_t y) const { return x >= l && x < r && y >= t && y < b; }
    FillBounds meet(const FillBounds& o) const
    {
        return {std::max(l, o.l), std::max(t, o.t), std::min(r, o.r), std::min(b, o.b)};
    }
};

// The target surface, the clip rectangle, and the two together (16-bit).
// A row holds no more pixels than its bytes have room for: a 16-bit member
// forced onto an 8-bit target stops at half the row.
inline FillBounds RAST_surfacebounds(bool wide)
{
    const uint64_t rowbytes = std::min<uint64_t>(uint64_t{RAST_target.width} * (RAST_targetdepth == 16 ? 2 : 1),
                                                 RAST_target.pitch > 0 ? uint64_t(RAST_target.pitch) : 0);
    const uint64_t room = rowbytes / (wide ? 2 : 1);
    return {0, 0, static_cast<int32_t>(std::min<uint64_t>({RAST_target.width, room, INT32_MAX})),
            static_cast<int32_t>(std::min<uint32_t>(RAST_target.height, INT32_MAX))};
}
inline FillBounds RAST_clipbounds()
{
    return {RAST_clipleft(), RAST_cliptop(), RAST_clipright, RAST_clipbottom};
}
inline FillBounds RAST_fullbounds()
{
    return RAST_clipbounds().meet(RAST_surfacebounds(true));
}

// The row step of a target of the given depth: 16-bit targets step by the
// pitch rounded down to an even number of bytes.
inline int32_t RAST_rowpitch(bool wide)
{
    return wide ? (RAST_target.pitch & ~1) : RAST_target.pitch;
}

inline uint8_t* RAST_row(int32_t y, bool wide)
{
    return RAST_target.pixels + static_cast<ptrdiff_t>(y) * RAST_rowpitch(wide);
}

// Whole pixels from 16.16 by the sub-pixel shift (floor).
inline int32_t RAST_snap(int32_t value)
{
    return value >> std::min<uint8_t>(RAST_subpixelshift, 31);
}

// The texel of a 16.16 position in a 256 x 256 page.
inline uint32_t RAST_texel(int32_t u, int32_t v)
{
    return (static_cast<uint32_t>(v) >> 8 & 0xFF00) | (static_cast<uint32_t>(u) >> 16 & 0xFF);
}
