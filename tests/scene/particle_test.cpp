// Breath particles with a seeded generator: the emitter limit, the particle
// limit and spawning again as particles die, fading, the wind, and the
// particle image's depths.
#include "devdata/demoset.h"
#include "game/setup.h"
#include "modelfixture.h"
#include "onfield/phys.h"
#include "platform/rand.h"
#include "scene/particle.h"

#include <algorithm>

namespace {

using namespace scenetest;

// These tests drive breath emitters through the PART_ calls and check the counts, the particle
// fields and what is drawn. Each test first calls start(), which writes an archive, opens it and
// starts the particles on its image; emitters are made only after that. update() then steps an
// emitter and only() finds its single particle, so that a test can overwrite the random values it
// was given. The wind is global state, so it is saved before each test and put back after.
class ParticleTest : public ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        // A fixed seed makes the random part of spawning the same on each run.
        RAND_setseed(777);
        savedconditions = GAME_conditions;
    }
    void TearDown() override
    {
        // The particles stop first, while everything the base fixture set up is still in place.
        PART_stop();
        GAME_conditions = savedconditions;
        ModelFixture::TearDown();
    }

    // "igt.dat" with the image as entry 290, opened, and the particles started on it.
    void start(const std::vector<uint8_t>& image)
    {
        std::vector<devdata::ArchiveMember> members(291, devdata::stored_member({}));
        members[290] = devdata::stored_member(image);
        put("igt.dat", devdata::make_archive(members).bytes);
        igt = ARC_open("igt.dat", 291 * devdata::ARCHIVE_ENTRYBYTES);
        // A failed ASSERT returns from this helper only, so PART_start is never reached with a bad
        // handle.
        ASSERT_NE(igt, ARC_NONE);
        PART_start(igt, 290);
    }

    // A perstep above count lets creation spawn everything at once: params(10, 11) gives ten live
    // particles and params(1, 2) gives one with none left to spawn.
    static ParticleSpec params(uint8_t count, uint8_t perstep, uint8_t alpha = 200)
    {
        return {0, 0, 0, 0, 0, 0, 0, count, 0, perstep, 128, alpha, 210};
    }

    // Hands the emitter its own position, direction and heading, so it is stepped without being
    // moved. A result of 1 means it still has particles alive or waiting to spawn.
    static int32_t update(ParticleEmitter* emitter)
    {
        const int32_t position[3] = {emitter->x, emitter->y, emitter->z};
        const int16_t direction[3] = {emitter->dx, emitter->dy, emitter->dz};
        return PART_updateemitter(emitter, position, direction, emitter->heading);
    }

    // The only particle of an emitter.
    static Particle* only(ParticleEmitter* emitter)
    {
        for (Particle* p : emitter->particles)
            if (p) return p;
        return nullptr;
    }

    ArchiveHandle igt = ARC_NONE;
    GameConditions savedconditions = {};
};

TEST_F(ParticleTest, ASeventhEmitterIsRefused)
{
    start(devdata::demo_puffimage());
    ASSERT_NE(PART_texture(), nullptr);
    const ParticleSpec one = params(1, 1);
    std::vector<ParticleEmitter*> made;
    for (int i = 0; i < 6; ++i) {
        made.push_back(PART_createemitter(&one));
        ASSERT_NE(made.back(), nullptr) << i;
    }
    EXPECT_EQ(PART_createemitter(&one), nullptr);
    EXPECT_EQ(PART_liveemitters(), 6u);
    // One from the middle is freed, so room must come back whichever emitter goes.
    PART_destroyemitter(made[2]);
    EXPECT_NE(PART_createemitter(&one), nullptr);
}

TEST_F(ParticleTest, ThirtyTwoLiveParticlesStopSpawningUntilSomeDie)
{
    start(devdata::demo_puffimage());
    const ParticleSpec many = params(10, 11);
    ParticleEmitter* emitters[4];
    for (ParticleEmitter*& e : emitters)
        e = PART_createemitter(&many);
    // Three emitters take 10 each, which leaves 32 - 30 = 2 for the fourth.
    EXPECT_EQ(emitters[0]->live, 10u);
    EXPECT_EQ(emitters[3]->live, 2u);
    EXPECT_EQ(PART_liveparticles(), 32u);
    // The two limits are separate: a fifth emitter is made although no particle is free, and it
    // keeps its ten in left.
    ParticleEmitter* late = PART_createemitter(&many);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->live, 0u);
    EXPECT_EQ(update(late), 1) << "waiting, not finished";
    EXPECT_EQ(late->left, 10u);
    // The first emitter's particles fade out on their next step.
    for (Particle* p : emitters[0]->particles)
        p->fade = p->alpha;
    // With fade equal to alpha one step uses up the whole alpha, so 32 - 10 = 22 remain and the
    // late emitter can spawn its ten.
    update(emitters[0]);
    EXPECT_EQ(emitters[0]->live, 0u);
    EXPECT_EQ(PART_liveparticles(), 22u);
    update(late);
    EXPECT_EQ(late->live, 10u);
    EXPECT_EQ(PART_liveparticles(), 32u);
}

