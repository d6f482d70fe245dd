// Weather with a seeded generator and set frame ticks: the rain and snow
// steps, the wrap at the box, the seeding, the splash, the enable flag and
// the sky's drift with the wind.
#include "game/setup.h"
#include "graphics/framepool.h"
#include "graphics/hw/ordertable.h"
#include "graphics/objtypes.h"
#include "modelfixture.h"
#include "platform/bytes.h"
#include "platform/framestate.h"
#include "platform/rand.h"
#include "scene/weather.h"

#include <cstring>

namespace {

using namespace scenetest;

// One unit in 16.16 fixed point, the format of the flakes' positions and heights.
constexpr int32_t ONE = 65536;

// A 64 x 32 8-bit picture (four 16 x 16 cells across, two down) with its palette.
std::vector<uint8_t> picture()
{
    // Ten header bytes come first, with the width at offset 4, the height at 6 and the bits per
    // pixel at 8; the others stay zero.
    std::vector<uint8_t> out(10, 0);
    BYTES_putle16(out.data() + 4, 64);
    BYTES_putle16(out.data() + 6, 32);
    out[8] = 8;
    // A row is 64 pixels, so i / 16 % 4 is the cell's column. The columns hold the values 1 to 4
    // and no pixel uses entry 0.
    for (uint32_t i = 0; i < 64 * 32; ++i)
        out.push_back(uint8_t(i / 16 % 4 + 1));
    // Palette entries are two bytes each: entry 0 is all zero bits, the other 255 are all ones.
    for (uint32_t i = 0; i < 256; ++i) {
        out.push_back(uint8_t(i == 0 ? 0 : 0xFF));
        out.push_back(uint8_t(i == 0 ? 0 : 0xFF));
    }
    return out;
}

class WeatherTest : public ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        RAND_setseed(4321);
        // Conditions, ticks and the current viewport are globals that other tests share, so
        // TearDown puts them back.
        savedconditions = GAME_conditions;
        savedticks = VIEW_frameticks;
        savedcurrent = VIEW_current;
        VIEW_current = &view;
        // Member 0 is empty and the picture is member 1, the index that create() passes.
        std::vector<devdata::ArchiveMember> members(2, devdata::stored_member({}));
        members[1] = devdata::stored_member(picture());
        put("holding.dat", devdata::make_archive(members).bytes);
        archive = ARC_open("holding.dat", 2 * devdata::ARCHIVE_ENTRYBYTES);
        ASSERT_NE(archive, ARC_NONE);
        GAME_conditions.windstrength = 0;
        GAME_conditions.winddirection = 0;
        WX_enable(1);
        WX_setfocus(0);
    }
    void TearDown() override
    {
        // VIEW_current points at the fixture's view, so the globals are restored before the base
        // fixture is torn down.
        GAME_conditions = savedconditions;
        VIEW_frameticks = savedticks;
        VIEW_current = savedcurrent;
        WX_enable(0);
        ModelFixture::TearDown();
    }

    DisplayObject* create(uint8_t kind)
    {
        WeatherCreate record = {archive, 1, kind, uint8_t(kind == WX_SNOW ? 4 : 0)};
        DisplayObject* object = OBJ_create(layer, WX_TYPE, &record);
        // An ASSERT cannot be used in a function that returns a value, so a failed creation is
        // reported here but the null still reaches the caller.
        EXPECT_NE(object, nullptr);
        return object;
    }

    static WeatherInstance* instance(DisplayObject* object) { return static_cast<WeatherInstance*>(object->instance); }

    // The callbacks the object's draw registers.
    uint32_t registered(DisplayObject* object)
    {
        // A fresh table makes sure that the count holds just what this one draw registers.
        freshtable();
        WX_draw(object, table);
        uint32_t count = 0;
        for (uint32_t l = 0; l < table->layers; ++l)
            for (DrawCallback* c = table->layer[l].callbacks; c; c = c->next)
                count++;
        return count;
    }

    // Empties the grid but for one falling cell of quadrant 0.
    static FlakeCell& onecell(int32_t x, int32_t y, int32_t height)
    {
        // Height 0 marks an empty cell, so clearing the grid leaves one flake to move. The
        // reference returned is to the same grid cell on every call, and a later call overwrites
        // what an earlier one set up.
        std::memset(WX_flakegrid, 0, sizeof(WX_flakegrid));
        FlakeCell& cell = WX_flakegrid[5][5];
        cell = {x, y, height, 0};
        return cell;
    }

    GameConditions savedconditions = {};
    uint16_t savedticks = 0;
    Viewport* savedcurrent = nullptr;
};

TEST_F(WeatherTest, AFiveTickFrameMovesRainAsTwoTicksAndSnowAsFive)
{
    DisplayObject* rain = create(WX_RAIN);
    GAME_conditions.windstrength = 10;
    WX_setwind();
    EXPECT_EQ(WX_windx, 0xFFFF * 10);
    VIEW_frameticks = 5;
    struct Case {
        bool snow;
        int32_t dx, fall;
    };
    // Rain counts the five ticks as two: 2 * (655350 >> 5) = 40958 sideways and 36 units of fall
    // per tick. Snow uses all five: 5 * (655350 >> 6) = 51195 and 5 units per tick. The shift
    // comes before the multiplication, so the rounding is per tick.
    const Case cases[] = {{false, 2 * (WX_windx >> 5), 72 * ONE}, {true, 5 * (WX_windx >> 6), 25 * ONE}};
    for (const Case& c : cases) {
        FlakeCell& cell = onecell(0, 0, 1000 * ONE);
        WX_flakes(instance(rain), 0, c.snow);
        EXPECT_EQ(cell.x, c.dx) << c.snow;
        EXPECT_EQ(cell.y, 0) << c.snow;
        EXPECT_EQ(cell.height, 1000 * ONE - c.fall) << c.snow;
    }
}

