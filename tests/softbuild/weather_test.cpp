// pigskinsw's weather: the sky's tile counts, scroll and fit to the ground
// (raised to end on its top row, or going on down to it),
// the precipitation's motion per strength, the wrap at the box, the splash
// frames, the first placement in quadrant 0, what draws without the weather
// or without a texture (image entries of another layout are refused), and
// the ground's top row.
#include "devdata/archive_writer.h"
#include "game/records/setup.h"
#include "graphics/display.h"
#include "graphics/objtypes.h"
#include "graphics/ordertable.h"
#include "graphics/texpage.h"
#include "host/log.h"
#include "platform/bytes.h"
#include "platform/filetest.h"
#include "platform/framestate.h"
#include "platform/rand.h"
#include "raster/fill.h"
#include "raster/setup.h"
#include "scene/matrix.h"
#include "scene/view.h"
#include "scene/weather.h"
#include "softbuild/field.h"
#include "softbuild/otable.h"
#include "softbuild/texstore.h"
#include "softbuild/weather.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t W = 160, H = 120;
constexpr int32_t ONE = 65536;
constexpr uint8_t BACKGROUND = 0xEE;

uint8_t texel(uint32_t u, uint32_t v)
{
    return static_cast<uint8_t>((u + 3 * v) % 250 + 1);
}

// An image entry of this program: 4 bytes, width, height, the texels.
std::vector<uint8_t> image(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> out(8, 0);
    BYTES_putle16(out.data() + 4, static_cast<uint16_t>(width));
    BYTES_putle16(out.data() + 6, static_cast<uint16_t>(height));
    for (uint32_t v = 0; v < height; ++v)
        for (uint32_t u = 0; u < width; ++u)
            out.push_back(texel(u, v));
    return out;
}

enum Entry : uint16_t { SKY64 = 1, SKY48 = 2, PARTICLES = 3, SHORT = 4, OTHERLAYOUT = 5 };

class SoftWeatherTest : public filetest::DriveT {
protected:
    void SetUp() override
    {
        DriveT::SetUp();
        filetest::startheaparchives("pigskinsw.exe", true, 16 << 20, 4096);
        std::vector<devdata::ArchiveMember> members(6, devdata::stored_member({}));
        members[SKY64] = devdata::stored_member(image(64, 32));
        members[SKY48] = devdata::stored_member(image(48, 32));
        members[PARTICLES] = devdata::stored_member(image(64, 32));
        auto shortimage = image(16, 16);
        shortimage.resize(100);
        members[SHORT] = devdata::stored_member(shortimage);
        // A depth byte and a spare one before the texels, a palette after.
        auto other = image(64, 32);
        other.insert(other.begin() + 8, {8, 0});
        other.resize(other.size() + 512, 0);
        members[OTHERLAYOUT] = devdata::stored_member(other);
        put("holding.dat", devdata::make_archive(members).bytes);
        archive = ARC_open("holding.dat", 6 * devdata::ARCHIVE_ENTRYBYTES);
        ASSERT_NE(archive, ARC_NONE);
        RAST_targetdepth = 8;
        SW_initpages(0);
        OBJ_settypetable(&OBJ_gametypetable);
        layer = OBJ_createlayer(0, 0, nullptr);
        saveddisplay = DISP_settings;
        DISP_settings.width = W;
        DISP_settings.height = H;
        screen.assign(W * H, BACKGROUND);
        RAST_target = {screen.data(), static_cast<int32_t>(W), W, H};
        RAST_clipright = W;
        RAST_clipbottom = H;
        RENDER_resetcallbacks();
        table = RENDER_createotable(32, 1);
        ASSERT_NE(table, nullptr);
        view.table = table;
        VIEW_current = &view;
        view.groundtop = static_cast<int32_t>(H) + 20;
        savedticks = VIEW_frameticks;
        savedconditions = GAME_conditions;
        GAME_conditions.windstrength = 0;
        WX_enable(1);
        WX_setfocus(0);
        HOST_logcapture(true);
    }
    void TearDown() override
    {
        HOST_logcapture(false);
        WX_enable(0);
        GAME_conditions = savedconditions;
        VIEW_frameticks = savedticks;
        VIEW_current = nullptr;
        RENDER_destroyotable(table);
        OBJ_shutdown();
        SW_freepages();
        DISP_settings = saveddisplay;
        RAST_target = {};
        filetest::stopheaparchives(true, true);
        DriveT::TearDown();
    }
    DisplayObject* create(uint16_t entry, uint8_t kind)
    {
        const WeatherCreate record = {archive, entry, kind, 0};
        DisplayObject* object = OBJ_create(layer, WX_TYPE, &record);
        EXPECT_NE(object, nullptr);
        return object;
    }
    // What the object's draw hangs on the sky's and the particles' buckets.
    std::pair<bool, bool> hung(DisplayObject* object)
    {
        RENDER_resetcallbacks();
        SW_cleartable(SW_table(table));
        OBJ_draw(object, table);
        const SoftOrderingTable* soft = SW_table(table);
        return {soft->heads[WX_SKYBUCKET] != nullptr, soft->heads[WX_PARTICLEBUCKET] != nullptr};
    }
    static void cameraat(int32_t depth)
    {
        MTX_beginframe();
        const FixVec away = {0, 0, depth};
        MTX_translate(&away);
    }
    void frame(DisplayObject* object)
    {
        hung(object);
        SW_drawtable(SW_table(table));
    }
    uint32_t count(uint8_t index) const
    {
        return static_cast<uint32_t>(std::count(screen.begin(), screen.end(), index));
    }
    // The grid emptied but for one particle of quadrant 0.
    static WeatherParticle& only(int32_t x, int32_t y, int32_t z, uint32_t state = 0)
    {
        std::memset(WX_particles, 0, sizeof WX_particles);
        WeatherParticle& p = WX_particles[3][4];
        p = {x, y, z, state};
        return p;
    }

