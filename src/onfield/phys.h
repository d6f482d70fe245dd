// Flight physics and field geometry: integration with gravity, friction and
// the field's bounds, wind, landing prediction, headings, lengths and the
// whole-yard measures; and the exact arithmetic helpers the field code shares.
#pragma once

#include "onfield/records/phys.h"

#include <cstdint>

struct DisplayObject;

int32_t PHYS_integrate(DisplayObject* object, int32_t ticks);
void PHYS_friction(DisplayObject* object, int32_t ticks);
void PHYS_wind(DisplayObject* object, int32_t ticks);
// Moves the marked landing spot (ONF_play.landing) by the wind drift of a flight.
void PHYS_windspot(int32_t ticks);
int32_t PHYS_gust();
void PHYS_addvelocity(DisplayObject* object, const FieldVector3* vector);
void PHYS_predictlanding(DisplayObject* object, LandingSpot* out);
void PHYS_setbounds(int16_t xmin, int16_t xmax, int16_t ymin, int16_t ymax);
int32_t PHYS_vectorangle(FieldVector vector);
int32_t PHYS_anglevector(int32_t angle, FieldVector* out, int32_t length);
int32_t PHYS_vectoroctant(FieldVector vector);
int32_t PHYS_vectorlength(FieldVector vector);
int32_t PHYS_yardsbetween(int32_t from, int32_t to);
int32_t PHYS_yardline(int32_t position);

// ---- exact arithmetic ------------------------------------------------------------------

// a x b >> shift with a 64-bit intermediate (16.16 products: shift 16; 12.20: 20).
inline int32_t FX_mul(int32_t a, int32_t b, int shift)
{
    return static_cast<int32_t>((static_cast<int64_t>(a) * b) >> shift);
}
// The octagonal distance: the larger component plus half the smaller.
inline int32_t PHYS_octdistance(int32_t dx, int32_t dy)
{
    int64_t ax = dx < 0 ? -static_cast<int64_t>(dx) : dx;
    int64_t ay = dy < 0 ? -static_cast<int64_t>(dy) : dy;
    int64_t d = ax > ay ? ax + ay / 2 : ay + ax / 2;
    return d > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(d);
}
// A 12-bit angle kept in 0..4095.
inline int32_t ANGLE_wrap(int32_t angle)
{
    return angle & 0xFFF;
}
// The signed difference a - b folded into -2048..2047.
inline int32_t ANGLE_fold(int32_t a, int32_t b)
{
    return ((a - b + 2048) & 0xFFF) - 2048;
}
