// The render device: its states from closed to ready and back, suspension and
// resumption, refused modes, the view rectangle, the clip test, clears and the
// frame-rate figure.
#include "host/log.h"
#include "platform/thrd.h"
#include "render_fixture.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

using namespace support;

// Drives the render device over a back end that records what it is told, and after each step
// compares the calls, the states sent and the device's own globals. trace() empties the list of
// calls as it reads it, so an expected list holds only what happened since the last look, and a
// bare trace() throws away the calls of the set-up. Most states reach the back end with a
// primitive and a flush, which is why many tests draw a triangle they never look at. The fixture
// shuts the device down afterwards, so a test may stop in whatever state it has reached.
class RenderDeviceTest : public RenderTest {};

// Width, height and depth are the last three numbers, and a mode set shows in the trace as
// "setmode 640x480x16". The 1024 wide mode is the one that the selective refusals below turn down.
const DisplayModeRequest MODE640 = {1, 640, 480, 16};
const DisplayModeRequest MODE800 = {1, 800, 600, 16};
const DisplayModeRequest MODE1024 = {1, 1024, 768, 16};

TEST_F(RenderDeviceTest, ComesUpToReadyAndGoesDownInOrder)
{
    ASSERT_EQ(RENDER_initwith(recording_ops()), 1u);
    EXPECT_EQ(RENDER_device.state, RENDER_OPEN);
    EXPECT_NE(RENDER_device.lock, nullptr);
    EXPECT_EQ(trace(), (Entries{"open"}));

    EXPECT_EQ(RENDER_setmode(&MODE640), 1u);
    EXPECT_EQ(RENDER_device.state, RENDER_READY);
    // Textures start before the first mode is set, and the texture back end only after it.
    // Shutdown below undoes these steps in reverse, ending with the close that answers the open.
    EXPECT_EQ(trace(), (Entries{"starttextures", "setmode 640x480x16", "TEX_startbackend"}));
    EXPECT_EQ(RENDER_device.request.width, 640u);
    // Every state went to the back end once, in order, with its default.
    ASSERT_EQ(recording.states.size(), RENDER_STATES);
    // Nothing has set a state since the mode came up, so RENDER_current still holds the defaults.
    // The size was asserted first because the loop indexes the recording by state number.
    for (uint32_t s = 0; s < RENDER_STATES; s++) {
        EXPECT_EQ(recording.states[s].state, s);
        EXPECT_EQ(recording.states[s].value, RENDER_current.values[s]);
    }

    EXPECT_EQ(RENDER_shutdown(), 1u);
    EXPECT_EQ(trace(), (Entries{"TEX_releasebackend", "releasemode", "releasetextures", "close"}));
    EXPECT_EQ(RENDER_device.state, RENDER_CLOSED);
    EXPECT_EQ(RENDER_device.lock, nullptr);
    EXPECT_EQ(RENDER_batches, nullptr);
}

TEST_F(RenderDeviceTest, AFailedOpenLeavesNothingBehind)
{
    // Read before the start, so that the comparison below catches a lock that a failed open took
    // and did not give back.
    uint32_t sections = CS_freecount();
    recording.refuseopen = true;
    EXPECT_EQ(RENDER_initwith(recording_ops()), 0u);
    EXPECT_EQ(trace(), (Entries{"open"}));
    EXPECT_EQ(RENDER_device.state, RENDER_CLOSED);
    EXPECT_EQ(RENDER_device.lock, nullptr);
    EXPECT_EQ(RENDER_batches, nullptr);
    EXPECT_EQ(CS_freecount(), sections) << "the lock went back to the pool";
    EXPECT_EQ(RENDER_init(0), 0u) << "back end 0 is no back end";

    // A second start can try again.
    recording.refuseopen = false;
    EXPECT_EQ(RENDER_initwith(recording_ops()), 1u);
    EXPECT_EQ(RENDER_device.state, RENDER_OPEN);
}

