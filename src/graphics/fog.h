// The fog conditions the ordering tables draw every fogged layer with; the
// game chooses them with the weather of a game (none until it does).
#pragma once

#include <cstdint>

struct FogSettings {
    uint32_t density; // 0: fog values 1.0 and 0.9; 1-3: 2.0 and 0.8; others leave them
    uint8_t on;       // 0 or 1
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

extern FogSettings GAME_fog;
