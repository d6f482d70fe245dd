// Force-feedback effects on a scripted gamepad, read back from the host's
// effect recorder: the background levels, directions, moves and hits, a full
// device, self-releasing effects on the virtual clock, and what a machine
// without force feedback leaves untouched.
#include "inputtest.h"

#include "host/clock.h"
#include "host/dieffect.h"
#include "host/inputscript.h"
#include "host/log.h"
#include "input/ff.h"
#include "platform/rand.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr float PI = std::numbers::pi_v<float>;
using Texts = std::vector<std::string>;

class FFTest : public inputtest::InputTest {
public:
    // Turns the pad's slot into its index in CTRL_devices, which FF_createeffect and FF_levels
    // take in place of the slot. It is public because a lambda in a test calls it through an
    // FFTest reference, which a protected member would not allow from the derived test class.
    int32_t paddevice() const { return CTRL_slots[PAD].device; }

protected:
    void SetUp() override
    {
        InputTest::SetUp();
        // With a virtual clock effects run out only when a test advances the time, so the results
        // do not depend on the speed of the machine.
        if (!HOST_clockisvirtual()) HOST_clocksetvirtual(true, HOST_tickcount());
        HOST_fftaken();
    }
    void TearDown() override
    {
        // Must come before the two counts, which expect nothing to be left. Tests that shut down
        // themselves reach this a second time.
        CTRL_devshutdown();
        EXPECT_EQ(HOST_ffliveeffects(), 0u) << "shutdown releases every effect";
        EXPECT_EQ(HOST_ifliveeffectstructs(), 0u) << "and gives every description back";
        InputTest::TearDown();
    }

    // A keyboard (slot 0) and a gamepad with force feedback holding `slots`
    // effects (slot 1).
    void startpad(uint32_t slots = HOST_FFSLOTS, bool forcefeedback = true)
    {
        HostInputDeviceSpec pad = inputtest::device("gamepad", "pad");
        pad.forcefeedback = forcefeedback;
        pad.ffslots = slots;
        ASSERT_EQ(start({inputtest::device("keyboard", "keys"), pad}), 2u);
        ASSERT_EQ(CTRL_slots[PAD].kind, CTRL_KINDGAMEPAD);
        // Drops what starting the devices recorded, so that a test sees only what it caused
        // itself.
        HOST_fftaken();
    }
    // The records since the last look, as texts.
    static Texts records()
    {
        Texts out;
        // Taking the records also empties the recorder, so each look starts where the last one
        // ended. Several tests call this just to discard their setup.
        for (const HostFFRecord& r : HOST_fftaken())
            out.push_back(HOST_fftext(r));
        return out;
    }
    // The tests compare this count before and after a call: an equal number means that no block
    // was left behind.
    static uint32_t usedblocks()
    {
        HeapStats stats;
        MEM_stats(&stats);
        return stats.usedblocks;
    }

    static constexpr int32_t PAD = 1;
};

TEST_F(FFTest, OnlyAControllerWithForceFeedbackHasADevice)
{
    startpad();
    EXPECT_EQ(FF_hasdevice(PAD), 1);
    // Slot 0 is the keyboard. The others hold no controller, and a negative or large slot number
    // must answer 0 as well.
    for (int32_t slot : {0, 2, 15, 16, -1, 64})
        EXPECT_EQ(FF_hasdevice(slot), 0) << slot;
}

TEST_F(FFTest, BackgroundLevelsFollowTheTable)
{
    startpad();
    // The steps build on each other: the records of a step are the difference from the level
    // before it. Going from 3 to 4 therefore creates Inertia but merely updates Instability from
    // 3000 to 7000, as that effect is already playing.
    struct Step {
        int32_t level;
        Texts records;
    };
    const Step steps[] = {
        {1,
         {"create pad Damper LR damper 5000 0", "start pad Damper LR damper 5000 0",
          "create pad Damper FB damper 10000 0", "start pad Damper FB damper 10000 0"}},
        {1, {}},
        {2, {}}, // the same coefficients, still playing
        {4,
         {"stop pad Damper LR damper 5000 0", "release pad Damper LR damper 5000 0",
          "stop pad Damper FB damper 10000 0", "release pad Damper FB damper 10000 0",
          "create pad Inertia inertia 5000 0", "start pad Inertia inertia 5000 0",
          "create pad Instability inertia 7000 0", "start pad Instability inertia 7000 0"}},
        {0,
         {"stop pad Inertia inertia 5000 0", "release pad Inertia inertia 5000 0",
          "stop pad Instability inertia 7000 0", "release pad Instability inertia 7000 0"}},
        {3, {"create pad Instability inertia 3000 0", "start pad Instability inertia 3000 0"}},
        {4,
         {"create pad Inertia inertia 5000 0", "start pad Inertia inertia 5000 0",
          "update pad Instability inertia 7000 0"}},
        {9, {}}, // not a level
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.level);
        FF_setlevel(PAD, step.level);
        EXPECT_EQ(records(), step.records);
    }
    // Level 9 was refused without touching the stored level, which is still the 4 of the step
    // before. The table is indexed by device, not by slot.
    EXPECT_EQ(FF_levels[paddevice()], 4);
}