TEST_F(ParticleTest, AlphaTenWithFadeOneDiesOnTheTenthStep)
{
    start(devdata::demo_puffimage());
    // The count is alpha / fade rounded up. With 10 and 3 the alpha goes 7, 4, 1 and is used up on
    // step 4; with 10 and 11 it must end on the first step and not wrap round.
    struct Case {
        uint8_t alpha, fade;
        int steps;
    } cases[] = {{10, 1, 10}, {10, 10, 1}, {10, 11, 1}, {10, 3, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.alpha) << "/" << int(c.fade));
        const ParticleSpec one = params(1, 2);
        ParticleEmitter* emitter = PART_createemitter(&one);
        ASSERT_EQ(emitter->live, 1u);
        // Nothing may be left to spawn, or a new particle would keep the emitter going after this
        // one dies.
        ASSERT_EQ(emitter->left, 0u);
        Particle* p = only(emitter);
        p->alpha = c.alpha;
        p->fade = c.fade;
        int steps = 0;
        // The step that finishes the emitter is not counted here, hence the steps + 1 below. The
        // bound of 100 ends the loop if the particle never dies.
        while (update(emitter) == 1 && steps < 100)
            steps++;
        EXPECT_EQ(steps + 1, c.steps);
        PART_destroyemitter(emitter);
    }
    EXPECT_EQ(PART_liveparticles(), 0u);
}

TEST_F(ParticleTest, WindPushesSidewaysOnlyWithStrength)
{
    start(devdata::demo_puffimage());
    for (uint16_t strength : {0, 100}) {
        SCOPED_TRACE(strength);
        GAME_conditions.winddirection = 1024; // along +x
        GAME_conditions.windstrength = strength;
        const ParticleSpec one = params(1, 2);
        ParticleEmitter* emitter = PART_createemitter(&one);
        Particle* p = only(emitter);
        // Without its own sideways speed the particle can only be moved in x by the wind. The
        // upward speed stays and is checked separately.
        p->vx = p->vy = 0;
        const int32_t x = p->x, y = p->y, z = p->z, vz = p->vz;
        const int32_t size = p->size;
        update(emitter);
        FieldVector wind;
        PHYS_anglevector(1024, &wind, 0x8000);
        // The push uses the size from before the step, since the same step also adds 4 to it. If
        // wind.x were exactly 0x8000, strength 100 would move the particle by size * 50.
        EXPECT_EQ(p->x - x, (size * wind.x * strength) >> 16);
        EXPECT_EQ(p->y, y);
        EXPECT_EQ(p->z - z, vz * 4 + 2816);
        EXPECT_EQ(p->size, size + 4);
        PART_destroyemitter(emitter);
    }
}

TEST_F(ParticleTest, OnlyFourAndEightBitImagesMakeATexture)
{
    for (uint16_t bits : {4, 8, 16, 1}) {
        SCOPED_TRACE(bits);
        // Ten header bytes, then room for 16 by 16 pixels at two bytes each, enough for the
        // deepest case.
        std::vector<uint8_t> image(10 + 16 * 16 * 2, 0);
        image[4] = 16;
        image[6] = 16;
        image[8] = static_cast<uint8_t>(bits);
        start(image);
        EXPECT_EQ(PART_texture() != nullptr, bits == 4 || bits == 8);
        const ParticleSpec one = params(1, 2);
        ParticleEmitter* emitter = PART_createemitter(&one);
        // An empty table ensures that a callback found below was added by this pass.
        freshtable();
        PART_drawemitter(emitter, table);
        EXPECT_EQ(table->layer[PART_LAYER].callbacks != nullptr, PART_texture() != nullptr);
        PART_destroyemitter(emitter);
        // start() writes and opens the archive again on each pass, so this handle is closed first.
        ARC_close(igt);
    }
}

TEST_F(ParticleTest, AParticleIsDrawnAsASquareFacingTheCamera)
{
    start(devdata::demo_puffimage());
    const ParticleSpec one = {0, 0, 100 << 16, 0, 0, 0, 0, 1, 0, 2, 128, 200, 210};
    ParticleEmitter* emitter = PART_createemitter(&one);
    Particle* p = only(emitter);
    p->x = p->y = 0;
    p->z = 100 << 16; // 480 world units ahead of the camera
    p->frame = 9;
    p->size = 128;
    // Draws still queued are sent out before the recording is cleared, so only the particle's own
    // are counted.
    RENDER_flushall();
    support::recording.draws.clear();
    PART_drawcallback(emitter);
    RENDER_flushall();
    std::vector<ScreenVertex> drawn = support::recording.vertices();
    // Two triangles make the square.
    ASSERT_EQ(drawn.size(), 6u);
    // Half size: 128 << 12 scaled by focal / depth, in quarter pixels.
    const float half = 128.0f * 16.0f * 600.0f / 480.0f / 4.0f / 64.0f;
    float left = 1e9f, right = -1e9f;
    for (const ScreenVertex& v : drawn) {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        EXPECT_EQ(v.colour >> 24, p->alpha);
        EXPECT_NEAR(v.z * 30000.0f, 480.0f, 0.01f);
    }
    // Here half is 2048 * 1.25 / 4 / 64 = 10, so the square is 20 pixels wide.
    EXPECT_NEAR(right - left, 2 * half, 0.5f);
    EXPECT_NEAR((left + right) / 2, 320.0f, 0.5f);
}

} // namespace