    ArchiveHandle archive = ARC_NONE;
    DisplayLayer* layer = nullptr;
    std::vector<uint8_t> screen;
    Viewport view{nullptr, 80, W, H, 0, 0, W, H};
    OrderingTable* table = nullptr;
    DisplaySettings saveddisplay{};
    uint16_t savedticks = 0;
    GameConditions savedconditions{};
};

TEST_F(SoftWeatherTest, SkiesHaveMoreTilesOnWiderDisplays)
{
    const struct {
        uint32_t width;
        uint8_t tiles;
    } cases[] = {{640, 4}, {641, 5}, {800, 5}, {801, 6}, {1024, 6}};
    for (const auto& c : cases) {
        DISP_settings.width = c.width;
        DisplayObject* sky = create(SKY64, WX_SKY);
        EXPECT_EQ(WX_skytiling.columns, c.tiles) << c.width;
        EXPECT_EQ(WX_skytiling.rows, c.tiles) << c.width;
        EXPECT_EQ(WX_skytiling.base, 850) << c.width;
        OBJ_destroy(layer, sky);
    }
}

TEST_F(SoftWeatherTest, SkyTilesScrollWithTheHeadingAndEndWhereTheGroundBegins)
{
    const struct {
        uint16_t entry;
        uint16_t heading;
        int32_t x0; // the first tile's left edge
        const char* report;
    } cases[] = {
        {SKY64, 10, 54 - 64, ""},
        {SKY64, 4096 - 5, 5 - 64, ""},
        {SKY48, 10, 0, "WX_create - SKY WIDTH NOT A POWER OF TWO\n"},
    };
    for (const auto& c : cases) {
        std::fill(screen.begin(), screen.end(), BACKGROUND);
        DisplayObject* sky = create(c.entry, WX_SKY);
        EXPECT_EQ(HOST_logtaken(), *c.report ? std::vector<std::string>{c.report} : std::vector<std::string>{});
        const uint32_t w = c.entry == SKY48 ? 48 : 64;
        view.anglez = c.heading;
        view.groundtop = 60;
        frame(sky);
        // Four rows of 32 end on row 60: the first starts on row -68.
        for (uint32_t y = 0; y < H; ++y)
            for (uint32_t x = 0; x < W; ++x) {
                const int32_t u = static_cast<int32_t>(x) - c.x0;
                const uint8_t expected =
                    y >= 60 || u >= static_cast<int32_t>(4 * w) ? BACKGROUND : texel(u % w, (y + 68) % 32);
                ASSERT_EQ(screen[y * W + x], expected) << c.entry << " at " << x << ", " << y;
            }
        OBJ_destroy(layer, sky);
    }
}