TEST_F(FFTest, DirectionsTurnTheOtherWayFromAQuarterTurn)
{
    // Directions are hundredths of a degree, computed as a quarter turn minus the angle and
    // wrapped into one turn: for PI, 90 - 180 = -90 becomes 270, or 27000. An angle that is not a
    // number counts as 0.
    const std::pair<float, int32_t> cases[] = {{0.0f, 9000},     {PI / 2, 0},    {PI, 27000},
                                               {-PI / 2, 18000}, {2 * PI, 9000}, {NAN, 9000}};
    for (auto [angle, direction] : cases)
        EXPECT_EQ(FF_direction(angle), direction) << angle;
}

TEST_F(FFTest, MovesPlayBehindTheAngleAndSpinsAQuarterApart)
{
    startpad();
    // Moves point opposite to FF_direction: angle 0 would give 9000, and half a turn on makes
    // 27000. The magnitude scales to 10000, so 0.5 reads 5000.
    FF_play(PAD, 0.0f, 0.5f, 2);
    FF_play(PAD, PI / 2, 1.0f, 7);
    EXPECT_EQ(records(), (Texts{"create pad Jump sine 5000 27000", "start pad Jump sine 5000 27000",
                                "create pad Burst constant 10000 18000", "start pad Burst constant 10000 18000"}));
    FF_play(PAD, 0.0f, 1.0f, 4);
    std::vector<HostFFRecord> spins = HOST_fftaken();
    // A spin is two effects with a create and a start each, so the starts sit at indices 1 and 3.
    ASSERT_EQ(spins.size(), 4u);
    EXPECT_EQ(spins[1].name, "Spin1");
    EXPECT_EQ(spins[3].name, "Spin2");
    // Adding a full turn first keeps the remainder from going negative when the second direction
    // is the smaller number.
    EXPECT_EQ((spins[3].direction - spins[1].direction + 36000) % 36000, 9000) << "a quarter turn on";
    // None of these types plays anything.
    for (int32_t type : {0, 5, 6, 8})
        FF_play(PAD, 0.0f, 1.0f, type);
    EXPECT_EQ(records(), Texts{});
}

TEST_F(FFTest, HitsFollowTheDrawsWithBothPartsAimed)
{
    startpad();
    struct Case {
        uint32_t seed;
        bool wham;
        float angle, magnitude;
    };
    static const char* const SMACKWAVES[] = {"square", "triangle", "sine"};
    for (const Case& c : {Case{1, false, 0.0f, 0.75f}, Case{77, false, PI, 0.3f}, Case{4242, false, PI / 2, 1.0f},
                          Case{5, true, 0.0f, 0.6f}, Case{90210, true, -PI / 2, 0.25f}}) {
        SCOPED_TRACE(c.seed);
        RAND_setseed(c.seed);
        // Makes the same draw the hit will make, to learn which variant to expect: four for a
        // wham, three for a smack. The seed is then set back so that the hit repeats the draw, and
        // the state after it must equal the one noted here.
        uint32_t n = RAND_range(c.wham ? 4 : 3);
        uint32_t after = RAND_getseed();
        RAND_setseed(c.seed);
        if (c.wham)
            FF_play(PAD, c.angle, c.magnitude, 1);
        else
            FF_play(PAD, c.angle, c.magnitude, 3);
        EXPECT_EQ(RAND_getseed(), after) << "one draw";
        // Variants are numbered from 1, so a draw of 0 names Wham1 or Smack1.
        std::string name = (c.wham ? "Wham" : "Smack") + std::to_string(n + 1);
        // The first part is a constant force in both kinds. The second is a sine for a wham, while
        // a smack's wave depends on the variant drawn.
        std::string second = c.wham ? "sine" : SMACKWAVES[n];
        std::string aim = " " + std::to_string(int32_t(std::trunc(c.magnitude * 10000.0f))) + " " +
                          std::to_string(FF_direction(c.angle));
        EXPECT_EQ(records(),
                  (Texts{"create pad " + name + " constant" + aim, "start pad " + name + " constant" + aim,
                         "create pad " + name + " " + second + aim, "start pad " + name + " " + second + aim}));
    }
}

