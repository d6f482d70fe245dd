// Mesh helpers of the character draw: the shadow pass, which flattens a
// posed character onto the ground and emits it as one dark translucent
// triangle list, and the character's position in world units.
#pragma once

#include "graphics/object.h"
#include "graphics/ordertable.h"
#include "platform/bytes.h"
#include "scene/matrix.h"

#include <cstdint>

// The level-of-detail mesh a character is drawn with: the bytes of its
// character model entry and the mesh's offset in them.  The mesh's first
// word is its vertex count; the word at 40 the offset of its shadow list.
struct ShadowMesh {
    ByteSpan model;
    uint32_t mesh;
};

constexpr int32_t MESH_SHADOWSTART = 0x3FFA0000; // 16378.0
constexpr uint32_t MESH_SHADOWKEY = 1844;
constexpr float MESH_SHADOWNEAR = 100.0f;

// The depth of the next shadow packet (16.16): the character draw sets it to
// MESH_SHADOWSTART at the first character of a view frame; every shadow
// emitted lowers it by 1.0, so later shadows lie nearer.
extern int32_t MESH_shadowdepth;
// The bucket shadows go into.
extern uint32_t MESH_shadowbucket;

// The vertex count of the mesh; 0 when it lies outside the model's bytes.
uint32_t MESH_vertexcount(const ShadowMesh* mesh);

// The shadow pass: shadowvertices holds the mesh's posed vertices in camera
// space (the top of stack A is the camera in float form); both arrays hold at
// least the mesh's vertex count.
void MESH_drawshadow(DisplayObject* character, const ShadowMesh* mesh, OrderingTable* table, FloatVec* shadowvertices,
                     FloatVec* scratch);
// Emits the shadow list's triangles whose three projected points lie beyond
// depth 100.0 as one packet written in place in the packet buffer; what does
// not fit in the buffer is cut off.
void MESH_shadowtriangles(const ShadowMesh* mesh, OrderingTable* table, const FloatVec* projected);

// The object's position in world units (x and y negated when flipped) and
// the character's drawing angle.
int32_t MESH_figureposition(const DisplayObject* object, FloatVec* out, int32_t heading, uint32_t flipped);
