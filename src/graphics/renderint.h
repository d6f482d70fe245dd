// What the files of the render core share among themselves.
#pragma once

#include "graphics/render.h"

// Makes the 32 batches over one vertex buffer; false when the memory is not there.
bool RENDER_createbatches();
void RENDER_freebatches();
// Draws a batch that holds vertices and makes it free again.
void RENDER_flushbatch(StateBatch* batch);
// Flushes the other pending batches of the batch's state hash, then the batch.
void RENDER_flushsimilar(StateBatch* batch);
// Clips the triangles just committed to the current batch (count vertices).
void RENDER_clipbatch(uint32_t count);
// Sends one state to the back end and records it as applied.
void RENDER_sendstate(uint32_t state, uint32_t value);
// The frame-time ring: every entry stamped now, index 0.
void RENDER_resetframetimes();

// The edge the clipping of the next committed primitive starts at (0 left,
// 1 right, 2 top, 3 bottom).
extern uint32_t RENDER_clipstart;
extern uint32_t RENDER_mode;       // the primitive mode opened last; 5 none yet
extern uint32_t RENDER_multiplier; // the vertex-count multiplier of mode 1
