// A character on the demo banks drawn as its skeleton: joints as small quads
// and bones as lines through the render core, from a double-precision walk of
// the blended pose, at four moments of the run clip, in a 256 x 192 view of
// the Direct3D stand-in, compared with golden images.
#include "graphics/display.h"
#include "graphics/render.h"
#include "host/framesink.h"
#include "platform/bytes.h"
#include "scene/anim_fixture.h"
#include "scene/matrix.h"
#include "support/display_rig.h"
#include "support/golden.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <numbers>

namespace {

using animtest::AnimTest;
using animtest::Character;

// The size draw() gives the view, and so the number of pixels expect() requires: 256 * 192 =
// 49152.
constexpr uint32_t WIDTH = 256;
constexpr uint32_t HEIGHT = 192;

// An affine transform that takes a point p to m * p + t. With column vectors, t is where the
// transform's own origin lands, so a joint's position is simply its t.
struct Mat {
    double m[3][3];
    double t[3];
};

// Composes two transforms so that b acts first and a second: the rotations multiply, and b's
// offset is turned by a before a's offset is added. A parent therefore has to stand on the left;
// swapping the arguments places a limb wrongly.
Mat multiply(const Mat& a, const Mat& b)
{
    // The sums below accumulate into r.m, so it must start at zero.
    Mat r{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r.m[i][j] += a.m[i][k] * b.m[k][j];
        r.t[i] = a.t[i];
        for (int k = 0; k < 3; ++k)
            r.t[i] += a.m[i][k] * b.t[k];
    }
    return r;
}

// Rotation about axis 0, 1 or 2 (x, y, z). The other two axes are taken in cyclic order, so a
// positive angle carries axis p towards axis q and all three axes turn in the same sense. For axis
// 1, p is 2 and q is 0: z turns towards x.
Mat rotation(int axis, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    Mat r{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}};
    const int p = (axis + 1) % 3;
    const int q = (axis + 2) % 3;
    r.m[p][p] = c;
    r.m[p][q] = -s;
    r.m[q][p] = s;
    r.m[q][q] = c;
    return r;
}

// A full turn is 4096 units. The mask brings negative angles into range first: -1024 becomes 3072,
// three quarters of a turn.
double radians(int32_t angle)
{
    return (angle & 0xFFF) * 2.0 * std::numbers::pi / 4096.0;
}

// Blends along the shorter way round: the difference is folded into -2048..2047 before it is
// weighted, so the joint does not swing back through a whole turn. From 4000 to 100 at weight
// 2048, d is 196, half of it is 98, and 4098 wraps to 2. Weight 0 gives from and 4096 gives to; an
// exact half turn goes downwards.
int32_t blendangle(int32_t from, int32_t to, uint32_t weight)
{
    int32_t d = (to - from) & 0xFFF;
    if (d >= 2048) d -= 4096;
    return (from + d * static_cast<int32_t>(weight) / 4096) & 0xFFF;
}

// Every vertex gets the same constants after x and y, so the projection in draw() alone decides
// where a joint appears.
ScreenVertex point(double x, double y, uint32_t colour)
{
    return {static_cast<float>(x), static_cast<float>(y), 100.0f / 30000.0f, 0.01f, colour, 0, 0, 0};
}

class AnimGolden : public AnimTest {
protected:
    void SetUp() override
    {
        AnimTest::SetUp();
        clock.start();
        support::display_machine_start();
        DISP_settings.present = 1;
        ASSERT_EQ(RENDER_init(RENDER_BACKEND_D3D) & 0xFF, 1u);
        DisplayModeRequest request = {1, 640, 480, 16};
        ASSERT_EQ(RENDER_setmode(&request), 1u);
        open();
        ASSERT_EQ(ANIM_loadresident(5), 4u);
        ANIM_chainpools(8, 12);
        ANIM_initcharacter(&c.object);
        ANIM_clearchains(&c.object);
        MTX_beginframe();
    }
    // Stops things in the reverse order of SetUp, the base fixture last.
    void TearDown() override
    {
        support::display_machine_stop();
        clock.stop();
        AnimTest::TearDown();
    }

