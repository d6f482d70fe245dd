// The on-field event queue: 24 events shown one after another between the
// whistle and the next snap, with a hold that stops the pump and the message
// timer of the event last pumped.
#pragma once

#include "game/present.h"

#include <cstdint>

constexpr uint32_t MSG_EVENTS = 24;
constexpr int32_t MSG_EVENTBYTES = 18;

// MSG_queueevent (game/present.h) appends a copy of an event: 18, or 0
// (reported) when the queue is full.
int32_t MSG_eventspending();
// Takes the front event out (handler null when the queue was empty); an
// injury wait at the front goes to the back while others are queued.
void MSG_popevent(FieldEvent* out);
// Unless held: runs the next event's handler and loads the message timer with
// its display ticks (1 when nothing was queued).
void MSG_pumpevent();
void MSG_sethold(int32_t value);
int32_t MSG_gethold();
// Empties the queue and clears the hold.
void MSG_clearevents();
int32_t MSG_messagetimer();
void MSG_setmessagetimer(int32_t ticks);
// A game's start: empty, no hold, no timer.
void MSG_resetqueue();

// The injured player's wait (word 1: the ticks to wait), kept behind every
// other event.
void MSG_injurywait(FieldEvent* event);
