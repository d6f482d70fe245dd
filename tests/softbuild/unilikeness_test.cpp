// pigskinsw's player figures in the other program's uniform figures scene,
// through this program's scene set-up (the 8-bit target, the game colour
// table, its view, buckets and depth-sorted list, this program's uniforms
// and figure models): a home and an away player and two officials on the
// field, seen along it from behind and above, and a distant player, in
// the poses of the other program's scene.  The two programs' figures come
// from art of their own, so the frames are compared by the kind of each
// pixel; a figure left out, a figure turned by an eighth and the camera
// turned by 3 degrees must each fail the comparison.
#include "devdata/demoset.h"
#include "scene/anim.h"
#include "softbuild/scene_players.h"
#include "softbuild/scene_rig.h"
#include "support/likeness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

constexpr uint16_t UNIW = 256, UNIH = 192;

enum class UniFault { none, cameraturned, figureleftout, figureturned };

UniFault unicamerafault = UniFault::none;

// The other program's camera, in this program's world of 4.0 units a field
// unit to the other's 4.8.
void alongthefield(Viewport* view)
{
    const uint16_t angles[3] = {1024 + 200, 0, uint16_t(unicamerafault == UniFault::cameraturned ? 34 : 0)};
    VIEW_setangles(view, angles);
    view->worldx = 0;
    view->worldy = int16_t(-1150 * 5 / 6);
    view->worldz = int16_t(380 * 5 / 6);
}

// Field units of a distance in the other program's world units.
constexpr int32_t unifield(double world)
{
    return static_cast<int32_t>(world / 4.8 * 65536.0);
}

// The other program's five figures: where, which kind, number, name and
// variant, which demo pose (the frame blended from, the frame, the blend)
// and heading.
struct UniCast {
    int32_t x, y;
    uint8_t kind, number;
    const char* name;
    uint8_t variant;
    uint16_t previous, current, blend;
    int32_t heading;
};
constexpr UniCast CAST[5] = {
    {unifield(-150), unifield(40), 0, 7, "RUNNER", 0, 2, 3, 2048, 1024 + 300},
    {unifield(20), unifield(10), 1, 23, "O'NEIL", 0, 0, 0, 4096, 2048 + 400}, // looking at the ball there
    {unifield(150), unifield(60), 2, 12, nullptr, 0, 1, 1, 4096, 3300},
    {unifield(-40), unifield(260), 3, 45, nullptr, 1, 0, 1, 1024, 2048},
    {unifield(300), unifield(900), 0, 88, "FAR", 0, 6, 7, 3000, 2048},
};
constexpr uint32_t UNILEFTOUT = 1, UNITURNED = 0; // the looker; the runner

support::PpmImage uniforms(UniFault fault)
{
    unicamerafault = fault;
    swtest::SoftSceneRig rig(UNIW, UNIH);
    swtest::SoftScenePlayers players(rig);
    swtest::SoftSceneConditions c;
    c.ground = swtest::nearestgamecolour(40, 120, 50);
    c.focal = 600;
    c.teams[0] = 3;
    c.teams[1] = 6;
    EXPECT_TRUE(rig.begin(c)) << rig.failed;
    EXPECT_TRUE(players.build(c));
    VIEW_setcallback(rig.view, alongthefield, nullptr);
    for (uint32_t i = 0; i < players.figures.size(); ++i) {
        DisplayObject* figure = players.figures[i];
        const bool cast = i < 5 && !(fault == UniFault::figureleftout && i == UNILEFTOUT);
        if (!cast) {
            OBJ_hide(figure); // the rest of the rig's line-up
            continue;
        }
        const UniCast& who = CAST[i];
        figure->x = who.x;
        figure->y = who.y;
        const AppearanceRecord look = {who.name, who.variant, who.kind, 72, 0, who.number};
        UNI_setappearance(figure, &look);
        CharacterAnimState* state = ANIM_characterstate(figure);
        const uint32_t bank = ANIM_getpose(state) & 0xFFFF0000u;
        ANIM_setprevpose(state, bank | who.previous);
        ANIM_setpose(state, bank | who.current);
        ANIM_setblend(state, who.blend);
        ANIM_setheading(state, who.heading + (fault == UniFault::figureturned && i == UNITURNED ? 512 : 0));
    }
    for (int32_t f = 0; f < 12; ++f)
        rig.frame();
    support::PpmImage out;
    out.width = UNIW;
    out.height = UNIH;
    out.rgb = rig.packedrgb();
    players.teardown();
    rig.teardown();
    return out;
}

// The other program's golden frame, its background colour above its ground
// quad turned to the ground's green: this rig's ground is the clear colour
// of the whole frame.
support::PpmImage theiruniforms()
{
    support::PpmImage image;
    const std::filesystem::path golden =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "scene" / "golden" / "uniform_figures.ppm";
    EXPECT_TRUE(support::ppm_read(golden, support::PpmKind::ascii, &image)) << golden;
    const uint32_t background = 90u << 16 | 130u << 8 | 206u, ground = 40u << 16 | 120u << 8 | 50u;
    std::replace(image.rgb.begin(), image.rgb.end(), background, ground);
    return image;
}

// Each figure's window: the runner, the looker, the referee and the umpire.
const support::LikenessMask UNIWINDOWS[] = {
    {40, 28, 70, 102, "runner"},
    {124, 28, 152, 108, "looker"},
    {98, 8, 124, 76, "referee"},
    {188, 24, 212, 100, "umpire"},
};

// How much of a figure's pixels (any kind but grass) in a window the two
// frames share: the pixels both show over the pixels either shows.
double overlap(const support::PpmImage& a, const support::PpmImage& b, const support::LikenessMask& window)
{
    uint32_t both = 0, either = 0;
    for (uint32_t y = window.top; y < window.bottom; ++y)
        for (uint32_t x = window.left; x < window.right; ++x) {
            const size_t at = size_t{y} * a.width + x;
            const bool ina = support::likenesskind(a.rgb[at]) != support::LikenessKind::grass;
            const bool inb = support::likenesskind(b.rgb[at]) != support::LikenessKind::grass;
            both += ina && inb;
            either += ina || inb;
        }
    return either ? double(both) / either : 0.0;
}

// The whole frames agree in 95.7 % of the pixels by kind, 87.7 % with the
// camera turned; each figure's pixels overlap by 73 % to 79 % (the figures
// are of each program's own make), the runner turned by an eighth by 62 %.
constexpr double UNIAGREEING = 0.93, UNIOVERLAP = 0.7;

TEST(SoftUniformLikeness, TheFiguresStandAsTheOtherProgramsAndFaultsDoNot)
{
    const support::PpmImage other = theiruniforms();
    for (UniFault fault : {UniFault::none, UniFault::cameraturned, UniFault::figureleftout, UniFault::figureturned}) {
        const support::PpmImage mine = uniforms(fault);
        const support::Likeness like = support::kindlikeness(mine, other, {}, UNIAGREEING);
        bool alike = like.alike;
        std::string seen = support::describe(like);
        for (const support::LikenessMask& window : UNIWINDOWS) {
            const double shared = overlap(mine, other, window);
            alike = alike && shared >= UNIOVERLAP;
            seen += std::string("; ") + window.reason + " " + std::to_string(shared);
        }
        EXPECT_EQ(alike, fault == UniFault::none) << "fault " << int(fault) << ": " << seen;
    }
}

} // namespace
