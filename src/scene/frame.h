// Viewport set-up and the frame render that every screen calls once a frame.
#pragma once

#include "scene/view.h"

#include <cstdint>

struct DisplayLayer;

// The record VIEW_init is given: eight 16-bit words.
struct ViewportInit {
    uint16_t width;
    uint16_t height;
    uint16_t depth;
    uint16_t maxviewports; // besides the root
    uint16_t unused1, unused2;
    uint16_t focal; // of the root
    uint16_t unused3;
};

// The root viewport: the screen, first in the list.
extern Viewport VIEW_root;
// The game ticks of the current frame (1..15) and the game tick counter at the
// previous frame.
extern uint16_t VIEW_frameticks;
extern uint32_t VIEW_tickstamp;

void VIEW_init(const ViewportInit* init);
void VIEW_shutdown();
Viewport* VIEW_create(uint16_t priority, uint16_t log2buckets);
void VIEW_destroy(Viewport* view);
Viewport* VIEW_setdisplaylayer(Viewport* view, DisplayLayer* layer);
void VIEW_setbackground(Viewport* view, uint8_t red, uint8_t green, uint8_t blue);
void VIEW_setposition(Viewport* view, uint16_t x, uint16_t y);
void VIEW_setsize(Viewport* view, uint16_t width, uint16_t height);
// Draws, presents and paces one frame, and holds the game thread while the
// program is inactive.
void VIEW_renderframe();
// Called before anything a frame being drawn may still use is freed or changed.
void VIEW_syncdraw();