TEST_F(WeatherTest, ADropLeavingTheBoxComesBackOnTheOtherSide)
{
    DisplayObject* rain = create(WX_RAIN);
    GAME_conditions.windstrength = 10;
    WX_setwind();
    VIEW_frameticks = 1;
    // The drop starts 5/65536 of a unit inside the edge and one tick of wind moves it by
    // 20479/65536. It comes back at exactly -3072; the overshoot is dropped.
    FlakeCell& cell = onecell(3072 * ONE - 5, 0, 1000 * ONE);
    WX_flakes(instance(rain), 0, false);
    EXPECT_EQ(cell.x, -3072 * ONE);
    GAME_conditions.winddirection = 1024; // along y
    // The wind is derived from the conditions by this call, so it is repeated after the direction
    // changes. The box is longer in y, with its edge at 5760.
    WX_setwind();
    FlakeCell& other = onecell(0, 5760 * ONE - 5, 1000 * ONE);
    WX_flakes(instance(rain), 0, false);
    EXPECT_EQ(other.y, -5760 * ONE);
}

TEST_F(WeatherTest, SeedingFillsOnlyTheFirstQuadrant)
{
    // Creating the object is what fills the global grid, so the pointer is not needed.
    create(WX_SNOW);
    uint32_t seeded = 0;
    for (uint32_t r = 0; r < WX_GRID; ++r)
        for (uint32_t c = 0; c < WX_GRID; ++c) {
            const FlakeCell& cell = WX_flakegrid[r][c];
            if (cell.height == 0) continue;
            seeded++;
            EXPECT_LT(r, 37u);
            EXPECT_LT(c, 37u);
            EXPECT_LT(cell.height, 4915 * ONE);
            EXPECT_LT(cell.word, 8u);
        }
    // The first quadrant has 37 * 37 = 1369 cells, so the limit of 1000 leaves room for some that
    // stay empty.
    EXPECT_GT(seeded, 1000u);
    EXPECT_TRUE(WX_enabled);
}

TEST_F(WeatherTest, ASplashRunsSevenFramesAndEmptiesTheCell)
{
    DisplayObject* rain = create(WX_RAIN);
    VIEW_frameticks = 2;
    FlakeCell& cell = onecell(0, 0, 20 * ONE);
    // Two ticks of rain fall 72 units, well past the 20 left. The landed drop is set to height 8,
    // which is not 0, so the cell stays in use for the splash.
    WX_flakes(instance(rain), 0, false); // lands
    EXPECT_EQ(cell.height, 8 * ONE);
    EXPECT_EQ(cell.word, 0u);
    std::vector<uint32_t> frames;
    // The bound of 20 ends the loop even if the cell never empties.
    for (int n = 0; n < 20 && cell.height != 0; ++n) {
        WX_flakes(instance(rain), 0, false);
        // The splash frame is in the upper 16 bits of the word. It is noted when it changes, so a
        // frame that lasts several calls counts once, and the call that empties the cell adds
        // nothing.
        if (cell.height != 0 && (frames.empty() || frames.back() != cell.word >> 16)) frames.push_back(cell.word >> 16);
    }
    EXPECT_EQ(frames, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(cell.height, 0);
}

TEST_F(WeatherTest, WithTheOptionOffOnlyTheSkyDraws)
{
    DisplayObject* sky = create(WX_SKY);
    DisplayObject* rain = create(WX_RAIN);
    DisplayObject* snow = create(WX_SNOW);
    // The objects already exist when the option goes off, so the flag has to be looked at on each
    // draw. Switching it on again brings the rain back without a new object.
    WX_enable(0);
    EXPECT_EQ(registered(rain), 0u);
    EXPECT_EQ(registered(snow), 0u);
    EXPECT_EQ(registered(sky), 1u);
    WX_enable(1);
    EXPECT_EQ(registered(rain), 1u);
}

TEST_F(WeatherTest, TheSkyDriftsOnlyWithWind)
{
    DisplayObject* sky = create(WX_SKY);
    ASSERT_NE(WX_sky, nullptr);
    EXPECT_EQ(WX_sky->points[0].alpha, 0.0f);
    EXPECT_EQ(WX_sky->points[12].alpha, 128.0f);
    EXPECT_EQ(WX_sky->points[60].alpha, 255.0f);
    EXPECT_FLOAT_EQ(WX_sky->points[60].height, 4147.2f);
    VIEW_frameticks = 3;
    // Three ticks pass without wind, so both offsets must stay at zero.
    WX_skycallback(sky);
    EXPECT_EQ(WX_sky->offsetu, 0.0f);
    EXPECT_EQ(WX_sky->offsetv, 0.0f);
    GAME_conditions.windstrength = 20;
    WX_setwind();
    WX_skycallback(sky);
    // The drift is -0.0002 per tick for each unit of wind. With a wind of about 20 over three
    // ticks that makes about -0.012.
    EXPECT_NEAR(WX_sky->offsetu, -0.0002f * (float(WX_windx) / 65536.0f) * 3, 1e-6);
    // Destroying the sky must also clear the global pointer to it.
    OBJ_destroy(layer, sky);
    EXPECT_EQ(WX_sky, nullptr);
}

} // namespace
