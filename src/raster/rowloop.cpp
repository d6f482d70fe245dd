// The row loops: per row the columns from ceil(left x) to ceil(right x) - 1,
// one span call, then both edges step one row down.  The left edge carries
// the plane's u and v at its first column; the column change of each row
// (k or k + 1) picks the precomputed step.
#include "raster/edge.h"
#include "raster/setup.h"
#include "raster/setupint.h"

template <bool Wide, bool Clip, bool Shade>
void RAST_rowloop(EdgeRecord* left, EdgeRecord* right, int32_t firstrow, int32_t rows)
{
    const SetupState& s = RAST_setup;
    const SpanRoutine span = s.slots[RAST_SLOTSPAN].code.span;
    const RasterTarget& target = RAST_target;
    const auto width = static_cast<int32_t>(target.width);
    constexpr int32_t pixelbytes = Wide ? 2 : 1;

    SpanRun run{};
    run.page = s.page;
    for (int32_t row = firstrow; row < firstrow + rows; ++row) {
        const int32_t firstcolumn = RAST_ceilwhole(left->x);
        const int32_t endcolumn = RAST_ceilwhole(right->x);
        // The clipping loop cuts the columns to the surface and moves the
        // texels and the shade along.  Without clipping every corner lies
        // inside the surface; the bounds still hold the columns there should
        // the edges' rounding stray by a column.
        const int32_t first = firstcolumn < 0 ? 0 : firstcolumn;
        const int32_t end = endcolumn > width ? width : endcolumn;
        if (end > first) {
            int32_t u = left->u, v = left->v, shade = 0, shadestep = 0;
            if constexpr (Shade) {
                shade = left->shade;
                const auto n = static_cast<uint32_t>(endcolumn - firstcolumn - 1);
                const float r = n < RAST_RECIPROCALS ? RAST_reciprocals[n] : 1.0f / static_cast<float>(n);
                const auto across =
                    static_cast<int32_t>(static_cast<uint32_t>(right->shade) - static_cast<uint32_t>(left->shade));
                shadestep = RAST_round32(static_cast<double>(across) * static_cast<double>(r));
            }
            if (Clip && first != firstcolumn) {
                const int32_t cut = first - firstcolumn;
                u = RAST_add32(u, RAST_round32(cut * s.dudx * 65536.0));
                v = RAST_add32(v, RAST_round32(cut * s.dvdx * 65536.0));
                shade = static_cast<int32_t>(static_cast<uint32_t>(shade) +
                                             static_cast<uint32_t>(cut) * static_cast<uint32_t>(shadestep));
            }
            run.u = (static_cast<uint32_t>(u) >> 16) & 0xFF;
            run.v = (static_cast<uint32_t>(v) >> 16) & 0xFF;
            run.ufrac = static_cast<uint32_t>(u) << 16;
            run.vfrac = static_cast<uint32_t>(v) << 16;
            const ptrdiff_t offset = s.rows[row] + ptrdiff_t{first} * pixelbytes;
            run.destination = target.pixels + offset;
            run.count = static_cast<uint32_t>(end - first);
            run.parity = static_cast<uint32_t>(offset + row) & 1;
            run.shade = shade;
            run.shadestep = shadestep;
            span(&run);
        }

        left->x = RAST_add32(left->x, left->xstep);
        const int32_t change = RAST_ceilwhole(left->x) - firstcolumn;
        if (change == left->k || change == left->k + 1) {
            left->u = RAST_add32(left->u, left->ustep[change - left->k]);
            left->v = RAST_add32(left->v, left->vstep[change - left->k]);
        } else {
            left->u = RAST_add32(left->u, RAST_round32(change * s.dudx * 65536.0));
            left->v = RAST_add32(left->v, RAST_round32(change * s.dvdx * 65536.0));
        }
        left->u = RAST_add32(left->u, s.dudy);
        left->v = RAST_add32(left->v, s.dvdy);
        right->x = RAST_add32(right->x, right->xstep);
        if constexpr (Shade) {
            left->shade = RAST_add32(left->shade, left->shadestep);
            right->shade = RAST_add32(right->shade, right->shadestep);
        }
    }
}

template void RAST_rowloop<true, true, true>(EdgeRecord*, EdgeRecord*, int32_t, int32_t);
template void RAST_rowloop<true, false, true>(EdgeRecord*, EdgeRecord*, int32_t, int32_t);
template void RAST_rowloop<false, true, true>(EdgeRecord*, EdgeRecord*, int32_t, int32_t);
template void RAST_rowloop<false, false, true>(EdgeRecord*, EdgeRecord*, int32_t, int32_t);
template void RAST_rowloop<true, true, false>(EdgeRecord*, EdgeRecord*, int32_t, int32_t);
template void RAST_rowloop<true, false, false>(EdgeRecord*, EdgeRecord*, int32_t, int32_t);
template void RAST_rowloop<false, true, false>(EdgeRecord*, EdgeRecord*, int32_t, int32_t);
template void RAST_rowloop<false, false, false>(EdgeRecord*, EdgeRecord*, int32_t, int32_t);