// No device, or one that does not push back: nothing is made, nothing is
// allocated, and the generator is not drawn.
TEST_F(FFTest, WithoutForceFeedbackNothingHappensAndNothingIsDrawn)
{
    startpad(HOST_FFSLOTS, false);
    // Taken after the start, whose own allocations stay for the length of the test.
    uint32_t blocks = usedblocks();
    RAND_setseed(1234);
    // A keyboard, a gamepad without force feedback and an empty slot, in that order.
    for (int32_t slot : {0, PAD, 7}) {
        FF_play(slot, 0.0f, 1.0f, 1);
        FF_play(slot, 0.0f, 1.0f, 3);
        FF_play(slot, 0.0f, 1.0f, 4);
        FF_setlevel(slot, 4);
        EXPECT_EQ(FF_step(slot, 0.0f, 1.0f), 0);
    }
    EXPECT_EQ(RAND_getseed(), 1234u);
    EXPECT_EQ(records(), Texts{});
    EXPECT_EQ(usedblocks(), blocks);
    EXPECT_EQ(HOST_ifliveeffectstructs(), 0u);
}

// An unknown name, or an effect without the part a request tunes, leaves
// nothing behind.
TEST_F(FFTest, AnUnknownNameOrAMissingPartLeavesTheHeapAsItWas)
{
    std::vector<devdata::FFEffect> effects = devdata::ff_gameeffects();
    // A spring is not a part that a step or a smack tunes, so the request fails after the effect
    // was found. All three smacks are changed because the draw may pick any of them.
    for (devdata::FFEffect& effect : effects)
        if (effect.name == "Step" || effect.name == "Smack1" || effect.name == "Smack2" || effect.name == "Smack3")
            effect.parts.back().type = HOST_GUID_Spring;
    // Written before the pad is started, so that the altered project is in place by the time the
    // effects are needed.
    put("game/holding.dat", devdata::holding_archive(devdata::ff_project(effects)));
    startpad();
    uint32_t blocks = usedblocks();
    EXPECT_EQ(FF_createeffect(paddevice(), "Nope"), nullptr);
    FF_step(PAD, 0.0f, 1.0f);
    FF_smack(PAD, 0.0f, 1.0f);
    FF_move(PAD, 0.0f, 1.0f, 3); // not a move
    EXPECT_EQ(usedblocks(), blocks);
    EXPECT_EQ(HOST_ifliveeffectstructs(), 0u);
    EXPECT_EQ(records(), Texts{});
}

// A finished hit releases itself at the next creation; before that it stays.
TEST_F(FFTest, SelfReleasingEffectsGoOnceTheirTimeIsOver)
{
    startpad();
    FF_step(PAD, 0.0f, 1.0f);
    HOST_clockadvance(30);
    FF_step(PAD, 0.0f, 1.0f);
    records();
    // The clock now stands at 70 ms after the first step. That one ended at 60, while the second,
    // begun at 30, runs until 90. Nothing is released until the next creation, and then the second
    // and third remain.
    HOST_clockadvance(40); // the first (60 ms) is over, the second not
    FF_step(PAD, 0.0f, 0.5f);
    EXPECT_EQ(records(), (Texts{"stop pad Step constant 10000 9000", "release pad Step constant 10000 9000",
                                "create pad Step constant 5000 9000", "start pad Step constant 5000 9000"}));
    EXPECT_EQ(HOST_ffliveeffects(), 2u);
}

