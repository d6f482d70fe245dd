// Box objects (display type 17): creation, the setters, and the walks of the
// plain and marching outlines that each program's draw turns into lines.
#include "graphics/box.h"
#include "graphics/objtypes.h"

#include <algorithm>
#include <limits>

const uint32_t BOX_instancebytes = sizeof(BoxPrimInstance);

namespace {

BoxPrimInstance* BOX_instance(const DisplayObject* object)
{
    return static_cast<BoxPrimInstance*>(object->instance);
}

// A whole layout value as 16.16; values far outside any screen wrap instead
// of overflowing.
int32_t BOX_fixed(int64_t value)
{
    return static_cast<int32_t>(value * 65536);
}

// One dashed edge from start to end (16.16 along the edge) at the fixed
// coordinate across it: the colour ramp repeats every dash length, shifted
// by the phase, and lines outside [start, end] are cut to it.
struct BoxRun {
    BoxLineRoutine line;
    void* user;
    bool row; // along x; else along y
    int32_t across;
    BoxColour a, b;

    void segment(int64_t from, int64_t to) const
    {
        if (from >= to) return;
        auto f = static_cast<int32_t>(from), t = static_cast<int32_t>(to);
        if (row)
            line(user, f, across, t, across, a, b);
        else
            line(user, across, f, across, t, a, b);
    }

    void draw(int32_t start, int32_t end, int32_t budget, int32_t dash, int32_t phase) const
    {
        const int64_t s = static_cast<int64_t>(start) << 16;
        const int64_t e = static_cast<int64_t>(end) << 16;
        // Without a dash length the pattern would never advance: one ramp
        // covers the edge.
        if (dash <= 0) {
            segment(s, e);
            return;
        }
        const int64_t period = static_cast<int64_t>(dash) << 16;
        int64_t m = s + phase;
        if (phase > 0) segment(s, std::min(m, e));
        while (budget > 0) {
            const int64_t n = m + period;
            const int64_t stop = std::min(e, n);
            segment(std::max(m, s), stop);
            budget = (e < n ? 0 : budget) - dash;
            m = n;
        }
        if (m < e) segment(m, e);
    }
};

// The phase for this frame: one dash length off when it has passed one, then
// the frame's advance.  A phase that outran several dash lengths (frames
// longer than the pattern's period) is brought back into one period, so that
// it stays bounded.
int32_t BOX_advancephase(const BoxPrimInstance* box, uint32_t ticks)
{
    const int64_t length = static_cast<int64_t>(box->dashlength) << 16;
    int64_t phase = box->phase;
    if (phase > length) phase -= length;
    if (length > 0 && phase > length) phase %= length;
    // A zero divisor would divide by zero; such a pattern stands still.
    const int64_t step = box->divisor ? (static_cast<int64_t>(ticks) << 16) / box->divisor : 0;
    phase += step * box->speed;
    return static_cast<int32_t>(std::min<int64_t>(phase, std::numeric_limits<int32_t>::max()));
}

} // namespace

void BOX_create(DisplayObject* object, const void* parameters)
{
    OBJ_resetrecord(object);
    BoxPrimInstance* box = BOX_instance(object);
    *box = parameters ? *static_cast<const BoxPrimInstance*>(parameters) : BoxPrimInstance{};
    box->phase = 0;
}

BoxPrimInstance* BOX_setposition(DisplayObject* object, int16_t x, int16_t y)
{
    BoxPrimInstance* box = BOX_instance(object);
    box->x = x;
    box->y = y;
    return box;
}

void BOX_getposition(const DisplayObject* object, int16_t* x, int16_t* y)
{
    const BoxPrimInstance* box = BOX_instance(object);
    if (x) *x = box->x;
    if (y) *y = box->y;
}

BoxPrimInstance* BOX_setsecondcolour(DisplayObject* object, uint8_t red, uint8_t green, uint8_t blue)
{
    BoxPrimInstance* box = BOX_instance(object);
    box->second = {red, green, blue};
    return box;
}

BoxPrimInstance* BOX_setfirstcolour(DisplayObject* object, uint8_t red, uint8_t green, uint8_t blue)
{
    BoxPrimInstance* box = BOX_instance(object);
    box->first = {red, green, blue};
    return box;
}

BoxPrimInstance* BOX_setsize(DisplayObject* object, int16_t width, int16_t height)
{
    BoxPrimInstance* box = BOX_instance(object);
    box->width = width;
    box->height = height;
    return box;
}

void BOX_getsize(const DisplayObject* object, int16_t* width, int16_t* height)
{
    const BoxPrimInstance* box = BOX_instance(object);
    if (width) *width = box->width;
    if (height) *height = box->height;
}

void BOX_walkoutline(const BoxPrimInstance* box, BoxLineRoutine line, void* user)
{
    const int32_t left = BOX_fixed(box->x), top = BOX_fixed(box->y);
    const int32_t right = BOX_fixed(box->x + box->width), bottom = BOX_fixed(box->y + box->height);
    line(user, right, top, left, top, box->first, box->second);
    line(user, left, top, left, bottom, box->first, box->second);
    line(user, left, bottom, right, bottom, box->first, box->second);
    line(user, right, bottom, right, top, box->first, box->second);
}

void BOX_walkrunning(BoxPrimInstance* box, uint32_t ticks, BoxLineRoutine line, void* user)
{
    box->phase = BOX_advancephase(box, ticks);
    const int32_t x = box->x, y = box->y, w = box->width, h = box->height;
    const int32_t dash = box->dashlength, phase = box->phase;
    // Top and right run with the phase; bottom and left against it with the
    // colours swapped, so the dashes travel around the frame.
    const BoxRun top = {line, user, true, BOX_fixed(y + 1), box->first, box->second};
    const BoxRun right = {line, user, false, BOX_fixed(x + w + 1), box->first, box->second};
    const BoxRun bottom = {line, user, true, BOX_fixed(y + h + 1), box->second, box->first};
    const BoxRun left = {line, user, false, BOX_fixed(x + 1), box->second, box->first};
    top.draw(x + 1, x + w, w, dash, phase);
    right.draw(y + 1, y + h, h, dash, phase);
    bottom.draw(x + 1, x + w, w, dash, -phase);
    left.draw(y + 1, y + h + 1, h, dash, -phase);
}
