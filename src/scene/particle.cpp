// Figure particles: the particle texture and the two pools, emitters that
// spawn, move and retire their particles (pigskin3d's draw of each particle
// as a camera-facing textured square: scene/hw/particledraw.cpp).
#include "scene/particle.h"

#include "game/records/setup.h"
#include "graphics/image.h"
#include "graphics/palette.h"
#include "graphics/render.h"
#include "graphics/texpage.h"
#include "platform/bytes.h"
#include "platform/heap.h"
#include "platform/rand.h"
#include "platform/report.h"
#include "scene/hooks.h"
#include "scene/matrix.h"
#include "scene/view.h"

#include <cstring>

namespace {

// Runs short-lived puffs for emitters out of two fixed pools. PART_start builds the texture and
// pools, and must come before PART_createemitter, which otherwise returns null. Each
// PART_updateemitter call moves the emitter, ages its particles, retires faded ones and then
// spawns new ones, returning 0 once none are left or to come. The static state counts particles
// across all emitters, so they compete for one limit. PART_stop drops the pools and with them any
// emitter still held.
constexpr uint32_t PART_IMAGEHEADER = 10;
constexpr int64_t PART_WORLD = 0x4CCCC; // 4.8 in 16.16
constexpr int32_t PART_RISE = 2816;
constexpr int32_t PART_WINDLENGTH = 0x8000;
constexpr uint32_t PART_FADEDIVISOR = 20;

// Null pools mark the stopped state, which PART_createemitter and PART_destroyemitter test. The
// live count must match the particles held in emitter slots, as it limits spawning.
struct PartState {
    Pool* particles = nullptr;
    Pool* emitters = nullptr;
    Texture* texture = nullptr;
    uint32_t live = 0;     // particles
    uint32_t emitting = 0; // emitters
};

PartState part;

// A value spread evenly about a centre: centre + random(2 x spread) - spread.
int32_t PART_spread(int32_t centre, uint32_t spread)
{
    return centre + int32_t(RAND_range(2 * spread)) - int32_t(spread);
}

void PART_maketexture(const uint8_t* image, uint32_t size)
{
    if (size < PART_IMAGEHEADER) return;
    const uint32_t width = BYTES_le16(image + 4);
    const uint32_t height = BYTES_le16(image + 6);
    const uint32_t bits = BYTES_le16(image + 8) & 31;
    // Only 4 and 8 bits make a texture; without one the emitters draw nothing.
    if (bits != 4 && bits != 8) return;
    // Rows are packed without padding. A 32 by 32 image of 4 bits has a pitch of 16 and needs 512
    // bytes after the header. The size test above keeps the subtraction below from wrapping.
    const uint32_t pitch = width * bits / 8;
    if (width == 0 || height == 0 || uint64_t{pitch} * height > size - PART_IMAGEHEADER) {
        APP_report("PART_start - BAD PARTICLE IMAGE\n");
        return;
    }
    uint32_t entries[256];
    const uint32_t count = 1u << bits;
    // Each entry is white with its index widened to an 8-bit alpha, the low bits filled with ones.
    // With 4 bits, index 0 gives 15, 3 gives 63 and 15 gives 255; with 8 bits the index is the
    // alpha.
    for (uint32_t i = 0; i < count; ++i)
        entries[i] = ((i << (8 - bits)) | (255u >> bits)) << 24 | 0x00FFFFFFu;
    PaletteDesc desc = {PAL_REDMASK, PAL_GREENMASK, PAL_BLUEMASK, PAL_ALPHAMASK, count, 32, entries};
    const PaletteHandle palette = PAL_create(&desc);
    if (palette < 0) return;
    // The puffs are all alpha: marked so, the texture goes to a page that keeps
    // it, not to a keyed palettised page, where every white entry would be
    // mapped onto the transparent key.
    const PixelFormat format = {bits, PF_PALETTISED | PF_ALPHA, 0, 0, 0, 0, 0, 0, 0, palette};
    part.texture = TEX_create(width, height, 0, &format);
    if (part.texture) TEX_upload(part.texture, image + PART_IMAGEHEADER, int32_t(pitch), &format);
    // Reached whether or not the texture was created, so the palette handle is given up either
    // way.
    PAL_release(palette);
}

void PART_spawn(ParticleEmitter* emitter, uint32_t slot)
{
    auto* p = static_cast<Particle*>(MEM_pooltake(part.particles));
    // On an empty pool the slot stays null, which is how PART_updateemitter learns that nothing
    // was spawned.
    if (!p) return;
    std::memset(p, 0, sizeof(Particle));
    p->x = PART_spread(emitter->x, 8192);
    p->y = PART_spread(emitter->y, 8192);
    p->z = PART_spread(emitter->z, 8192);
    p->vx = static_cast<int16_t>(PART_spread(emitter->dx, 1024));
    p->vy = static_cast<int16_t>(PART_spread(emitter->dy, 1024));
    p->vz = static_cast<int16_t>(PART_spread(emitter->dz, 1024));
    // These values are narrowed to bytes, so the centre must leave room for the spread: an alpha
    // or drag centre of 32 to 224 stays within 0 to 255.
    p->size = static_cast<uint8_t>(PART_spread(emitter->size, 8));
    p->alpha = static_cast<uint8_t>(PART_spread(emitter->alpha, 32));
    p->frame = static_cast<uint8_t>(RAND_range(32));
    p->drag = static_cast<uint8_t>(PART_spread(emitter->drag, 32));
    // The added 1 makes even a faint particle fade. An alpha of 100 loses 6 a step, survives 16
    // steps at 4 and is retired on the 17th.
    p->fade = static_cast<uint8_t>(p->alpha / PART_FADEDIVISOR + 1);
    emitter->particles[slot] = p;
    emitter->live++;
    part.live++;
}

// One step of a particle; false when it has faded away.
bool PART_move(Particle* p)
{
    p->x += p->vx * 4;
    p->y += p->vy * 4;
    p->z += p->vz * 4 + PART_RISE;
    FieldVector wind;
    SCENE_anglevector(GAME_conditions.winddirection, &wind, PART_WINDLENGTH);
    // Wind shifts the position directly, so drag does not damp it, and larger puffs drift further.
    // Size 16 at strength 10 pushes 160, of which the half-length vector leaves 80 straight
    // downwind.
    const int64_t push = int64_t{p->size} * GAME_conditions.windstrength;
    p->x += static_cast<int32_t>((push * wind.x) >> 16);
    p->y += static_cast<int32_t>((push * wind.y) >> 16);
    // Drag is a fraction of 256: 128 halves the speed at each step.
    p->vx = static_cast<int16_t>((p->vx * p->drag) >> 8);
    p->vy = static_cast<int16_t>((p->vy * p->drag) >> 8);
    p->vz = static_cast<int16_t>((p->vz * p->drag) >> 8);
    p->frame = (p->frame + 1) & 31;
    // Growth stops at 255, where the byte would otherwise wrap to a tiny size.
    p->size = static_cast<uint8_t>(p->size > 251 ? 255 : p->size + 4);
    // Tested before subtracting, so alpha cannot wrap below zero; a particle that would reach
    // exactly 0 is retired too.
    if (p->fade >= p->alpha) return false;
    p->alpha = static_cast<uint8_t>(p->alpha - p->fade);
    return true;
}

// The slot must hold a particle. Both counts raised by PART_spawn are lowered here.
void PART_release(ParticleEmitter* emitter, uint32_t slot)
{
    MEM_poolgive(part.particles, emitter->particles[slot]);
    emitter->particles[slot] = nullptr;
    emitter->live--;
    part.live--;
}

} // namespace