// A camera pitched so that the tiles end above the ground's top row (a
// high camera looking off the field): their rows go on down to that row, cut
// there, and no row between the sky and the ground is left undrawn.
TEST_F(SoftWeatherTest, SkyTilesEndingAboveTheGroundGoOnDownToIt)
{
    const struct {
        int16_t pitch;     // the tiles start on row 850 - pitch
        int32_t groundtop; // the rows from it on are left
    } cases[] = {
        {950, 60},                           // four rows of 32 from -100 end on row 28
        {1150, 60},                          // they end on row -172, above the screen
        {950, static_cast<int32_t>(H) + 20}, // no ground in front: down to the screen's bottom
        {950, 28},                           // they end on the ground's top row: nothing more
        {950, 20},                           // raised to end on it
    };
    DisplayObject* sky = create(SKY64, WX_SKY);
    view.anglez = 0;
    view.worldz = 0;
    for (const auto& c : cases) {
        std::fill(screen.begin(), screen.end(), BACKGROUND);
        view.anglex = static_cast<uint16_t>(c.pitch);
        view.groundtop = c.groundtop;
        frame(sky);
        const int32_t y0 = std::min(850 - c.pitch, c.groundtop - 4 * 32);
        for (uint32_t y = 0; y < H; ++y)
            for (uint32_t x = 0; x < W; ++x) {
                const uint8_t expected = static_cast<int32_t>(y) >= c.groundtop
                                             ? BACKGROUND
                                             : texel((x + 64) % 64, static_cast<uint32_t>(int32_t(y) - y0) % 32);
                ASSERT_EQ(screen[y * W + x], expected) << c.pitch << ", " << c.groundtop << " at " << x << ", " << y;
            }
    }
    OBJ_destroy(layer, sky);
}

TEST_F(SoftWeatherTest, WeatherOffStillDrawsTheSkyAndMissingTexturesDrawNothing)
{
    DisplayObject* sky = create(SKY64, WX_SKY);
    DisplayObject* rain = create(PARTICLES, WX_RAIN);
    DisplayObject* bad = create(SHORT, WX_SNOW);
    EXPECT_EQ(HOST_logtaken(), std::vector<std::string>{"WX_create - BAD PICTURE\n"});
    DisplayObject* other = create(OTHERLAYOUT, WX_RAIN);
    EXPECT_EQ(HOST_logtaken(), std::vector<std::string>{"WX_create - BAD PICTURE\n"});
    const struct {
        DisplayObject* object;
        uint8_t enabled;
        std::pair<bool, bool> buckets;
    } cases[] = {{sky, 1, {true, false}},
                 {sky, 0, {true, false}},
                 {rain, 1, {false, true}},
                 {rain, 0, {false, false}},
                 {bad, 1, {false, true}}};
    for (const auto& c : cases) {
        WX_enable(c.enabled);
        EXPECT_EQ(hung(c.object), c.buckets) << int{c.enabled};
    }
    // A particle falling in front of the camera: drawn by the rain, not by
    // the snow that has no texture.
    cameraat(300 << 16);
    VIEW_frameticks = 1;
    WX_enable(1);
    const struct {
        DisplayObject* object;
        bool drawn;
    } draws[] = {{rain, true}, {bad, false}, {other, false}};
    for (const auto& d : draws) {
        std::fill(screen.begin(), screen.end(), BACKGROUND);
        only(200 * ONE, 10 * ONE, 100 * ONE);
        RAND_setseed(1);
        frame(d.object);
        EXPECT_EQ(std::count(screen.begin(), screen.end(), BACKGROUND) != static_cast<long>(W * H), d.drawn);
    }
}

TEST_F(SoftWeatherTest, ParticlesMoveByTheStrengthAndWrapAtTheBox)
{
    GAME_conditions.windstrength = 2;
    GAME_conditions.winddirection = 0; // along x
    WX_setwind();
    const int32_t wind = WX_windx;
    ASSERT_GT(wind, 0);
    const struct {
        const char* name;
        bool snow;
        uint16_t strength;
        int32_t x; // before
        int32_t dx, fall;
    } cases[] = {
        {"rain, strength 0", false, 0, 0, 0, 0},
        {"snow, strength 0", true, 0, 0, 0, 0},
        {"rain, strength 1", false, 1, 0, wind >> 5, 36 * ONE},
        {"rain, strength 3 as 2", false, 3, 0, (wind >> 5) * 2, 72 * ONE},
        {"snow, strength 3", true, 3, 0, (wind >> 6) * 3, 15 * ONE},
        {"rain past x 3072", false, 1, 3072 * ONE, -6144 * ONE, 36 * ONE},
    };
    SoftWeatherInstance weather{};
    for (const auto& c : cases) {
        VIEW_frameticks = c.strength;
        WeatherParticle& p = only(c.x, -100 * ONE, 2000 * ONE, 5);
        WX_drawquadrant(&weather, 0, c.snow);
        EXPECT_EQ(p.x, c.x + c.dx) << c.name;
        EXPECT_EQ(p.y, -100 * ONE) << c.name;
        EXPECT_EQ(p.z, 2000 * ONE - c.fall) << c.name;
        EXPECT_EQ(p.state, 5u) << c.name;
    }
}

