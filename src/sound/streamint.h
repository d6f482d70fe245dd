// Inside the stream slots: the slot table and the helpers the slot operations
// and the pump share.  Everything here runs under the engine lock.
#pragma once

#include "sound/streams.h"

extern StreamSlot* SSTR_slots[SSTR_SLOTS];

// Stops the slot's voice and releases every chunk its queue and the slot hold.
void SSTR_dropvoice(StreamSlot* s);
// Sets up an empty voice queue over ring entries.
void SSTR_queueinit(StreamVoiceQueue* q, StreamSlot* s, StreamQueueEntry* ring, int32_t entries);
// The item index of a handle, or -1.
int32_t SSTR_finditem(const StreamSlot* s, int32_t handle);
// Removes item i from the slot's list.
void SSTR_removeitem(StreamSlot* s, int32_t i);