void PART_start(ArchiveHandle archive, int32_t entry)
{
    // Stopping first frees the texture and pools of an earlier start.
    PART_stop();
    const uint8_t* image = ARC_pinentry(archive, entry);
    if (image)
        PART_maketexture(image, ARC_entrysize(archive, entry));
    else
        APP_report("PART_start - NO PARTICLE IMAGE\n");
    // The image bytes are used only before this release. The pools are made even without an image,
    // so emitters still run.
    ARC_release(archive, entry);
    part.particles = MEM_poolcreate(0, PART_PARTICLES, PART_PARTICLEBYTES);
    part.emitters = MEM_poolcreate(0, PART_EMITTERS, sizeof(ParticleEmitter));
    if (!part.particles || !part.emitters) APP_report("PART_start - OUT OF MEMORY\n");
}

void PART_stop()
{
    if (part.texture) TEX_free(part.texture);
    MEM_pooldestroy(part.particles);
    MEM_pooldestroy(part.emitters);
    // Resets the counts along with the pointers; emitter pointers held by callers are dead from
    // here on.
    part = {};
}

ParticleEmitter* PART_createemitter(const ParticleSpec* params)
{
    if (!part.emitters || !part.particles) return nullptr;
    auto* emitter = static_cast<ParticleEmitter*>(MEM_pooltake(part.emitters));
    if (!emitter) return nullptr;
    std::memset(emitter, 0, sizeof(ParticleEmitter));
    emitter->left = params->count;
    emitter->perstep = params->perstep;
    emitter->size = params->size;
    emitter->alpha = params->alpha;
    emitter->drag = params->drag;
    const int32_t position[3] = {params->x, params->y, params->z};
    const int16_t direction[3] = {params->dx, params->dy, params->dz};
    // The first update runs at once, so a new emitter can already hold particles when it is
    // returned.
    PART_updateemitter(emitter, position, direction, params->heading);
    part.emitting++;
    return emitter;
}