    // The blended angles of the character's pose, the look-at chains applied.
    void blended(int16_t angles[ANIM_JOINTS][3], int16_t root[3])
    {
        // Pose data is a 16-bit record count, two more bytes, that many 8-byte records, the root
        // as three signed 16-bit values, then three 16-bit angles for each joint. With one record
        // the root starts at byte 12 and the angles at byte 18.
        const uint8_t* current = ANIM_posedata(ANIM_getpose(&c.state()));
        const uint8_t* previous = ANIM_posedata(ANIM_getprevpose(&c.state()));
        ASSERT_NE(current, nullptr);
        ASSERT_NE(previous, nullptr);
        const uint8_t* cur = current + 4 + 8 * BYTES_le16(current);
        const uint8_t* prev = previous + 4 + 8 * BYTES_le16(previous);
        const uint32_t weight = ANIM_getblend(&c.state());
        // The root is a position, so it is blended in a straight line without wrapping: from 10 to
        // 20 at weight 2048 gives 15.
        for (int i = 0; i < 3; ++i)
            root[i] = static_cast<int16_t>(BYTES_les16(prev + 2 * i) +
                                           (BYTES_les16(cur + 2 * i) - BYTES_les16(prev + 2 * i)) *
                                               static_cast<int32_t>(weight) / 4096);
        for (uint32_t j = 0; j < ANIM_JOINTS; ++j)
            for (int i = 0; i < 3; ++i)
                angles[j][i] = static_cast<int16_t>(
                    blendangle(BYTES_les16(prev + 6 + 6 * j + 2 * i), BYTES_les16(cur + 6 + 6 * j + 2 * i), weight));
        // The chains work on the finished blend, so this has to stay after the loops.
        ANIM_applychains(&c.object, angles);
    }

    // Draws the skeleton into the view and returns the view's pixels.
    std::vector<uint32_t> draw()
    {
        // A failed ASSERT in blended() leaves only that function, so the arrays start at zero to
        // keep the rest of the drawing defined.
        int16_t angles[ANIM_JOINTS][3] = {};
        int16_t root[3] = {};
        blended(angles, root);
        const uint8_t* skeleton = ANIM_skeleton(&c.state());
        // ASSERT macros return without a value and cannot be used here; the empty vector then
        // fails the size check in expect().
        EXPECT_NE(skeleton, nullptr);
        if (skeleton == nullptr) return {};
        RENDER_setviewrect(0, 0, WIDTH, HEIGHT);
        RENDER_clear(RENDER_CLEAR_COLOUR | RENDER_CLEAR_DEPTH, 0xFF202040u);
        // Field up is screen up; the heading turns the figure about the vertical axis.
        Mat base = multiply(rotation(1, radians(ANIM_getheading(&c.state()))),
                            Mat{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}});
        // Only the root's height is used, so the figure stays in the middle of the view however
        // the clip moves it.
        base.t[1] = root[1];
        std::array<Mat, ANIM_JOINTS> placed{};
        std::array<int32_t, ANIM_JOINTS> parent{};
        std::vector<int32_t> open; // joints of the walk's open depths
        // Joints are stored depth first, so a parent is placed before its children. The stack is
        // cut back to the joint's depth and its top is the parent: for depths 0, 1, 2, 1 the
        // fourth joint pops two entries and hangs from the first. A joint at depth 0 hangs from
        // base.
        for (uint32_t j = 0; j < ANIM_JOINTS; ++j) {
            const uint8_t* record = skeleton + ANIM_JOINTBYTES * j;
            const uint32_t depth = BYTES_le16(record + 2);
            while (open.size() > depth)
                open.pop_back();
            const Mat& from = open.empty() ? base : placed[open.back()];
            parent[j] = open.empty() ? -1 : open.back();
            // The joint's offset from its parent is signed 16.16 fixed point. The cast to int32_t
            // keeps negative offsets: 0xFFFF8000 is -0.5.
            Mat step = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                        {static_cast<int32_t>(BYTES_le32(record + 4)) / 65536.0,
                         static_cast<int32_t>(BYTES_le32(record + 8)) / 65536.0,
                         static_cast<int32_t>(BYTES_le32(record + 12)) / 65536.0}};
            // Multiplying z, then y, then x on the right means x acts first on a point, then y,
            // then z, then the offset. Rotations do not commute, so another order changes the
            // pose.
            step = multiply(step, rotation(2, radians(angles[j][2])));
            step = multiply(step, rotation(1, radians(angles[j][1])));
            step = multiply(step, rotation(0, radians(angles[j][0])));
            placed[j] = multiply(from, step);
            open.push_back(static_cast<int32_t>(j));
        }
        // The demo banks are in body units.
        auto screen = [](const Mat& m, double* x, double* y) {
            // An oblique view with the origin at pixel (128, 168). A body unit is 4 pixels across
            // or up, and a unit of z shifts 1.5 right and 0.5 down, so depth stays visible. A
            // joint 10 units right and 20 up lands at (168, 88).
            const double u = devdata::DEMO_BODYUNIT;
            *x = WIDTH / 2.0 + (m.t[0] * 4.0 + m.t[2] * 1.5) / u;
            *y = HEIGHT - 24.0 - (m.t[1] * 4.0 - m.t[2] * 0.5) / u;
        };
        for (uint32_t j = 0; j < ANIM_JOINTS; ++j) {
            double x = 0;
            double y = 0;
            screen(placed[j], &x, &y);
            if (parent[j] >= 0) {
                double px = 0;
                double py = 0;
                screen(placed[parent[j]], &px, &py);
                ScreenVertex* line = RENDER_beginprims(RENDER_LINE);
                line[0] = point(px, py, 0xFFC0C0C0u);
                line[1] = point(x, y, 0xFFC0C0C0u);
                RENDER_endprims();
            }
            // The head is red, joint 15 green and the rest yellow, so that a mirrored or wrongly
            // turned figure can be told from a correct one.
            const uint32_t colour = j == LOOK_HEADJOINT ? 0xFFFF4040u : j == 15 ? 0xFF40FF40u : 0xFFFFFF00u;
            ScreenVertex* quad = RENDER_beginprims(RENDER_QUAD);
            quad[0] = point(x - 2, y - 2, colour);
            quad[1] = point(x + 2, y - 2, colour);
            quad[2] = point(x + 2, y + 2, colour);
            quad[3] = point(x - 2, y + 2, colour);
            RENDER_endprims();
        }
        // The head's facing: a short red line along its local z axis.
        Mat nose = multiply(placed[LOOK_HEADJOINT],
                            Mat{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 4.0 * devdata::DEMO_BODYUNIT}});
        // The facing line runs 4 body units: 16 pixels when the head's z axis points sideways, but
        // only 6 right and 2 down when it points along the view's z.
        double hx = 0, hy = 0, nx = 0, ny = 0;
        screen(placed[LOOK_HEADJOINT], &hx, &hy);
        screen(nose, &nx, &ny);
        ScreenVertex* line = RENDER_beginprims(RENDER_LINE);
        line[0] = point(hx, hy, 0xFFFF4040u);
        line[1] = point(nx, ny, 0xFFFF4040u);
        RENDER_endprims();
        // The frame has to be ended before the host's last frame is read back.
        RENDER_endframe();
        HostFrame shown;
        EXPECT_TRUE(HOST_framelast(&shown));
        std::vector<uint32_t> rgb;
        // Row by row from the top. The view starts at 0, 0, so view and frame coordinates are the
        // same.
        for (uint32_t y = 0; y < HEIGHT; ++y)
            for (uint32_t x = 0; x < WIDTH; ++x)
                rgb.push_back(HOST_framergb(shown, x, y));
        return rgb;
    }

    // Draws the present pose and compares it with the named image in the golden directory beside
    // this source. The size is checked first, so a drawing that was given up never reaches the
    // comparison.
    void expect(const char* name)
    {
        const std::vector<uint32_t> rgb = draw();
        ASSERT_EQ(rgb.size(), WIDTH * HEIGHT);
        support::expectgolden(std::filesystem::path(__FILE__).parent_path() / "golden", name, rgb, WIDTH, HEIGHT);
    }

    support::VirtualClock clock;
    Character c;
};

