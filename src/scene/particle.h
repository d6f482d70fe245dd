// Figure particles: breath puffs released by emitters that hang at a joint
// of a player figure, moved each update (drift, rise, drag, growth, fade and
// the wind) and drawn as textured squares that face the camera.
#pragma once

#include "graphics/ordertable.h"
#include "platform/archive.h"

#include <cstdint>

constexpr uint32_t PART_PARTICLES = 32;
constexpr uint32_t PART_EMITTERS = 6;
constexpr uint32_t PART_PEREMITTER = 10;
constexpr uint32_t PART_PARTICLEBYTES = 24;
constexpr uint32_t PART_LAYER = 5;

struct Particle {
    int32_t x, y, z; // 16.16 field units
    int16_t vx, vy, vz;
    uint8_t size;
    uint8_t alpha;
    uint8_t frame; // 0-31
    uint8_t drag;  // velocity factor in 1/256
    uint8_t fade;  // alpha lost per step
};
static_assert(sizeof(Particle) <= PART_PARTICLEBYTES);

struct ParticleEmitter {
    Particle* particles[PART_PEREMITTER]; // null = free
    int32_t x, y, z;
    int16_t dx, dy, dz;
    uint16_t heading; // kept, not used for motion
    uint8_t left;     // still to emit
    uint8_t live;
    uint8_t perstep;
    uint8_t size, alpha, drag; // centres of the new particles' values
    uint32_t drawable;         // 1 once it has had live particles
};

// What an emitter is made from.
struct ParticleSpec {
    int32_t x, y, z;
    int16_t dx, dy, dz;
    uint16_t heading;
    uint8_t count;
    uint8_t spare;
    uint8_t perstep;
    uint8_t size;
    uint8_t alpha;
    uint8_t drag;
};

// The particle texture from an archive entry and both pools.
void PART_start(ArchiveHandle archive, int32_t entry);
void PART_stop();
// Null while 6 emitters live (or before PART_start).
ParticleEmitter* PART_createemitter(const ParticleSpec* params);
// 0 when the emitter is finished, else 1.
int32_t PART_updateemitter(ParticleEmitter* emitter, const int32_t position[3], const int16_t direction[3],
                           uint16_t heading);
void PART_destroyemitter(ParticleEmitter* emitter);
void PART_drawemitter(ParticleEmitter* emitter, OrderingTable* table);
void PART_drawcallback(void* emitter);

// Particles and emitters alive (tests).
uint32_t PART_liveparticles();
uint32_t PART_liveemitters();
// The particle texture, or null.
struct Texture;
const Texture* PART_texture();
// A field coordinate in pigskin3d's world units (4.8 a field unit).
int32_t PART_toworld(int32_t field);
