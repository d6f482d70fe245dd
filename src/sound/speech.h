// Speech and commentary: the clip pump that the frame pacing runs once a frame.
#pragma once

// Starts a pending streamed clip when no archive read is pending, and follows
// a playing clip to its end.
void SPCH_update();