// The four pictures follow one character through time, so each depends on the steps before it.
TEST_F(AnimGolden, RunClipAtFourMoments)
{
    AnimContext context = {nullptr, 0, {0, -1, -1, -1}};
    ASSERT_EQ(ANIM_play(&c.object, 47, &context), 1);
    expect("anim_run_start");
    ANIM_advance(&c.object, 36); // a frame and a half: halfway between the second and third frames
    // 36 is one and a half frames of 24, so half of 4096 has passed.
    EXPECT_EQ(ANIM_getblend(&c.state()), 2048);
    expect("anim_run_midblend");
    // 1024 of 4096 is a quarter turn. The 12 added below make 48 in all, which is two whole
    // frames.
    ANIM_setheading(&c.state(), 1024);
    ANIM_advance(&c.object, 12);
    expect("anim_run_turned");
    DisplayObject target{};
    target.x = 40 << 16;
    target.y = 0;
    target.z = 30 << 16;
    LookAtState lookat = {};
    ANIM_lookatfor(&lookat, &c.object, &target, 0x7FFF);
    ASSERT_NE(lookat.chain, nullptr);
    ANIM_setlookatbypass(1);
    // The clip does not advance after the turned picture, so the next image differs from it only
    // by the look-at.
    ANIM_lookatupdate(&lookat, &c.object);
    expect("anim_run_lookat");
    ANIM_lookatdetach(&lookat, &c.object);
}

} // namespace
