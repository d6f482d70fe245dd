// The likeness check of two frames by 4 x 4 box averages.
#include "support/likeness.h"

#include <cstdio>
#include <cstdlib>

namespace support {

namespace {

// The 4 x 4 average of each channel of the cell at (cx, cy).
void average(const PpmImage& image, uint32_t cx, uint32_t cy, int32_t out[3])
{
    uint32_t sum[3] = {0, 0, 0};
    // The caller must pass a cell that lies wholly inside the image, since nothing here checks the
    // bounds.
    for (uint32_t y = cy * LIKENESS_CELL; y < (cy + 1) * LIKENESS_CELL; ++y)
        for (uint32_t x = cx * LIKENESS_CELL; x < (cx + 1) * LIKENESS_CELL; ++x) {
            const uint32_t p = image.rgb[static_cast<size_t>(y) * image.width + x];
            sum[0] += p >> 16 & 255, sum[1] += p >> 8 & 255, sum[2] += p & 255;
        }
    // The division drops the fraction: a channel sum of 4079 over 16 pixels gives 254, not 255.
    for (int k = 0; k < 3; ++k)
        out[k] = static_cast<int32_t>(sum[k] / (LIKENESS_CELL * LIKENESS_CELL));
}

// Right and bottom edges are exclusive. A mask with left 7 and right 12 takes out cells 1 and 2,
// while cell 3, which starts at pixel 12, is still compared.
bool masked(const std::vector<LikenessMask>& masks, uint32_t cx, uint32_t cy)
{
    const uint32_t l = cx * LIKENESS_CELL, t = cy * LIKENESS_CELL;
    for (const LikenessMask& m : masks)
        if (l < m.right && l + LIKENESS_CELL > m.left && t < m.bottom && t + LIKENESS_CELL > m.top) return true;
    return false;
}

} // namespace

Likeness likeness(const PpmImage& a, const PpmImage& b, const std::vector<LikenessMask>& masks,
                  const LikenessBounds& bounds)
{
    Likeness out;
    // The size check also keeps every later index inside both pixel arrays. The early return
    // leaves cells at 0 and alike false.
    if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size() ||
        a.rgb.size() != size_t(a.width) * a.height)
        return out;
    uint64_t agree = 0, difference = 0;
    // Only whole cells count: a width of 642 gives 160 cells, and the last 2 columns are not
    // looked at.
    for (uint32_t cy = 0; cy < a.height / LIKENESS_CELL; ++cy)
        for (uint32_t cx = 0; cx < a.width / LIKENESS_CELL; ++cx) {
            if (masked(masks, cx, cy)) continue;
            int32_t ca[3], cb[3];
            average(a, cx, cy, ca);
            average(b, cx, cy, cb);
            bool agrees = true;
            for (int k = 0; k < 3; ++k) {
                const int32_t d = std::abs(ca[k] - cb[k]);
                // Agreeing cells add their difference too, so a slight shift over the whole frame
                // can still fail: 10 on every channel passes a channel bound of 24 but gives a
                // mean of 10, above 6.
                difference += static_cast<uint64_t>(d);
                agrees = agrees && d <= bounds.channel;
            }
            agree += agrees;
            ++out.cells;
        }
    // With every cell masked, or a frame smaller than one cell, there is nothing to divide by and
    // the frames stay not alike.
    if (!out.cells) return out;
    out.agreeing = double(agree) / out.cells;
    out.meandiff = double(difference) / (3.0 * out.cells);
    out.alike = out.agreeing >= bounds.agreeing && out.meandiff <= bounds.meandiff;
    return out;
}

LikenessKind likenesskind(uint32_t rgb)
{
    const int32_t red = int32_t(rgb >> 16 & 255), green = int32_t(rgb >> 8 & 255), blue = int32_t(rgb & 255);
    // Brightness is tested before green, so a pale green such as (150, 200, 150), with sum 500,
    // counts as light.
    if (red + green + blue > 420) return LikenessKind::light;
    if (green > red + 15 && green > blue + 15) return LikenessKind::grass;
    return LikenessKind::other;
}

Likeness kindlikeness(const PpmImage& a, const PpmImage& b, const std::vector<LikenessMask>& masks, double agreeing)
{
    Likeness out;
    if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size() ||
        a.rgb.size() != size_t(a.width) * a.height)
        return out;
    uint64_t agree = 0;
    for (uint32_t y = 0; y < a.height; ++y)
        for (uint32_t x = 0; x < a.width; ++x) {
            bool hidden = false;
            // Here a mask hides just the pixels inside it, whereas likeness() drops each whole
            // cell it touches.
            for (const LikenessMask& m : masks)
                hidden = hidden || (x >= m.left && x < m.right && y >= m.top && y < m.bottom);
            if (hidden) continue;
            const size_t at = size_t(y) * a.width + x;
            agree += likenesskind(a.rgb[at]) == likenesskind(b.rgb[at]);
            ++out.cells;
        }
    if (!out.cells) return out;
    out.agreeing = double(agree) / out.cells;
    out.alike = out.agreeing >= agreeing;
    return out;
}

std::string describe(const Likeness& l)
{
    char text[128];
    std::snprintf(text, sizeof text, "%u cells, %.2f %% agreeing, mean channel difference %.2f", l.cells,
                  100.0 * l.agreeing, l.meandiff);
    return text;
}

} // namespace support