int32_t PART_updateemitter(ParticleEmitter* emitter, const int32_t position[3], const int16_t direction[3],
                           uint16_t heading)
{
    emitter->x = position[0];
    emitter->y = position[1];
    emitter->z = position[2];
    emitter->dx = direction[0];
    emitter->dy = direction[1];
    emitter->dz = direction[2];
    emitter->heading = heading;
    // Retiring comes before spawning, so freed slots and pool room can be reused in the same step.
    // New particles first move on the next update.
    for (uint32_t slot = 0; slot < PART_PEREMITTER; ++slot)
        if (emitter->particles[slot] && !PART_move(emitter->particles[slot])) PART_release(emitter, slot);
    if (emitter->left > 0 && part.live < PART_PARTICLES) {
        // A perstep of 3 asks for 2 or 3 particles. It must be at least 1, because 0 could wrap to
        // a huge unsigned number.
        const uint32_t wanted = emitter->perstep - 1 + RAND_range(2);
        uint32_t spawned = 0;
        for (uint32_t slot = 0; slot < PART_PEREMITTER; ++slot) {
            if (spawned >= wanted || emitter->left == 0 || part.live >= PART_PARTICLES) break;
            if (emitter->particles[slot]) continue;
            PART_spawn(emitter, slot);
            // The pool is empty, so further slots would fail as well; the break also keeps the
            // failed one from counting against left.
            if (!emitter->particles[slot]) break;
            emitter->left--;
            spawned++;
        }
    }
    // With nothing alive, 1 means that particles are still owed, for instance while other emitters
    // use up the limit.
    if (emitter->live == 0) return emitter->left == 0 ? 0 : 1;
    emitter->drawable = 1;
    return 1;
}

void PART_destroyemitter(ParticleEmitter* emitter)
{
    // After PART_stop the pools and every emitter in them are gone: a figure
    // destroyed after the uniforms were freed must not touch its old one.
    if (!emitter || !part.emitters) return;
    // Particles go back first, because their pointers are stored in the emitter itself.
    for (uint32_t slot = 0; slot < PART_PEREMITTER; ++slot)
        if (emitter->particles[slot]) PART_release(emitter, slot);
    MEM_poolgive(part.emitters, emitter);
    part.emitting--;
}

int32_t PART_toworld(int32_t field)
{
    // The product needs 64 bits. The factor lies just under 4.8 and the shift rounds down, so 10
    // becomes 47 and -10 becomes -48.
    return static_cast<int32_t>((int64_t{field} * PART_WORLD) >> 16);
}

uint32_t PART_liveparticles()
{
    return part.live;
}

uint32_t PART_liveemitters()
{
    return part.emitting;
}

const Texture* PART_texture()
{
    // Null after PART_stop or when no usable image was found, so callers must check it.
    return part.texture;
}
