// The pose timing of replay playback: how far each actor's pose blend has
// run at the two frames of the pair shown, measured by the recorded ticks
// his pose was held before and after them.
#include "game/replayint.h"

#include "platform/bytes.h"

namespace {

// part / whole in 1/4096; a hold of no ticks has already run its course.
int32_t RPT_share(int32_t part, int32_t whole)
{
    return whole <= 0 ? RPT_WHOLE : part * RPT_WHOLE / whole;
}

// The recorded frames: from the window start up to the newest frame, round
// the ring.
struct RecordedSpan {
    int32_t window, newest;
    bool empty;
};

RecordedSpan RPT_span(const uint8_t* buffer)
{
    const int32_t window = BYTES_le16(buffer + RPB_WINDOW) % REPLAY_FRAMES;
    const int32_t next = BYTES_le16(buffer + RPB_NEXT) % REPLAY_FRAMES;
    return {window, (next + REPLAY_FRAMES - 1) % REPLAY_FRAMES, next == window};
}

// The ticks the actor held `pose` before frame `from`, back to the window
// start at most.
int32_t RPT_heldbefore(const uint8_t* buffer, const RecordedSpan& span, int32_t from, int32_t actor, uint32_t pose)
{
    int32_t ticks = 0;
    for (int32_t f = from, steps = 0; f != span.window && steps < REPLAY_FRAMES; ++steps) {
        const int32_t before = (f + REPLAY_FRAMES - 1) % REPLAY_FRAMES;
        if (RPB_pose(buffer, before, actor) != pose) break;
        ticks += RPB_ticks(buffer, f);
        f = before;
    }
    return ticks;
}

// The ticks the actor held `pose` after frame `from`, up to the newest frame
// at most.
int32_t RPT_heldafter(const uint8_t* buffer, const RecordedSpan& span, int32_t from, int32_t actor, uint32_t pose)
{
    int32_t ticks = 0;
    for (int32_t f = from, steps = 0; f != span.newest && steps < REPLAY_FRAMES; ++steps) {
        const int32_t after = (f + 1) % REPLAY_FRAMES;
        if (after == span.window || RPB_pose(buffer, after, actor) != pose) break;
        ticks += RPB_ticks(buffer, after);
        f = after;
    }
    return ticks;
}

} // namespace

void RPB_posetiming(const uint8_t* buffer, const ReplaySeek& seek, uint8_t* table)
{
    const RecordedSpan span = RPT_span(buffer);
    const int32_t step = seek.ticks;
    for (int32_t a = 0; a < REPLAY_ACTORS; ++a) {
        bool idle = false;
        const uint32_t now = RPB_pose(buffer, seek.current, a);
        const uint32_t next = RPB_pose(buffer, seek.next, a, &idle);
        int32_t first = 0, last = RPT_WHOLE;
        if (idle && !span.empty) {
            const int32_t before = RPT_heldbefore(buffer, span, seek.current, a, now);
            if (next == now) {
                const int32_t whole = before + step + RPT_heldafter(buffer, span, seek.next, a, next);
                first = RPT_share(before, whole);
                last = RPT_share(before + step, whole);
            } else {
                first = RPT_share(before, before + step);
            }
        }
        BYTES_putle16(table + a * 4, static_cast<uint32_t>(first));
        BYTES_putle16(table + a * 4 + 2, static_cast<uint32_t>(last));
    }
}

uint16_t RPB_timedblend(const uint8_t* table, int32_t actor, int32_t fraction)
{
    const int32_t first = BYTES_le16(table + actor * 4), last = BYTES_le16(table + actor * 4 + 2);
    return static_cast<uint16_t>(first + (last - first) * fraction / 256);
}
