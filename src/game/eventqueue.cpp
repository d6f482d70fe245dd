// The on-field event queue: what the rules and the field want shown between
// the whistle and the next snap, taken out one at a time by the post-play
// step, each after the one before has been on screen for its display time.
#include "game/eventqueue.h"

#include "platform/report.h"

#include <cstring>

namespace {

FieldEvent queue[MSG_EVENTS];
int16_t count = 0;
int16_t hold = 0;
int16_t timer = 0;

} // namespace

int32_t MSG_queueevent(const FieldEvent* event)
{
    // The queue has no room for a 25th event: it is refused, not written
    // past the end.
    if (count >= static_cast<int16_t>(MSG_EVENTS)) {
        APP_report("MSG_queueevent - QUEUE FULL, EVENT DROPPED\n");
        return 0;
    }
    queue[count++] = *event;
    return MSG_EVENTBYTES;
}

int32_t MSG_eventspending()
{
    return count != 0 ? 1 : 0;
}

void MSG_popevent(FieldEvent* out)
{
    if (count == 0) {
        out->handler = nullptr;
        return;
    }
    --count;
    // An injury wait waits until everything queued behind it has been shown.
    if (queue[0].handler == MSG_injurywait && count != 0) {
        FieldEvent wait = queue[0];
        std::memmove(&queue[0], &queue[1], sizeof(FieldEvent) * static_cast<size_t>(count));
        queue[count] = wait;
    }
    *out = queue[0];
    if (count != 0) std::memmove(&queue[0], &queue[1], sizeof(FieldEvent) * static_cast<size_t>(count));
}

void MSG_pumpevent()
{
    if (hold != 0) return;
    FieldEvent event;
    MSG_popevent(&event);
    if (event.handler == nullptr) {
        timer = 1;
        return;
    }
    event.handler(&event);
    timer = event.ticks;
}

void MSG_sethold(int32_t value)
{
    hold = static_cast<int16_t>(value);
}

int32_t MSG_gethold()
{
    return hold;
}

void MSG_clearevents()
{
    count = 0;
    hold = 0;
}

int32_t MSG_messagetimer()
{
    return timer;
}

void MSG_setmessagetimer(int32_t ticks)
{
    timer = static_cast<int16_t>(ticks);
}

void MSG_resetqueue()
{
    count = 0;
    hold = 0;
    timer = 0;
}
