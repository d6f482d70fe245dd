// pigskinsw's own stadium set-up on the rig's archives: the grass tiles and
// flat field colour by turf and weather, the stands at their mapped entry,
// the markings and the field-effect set, the end zones' entries, buckets and
// places; the sideline props beside the field, not on it; the detail
// options applied after it (field detail read from the byte this program's
// forms write); field detail turned off and on during a game; and the
// machine test's presets showing and hiding the grass.
#include "devdata/archive_writer.h"
#include "devdata/tileset_writer.h"
#include "frontend/records/usersettings.h"
#include "frontend/sw/swdetail.h"
#include "game/records/state.h"
#include "game/records/team.h"
#include "graphics/picture.h"
#include "scene/sceneobj.h"
#include "scene/stadium.h"
#include "scene/stadiummodel.h"
#include "softbuild/scene_rig.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t HOLDINGENTRIES = 1080 / devdata::ARCHIVE_ENTRYBYTES;
constexpr uint32_t IGTENTRIES = 50100 / devdata::ARCHIVE_ENTRYBYTES;

// A turf set whose map is columns wide, so that a surface tells which set it
// was made from.
void turfset(std::vector<devdata::ArchiveMember>& members, uint32_t tiles, uint16_t columns)
{
    members[tiles] = devdata::stored_member(devdata::make_tileimages8(1, 8, 8, std::vector<uint8_t>(64, 109)));
    members[tiles + 1] =
        devdata::stored_member(devdata::make_tilemap(columns, 2, std::vector<uint16_t>(size_t{columns} * 2, 0)));
}

class SoftStadiumBuild : public ::testing::Test {
protected:
    SoftStadiumBuild()
    {
        // The grass sets 0, 3, 6, 9 and 12 are 2 to 6 columns wide; the end
        // zones of teams 1 and 2 on grass 7 and 8, on turf 9 and 10.
        std::vector<devdata::ArchiveMember> holding(HOLDINGENTRIES);
        for (uint16_t set = 0; set < 5; ++set)
            turfset(holding, 3u * set, uint16_t(2 + set));
        // The yard numbers: 4 bytes, width and height 8, 2 bytes, texels.
        std::vector<uint8_t> digits = {0, 0, 0, 0, 8, 0, 8, 0, 0, 0};
        digits.resize(digits.size() + 64, 31);
        holding[64] = devdata::stored_member(digits);
        rig.put("holding.dat", devdata::make_archive(holding).bytes);
        std::vector<devdata::ArchiveMember> igt(IGTENTRIES);
        for (uint32_t team = 1; team <= 2; ++team) {
            turfset(igt, 3274 + 3 * team, uint16_t(6 + team));
            turfset(igt, 3661 + 3 * team, uint16_t(8 + team));
        }
        rig.put("igt.dat", devdata::make_archive(igt).bytes);
        EXPECT_TRUE(rig.begin({})) << rig.failed;
        SCENE_layer = rig.layer;
        GAME_mainview = rig.view;
        GAME_conditions.holdingarchive = rig.holding;
        GAME_state.night = 0;
        GAME_state.kind = 0;
        GAME_teams[0].info[0] = 1;
        GAME_teams[1].info[0] = 2;
    }
    ~SoftStadiumBuild() override
    {
        rig.teardown();
        SCENE_forget();
        GAME_mainview = nullptr;
        FIELD_groundview = nullptr;
        GAME_conditions = {};
        GAME_state.weather = 0;
        FE_usersettings = {};
    }

    void build(uint16_t stadium, int16_t weather, uint8_t field)
    {
        GAME_conditions.stadium = stadium;
        GAME_state.weather = weather;
        // This program's field detail; the other program's field byte,
        // which no form of this one writes, says the opposite.
        FE_usersettings.bytes[USET_STADIUM] = field;
        FE_usersettings.bytes[USET_FIELD] = field ? 0 : 1;
        SCENE_buildstadium(rig.models);
        ASSERT_NE(PIC_openarchive(0, "igt.dat", 50100), ARC_NONE);
        SCENE_buildendzones();
    }

    swtest::SoftSceneRig rig{160, 120};
};

SoftFieldSurface* surface(DisplayObject* object)
{
    return object ? FIELD_instance(object) : nullptr;
}

