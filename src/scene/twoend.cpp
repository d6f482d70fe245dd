// Two-endpoint objects (display type 10): a line on the ground between two
// display objects, 15 segments whose inner points shimmer a few world units
// about the straight line from frame to frame.  What both programs share:
// the instance size, the update, the heading hook and the points' steps;
// each program creates and draws the line its own way.
#include "graphics/objtypes.h"
#include "platform/rand.h"
#include "scene/vlist.h"

const uint32_t TWOEND_instancebytes = sizeof(TwoEndpointInstance);

namespace {

uint16_t TWOEND_noheading(const DisplayObject*)
{
    return 0;
}

} // namespace

uint16_t (*TWOEND_headinghook)(const DisplayObject* endpoint) = TWOEND_noheading;

int32_t TWOEND_update(DisplayObject*)
{
    return 0;
}

void TWOEND_targets(const int32_t a[2], const int32_t b[2], ShortPoint* target)
{
    const int32_t dx = b[0] - a[0], dy = b[1] - a[1];
    for (int32_t i = 0; i < int32_t(TWOEND_POINTS); ++i) {
        target[i].x = static_cast<int16_t>(a[0] + i * dx / 15);
        target[i].y = static_cast<int16_t>(a[1] + i * dy / 15);
        target[i].z = 0;
    }
}

int16_t TWOEND_jitter(int32_t target, int32_t drawn, int32_t previoustarget, int32_t previousdrawn)
{
    const int32_t m = ((target - drawn) + (previoustarget - previousdrawn)) / 2;
    if (m < 0) return static_cast<int16_t>(target + int32_t(RAND_range(4)));
    if (m > 0) return static_cast<int16_t>(target - int32_t(RAND_range(4)));
    return static_cast<int16_t>(target);
}

void TWOEND_jitterline(const ShortPoint* target, ShortPoint* drawn)
{
    drawn[0] = target[0];
    for (uint32_t i = 1; i < TWOEND_POINTS; ++i) {
        drawn[i].x = TWOEND_jitter(target[i].x, drawn[i].x, target[i - 1].x, drawn[i - 1].x);
        drawn[i].y = TWOEND_jitter(target[i].y, drawn[i].y, target[i - 1].y, drawn[i - 1].y);
        drawn[i].z = 0;
    }
}
