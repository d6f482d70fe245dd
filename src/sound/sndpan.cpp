// Left and right levels of a channel: the linear pan split and the placement
// by angle, which inverts one side's phase for sounds from behind.
#include <algorithm>
#include <cstdlib>

#include "scene/fixmath.h"
#include "sound/driver.h"

namespace {

// Names the side whose sign SND_panplace flips; kNone leaves both as they are.
enum Side { kNone, kLeft, kRight };

void anglelevels(int32_t angle, int32_t volume, int32_t* left, int32_t* right)
{
    // The shift keeps the angle's top 12 bits as the sine index. With a sine of 0 both sides get
    // the full volume; with 65536 the left falls to 0 and the right doubles, so 100 becomes 200
    // and is held at 127.
    int32_t s = FIX_sin((angle & 0xFFFF) >> 4);
    *left = static_cast<int32_t>(std::min<int64_t>(127, static_cast<int64_t>(65536 - s) * volume >> 16));
    *right = static_cast<int32_t>(std::min<int64_t>(127, static_cast<int64_t>(65536 + s) * volume >> 16));
}

} // namespace

void SND_panlinear(int32_t pan, int32_t volume, int32_t* left, int32_t* right)
{
    *left = volume;
    *right = volume;
    // Only the side away from the pan is lowered: volume 100 at pan 32 gives left 100 and right
    // 50.
    if (pan < 64)
        *right = *right * pan / 64;
    else if (pan > 64)
        *left = *left * (127 - pan) / 64;
}

void SND_panplace(int32_t angle, int32_t volume, int32_t* left, int32_t* right)
{
    // The outputs also carry input: their old values choose the quadrant and the signs, so they
    // are read before being overwritten.
    int32_t x = *left;
    int32_t z = *right;
    int32_t l, r;
    anglelevels(angle, volume, &l, &r);
    int32_t quadrant;
    if (x < 0 && z < 0)
        quadrant = x < z ? 1 : 2;
    else if (x >= 0 && z >= 0)
        quadrant = x < z ? 2 : 1;
    else
        quadrant = std::abs(x) > std::abs(z) ? 4 : 3;
    int32_t a = angle & 0xFFFF;
    bool front = a < 0x4000 || a >= 0xC000;
    Side invert;
    if (front)
        invert = quadrant < 3 ? kNone : (quadrant == 3 && l < r ? kLeft : kRight);
    else
        invert = quadrant > 2 ? kNone : (quadrant == 2 && l < r ? kLeft : kRight);
    // The input signs go on first, so an inversion can cancel one: in front, x = -10 and z = 20
    // with levels 60 and 100 invert the left, and -60 becomes 60 again.
    if (x < 0) l = -l;
    if (z < 0) r = -r;
    if (invert == kLeft) l = -l;
    if (invert == kRight) r = -r;
    *left = l;
    *right = r;
}

void SND_panangle(int32_t angle, int32_t volume, int32_t* left, int32_t* right)
{
    anglelevels(angle, volume, left, right);
    *left = std::abs(*left);
    *right = std::abs(*right);
}