TEST_F(FFTest, AFullDeviceFreesRoomStepByStep)
{
    struct Case {
        const char* name;
        uint32_t slots;
        std::function<void(FFTest&)> before;
        Texts records; // of the step that follows
    };
    const Case cases[] = {
        {"finished hits are reaped first",
         2,
         [](FFTest&) {
             // Two steps fill both places, and 100 ms is past the 60 ms each lasts.
             FF_step(PAD, 0.0f, 1.0f);
             FF_step(PAD, 0.0f, 1.0f);
             HOST_clockadvance(100);
         },
         {"stop pad Step constant 10000 9000", "release pad Step constant 10000 9000",
          "stop pad Step constant 10000 9000", "release pad Step constant 10000 9000",
          "create pad Step constant 10000 9000", "start pad Step constant 10000 9000"}},
        {"then parts that do not play are unloaded",
         2,
         [](FFTest& t) {
             FF_setcondition(PAD, 1.0f, FF_KEYCENTERING);
             ForceEffect* burst = FF_createeffect(t.paddevice(), "Burst");
             // With flags of 0 the effect stays in existence after its time is over. It is
             // therefore merely unloaded to make room, with no release in the records, while the
             // centering keeps playing.
             FF_starteffect(burst, 0); // not self-releasing
             HOST_clockadvance(200);
         },
         {"unload pad Burst constant 10000 0", "create pad Step constant 10000 9000",
          "start pad Step constant 10000 9000"}},
        {"then the first listed effect that holds interfaces gives them up",
         2,
         [](FFTest&) {
             // Both conditions are still playing, so there is nothing to reap or to unload first.
             // The damper, set last, is the one given up.
             FF_setcondition(PAD, 1.0f, FF_KEYCENTERING);
             FF_setcondition(PAD, 0.5f, FF_KEYDAMPERLR);
         },
         {"unload pad Damper LR damper 5000 0", "release pad Damper LR damper 5000 0",
          "create pad Step constant 10000 9000", "start pad Step constant 10000 9000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts the devices afresh with its own number of places, and the shutdown at
        // the end of the loop empties the device for the next one.
        startpad(c.slots);
        c.before(*this);
        records();
        FF_step(PAD, 0.0f, 1.0f);
        EXPECT_EQ(records(), c.records);
        EXPECT_LE(HOST_ffdownloaded(), c.slots);
        CTRL_devshutdown();
        EXPECT_EQ(HOST_ffliveeffects(), 0u);
    }
}

// With nothing left to free the part stays without an effect; the hit still
// plays its first part and goes when that is over.
TEST_F(FFTest, AFullDeviceWithNothingToFreeLeavesThePartOut)
{
    startpad(1);
    // Fixes which smack is drawn, so that the run is the same each time.
    RAND_setseed(1);
    FF_smack(PAD, 0.0f, 1.0f);
    std::vector<HostFFRecord> made = HOST_fftaken();
    // Just the create and start of the constant part: the single place is taken by then, so the
    // second part leaves no record.
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].action, HOST_FF_CREATE);
    EXPECT_EQ(made[0].type, "constant");
    EXPECT_EQ(HOST_ffliveeffects(), 1u);
    HOST_clockadvance(200);
    FF_step(PAD, 0.0f, 1.0f);
    // The first record is the stop of the finished smack and the second its release. The one
    // effect left alive is the new step.
    EXPECT_EQ(records()[1].substr(0, 8), "release ");
    EXPECT_EQ(HOST_ffliveeffects(), 1u);
}

// A device unplugged mid-game is no longer acquired; its effects still go at
// shutdown, and with them their hold on the device.
TEST_F(FFTest, ShutdownReleasesTheEffectsOfALostDevice)
{
    startpad();
    FF_setlevel(PAD, 1);
    HOST_inputplug(HOST_inputfind("pad"), false);
    // Pulling the plug alone changes nothing in the controller table; the poll that follows is
    // what finds the device lost and marks it as not acquired.
    tick();
    CTRL_devpollall();
    EXPECT_EQ(CTRL_devices[paddevice()].acquired, 0);
    CTRL_devshutdown();
    EXPECT_EQ(HOST_ffliveeffects(), 0u);
    EXPECT_EQ(HOST_diliveobjects(), 0u);
}

TEST_F(FFTest, TheRecorderPrintsWhenLogging)
{
    startpad();
    HOST_logcapture(true);
    FF_step(PAD, PI, 0.25f);
    std::vector<std::string> lines = HOST_logtaken();
    // Capture ends before the assertions, so that a failing one cannot leave it switched on for
    // later tests.
    HOST_logcapture(false);
    ASSERT_EQ(lines.size(), 2u);
    // Compares only the beginning of the line, because the time follows it. 0.25 gives 2500, and
    // an angle of PI gives 27000.
    EXPECT_EQ(lines[0].rfind("FF create pad Step constant 2500 27000 at ", 0), 0u) << lines[0];
}

TEST(FFScript, AnFFCountAfterTheWordSetsTheDevicesEffects)
{
    std::string error;
    // The count after ff is optional. For device b the next word is not a number, so the default
    // number of effects applies and polled is still read as a word of its own.
    EXPECT_TRUE(HOST_inputscriptparse("device a gamepad ff 3\ndevice b gamepad ff polled\ndevice c joystick\n", &error))
        << error;
    std::vector<HostInputDeviceSpec> devices = HOST_inputdevices();
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_TRUE(devices[0].forcefeedback);
    EXPECT_EQ(devices[0].ffslots, 3u);
    EXPECT_EQ(devices[1].ffslots, HOST_FFSLOTS);
    EXPECT_TRUE(devices[1].polled);
    EXPECT_FALSE(devices[2].forcefeedback);
    // This test has no fixture, so it clears the script and resets the machine itself.
    HOST_inputscriptclear();
    HOST_inputreset();
}

} // namespace
