// Flight physics: one integration step with gravity, ground friction and the
// field's bounds, the wind on a free ball, the landing prediction.
#include "onfield/phys.h"
#include "game/state.h"
#include "onfield/figure.h"
#include "onfield/play.h"
#include "platform/rand.h"
#include "scene/fixmath.h"
#include "scene/view.h"

#include <initializer_list>

// Moves field objects in 16.16 fixed point and forecasts where a flight ends. PHYS_integrate
// changes the speeds first, by gravity and then PHYS_friction, and moves the object with the new
// speeds inside PHYS_bounds. PHYS_gust varies PHYS_windspeed, which PHYS_wind and PHYS_windspot
// both read, so the marked landing spot drifts the same way as the object in the air.
FieldBounds PHYS_bounds = {-528, 528, -1024, 1024};
int32_t PHYS_winddirection = 0;
int32_t PHYS_windspeed = 0;
int32_t PHYS_basewind = 0;
int32_t PHYS_traction = 0x10000;
int32_t PHYS_goalplane = 0;

namespace {

// n x v as the 32-bit machine gave it (wrapping).
int32_t times(int32_t n, int32_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(n) * static_cast<uint32_t>(v));
}

int32_t add(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Clamps a coordinate by its whole sixteenths.
int32_t clamp(int32_t value, int16_t low, int16_t high)
{
    // Only the whole part is compared: with limits of -528 and 528, 528.5 passes unchanged, while
    // -528.25 shifts down to -529 and is set to -528.
    int32_t sixteenths = value >> 16;
    if (sixteenths < low) return static_cast<int32_t>(static_cast<uint32_t>(low) << 16);
    if (sixteenths > high) return static_cast<int32_t>(static_cast<uint32_t>(high) << 16);
    return value;
}

int32_t winddirection()
{
    bool flipped = GAME_mainview != nullptr && VIEW_isflipped(GAME_mainview) != 0;
    return PHYS_winddirection + (flipped ? 2047 : 0);
}

} // namespace

int32_t PHYS_integrate(DisplayObject* object, int32_t ticks)
{
    if (BODY_has(object, BODY_GRAVITY) && object->z != 0)
        BODY_vz(object) = add(BODY_vz(object), -times(ticks, BODY_gravity(object)));
    PHYS_friction(object, ticks);
    object->x = clamp(add(object->x, times(ticks, BODY_vx(object))), PHYS_bounds.xmin, PHYS_bounds.xmax);
    object->y = clamp(add(object->y, times(ticks, BODY_vy(object))), PHYS_bounds.ymin, PHYS_bounds.ymax);
    object->z = add(object->z, times(ticks, BODY_vz(object)));
    if (object->z < 0 && !BODY_has(object, BODY_KEEPFALLING)) {
        object->z = 0;
        BODY_vz(object) = 0;
    }
    return BODY_vx(object) != 0 || BODY_vy(object) != 0 ? 1 : 0;
}

void PHYS_friction(DisplayObject* object, int32_t ticks)
{
    if (!BODY_has(object, BODY_FRICTION) || object->z != 0) return;
    // Heavier objects slow less, and the cap at -1 keeps k negative so that friction can't add
    // speed. Mass 300 gives -100, then -125; one tick at traction 0x10000 makes it -63, which
    // takes about 63/1024 of the speed.
    int32_t k = BODY_mass(object) / 2 - 250;
    if (k > -1) k = -1;
    k = 5 * k / 4;
    k = static_cast<int32_t>((static_cast<int64_t>(k) * ticks * PHYS_traction) >> 17);
    int32_t stop = BODY_stopspeed(object);
    for (int32_t* v : {&BODY_vx(object), &BODY_vy(object)}) {
        if (*v == 0) continue;
        *v = add(*v, static_cast<int32_t>((static_cast<int64_t>(*v >> 2) * k) >> 8));
        // Small speeds need this cut-off: a speed of 3 gives 3 >> 2 = 0, so the line above would
        // never reduce it.
        if ((*v > 0 && *v < stop) || (*v < 0 && *v > -stop)) *v = 0;
    }
}

void PHYS_wind(DisplayObject* object, int32_t ticks)
{
    if (object->z <= 0) return;
    int32_t d = winddirection();
    int64_t g = static_cast<int64_t>(ticks) * PHYS_windspeed << 8;
    BODY_vy(object) = add(BODY_vy(object), static_cast<int32_t>((g * FIX_cos(d)) >> 16 >> 8));
    BODY_vx(object) = add(BODY_vx(object), static_cast<int32_t>((g * FIX_sin(d)) >> 16 >> 8));
}

void PHYS_windspot(int32_t ticks)
{
    int32_t d = winddirection();
    // Half the square of the time sums a steady push: 60 ticks at speed 10 give 1800 * 10 = 18000.
    // The time is a plain tick count, unlike the 16.16 one from PHYS_predictlanding.
    int64_t r = static_cast<int64_t>(ticks * ticks / 2) * PHYS_windspeed;
    ONF_play.landing.x = add(ONF_play.landing.x, static_cast<int32_t>((r * FIX_sin(d)) >> 16));
    ONF_play.landing.y = add(ONF_play.landing.y, static_cast<int32_t>((r * FIX_cos(d)) >> 16));
}

int32_t PHYS_gust()
{
    int32_t b = PHYS_basewind;
    if (b == 0) return 1;
    // The speed wanders within a of the base wind. A base of 300 gives a = 100, a step of 6 less a
    // draw from RAND_range(12), and a band of 200 to 400.
    int32_t a = b / 3 > 66 ? b / 3 : 66;
    PHYS_windspeed += a / 16 - static_cast<int32_t>(RAND_range(static_cast<uint32_t>(a >> 3)));
    if (PHYS_windspeed < 10) PHYS_windspeed = 10;
    if (PHYS_windspeed > b + a)
        PHYS_windspeed = b + a - static_cast<int32_t>(RAND_range(20));
    else if (PHYS_windspeed < b - a)
        PHYS_windspeed = b - a + static_cast<int32_t>(RAND_range(20));
    return 1;
}

void PHYS_addvelocity(DisplayObject* object, const FieldVector3* vector)
{
    BODY_vx(object) = add(BODY_vx(object), vector->x);
    BODY_vy(object) = add(BODY_vy(object), vector->y);
    BODY_vz(object) = add(BODY_vz(object), vector->z);
}

void PHYS_predictlanding(DisplayObject* object, LandingSpot* out)
{
    if (object->z == 0) {
        *out = {object->x, object->y, 0};
        return;
    }
    int32_t g = BODY_gravity(object);
    int32_t vz = BODY_vz(object);
    int32_t square = add(FX_mul(vz, vz, 16), FX_mul(2 * g, object->z, 16));
    int32_t d = FIX_sqrt(square);
    int32_t top = add(-d, -vz);
    // The division is split to stay within 32 bits: g drops 8 bits before it and the quotient
    // gains 8 after it. With g = 0x800 and top = -0x20000, the quotient by -8 is 0x4000 and t is
    // 0x400000, or 64 ticks.
    int32_t divisor = -g >> 8;
    int32_t t = divisor == 0 ? top : static_cast<int32_t>(static_cast<uint32_t>(top / divisor) << 8);
    out->x = add(object->x, FX_mul(BODY_vx(object), t, 16));
    out->y = add(object->y, FX_mul(BODY_vy(object), t, 16));
    out->t = t;
}

void PHYS_setbounds(int16_t xmin, int16_t xmax, int16_t ymin, int16_t ymax)
{
    PHYS_bounds = {xmin, xmax, ymin, ymax};
}