TEST_F(SoftWeatherTest, SplashesRunSevenFramesAtTheStrengthsPace)
{
    const struct {
        bool snow;
        uint16_t strength;
        int steps; // draws until the cell is empty
    } cases[] = {{false, 1, 29}, {false, 3, 15}, {true, 3, 15}, {false, 0, 0}};
    SoftWeatherInstance weather{};
    for (const auto& c : cases) {
        VIEW_frameticks = c.strength;
        WeatherParticle& p = only(0, 0, 20 * ONE, 3);
        // Landing: z 8.0 and state 0.
        VIEW_frameticks = 1;
        WX_particles[3][4].z = 8 * ONE + 1;
        WX_drawquadrant(&weather, 0, c.snow);
        ASSERT_EQ(p.z, 8 * ONE);
        ASSERT_EQ(p.state, 0u);
        VIEW_frameticks = c.strength;
        // Until the cell empties (or a respawn takes it at once).
        int steps = 0;
        do {
            WX_drawquadrant(&weather, 0, c.snow);
            ++steps;
        } while (p.z > 0 && p.z <= 8 && steps < 100);
        EXPECT_EQ(steps, c.steps ? c.steps : 100) << c.strength;
    }
}

TEST_F(SoftWeatherTest, PlacementFillsQuadrantZeroOnlyAndRespawnsKeepToTheirQuadrant)
{
    RAND_setseed(77);
    WX_placeparticles();
    uint32_t placed = 0;
    for (uint32_t r = 0; r < WX_CELLS; ++r)
        for (uint32_t c = 0; c < WX_CELLS; ++c) {
            const WeatherParticle& p = WX_particles[r][c];
            if (p.z == 0) continue;
            ++placed;
            ASSERT_TRUE(r < 27 && c < 27) << r << ", " << c;
            EXPECT_EQ(p.x < 0, (r & 1) != 0);
            EXPECT_EQ(p.y < 0, (c & 1) != 0);
            EXPECT_LT(p.z, 3456 * ONE);
            EXPECT_LT(p.state, 8u);
        }
    EXPECT_GT(placed, 27u * 27u / 2);
    // Respawns: quadrant 2 (x and y signs +, -) fills from above the camera.
    std::memset(WX_particles, 0, sizeof WX_particles);
    view.worldz = 100;
    SoftWeatherInstance weather{};
    VIEW_frameticks = 0;
    for (int n = 0; n < 20; ++n)
        WX_drawquadrant(&weather, 2, false);
    uint32_t respawned = 0;
    for (uint32_t r = 0; r < WX_CELLS; ++r)
        for (uint32_t c = 0; c < WX_CELLS; ++c) {
            const WeatherParticle& p = WX_particles[r][c];
            if (p.z == 0) continue;
            ++respawned;
            ASSERT_TRUE(r >= 27 && r < 54 && c >= 27 && c < 54) << r << ", " << c;
            EXPECT_GE(p.x, 0);
            EXPECT_LE(p.y, 0);
            EXPECT_EQ(p.z, (3456 + 100) * ONE);
        }
    EXPECT_GT(respawned, 60u);
    EXPECT_LE(respawned, 80u);
}

TEST_F(SoftWeatherTest, TheGroundTopIsTheHighestGroundCornerInFront)
{
    const struct {
        int32_t depth; // of the camera above the ground
        int32_t top;
    } cases[] = {
        {11520 << 16, 60 - 5760 * 80 / 11520}, // the far corners 40 rows above the centre
        {23040 << 16, 60 - 5760 * 80 / 23040},
        {-(1000 << 16), H + 20}, // none in front
    };
    for (const auto& c : cases) {
        cameraat(c.depth);
        EXPECT_EQ(FIELD_groundtop(), c.top) << c.depth;
    }
}

} // namespace