// Each case starts from a device brought to `from`, then acts; the device
// calls, the result and the state it rests in are checked.
TEST_F(RenderDeviceTest, StateMachine)
{
    // arrange runs only once the device rests in `from` and the trace is empty, so a refusal it
    // sets up hits the act and not the bring-up. The calls must match exactly, in order and with
    // no extras.
    struct Case {
        const char* what;
        uint32_t from;
        std::function<void()> arrange;
        std::function<uint32_t()> act;
        Entries calls;
        uint32_t result;
        uint32_t rests;
    };
    auto refuse1024 = [] { recording.refusemode = [](const DisplayModeRequest& m) { return m.width == 1024; }; };
    auto refuseall = [] { recording.refusemode = [](const DisplayModeRequest&) { return true; }; };
    auto refusetex = [] { TEX_refusebackend = true; };
    auto nothing = [] {};
    // The inner closure keeps its own copy of the mode, so the pointer handed to RENDER_setmode is
    // valid when the case runs, long after this lambda has returned.
    auto setmode = [](const DisplayModeRequest& mode) { return [mode] { return RENDER_setmode(&mode); }; };
    // A refused texture set-up ends differently by route. On a first mode or a resume the mode
    // stays set and the device rests in RENDER_MODESET. On a re-mode from ready the texture back
    // end and the mode are released again and it rests in RENDER_TEXTURES. A refused mode leaves a
    // suspended device suspended, so the resume can be tried again. Shutting down a suspended
    // device releases no mode, because the suspend has already done so.
    const Case cases[] = {
        {"suspend while only open", RENDER_OPEN, nothing, RENDER_suspend, {}, 1, RENDER_OPEN},
        {"suspend ready",
         RENDER_READY,
         nothing,
         RENDER_suspend,
         {"TEX_releasebackend", "releasemode"},
         1,
         RENDER_SUSPENDED},
        {"suspend twice", RENDER_SUSPENDED, nothing, RENDER_suspend, {}, 1, RENDER_SUSPENDED},
        {"set mode while suspended", RENDER_SUSPENDED, nothing, setmode(MODE640), {}, 0, RENDER_SUSPENDED},
        {"resume",
         RENDER_SUSPENDED,
         nothing,
         RENDER_resume,
         {"setmode 640x480x16", "TEX_startbackend"},
         1,
         RENDER_READY},
        {"resume when not suspended", RENDER_READY, nothing, RENDER_resume, {}, 0, RENDER_READY},
        {"resume with the mode refused",
         RENDER_SUSPENDED,
         refuseall,
         RENDER_resume,
         {"setmode 640x480x16"},
         0,
         RENDER_SUSPENDED},
        {"resume with the textures refused",
         RENDER_SUSPENDED,
         refusetex,
         RENDER_resume,
         {"setmode 640x480x16", "TEX_startbackend"},
         0,
         RENDER_MODESET},
        {"first mode with the textures not started",
         RENDER_OPEN,
         [] { recording.refusetextures = true; },
         setmode(MODE640),
         {"starttextures"},
         0,
         RENDER_OPEN},
        {"first mode refused",
         RENDER_OPEN,
         refuseall,
         setmode(MODE640),
         {"starttextures", "setmode 640x480x16"},
         0,
         RENDER_TEXTURES},
        {"first mode with the texture set-up refused",
         RENDER_OPEN,
         refusetex,
         setmode(MODE640),
         {"starttextures", "setmode 640x480x16", "TEX_startbackend"},
         0,
         RENDER_MODESET},
        {"re-mode",
         RENDER_READY,
         nothing,
         setmode(MODE800),
         {"TEX_releasebackend", "releasemode", "setmode 800x600x16", "TEX_startbackend"},
         1,
         RENDER_READY},
        {"re-mode refused",
         RENDER_READY,
         refuse1024,
         setmode(MODE1024),
         {"TEX_releasebackend", "releasemode", "setmode 1024x768x16"},
         0,
         RENDER_TEXTURES},
        {"re-mode whose texture restart fails",
         RENDER_READY,
         refusetex,
         setmode(MODE1024),
         {"TEX_releasebackend", "releasemode", "setmode 1024x768x16", "TEX_startbackend", "TEX_releasebackend",
          "releasemode"},
         0,
         RENDER_TEXTURES},
        {"shutdown while suspended",
         RENDER_SUSPENDED,
         nothing,
         RENDER_shutdown,
         {"releasetextures", "close"},
         1,
         RENDER_CLOSED},
        {"shutdown while only open", RENDER_OPEN, nothing, RENDER_shutdown, {"close"}, 1, RENDER_CLOSED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may have left the device anywhere from open to ready, so it is closed
        // first and every case opens it afresh.
        RENDER_shutdown();
        recording_reset();
        // This switch belongs to the texture side and not to the recording, so it is cleared on
        // its own. Left on, it would make the mode set below fail after a refusetex case.
        TEX_refusebackend = false;
        ASSERT_EQ(RENDER_initwith(recording_ops()), 1u);
        // Ready and suspended are both reached through a 640x480 mode set; a case that starts from
        // open stops before it.
        if (c.from != RENDER_OPEN) {
            ASSERT_EQ(RENDER_setmode(&MODE640), 1u);
        }
        if (c.from == RENDER_SUSPENDED) RENDER_suspend();
        ASSERT_EQ(RENDER_device.state, c.from);
        // Drops the bring-up calls, leaving only what the act itself causes for the comparison.
        trace();
        c.arrange();
        EXPECT_EQ(c.act(), c.result);
        EXPECT_EQ(trace(), c.calls);
        EXPECT_EQ(RENDER_device.state, c.rests);
    }
}

TEST_F(RenderDeviceTest, AModeThatWorksAfterARefusedOneBringsTheDeviceBack)
{
    ready();
    recording.refusemode = [](const DisplayModeRequest& m) { return m.width == 1024; };
    EXPECT_EQ(RENDER_setmode(&MODE1024), 0u);
    EXPECT_EQ(RENDER_device.state, RENDER_TEXTURES);
    // Drops the releases and the refused 1024x768 attempt. What follows shows that only the mode
    // and the texture back end come up again, since the textures were kept.
    trace();
    EXPECT_EQ(RENDER_setmode(&MODE800), 1u);
    EXPECT_EQ(trace(), (Entries{"setmode 800x600x16", "TEX_startbackend"}));
    EXPECT_EQ(RENDER_device.state, RENDER_READY);
    EXPECT_EQ(RENDER_device.request.width, 800u);

    // The stored request is the one that reached ready: a resume sets it.
    RENDER_suspend();
    // Drops the suspend's releases, so that the trace below holds the resume alone.
    trace();
    EXPECT_EQ(RENDER_resume(), 1u);
    EXPECT_EQ(trace(), (Entries{"setmode 800x600x16", "TEX_startbackend"}));
}

TEST_F(RenderDeviceTest, ReadyAgainMeansEveryStateAtItsDefault)
{
    ready();
    // Copied before the first change, while each state is still at its default.
    StateRecord defaults = RENDER_current;
    RENDER_setstate(RS_CULL, 2);
    RENDER_setstate(RS_DEPTHWRITE, 0);
    // Setting a state changes only the current record. The triangle and the flush carry it to the
    // back end, so that the resume has something to undo there as well.
    triangle(vertex(1, 1), vertex(5, 1), vertex(1, 5));
    RENDER_flushall();
    ASSERT_EQ(recording.hardware[RS_CULL], 2u);

    RENDER_suspend();
    RENDER_resume();
    // Three copies have to agree: the values asked for, those taken as sent, and those the back
    // end holds. If applied and hardware differed, a later change could be skipped as already
    // sent.
    for (uint32_t s = 0; s < RENDER_STATES; s++) {
        SCOPED_TRACE(s);
        EXPECT_EQ(RENDER_current.values[s], defaults.values[s]);
        EXPECT_EQ(RENDER_applied.values[s], defaults.values[s]);
        EXPECT_EQ(recording.hardware[s], defaults.values[s]);
    }
    EXPECT_EQ(RENDER_current.hash, defaults.hash);
}

TEST_F(RenderDeviceTest, AFullScreenViewRectangleIsWidened)
{
    ready();
    struct Case {
        float in[4];
        float out[4];
    };
    // Only a rectangle that matches the whole 640x480 screen grows, by 2 on each side: 0 becomes
    // -2, 640 becomes 642 and 480 becomes 482. One edge off by a pixel leaves it as given.
    // Negative zero compares equal to zero and must widen too, which a comparison of bits would
    // miss.
    const Case cases[] = {
        {{0, 0, 640, 480}, {-2, -2, 642, 482}}, {{-0.0f, -0.0f, 640, 480}, {-2, -2, 642, 482}},
        {{0, 0, 639, 480}, {0, 0, 639, 480}},   {{0, 0, 640, 479}, {0, 0, 640, 479}},
        {{1, 0, 640, 480}, {1, 0, 640, 480}},   {{10, 20, 300, 200}, {10, 20, 300, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in[0] << "," << c.in[1] << "," << c.in[2] << "," << c.in[3]);
        RENDER_setviewrect(c.in[0], c.in[1], c.in[2], c.in[3]);
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(RENDER_device.view[i], c.out[i]);
    }
}

TEST_F(RenderDeviceTest, ClipTestBoundary)
{
    ready();
    RENDER_setviewrect(10, 20, 300, 200);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float box[4];
        uint32_t clip;
    };
    // A box edge lying on the view's edge is still inside; a hundredth beyond it needs clipping. A
    // NaN must ask for clipping as well. Every ordered comparison with NaN is false, so a check
    // that looks for edges outside the view would let it pass, while one that looks for edges
    // inside and negates the answer catches it.
    const Case cases[] = {
        {{10, 20, 300, 200}, 0}, // exactly the view
        {{50, 50, 60, 60}, 0},       {{9.99f, 20, 300, 200}, 1},  {{10, 19.99f, 300, 200}, 1},
        {{10, 20, 300.01f, 200}, 1}, {{10, 20, 300, 200.01f}, 1}, {{nan, 20, 300, 200}, 1},
        {{10, 20, 300, nan}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box[0] << "," << c.box[1] << "," << c.box[2] << "," << c.box[3]);
        // Starting from the wrong value shows that the clip test writes the flag both ways,
        // setting it and clearing it.
        RENDER_setflags(RENDER_CLIP, c.clip ? 0 : 1); // the opposite of what the test must leave
        EXPECT_EQ(RENDER_cliptest(c.box[0], c.box[1], c.box[2], c.box[3]), c.clip);
        EXPECT_EQ(RENDER_device.flags & RENDER_CLIP, c.clip);
    }
    // The last case left the clip flag on, so clearing it here has an effect, and the two other
    // bits must survive that.
    RENDER_setflags(0x6, 1);
    RENDER_setflags(RENDER_CLIP, 0);
    EXPECT_EQ(RENDER_device.flags, 0x6u);
}

TEST_F(RenderDeviceTest, TheAppliedStatesAreWhatTheDeviceLastReceived)
{
    ready();
    const StateRecord* applied = RENDER_appliedstates();
    EXPECT_EQ(applied, &RENDER_applied);
    // The pointer is fetched once, before the loop, and must show both values in turn, so it has
    // to be the live record and not a copy.
    for (uint32_t value : {0u, 1u}) {
        RENDER_setstate(RS_DEPTHWRITE, value);
        triangle(vertex(1, 1), vertex(5, 1), vertex(1, 5));
        RENDER_flushall();
        EXPECT_EQ(applied->values[RS_DEPTHWRITE], value);
    }
}

TEST_F(RenderDeviceTest, ADepthClearTurnsDepthWritesOnFirst)
{
    ready();
    RENDER_setstate(RS_DEPTHWRITE, 0);
    // The triangle and flush bring the 0 to the back end. The clears below go by the applied
    // state, so setting it in the current record would not be enough.
    triangle(vertex(1, 1), vertex(5, 1), vertex(1, 5));
    RENDER_flushall();
    ASSERT_EQ(RENDER_applied.values[RS_DEPTHWRITE], 0u);
    recording.states.clear();
    trace();

    RENDER_clear(RENDER_CLEAR_COLOUR, 0xFF102030u);
    EXPECT_TRUE(recording.states.empty());
    RENDER_clear(RENDER_CLEAR_COLOUR | RENDER_CLEAR_DEPTH, 0xFF000000u);
    EXPECT_EQ(recording.states, (std::vector<RecordedState>{{RS_DEPTHWRITE, 1}}));
    EXPECT_EQ(RENDER_applied.values[RS_DEPTHWRITE], 1u);
    RENDER_clear(RENDER_CLEAR_DEPTH, 0);
    EXPECT_EQ(recording.states.size(), 1u) << "depth writes are on already";
    // The last figure is the clear flags: 1 for colour, 2 for depth and 3 for both.
    EXPECT_EQ(trace(), (Entries{"clear FF102030 1", "clear FF000000 3", "clear 00000000 2"}));
}

TEST_F(RenderDeviceTest, ModeAvailabilityAsksTheBackEnd)
{
    EXPECT_EQ(RENDER_modeavailable(640, 480, 16), 0u) << "no back end yet";
    ready();
    recording.refusemode = [](const DisplayModeRequest& m) { return m.width == 1024; };
    EXPECT_EQ(RENDER_modeavailable(800, 600, 16), 1u);
    EXPECT_EQ(RENDER_modeavailable(1024, 768, 16), 0u);
}

TEST_F(RenderDeviceTest, EndOfFramePresentsAndRestoresPagesAfterAModeChange)
{
    ready();
    triangle(vertex(1, 1), vertex(5, 1), vertex(1, 5));
    // No flush is called here, so the one draw recorded shows that the end of the frame sends the
    // waiting batch itself.
    RENDER_endframe();
    EXPECT_EQ(recording.draws.size(), 1u);
    EXPECT_EQ(recording.presents, 1u);
    EXPECT_EQ(trace(), (Entries{"TEX_restorepages"})) << "the mode set asked for it";
    RENDER_endframe();
    EXPECT_EQ(recording.presents, 2u);
    EXPECT_TRUE(trace().empty());

    // A frame that is not shown sends its states but neither draws nor presents.
    DISP_settings.present = 0;
    RENDER_setstate(RS_CULL, 1);
    triangle(vertex(1, 1), vertex(5, 1), vertex(1, 5));
    // Emptied after the triangle is queued, so the state found below was sent by the end of the
    // frame.
    recording.states.clear();
    RENDER_endframe();
    EXPECT_EQ(recording.draws.size(), 1u);
    EXPECT_EQ(recording.presents, 2u);
    EXPECT_EQ(recording.states, (std::vector<RecordedState>{{RS_CULL, 1}}));
}

TEST_F(RenderDeviceTest, FrameRateOverTheLastFrames)
{
    ready();
    // Frames of no time read 1000.
    for (int i = 0; i < 10; i++)
        RENDER_endframe();
    // An interval of zero gives a fixed 1000 and not a division by zero.
    EXPECT_EQ(RENDER_fps(10), 1000.0f);
    for (int i = 0; i < 10; i++) {
        HOST_clockadvance(20);
        RENDER_endframe();
    }
    // Ten frames of 20 ms take 200 ms, and 10 * 1000 / 200 is 50. The last five take 100 ms and
    // give the same figure.
    EXPECT_EQ(RENDER_fps(10), 50.0f);
    EXPECT_EQ(RENDER_fps(5), 50.0f);
    EXPECT_EQ(RENDER_fps(0), 0.0f);
    // Counts outside 1 to 512 give 0. At 512 the look back goes once round the stored stamps and
    // lands on the newest again, so the interval is zero and reads 1000.
    EXPECT_EQ(RENDER_fps(513), 0.0f);
    EXPECT_EQ(RENDER_fps(512), 1000.0f) << "the interval from a stamp to itself";
}

TEST_F(RenderDeviceTest, FrameRateIsPrintedEveryThirtiethFrame)
{
    ready();
    HOST_logcapture(true);
    for (int i = 0; i < 29; i++)
        RENDER_endframe();
    // The count of frames starts with the device, so 29 frames print nothing and the next one
    // prints.
    EXPECT_TRUE(HOST_logtaken().empty());
    RENDER_endframe();
    EXPECT_EQ(HOST_logtaken(), std::vector<std::string>{"fps: 1000.0\n"});
    for (int i = 0; i < 30; i++) {
        HOST_clockadvance(25);
        RENDER_endframe();
    }
    // Thirty frames of 25 ms give 1000 / 25, which is 40. The ten-thousandths rate of the earlier
    // frames no longer counts, and the first line is gone because it was taken above.
    EXPECT_EQ(HOST_logtaken(), std::vector<std::string>{"fps: 40.0\n"});
    // The fixture does not end the capture, so the test does; otherwise it would stay on for the
    // tests that follow.
    HOST_logcapture(false);
}

} // namespace
