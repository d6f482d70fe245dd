// The stadium of the game as the on-field simulation reads it.
#pragma once

#include <cstdint>

constexpr uint8_t STADIUM_NODIRT = 0x02;
constexpr uint8_t STADIUM_NOWIND = 0x04;

struct StadiumRecord {
    uint8_t flags;   // STADIUM_*
    int32_t footing; // 16.16: 1.0, 0.625 in rain, 0.75 in snow
};

const StadiumRecord* SCENE_stadiumrow();
