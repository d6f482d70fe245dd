// The physics and figure bits of a display object on the field, named over
// the fields of the display-object record: the 32-bit figure word is the
// object's flags, collision flags, script flags and spare byte, low to high;
// the velocity is its motion words, the mass and momentum bonus its collision
// words, gravity and stop speed its two type-owned words.
#pragma once

#include "graphics/object.h"

#include <cstdint>

constexpr uint32_t BODY_VISIBLE = 1u << 0;
constexpr uint32_t BODY_BIT2 = 1u << 2;
constexpr uint32_t BODY_GRAVITY = 1u << 4;
constexpr uint32_t BODY_FRICTION = 1u << 5;
constexpr uint32_t BODY_KEEPFALLING = 1u << 6; // a landing does not stop the vertical motion
constexpr uint32_t BODY_INCOLLISIONLIST = 1u << 8;
constexpr uint32_t BODY_COLLIDES = 1u << 9;
constexpr uint32_t BODY_ANIMLOCK = 1u << 16;
constexpr uint32_t BODY_CLIPBUSY = 1u << 17;
constexpr uint32_t BODY_MARKER0 = 1u << 18; // animation event markers 18..21
constexpr uint32_t BODY_MARKERS = 0xFu << 18;
constexpr uint32_t BODY_DOWN = 1u << 22; // ground contact reached
// A new player figure: visible, bit 2, gravity, friction, collision testing.
constexpr uint32_t BODY_PLAYERWORD = 0x235;

inline uint32_t BODY_word(const DisplayObject* o)
{
    return uint32_t{o->flags} | uint32_t{o->collisionflags} << 8 | uint32_t{o->scriptflags} << 16 |
           uint32_t{o->spare} << 24;
}
inline void BODY_setword(DisplayObject* o, uint32_t word)
{
    o->flags = static_cast<uint8_t>(word);
    o->collisionflags = static_cast<uint8_t>(word >> 8);
    o->scriptflags = static_cast<uint8_t>(word >> 16);
    o->spare = static_cast<uint8_t>(word >> 24);
}
inline bool BODY_has(const DisplayObject* o, uint32_t bits)
{
    return (BODY_word(o) & bits) != 0;
}
inline void BODY_set(DisplayObject* o, uint32_t bits)
{
    BODY_setword(o, BODY_word(o) | bits);
}
inline void BODY_clear(DisplayObject* o, uint32_t bits)
{
    BODY_setword(o, BODY_word(o) & ~bits);
}

// Velocity in 12.20 yards per game tick.
inline int32_t& BODY_vx(DisplayObject* o)
{
    return o->motion[0];
}
inline int32_t& BODY_vy(DisplayObject* o)
{
    return o->motion[1];
}
inline int32_t& BODY_vz(DisplayObject* o)
{
    return o->motion[2];
}
inline uint16_t& BODY_mass(DisplayObject* o)
{
    return o->collisionsize;
}
inline int16_t& BODY_bonus(DisplayObject* o)
{
    return o->collisionheight;
}
inline int32_t& BODY_gravity(DisplayObject* o)
{
    return o->typewords[0];
}
inline int32_t& BODY_stopspeed(DisplayObject* o)
{
    return o->typewords[1];
}
