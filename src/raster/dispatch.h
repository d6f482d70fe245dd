// Render packets drawn by the software fillers and the span set-up: one
// entry point per drawn packet type, chosen by RAST_targetdepth and the
// packet's flags.  The dispatch is shared; each program has its own entry
// points for its own packet layout (raster/hw: 32-bit 16.16 vertices;
// raster/sw: the compact 16-bit vertices), and both draw sprites and the
// rectangle copy from the same fields.
#pragma once

#include "graphics/packet.h"

#include <cstdint>

// When non-zero the dither flag goes into the set-up flags of the textured
// packet types 6, 7, 17, 19, 20 and 21.
extern uint32_t RAST_dither;

// Draws one packet; types without an entry and types above 30 draw nothing.
void RAST_drawpacket(const RenderPacket* packet);

void RAST_packetline(const RenderPacket* packet);
void RAST_packettrioutline(const RenderPacket* packet);
void RAST_packetflattri(const RenderPacket* packet);
void RAST_packetshadedtri(const RenderPacket* packet);
void RAST_packettexturedtri(const RenderPacket* packet);
void RAST_packetlevelledtri(const RenderPacket* packet);
void RAST_packetlittri(const RenderPacket* packet);
void RAST_packetquadoutline(const RenderPacket* packet);
void RAST_packetflatquad(const RenderPacket* packet);
void RAST_packetshadedquad(const RenderPacket* packet);
void RAST_packetvgradquad(const RenderPacket* packet);
void RAST_packethgradquad(const RenderPacket* packet);
void RAST_packettexturedquad(const RenderPacket* packet);
void RAST_packetlevelledquad(const RenderPacket* packet);
void RAST_packetlitquad(const RenderPacket* packet);
void RAST_packetmodulatequad(const RenderPacket* packet);
void RAST_packetsprite(const RenderPacket* packet);
void RAST_packetscaledsprite(const RenderPacket* packet);
void RAST_packetblit(const RenderPacket* packet);

// The rectangle copy packet (type 28) names its source pixels by a 32-bit
// handle of a buffer registered here with its size: 0 when the table is
// full.  An unknown or removed handle draws nothing.
uint32_t RAST_addblitsource(const uint8_t* pixels, uint32_t bytes);
void RAST_removeblitsource(uint32_t handle);

// Byte offsets of the packet fields the entry points read.
constexpr uint32_t RAST_PACKETFLAGS = 0;  // drawing flags
constexpr uint32_t RAST_PACKETFLAGS2 = 1; // bit 6: shadow quad
constexpr uint32_t RAST_PACKETTYPE = 5;
constexpr uint32_t RAST_PACKETDATA = 12;
constexpr uint32_t RAST_SCREENVERTEX = 12; // pigskin3d: bytes of a screen vertex
constexpr uint32_t RAST_TEXVERTEX = 16;    // pigskin3d: bytes of a texture vertex slot
// pigskinsw's compact vertices: x, y (i16) of outlines and flat triangles;
// x, y and two bytes (u, v) of the others; the same and a shade word in the
// lit textured types 7 and 20, whose vertices follow the page word.
constexpr uint32_t RAST_LINEVERTEX = 4;
constexpr uint32_t RAST_COMPACTVERTEX = 6;
constexpr uint32_t RAST_LITVERTEX = 8;
// Sprites (types 23 and 24), from the packet start.
constexpr uint32_t RAST_SPRITEPAGE = 12;
constexpr uint32_t RAST_SPRITEX = 16;
constexpr uint32_t RAST_SPRITEY = 20;
constexpr uint32_t RAST_SPRITEU = 24;
constexpr uint32_t RAST_SPRITEV = 26;
constexpr uint32_t RAST_SPRITEWIDTH = 32;
constexpr uint32_t RAST_SPRITEHEIGHT = 36;
constexpr uint32_t RAST_SPRITEHOTX = 44;
constexpr uint32_t RAST_SPRITEHOTY = 48;
constexpr uint32_t RAST_SPRITESCALEX = 56;
constexpr uint32_t RAST_SPRITESCALEY = 60;
// The rectangle copy (type 28).
constexpr uint32_t RAST_BLITKEY = 12;
constexpr uint32_t RAST_BLITSOURCE = 16;
constexpr uint32_t RAST_BLITDESTINATION = 24;
constexpr uint32_t RAST_BLITCLIP = 32;
constexpr uint32_t RAST_BLITPITCH = 40;
constexpr uint32_t RAST_BLITHANDLE = 48;
