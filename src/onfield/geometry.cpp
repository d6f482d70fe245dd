// Field geometry: the heading of a vector, a vector from a heading, octants,
// true lengths and the whole-yard measures of the rules and texts.
#include "onfield/phys.h"
#include "scene/fixmath.h"
#include "scene/hooks.h"

namespace {
bool nearaxis(int32_t x)
{
    return x >= -254 && x <= 254;
}
} // namespace

int32_t PHYS_vectorangle(FieldVector vector)
{
    if (nearaxis(vector.x)) return vector.y >= 0 ? 0 : 2048;
    int32_t b = 1024 - FIX_atan2(vector.x, vector.y);
    if (b < 0) b += 4096;
    return b > 4096 ? b - 4096 : b;
}

int32_t PHYS_anglevector(int32_t angle, FieldVector* out, int32_t length)
{
    out->x = static_cast<int32_t>((static_cast<int64_t>(length) * FIX_sin(angle)) >> 16);
    out->y = static_cast<int32_t>((static_cast<int64_t>(length) * FIX_cos(angle)) >> 16);
    return out->y;
}

int32_t PHYS_vectoroctant(FieldVector vector)
{
    if (nearaxis(vector.x)) return vector.y < 0 ? 4 : 0;
    return ((1280 - FIX_atan2(vector.x, vector.y)) >> 9) & 7;
}

int32_t PHYS_vectorlength(FieldVector vector)
{
    int32_t a = FX_mul(vector.y >> 4, vector.y >> 4, 16);
    int32_t b = FX_mul(vector.x >> 4, vector.x >> 4, 16);
    int32_t sum = static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
    if (sum < 0) return 0x7FFFFFFF;
    return static_cast<int32_t>(static_cast<uint32_t>(FIX_sqrt(sum)) << 4);
}

int32_t PHYS_yardsbetween(int32_t from, int32_t to)
{
    if (to < from) {
        int32_t diff = from - to;
        return -(diff / 16 + (diff % 16 > 7 ? 1 : 0));
    }
    int32_t diff = to - from;
    return diff / 16 + (diff % 16 >= 8 ? 1 : 0);
}

int32_t PHYS_yardline(int32_t position)
{
    int32_t a = 800 - (position < 0 ? -position : position);
    int32_t line = a / 16 + (a % 16 > 7 ? 1 : 0);
    return line < 1 ? 1 : line;
}

namespace {

// The scene places its posts, particles and pairs by the field geometry.
[[maybe_unused]] const bool scenehookset = [] {
    SCENE_hooks.vectorangle = PHYS_vectorangle;
    SCENE_hooks.anglevector = PHYS_anglevector;
    SCENE_hooks.vectorlength = PHYS_vectorlength;
    return true;
}();

} // namespace
