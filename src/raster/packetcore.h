// What both programs' packet dispatchers read alike: the head's bytes, the
// depth a packet is drawn at and the span set-up's flags.
#pragma once

#include "graphics/packet.h"
#include "raster/dispatch.h"
#include "raster/fill.h"
#include "raster/setup.h"

#include <cstdint>

constexpr uint8_t RAST_PACKETKEYED = 0x02;   // flags0: skip transparent texels
constexpr uint8_t RAST_PACKETFORCE16 = 0x08; // flags0: a 16-bit member on any target
constexpr uint8_t RAST_PACKETSHADOW = 0x40;  // flags1: the textured quad darkens

inline const uint8_t* RAST_packetbytes(const RenderPacket* packet)
{
    return reinterpret_cast<const uint8_t*>(packet);
}

inline uint8_t RAST_packetflags(const RenderPacket* packet)
{
    return RAST_packetbytes(packet)[RAST_PACKETFLAGS];
}

inline bool RAST_widetarget()
{
    return RAST_targetdepth == 16;
}

// Sprites and the rectangle copy draw with the 16-bit members on a 16-bit
// target or when the packet forces them.
inline bool RAST_packetforced(const RenderPacket* packet)
{
    return RAST_widetarget() || (RAST_packetflags(packet) & RAST_PACKETFORCE16);
}

// The set-up's mode and flags for a packet: its low five flag bits, and with
// dither the 16-bit target's flag and RAST_dither's.
void RAST_packetsetupmode(const RenderPacket* packet, uint8_t mode, bool dither);
// The sprite fields of types 23 and 24.
SpritePrim RAST_packetspriteof(const RenderPacket* packet);
