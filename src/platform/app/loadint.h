// The loading screen's state, shared by its files: the thread, the progress
// and blink words both threads touch, the pictures and their packets.
#pragma once

#include "graphics/packet.h"
#include "host/thread.h"
#include "platform/app/loading.h"
#include "platform/thrd.h"

#include <atomic>
#include <cstdint>

struct LoadScreen {
    HostThread* thread = nullptr;
    uint32_t threadid = 0;
    EventHandle handshake = nullptr; // exists only while the thread starts or stops
    bool suspended = false;
    bool ingame = false;

    // Written by the game thread, read by the loading thread.
    std::atomic<uint16_t> progress{0};
    // The loading thread's own words; atomic so that tests may watch them.
    std::atomic<uint8_t> drawn{0};
    std::atomic<int8_t> blinkcounter{0}; // units of LOAD_UNITMS
    std::atomic<uint8_t> blinkremainder{0};
    std::atomic<uint32_t> lasttick{0};
    std::atomic<uint8_t> blink{0};
    std::atomic<uint32_t> draws{0};
    std::atomic<bool> drawing{false}; // the thread is in a progress draw
    // Turns of the thread's loop that found nothing to draw, and the count
    // a step waits for: until it is reached an idle turn only yields.
    std::atomic<uint32_t> idleturns{0};
    std::atomic<uint32_t> settleturns{0};
    std::atomic<int32_t> barright{0};

    Texture* caption = nullptr;
    Texture* blinka = nullptr;
    Texture* blinkb = nullptr;
    Texture* tiles[LOAD_TILES] = {};

    PacketTexQuad captionpacket = {};
    PacketTexQuad blinkapacket = {};
    PacketTexQuad blinkbpacket = {};
    PacketTexQuad tilepackets[LOAD_TILES] = {};
    PacketGouraudQuad bar = {};
    int32_t barleft = 0;  // 16.16
    int32_t barwidth = 0; // whole pixels
};

extern LoadScreen LOAD_screen;

// Frees every tile texture and empties the slots.
void LOAD_freetiles();
// Makes the root view current and sets the render view to it (the whole
// screen when no views are set up).
void LOAD_setuproot();
