// What a player figure does besides its body: breath puffs at the mouth in
// the cold, and footsteps felt on the force-feedback controller of the human
// player who steers it.
#include "game/records/state.h"
#include "input/ff.h"
#include "onfield/records/actor.h"
#include "platform/rand.h"
#include "scene/particle.h"
#include "scene/uniint.h"

#include <numbers>

// Adds breath puffs and controller footsteps to a player figure, both read from the posed joints.
// UNI_breath either advances the figure's one live emitter or, when cold, wait and stillness
// allow, starts a new one. UNI_footsteps keeps a lifted flag per foot and sends a step through
// this hook table when the foot comes down.
UniformFeedback UNI_feedback = {FF_hasdevice, FF_step};

namespace {

constexpr int32_t UNI_HEADJOINT = 17;
constexpr int32_t UNI_FEET[2] = {3, 6};
// In 4096ths of a turn, 512 is 45 degrees; -2560 wraps to 1536, or 135 degrees.
constexpr int32_t UNI_FOOTTURN[2] = {512, -2560};
constexpr int32_t UNI_LIFTED = 6 << 16;
constexpr int32_t UNI_DOWN = 3 << 16;
constexpr int8_t UNI_WARM = 39;      // no new breath at or above this temperature
constexpr int64_t UNI_STILL = 65536; // speed below 1.0: standing
constexpr uint8_t UNI_HUMAN = 0x40;

} // namespace

void UNI_breath(DisplayObject* object, OrderingTable* table, uint32_t drawn)
{
    UniformCharacter* c = UNI_instance(object);
    const int8_t temperature = GAME_state.temperature;
    // Warmth only prevents new puffs; a live emitter is still advanced below.
    if (!c->emitter && temperature >= UNI_WARM) return;
    // The wait also runs down while a puff is alive.
    if (c->breath) c->breath--;
    FixVec head;
    int16_t angles[3];
    UNI_jointposition(object, UNI_HEADJOINT, &head, angles);
    MTX_pushidentity();
    MTX_load(&UNI_jointmatrix);
    const FixVec mouth = {48 << 16, -2048 * 65536, 0};
    MTX_translate(&mouth);
    FixVec p, q;
    MTX_gettranslation(&p);
    const FixVec ahead = {0, -40 << 16, -40 << 16};
    MTX_translate(&ahead);
    MTX_gettranslation(&q);
    MTX_pop();
    const int32_t position[3] = {p.x, p.y, p.z};
    // Subtracting the two points cancels the head's position and leaves only the direction it
    // faces.
    const int16_t direction[3] = {int16_t(q.x - p.x), int16_t(q.y - p.y), int16_t(q.z - p.z)};
    const uint16_t heading = uint16_t(ANIM_getheading(&c->head.anim));
    if (c->emitter) {
        if (!PART_updateemitter(c->emitter, position, direction, heading)) {
            PART_destroyemitter(c->emitter);
            c->emitter = nullptr;
        } else if (UNI_particles) {
            PART_drawemitter(c->emitter, table);
        }
        return;
    }
    const int64_t vx = object->motion[0], vy = object->motion[1];
    const bool still = vx * vx + vy * vy < UNI_STILL * UNI_STILL;
    if (!drawn || c->breath != 0 || !still) return;
    // Without this floor a temperature of 10 would give (42 - 10) * 8 = 256, which wraps to alpha
    // 0. At 15 the alpha is 216, at 38 it is 32.
    const int32_t t = temperature < 15 ? 15 : temperature;
    ParticleSpec params = {};
    params.x = p.x;
    params.y = p.y;
    params.z = p.z;
    params.dx = direction[0];
    params.dy = direction[1];
    params.dz = direction[2];
    params.heading = heading;
    params.count = 10;
    params.perstep = 2;
    params.size = 128;
    params.alpha = uint8_t((42 - t) * 8);
    params.drag = 210;
    c->emitter = PART_createemitter(&params);
    // A failed create leaves the wait at zero, so the next call can try again.
    if (c->emitter) c->breath = int16_t(70 + RAND_range(20));
}

void UNI_footsteps(ActorRecord* actor, DisplayObject* object)
{
    if (!(actor->controller & UNI_HUMAN)) return;
    const int32_t slot = actor->controller & ~UNI_HUMAN;
    if (!UNI_feedback.hasdevice(slot)) return;
    UniformCharacter* c = UNI_instance(object);
    const int32_t heading = ANIM_getheading(&c->head.anim);
    for (int f = 0; f < 2; ++f) {
        FixVec foot;
        int16_t angles[3];
        UNI_jointposition(object, UNI_FEET[f], &foot, angles);
        // Between 3.0 and 6.0 the flag is left alone, so small movements near the ground cannot
        // repeat a step.
        if (foot.z > UNI_LIFTED) {
            c->lifted[f] = 1;
        } else if (c->lifted[f] && foot.z < UNI_DOWN) {
            const int32_t direction = (heading + UNI_FOOTTURN[f]) & 0xFFF;
            UNI_feedback.step(slot, float(direction) * float(2.0 * std::numbers::pi / 4096.0), 1.0f);
            c->lifted[f] = 0;
        }
    }
}