TEST_F(SoftStadiumBuild, TheGrassAndEndZonesFollowTheTurfAndTheWeather)
{
    // Demo stadium 0 is open grass, 3 artificial turf, 8 a dome on grass.
    struct Case {
        uint16_t stadium;
        int16_t weather;
        uint32_t columns; // of the grass: its set
        uint8_t colour;
        uint32_t endzonecolumns; // team 1's
    } cases[] = {
        {0, WEATHER_FAIR, 3, 109, 7}, {3, WEATHER_FAIR, 2, 120, 9}, {0, WEATHER_RAIN, 4, 102, 7},
        {3, WEATHER_RAIN, 2, 120, 9}, {0, WEATHER_SNOW, 5, 30, 7},  {3, WEATHER_SNOW, 6, 31, 9},
        {8, WEATHER_SNOW, 3, 109, 7}, {8, WEATHER_RAIN, 3, 109, 7}, {0, WEATHER_WIND, 3, 109, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stadium " << c.stadium << " weather " << c.weather);
        build(c.stadium, c.weather, 1);
        SoftFieldSurface* grass = surface(SCENE_objects.grass);
        ASSERT_NE(grass, nullptr);
        EXPECT_EQ(grass->kind, FIELD_TURF);
        EXPECT_EQ(grass->columns, c.columns);
        EXPECT_EQ(grass->cellwidth, 768u);
        EXPECT_EQ(grass->cellheight, 384u);
        EXPECT_EQ(grass->bucket, 30u);
        EXPECT_NE(grass->keyed, 0);
        EXPECT_NE(grass->subdivide, 0);
        EXPECT_NE(SCENE_objects.grass->flags & OBJ_VISIBLE, 0);
        EXPECT_EQ(SCENE_objects.fieldcolour, c.colour);
        ASSERT_NE(surface(SCENE_objects.markings), nullptr);
        EXPECT_EQ(surface(SCENE_objects.markings)->kind, FIELD_MARKINGS);
        ASSERT_NE(surface(SCENE_objects.host), nullptr);
        EXPECT_EQ(surface(SCENE_objects.host)->kind, FIELD_EFFECTS);
        EXPECT_EQ(SCENE_objects.fadelines, nullptr);
        EXPECT_EQ(SCENE_objects.midfield, nullptr);

        ASSERT_NE(SCENE_objects.stadium, nullptr);
        const SoftModelInstance* stands = MODEL_soft(SCENE_objects.stadium);
        EXPECT_EQ(stands->entry, SCENE_stadiummodel(SCENE_stadiumrow()->model));
        EXPECT_NE(stands->file, nullptr);
        EXPECT_EQ(stands->bucket, 24u);

        // The end zones: team 1's at the far end, team 2's turned end for
        // end at the near one, each 4224 of the grid's units off its centre.
        for (int side = 0; side < 2; ++side) {
            SoftFieldSurface* zone = surface(SCENE_objects.endzones[side]);
            ASSERT_NE(zone, nullptr) << side;
            EXPECT_EQ(zone->columns, c.endzonecolumns + uint32_t(side)) << side;
            EXPECT_EQ(zone->bucket, 27u);
            EXPECT_EQ(zone->flags, side ? FIELD_MIRRORX | FIELD_MIRRORY : 0);
            EXPECT_EQ(zone->originy, side ? -256 - 4224 : -256 + 4224);
            // Placed: the first row of vertices at the moved origin, x 5/6.
            EXPECT_EQ(zone->positions[0].y, zone->originy * 0xD555) << side;
        }
        OBJ_destroylayer(rig.layer);
        rig.layer = OBJ_createlayer(0, 0, nullptr);
        VIEW_setdisplaylayer(rig.view, rig.layer);
        SCENE_layer = rig.layer;
    }
}

TEST_F(SoftStadiumBuild, DetailOffHidesTheGrassAndEffectsAndTurnsASnowFieldsColourTo123)
{
    struct Case {
        uint16_t stadium;
        int16_t weather;
        uint8_t field;
        uint8_t groundcolour;
    } cases[] = {
        {3, WEATHER_SNOW, 0, 123}, {0, WEATHER_SNOW, 0, 123}, {0, WEATHER_FAIR, 0, 109},
        {3, WEATHER_SNOW, 1, 31},  {0, WEATHER_RAIN, 1, 102},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stadium " << c.stadium << " field " << int(c.field));
        VIEW_root.flags = uint8_t(VIEW_root.flags | VIEW_MARK);
        VIEW_setbackground(&VIEW_root, 10, 20, 30);
        FE_usersettings.bytes[USET_WEATHER] = c.field;
        build(c.stadium, c.weather, c.field);
        EXPECT_EQ((SCENE_objects.grass->flags & OBJ_VISIBLE) != 0, c.field != 0);
        SCENE_applydetail();
        for (DisplayObject* hidden : {SCENE_objects.grass, SCENE_objects.host})
            EXPECT_EQ((hidden->flags & OBJ_VISIBLE) != 0, c.field != 0);
        EXPECT_NE(SCENE_objects.markings->flags & OBJ_VISIBLE, 0);
        EXPECT_EQ(rig.view->groundcolour, c.groundcolour);
        // The recorded colour stays the field's, for detail turned on again.
        EXPECT_EQ(SCENE_objects.fieldcolour, c.groundcolour == 123 ? (c.stadium == 3 ? 31 : 30) : c.groundcolour);
        EXPECT_EQ(VIEW_root.flags & VIEW_MARK, 0);
        EXPECT_NE(rig.view->flags & VIEW_MARK, 0);
        EXPECT_EQ(rig.view->groundfill, 1);
        EXPECT_EQ(rig.view->red, 10);
        EXPECT_EQ(rig.view->blue, 30);
        EXPECT_EQ(WX_enabled, c.field);
        OBJ_destroylayer(rig.layer);
        EXPECT_EQ(rig.view->groundfill, 0);
        rig.layer = OBJ_createlayer(0, 0, nullptr);
        VIEW_setdisplaylayer(rig.view, rig.layer);
        SCENE_layer = rig.layer;
    }
    WX_enable(0);
}

bool visible(const DisplayObject* object)
{
    return (object->flags & OBJ_VISIBLE) != 0;
}

// The in-game form turns field detail off, then on: off hides the grass and
// the field-effect set and shows a snow field's ground as 123; on shows them
// and gives the ground the field's flat colour back, whatever the game began
// with.  The markings stay.
TEST_F(SoftStadiumBuild, FieldDetailOffThenOnDuringAGameHidesThenShowsTheSurfaces)
{
    struct Case {
        uint16_t stadium;
        int16_t weather;
        uint8_t flat;
        uint8_t offcolour;
    } cases[] = {
        {3, WEATHER_SNOW, 31, 123},
        {0, WEATHER_SNOW, 30, 123},
        {0, WEATHER_FAIR, 109, 109},
        {0, WEATHER_RAIN, 102, 102},
    };
    for (const Case& c : cases)
        for (uint8_t start : {0, 1}) {
            SCOPED_TRACE(testing::Message()
                         << "stadium " << c.stadium << " weather " << c.weather << " from " << int(start));
            build(c.stadium, c.weather, start);
            SCENE_applydetail();
            ASSERT_EQ(rig.view->groundcolour, start ? c.flat : c.offcolour);
            for (uint8_t on : {0, 1, 0, 1}) {
                SCENE_setfielddetail(on);
                EXPECT_EQ(visible(SCENE_objects.grass), on != 0);
                EXPECT_EQ(visible(SCENE_objects.host), on != 0);
                EXPECT_TRUE(visible(SCENE_objects.markings));
                EXPECT_EQ(rig.view->groundcolour, on ? c.flat : c.offcolour) << int(on);
            }
            OBJ_destroylayer(rig.layer);
            rig.layer = OBJ_createlayer(0, 0, nullptr);
            VIEW_setdisplaylayer(rig.view, rig.layer);
            SCENE_layer = rig.layer;
        }
    // Without a game scene nothing is touched.
    SCENE_forget();
    rig.view->groundcolour = 123;
    SCENE_setfielddetail(1);
    EXPECT_EQ(rig.view->groundcolour, 123);
}

// Each preset of the machine test shows the grass with its field detail on
// and hides it with it off (field 1 keeps it on); the field-effect set stays.
TEST_F(SoftStadiumBuild, TheMachineTestsPresetsShowAndHideTheGrass)
{
    build(0, WEATHER_FAIR, 1);
    SCENE_applydetail();
    const DetailTest kept = DETAIL_test;
    for (uint32_t preset = 0; preset < DETAIL_PRESETS; ++preset)
        for (int32_t field : {0, 1}) {
            DETAIL_test.preset = preset;
            DETAIL_applypreset(field);
            const bool on = field == 1 || DETAIL_presets[preset].field != 0;
            EXPECT_EQ(visible(SCENE_objects.grass), on) << preset << " " << field;
            EXPECT_EQ(FE_usersettings.bytes[USET_STADIUM], on ? 1 : 0) << preset << " " << field;
            EXPECT_TRUE(visible(SCENE_objects.host)) << preset << " " << field;
        }
    DETAIL_test = kept;
}

// The props (benches and drinks tables) stand outside the side lines, from
// the stands' reference point.
TEST_F(SoftStadiumBuild, TheSidelinePropsStandBesideTheField)
{
    constexpr int32_t SIDELINE = 427 << 16; // 26.7 yards, in field units
    build(0, 0, 1);
    SCENE_buildgoalposts(rig.models);
    std::vector<int32_t> outside;
    for (DisplayObject* prop : SCENE_sideline.props)
        if (prop) outside.push_back(prop->x > SIDELINE || prop->x < -SIDELINE);
    for (DisplayObject* prop : SCENE_sideline.moreprops)
        if (prop) outside.push_back(prop->x > SIDELINE || prop->x < -SIDELINE);
    EXPECT_EQ(outside, std::vector<int32_t>(10, 1));
}

} // namespace
