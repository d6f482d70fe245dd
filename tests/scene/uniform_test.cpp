// Player figures: jersey numbers and names in the work image, the archive
// entries a load reads, the level of detail and culling, the pose queries
// against a double-precision walk, footsteps, breath and the dirt re-blend.
#include "devdata/charmodel_writer.h"
#include "game/state.h"
#include "graphics/d3d.h"
#include "graphics/glyph.h"
#include "input/ff.h"
#include "modelfixture.h"
#include "onfield/actor.h"
#include "platform/bytes.h"
#include "platform/rand.h"
#include "scene/particle.h"
#include "scene/uniint.h"
#include "uniform_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// Adds a demo character world and recorded drawing to the model fixture. SetUp opens the world on
// top of the base, load() dresses the four kinds, character() places a figure and draw() records
// one drawing of it. Teardown runs in reverse, and it also resets every global switch a case may
// flip.
class Uniforms : public scenetest::ModelFixture {
protected:
    void SetUp() override
    {
        // The base comes first because openworld writes its archives through the put that the base
        // provides.
        ModelFixture::SetUp();
        models = unitest::openworld([this](const char* name, const std::vector<uint8_t>& bytes) { put(name, bytes); });
        ASSERT_NE(models, ARC_NONE);
        savedtemperature = GAME_state.temperature;
        savedcaps = D3D_devicecaps;
        // 60 lies above the limit of 39 below which figures breathe visibly, so emitters appear
        // only in cases that lower it.
        GAME_state.temperature = 60;
    }
    void TearDown() override
    {
        // The character world is closed while the base's services are still up. It frees the
        // uniforms itself, so a case that has already freed them causes a second call.
        unitest::closeworld(models);
        UNI_readnote = nullptr;
        // The real force feedback functions go back in, or later tests would still call the fakes.
        UNI_feedback = {FF_hasdevice, FF_step};
        UNI_setdetail(3);
        UNI_lodson();
        UNI_setshadows(0);
        GAME_state.temperature = savedtemperature;
        D3D_devicecaps = savedcaps;
        ModelFixture::TearDown();
    }
    // Kinds 0 and 1 are the two teams; kinds 2 and 3 are officials, both with code 65 and told
    // apart by variant 0 and 1.
    void load(int32_t home = 3, int32_t away = 7)
    {
        const int32_t teams[4] = {home, away, 65, 65};
        const uint8_t variants[4] = {0, 0, 0, 1};
        UNI_loaduniforms(models, nullptr, teams, variants);
        ASSERT_TRUE(UNI_state.loaded);
    }
    DisplayObject* character(uint8_t kind, FixVec at, uint8_t number = 23, const char* name = "SMITH")
    {
        DisplayObject* object = unitest::makecharacter(layer, kind, at, number, name);
        // EXPECT and not ASSERT, since an ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_NE(object, nullptr);
        return object;
    }
    // Leaves the recording with this one figure's drawing, so a case can read an empty vertex list
    // as not drawn.
    void draw(DisplayObject* object)
    {
        freshtable();
        // Pending draws are flushed before the recording is cleared; flushed later, they would
        // count as this figure's vertices.
        RENDER_flushall();
        support::recording.draws.clear();
        UNI_drawcharacter(object, table);
        RENDER_flushall();
    }

    // Stays ARC_NONE until an archive is open, which closeworld takes as nothing to close. A case
    // that reopens the archive must store the new handle here.
    ArchiveHandle models = ARC_NONE;
    int8_t savedtemperature = 0;
    uint32_t savedcaps = 0;
};

// Field units (16.16) from world units.
int32_t field(double world)
{
    // One field unit is 4.8 world units, so field(480) is 100.0 in 16.16, or 6553600. The product
    // is rounded to the nearest step.
    return static_cast<int32_t>(std::lround(world / 4.8 * 65536.0));
}

// ---- numbers ------------------------------------------------------------------------

// The glyph drawn as the figures are to draw it: pixel 1 becomes 1 + s / 2,
// 2 becomes 9 + s / 2, with s from the pixel under it (64-based, at most 15).
void blit(std::vector<uint8_t>& image, int32_t w, int32_t h, const std::vector<uint8_t>& set, int32_t index, int32_t x,
          int32_t y)
{
    const GlyphSet glyphs = {set.data(), uint32_t(set.size())};
    Glyph g;
    // An index without a glyph leaves the image untouched, which is how the apostrophe and the
    // hyphen come out blank.
    if (!GLYPH_get(&glyphs, index, &g)) return;
    for (int32_t r = 0; r < g.height; ++r)
        for (int32_t c = 0; c < g.width; ++c) {
            const uint8_t v = g.pixels[r * g.width + c];
            // Other pixel values are transparent. Clipping covers left, right and bottom; there is
            // no test for the top, so y must not be negative.
            if ((v != 1 && v != 2) || x + c < 0 || x + c >= w || y + r >= h) continue;
            uint8_t& p = image[size_t((y + r) * w + x + c)];
            // The subtraction wraps in a byte. A pixel of 66 gives 2, while one below the base,
            // such as 44, wraps to 236 and is capped at 15.
            const int32_t s = std::min<int32_t>(uint8_t(p - 64), 15);
            // Ink 1 lands in 1 to 8 and ink 2 in 9 to 16, all below the base at 64, so drawn
            // pixels can be told from background.
            p = uint8_t((v == 1 ? 1 : 9) + s / 2);
        }
}

// Builds the expected image independently with blit and compares it byte for byte with the work
// image left by dressing the figure.
TEST_F(Uniforms, NumbersAndNamesComposeTheWorkImage)
{
    load();
    const auto big = devdata::demo_bigdigits(), small = devdata::demo_smalldigits(), letters = devdata::demo_letters();
    struct Case {
        uint8_t number;
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> bigs, smalls; // glyph, x
    };
    // One digit is centred, at x 54 large and 9 small; two digits start at 39 and 68, and at 5 and
    // 13. Number 0 is drawn as a double zero.
    const Case cases[] = {
        {7, "", {{7, 54}}, {{7, 9}}},
        {0, "", {{0, 39}, {0, 68}}, {{0, 5}, {0, 13}}},
        {23, "", {{2, 39}, {3, 68}}, {{2, 5}, {3, 13}}},
        {5, "O'NEIL-LEE", {{5, 54}}, {{5, 9}}},
        {11, "ST.JOHN", {{1, 39}, {1, 68}}, {{1, 5}, {1, 13}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.number));
        DisplayObject* object = character(0, {0, 0, 0}, k.number, k.name);
        std::vector<uint8_t> expected(UNI_WORKBYTES);
        // The base is columns 16 pixels wide that cycle through 64 to 67 across a row of 128.
        for (uint32_t i = 0; i < UNI_WORKBYTES; ++i)
            expected[i] = uint8_t(64 + (i % 128 / 16) % 4); // the number base of the demo set
        for (auto [glyph, x] : k.bigs)
            blit(expected, 128, 64, big, glyph, x, 27);
        for (auto [glyph, x] : k.smalls)
            blit(expected, 128, 64, small, glyph, x, 52);
        // The name is centred in 96 pixels from x 18, 8 a letter; the
        // apostrophe and the hyphen draw nothing.
        const int32_t length = int32_t(std::strlen(k.name));
        // Ten characters start at (96 - 80) / 2 + 18 = 26. Glyphs count from the full stop, so '.'
        // is 0 and 'A' is 19, while the hyphen gives -1 and the apostrophe -7. Those two draw
        // nothing but still take up their 8 pixels.
        for (int32_t i = 0, x = (96 - length * 8) / 2; i < length; ++i, x += 8)
            blit(expected, 128, 64, letters, k.name[i] - 46, x + 18, 9);
        // Dressing the next figure reuses the work image, so it has to be compared before the loop
        // goes on.
        EXPECT_EQ(std::vector<uint8_t>(UNI_state.work, UNI_state.work + UNI_WORKBYTES), expected);
        EXPECT_NE(UNI_instance(object)->number, nullptr);
        // A full stop keeps its glyph: letter pixels (below the number base)
        // in its 8-pixel cell of the name row.
        if (const char* dot = std::strchr(k.name, '.')) {
            // In "ST.JOHN" the name starts at 18 + 20 = 38 and the stop is its third character, so
            // its cell starts at 54.
            const int32_t x = 18 + (96 - length * 8) / 2 + int32_t(dot - k.name) * 8;
            uint32_t lit = 0;
            for (int32_t y = 9; y < 19; ++y)
                for (int32_t c = x; c < x + 8; ++c)
                    lit += UNI_state.work[y * 128 + c] < 64 ? 1u : 0u;
            EXPECT_GT(lit, 0u) << k.name;
        }
    }
}

// An official's image holds the same number of bytes but is read as 64 wide and 128 high. There is
// no name and only small digits, in row 89: one digit at x 29, two at 25 and 33.
TEST_F(Uniforms, OfficialsNumbersSitLow)
{
    load();
    const auto small = devdata::demo_smalldigits();
    struct Case {
        uint8_t number;
        std::vector<std::pair<int32_t, int32_t>> smalls;
    };
    for (const Case& k : {Case{5, {{5, 29}}}, Case{42, {{4, 25}, {2, 33}}}, Case{0, {{0, 25}, {0, 33}}}}) {
        character(2, {0, 0, 0}, k.number, nullptr);
        std::vector<uint8_t> expected(UNI_WORKBYTES);
        // Stripes 8 pixels wide alternate between 44 and 64. On a 44 stripe blit's shade is capped
        // at 15, so ink 1 becomes 8 and ink 2 becomes 16.
        for (uint32_t i = 0; i < UNI_WORKBYTES; ++i)
            expected[i] = uint8_t((i % 64 / 8) % 2 ? 64 : 44); // the officials' striped base
        for (auto [glyph, x] : k.smalls)
            blit(expected, 64, 128, small, glyph, x, 89);
        EXPECT_EQ(std::vector<uint8_t>(UNI_state.work, UNI_state.work + UNI_WORKBYTES), expected) << int(k.number);
    }
}

// ---- loading ------------------------------------------------------------------------

std::vector<std::pair<ArchiveHandle, int32_t>> reads;

// The hook receives only the archive and the entry, so the log lives at file scope and a case must
// clear it before loading.
void noteread(ArchiveHandle archive, int32_t entry)
{
    reads.push_back({archive, entry});
}

// Lists the entries a load should read from both archives and compares them with what the read
// hook saw.
TEST_F(Uniforms, LoadingReadsTheTablesEntriesAndCode65PastTheRoster)
{
    reads.clear();
    UNI_readnote = noteread;
    const ArchiveHandle igt = ARC_open("igt.dat", 50100); // kept open, so the loader uses it
    // The fixture's roster has 31 teams, so away team 40 falls back to code 65 while home team 4
    // is kept.
    load(4, 40);
    EXPECT_EQ(UNI_state.kinds[0].code, 4);
    EXPECT_EQ(UNI_state.kinds[1].code, 65);
    // Entry 692 is expected once for the whole load, apart from the entries of each kind.
    std::vector<std::pair<ArchiveHandle, int32_t>> expected = {{igt, 692}};
    const int32_t codes[4] = {4, 65, 65, 65};
    const int32_t variants[4] = {1, 1, 0, 1}; // players' variants are flipped
    for (int32_t k = 0; k < 4; ++k) {
        const int32_t c = codes[k];
        if (k < 2) {
            for (int32_t e : {191, 195, 197})
                expected.push_back({models, e});
            // For team 4 with its flipped variant 1 these are 608, 781 + 8 + 1 = 790, 697 and 520.
            for (int32_t e : {604 + c, 781 + 2 * c + variants[k], 693 + c, 516 + c})
                expected.push_back({igt, e});
            expected.push_back({models, 188});
            expected.push_back({models, 187});
        } else {
            for (int32_t e = 198; e <= 203; ++e)
                expected.push_back({models, e});
            expected.push_back({models, 190});
            expected.push_back({models, 189});
        }
        for (int32_t v = 0; v < 2; ++v) {
            // Both variants are read whichever one is worn: code 4 gives 965 and 966 here, and
            // 1141 and 1142 from the next line.
            expected.push_back({igt, 957 + 2 * c + v});
            expected.push_back({igt, 1133 + 2 * c + v});
        }
    }
    // Sorting drops the order of the reads but keeps repeats. Kinds 1 to 3 share code 65, so an
    // entry read once too often or too seldom still fails.
    std::sort(expected.begin(), expected.end());
    std::sort(reads.begin(), reads.end());
    EXPECT_EQ(reads, expected);
    // Every set a texture table names exists.
    for (uint32_t s = 6; s < UNI_SETS; ++s)
        EXPECT_GE(UNI_state.sets[s].blended, 0) << s;
    EXPECT_GE(UNI_cleanpalette(1, 1), 0);
    // A reloaded team keeps its palettes' handles (textures are made in them).
    const PaletteHandle blended = UNI_state.sets[6].blended;
    // Team 40 is past the roster again, so the reload ends at code 65 as well. The blended handle
    // must stay the same, because textures already made refer to it.
    UNI_reloadteam(0, 40, 0);
    EXPECT_EQ(UNI_state.kinds[0].code, 65);
    EXPECT_EQ(UNI_state.sets[6].blended, blended);
    EXPECT_NE(UNI_state.kinds[0].e[0].texture, nullptr);
    ARC_close(igt);
}

// Patches one field of a good model at a time, so each refusal can be put down to that field
// alone.
TEST_F(Uniforms, BadModelsAreRefused)
{
    std::vector<uint8_t> good = devdata::make_charmodel(devdata::demo_charmeshes(false));
    std::vector<uint8_t> copy = good;
    EXPECT_EQ(UNI_relocatemodel(copy.data(), uint32_t(copy.size())), 1u);
    EXPECT_EQ(copy, good); // the checked state is never kept in the entry's bytes
    // The word at byte 16 is the offset of the first mesh. Inside the mesh, word 0 is the vertex
    // count, word 4 the positions, word 16 the group count, word 20 the groups and word 24 the
    // segment count.
    const uint32_t mesh = BYTES_le32(good.data() + 16);
    const uint32_t groups = BYTES_le32(good.data() + mesh + 20);
    const uint32_t vertices = BYTES_le32(good.data() + mesh);
    struct Case {
        const char* what;
        uint32_t at;
        uint32_t value;
    };
    const Case cases[] = {
        {"mesh past the end", 16, uint32_t(good.size())},
        {"positions past the end", mesh + 4, uint32_t(good.size() - 4)},
        {"too many groups", mesh + 16, 1000},
        {"too many segments", mesh + 24, 100000},
        {"huge mesh count", 12, 0x40000000},
        // 0x15555556 float vectors are 8 bytes in 32 bits.
        {"huge vertex count", mesh, 0x15555556},
    };
    for (const Case& k : cases) {
        // Bit 0 of byte 8 is set by the entry itself, so the check must not take it as proof of
        // having passed.
        for (bool flagged : {false, true}) { // the entry's own "checked" bit changes nothing
            std::vector<uint8_t> bad = good;
            BYTES_putle32(bad.data() + k.at, k.value);
            if (flagged) bad[8] |= 1;
            EXPECT_EQ(UNI_relocatemodel(bad.data(), uint32_t(bad.size())), 0u) << k.what << flagged;
        }
    }
    // A triangle whose vertex lies past its mesh.
    std::vector<uint8_t> past = good;
    // Indices start at 0, so an index equal to the vertex count is the first one out of range.
    BYTES_putle16(past.data() + groups + 4 + 2, uint16_t(vertices));
    EXPECT_EQ(UNI_relocatemodel(past.data(), uint32_t(past.size())), 0u);
    // The same index one lower is the last valid one. That it passes shows that the refusal above
    // came from the index and not from the patching.
    BYTES_putle16(past.data() + groups + 4 + 2, uint16_t(vertices - 1));
    EXPECT_EQ(UNI_relocatemodel(past.data(), uint32_t(past.size())), 1u);
    // Passing once does not pass a cut of the same bytes.
    for (uint32_t cut : {20u, uint32_t(good.size() / 2)})
        EXPECT_EQ(UNI_relocatemodel(copy.data(), cut), 0u) << cut;
}

// Cuts the officials' model in half and checks that the failure stays with that kind: the load
// still succeeds and players are still drawn.
TEST_F(Uniforms, AKindWhoseModelFailsIsNotDrawn)
{
    // The fixture's archive is closed before a file of the same name is written over it.
    ARC_close(models);
    // The archive gets one empty member per directory entry, enough to fill the 3528-byte
    // directory it is opened with; the model members are then put in their places.
    std::vector<devdata::ArchiveMember> members(3528 / devdata::ARCHIVE_ENTRYBYTES, devdata::stored_member({}));
    devdata::demo_charmembers(members);
    std::vector<uint8_t> broken = devdata::make_charmodel(devdata::demo_charmeshes(true));
    broken.resize(broken.size() / 2);
    members[206] = devdata::stored_member(broken);
    put("model01.dat", devdata::make_archive(members).bytes);
    // Stored in the fixture's member so that TearDown closes this archive.
    models = ARC_open("model01.dat", 3528);
    load();
    const std::vector<std::string> taken = reports();
    EXPECT_NE(std::find(taken.begin(), taken.end(), "UNI_setupmeshes - BAD MODEL 206\n"), taken.end());
    DisplayObject* official = character(2, {0, 0, field(600)});
    DisplayObject* player = character(0, {0, field(30), field(600)});
    // The official is drawn first and must leave no vertices; the player then shows that the view
    // and the recording do work.
    draw(official);
    EXPECT_TRUE(support::recording.vertices().empty());
    draw(player);
    EXPECT_FALSE(support::recording.vertices().empty());
}

// ---- level of detail ---------------------------------------------------------------

TEST_F(Uniforms, LevelsChangeAtTheirDistances)
{
    load();
    DisplayObject* player = character(0, {0, 0, 0});
    struct Case {
        double distance; // world units straight ahead of the head point, which picks the level
        int32_t level;   // -1 culled
    };
    // The distances sit in pairs on either side of each switch, such as 4700 and 4600 for levels 0
    // and 1. Higher levels are nearer, and at 225 the figure is too close and is culled.
    const Case cases[] = {{4700, 0}, {4600, 1}, {3100, 1}, {3000, 2}, {1600, 2}, {1500, 3},
                          {800, 3},  {760, 4},  {470, 4},  {450, 5},  {240, 5},  {225, -1}};
    for (const Case& k : cases) {
        player->z = field(k.distance - 115.2); // the feet, 115.2 below the head point
        draw(player);
        EXPECT_EQ(UNI_isculled(player), k.level < 0 ? 1u : 0u) << k.distance;
        // The level is compared only for figures that were not culled; for the others only the
        // cull flag is checked.
        if (k.level >= 0) {
            EXPECT_EQ(UNI_lodlevel(player), uint32_t(k.level)) << k.distance;
        }
    }
    // The player is still at 225, the distance culled just before. With levels switched off it is
    // drawn, at level 5.
    UNI_lodsoff();
    draw(player);
    EXPECT_EQ(UNI_isculled(player), 0u);
    EXPECT_EQ(UNI_lodlevel(player), 5u);
    UNI_lodson();
    UNI_setdetail(0);
    // The head point is now 300 + 115.2 = 415.2 away, which was level 5 in the table above; detail
    // 0 holds it to level 2.
    player->z = field(300);
    draw(player);
    EXPECT_EQ(UNI_lodlevel(player), 2u);
}

// The second half moves the same figure back into view and draws it again, so the culled and drawn
// marks must be renewed by each draw and not stick.
TEST_F(Uniforms, AHeadPointAtDepth96IsCulled)
{
    load();
    DisplayObject* player = character(0, {0, 0, 0});
    // This puts the feet at -19.2, behind the view, and the head point at exactly 96.
    player->z = field(96.0 - 115.2);
    draw(player);
    EXPECT_EQ(UNI_isculled(player), 1u);
    EXPECT_EQ(UNI_wasdrawn(player), 0u);
    player->z = field(600);
    draw(player);
    EXPECT_EQ(UNI_isculled(player), 0u);
    EXPECT_EQ(UNI_wasdrawn(player), 1u);
    EXPECT_GT(support::recording.vertices().size(), 0u);
}

TEST_F(Uniforms, ABoxWhollyOffScreenIsCulledWithoutBreath)
{
    load();
    // Cold enough for breath, so the missing emitter below is due to the culling and not to the
    // temperature.
    GAME_state.temperature = 20;
    DisplayObject* player = character(0, {field(2000), 0, field(1000)});
    for (int i = 0; i < 5; ++i)
        draw(player);
    EXPECT_EQ(UNI_isculled(player), 1u);
    EXPECT_EQ(UNI_wasdrawn(player), 0u);
    EXPECT_EQ(PART_liveemitters(), 0u);
}

// ---- pose --------------------------------------------------------------------------

TEST(UniformPose, BlendsTakeTheShortWayRound)
{
    struct Case {
        int16_t from, to;
        int32_t weight;
        int16_t out;
    };
    // Weights are in 4096ths. From 4000 to 100 the short way is 196 steps forward, and half of
    // that is 98: 4098 wraps to 2. From 100 to 300 a quarter of 200 is 50, giving 150.
    const Case cases[] = {{4000, 100, 2048, 2},  {100, 4000, 2048, 2}, {100, 300, 1024, 150},
                          {0, 2048, 4096, 2048}, {10, 3000, 0, 10},    {4095, 1, 2048, 0}};
    for (const Case& k : cases) {
        // Only the first of the three angles varies; the other two stay 0 and are not checked.
        const int16_t from[3] = {k.from, 0, 0}, to[3] = {k.to, 0, 0};
        int16_t out[3];
        UNI_blendangles(out, from, to, k.weight);
        EXPECT_EQ(out[0], k.out) << k.from << " " << k.to;
    }
}

// A double-precision walk with the fixed-point stack's conventions: rows
// turned in place, points as row vectors.
struct Walk {
    double r[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double t[3] = {0, 0, 0};
    // The offset passes through the current rows, so it runs along axes already turned and scaled.
    // Translating before or after a rotation therefore gives different points.
    void translate(double x, double y, double z)
    {
        for (int j = 0; j < 3; ++j)
            t[j] += x * r[0][j] + y * r[1][j] + z * r[2][j];
    }
    void rotate(int a, int b, double angle, bool negate)
    {
        // Only the low 12 bits count, 4096 being a full turn, so negative angles and angles past a
        // turn wrap as they do in fixed point.
        const double rad = (int32_t(angle) & 0xFFF) * 2 * std::numbers::pi / 4096;
        double s = std::sin(rad);
        const double c = std::cos(rad);
        if (negate) s = -s;
        for (int j = 0; j < 3; ++j) {
            // Both old values are taken before either row is written, as each new row needs both.
            const double ra = r[a][j], rb = r[b][j];
            r[a][j] = c * ra + s * rb;
            r[b][j] = -s * ra + c * rb;
        }
    }
    // Only the rows are scaled. The position already reached stays put, while later translations
    // come out smaller.
    void scale(double k)
    {
        for (auto& row : r)
            for (double& v : row)
                v *= k;
    }
};

// Checks the fixed-point joint queries against the same walk in doubles, built from the blended
// pose that UNI_blendpose returns. A position off the origin, a heading and a partial blend make
// sure that no step drops out as zero or identity.
TEST_F(Uniforms, JointPositionsAgreeWithADoubleWalk)
{
    load();
    DisplayObject* player = character(0, {5 << 16, -3 << 16, 1 << 16});
    unitest::setpose(player, 2, 3, 1500, 700);
    BlendedPose pose;
    ASSERT_TRUE(UNI_blendpose(player, &pose));
    // The held-item checks further down need a pose that holds something, and frames 2 and 3 do.
    ASSERT_TRUE(pose.held);
    const uint8_t* skeleton = ANIM_skeleton(ANIM_characterstate(player));
    // 13653 / 65536 is about 1 / 4.8, from world to field units. The shift is done in integers so
    // that the walk uses the same truncated scale: a figure scale of 1.0 gives 13653, or 0.2083.
    // The product is taken in 64 bits because a larger scale could overflow 32.
    const double s = double((int64_t{UNI_scale(player)} * 13653) >> 16) / 65536.0;
    // The start shared by every walk: the figure's position, a quarter turn that stands it up, its
    // heading and its scale. Heading 700 enters as 2048 - 700 = 1348.
    auto base = [&]() {
        Walk w;
        w.translate(player->x, player->y, player->z);
        w.rotate(1, 2, 1024, false);
        w.rotate(0, 2, (2048 - 700) & 0xFFF, true);
        w.scale(s);
        return w;
    };
    // Walks the joints in file order up to the target. The stack holds, for each open joint, its
    // depth and the matrix from before that joint was entered.
    auto joint = [&](int32_t target) {
        Walk w = base();
        w.translate(pose.root[0] * 65536.0, pose.root[1] * 65536.0, pose.root[2] * 65536.0);
        std::vector<std::pair<uint32_t, Walk>> open;
        for (int32_t r = 0; r <= target; ++r) {
            const uint32_t d = UNI_jointdepth(skeleton, uint32_t(r));
            // Leaving a branch restores the matrix saved before the last joint at this depth,
            // which is the parent's. With depths 0, 1, 2, 1 the fourth joint pops two entries and
            // hangs from the first again.
            while (!open.empty() && open.back().first >= d) {
                w = open.back().second;
                open.pop_back();
            }
            open.push_back({d, w});
            const FixVec o = UNI_jointoffset(skeleton, uint32_t(r));
            w.translate(o.x, o.y, o.z);
            // The target stops after its offset: its own angles turn what hangs from it, not the
            // point where it sits.
            if (r == target) break;
            w.rotate(0, 1, pose.angles[r][2], false);
            w.rotate(0, 2, pose.angles[r][1], true);
            w.rotate(1, 2, pose.angles[r][0], false);
        }
        return w;
    };
    // The fixed-point stack carries the small scale in its rows: a quarter of
    // a field unit is the tolerance.
    constexpr double TOLERANCE = 16384;
    for (int32_t j : {3, 6, 15, 17}) {
        FixVec at;
        int16_t angles[3];
        ASSERT_EQ(UNI_jointposition(player, j, &at, angles), 1);
        const Walk w = joint(j);
        EXPECT_NEAR(at.x, w.t[0], TOLERANCE) << j;
        EXPECT_NEAR(at.y, w.t[1], TOLERANCE) << j;
        EXPECT_NEAR(at.z, w.t[2], TOLERANCE) << j;
        // The query hands back the joint's own blended angles, not the turns added up along the
        // chain.
        EXPECT_EQ(angles[0], pose.angles[j][0]);
    }
    FixVec held;
    int16_t heldangles[3];
    ASSERT_EQ(UNI_jointposition(player, UNI_HELD, &held, heldangles), 1);
    // The held item is placed from joint 15, the hand. Its offset takes the figure's turn and
    // scale from base(), not the hand's rotation.
    Walk hand = joint(15);
    Walk turn = base();
    // With the position cleared, the walk yields only the turned and scaled offset, so the
    // figure's position is not counted twice in the sums.
    turn.t[0] = turn.t[1] = turn.t[2] = 0;
    turn.translate(pose.heldposition[0] * 65536.0, pose.heldposition[1] * 65536.0, pose.heldposition[2] * 65536.0);
    EXPECT_NEAR(held.x, hand.t[0] + turn.t[0], TOLERANCE);
    EXPECT_NEAR(held.y, hand.t[1] + turn.t[1], TOLERANCE);
    EXPECT_NEAR(held.z, hand.t[2] + turn.t[2], TOLERANCE);
    EXPECT_EQ(heldangles[0], pose.heldangles[0]);
    // The standing frames hold nothing: no ball in hand.
    unitest::setpose(player, 0, 0, 4096, 700);
    EXPECT_EQ(UNI_jointposition(player, UNI_HELD, &held, heldangles), 0);

    FixVec offset = {3 << 16, 1 << 16, -2 << 16};
    Walk w = base();
    // The offset enters the walk 4096 times larger, which is the factor UNI_figureoffset works
    // with. The call overwrites its argument, so the expected value is built from literals; the
    // result also includes the figure's position.
    w.translate(3.0 * 65536 * 4096, 1.0 * 65536 * 4096, -2.0 * 65536 * 4096);
    UNI_figureoffset(player, &offset);
    EXPECT_NEAR(offset.x, w.t[0], TOLERANCE);
    EXPECT_NEAR(offset.y, w.t[1], TOLERANCE);
    EXPECT_NEAR(offset.z, w.t[2], TOLERANCE);
}

// Draws the same figure twice, without and then with a look target, and compares transformed
// vertices from the head and from a leg.
TEST_F(Uniforms, TheHeadChainTurnsOnlyTheHeadBeforeTheWalk)
{
    load();
    DisplayObject* player = character(0, {0, 0, field(600)});
    const UniformCharacter* c = UNI_instance(player);
    draw(player);
    ASSERT_EQ(UNI_isculled(player), 0u);
    const uint32_t n = UNI_state.kinds[0].vertices[c->level];
    // Copied out, because the second draw overwrites the transformed vertices. The figure does not
    // move between the draws, so the level stays and the indices remain comparable.
    const std::vector<FloatVec> before(UNI_state.transformed, UNI_state.transformed + n);
    DisplayObject target{};
    target.x = 40 << 16;
    target.z = 200 << 16;
    LookAtState lookat = {};
    // With the bypass on, a single update is enough to turn the head fully. The switch is global,
    // so it is cleared again after the draw.
    ANIM_setlookatbypass(1);
    ANIM_lookatfor(&lookat, player, &target, 0x7FFF);
    ANIM_lookatupdate(&lookat, player);
    draw(player);
    ANIM_setlookatbypass(0);
    // The head's vertices (the last part: joint 17) moved, the legs' did not.
    const ByteSpan m = UNI_state.kinds[0].model;
    const uint32_t segments = UNI_meshword(m, c->mesh, UNI_MESHSEGMENTS);
    // Each segment starts with the offset of its part, and the part holds its first vertex index
    // at byte 2. Segment 17 belongs to the head and segment 2 to a leg.
    const uint32_t headpart = BYTES_le32(m, segments + 17 * UNI_SEGMENTBYTES);
    const uint32_t legpart = BYTES_le32(m, segments + 2 * UNI_SEGMENTBYTES);
    const uint32_t head = BYTES_le16(m, headpart + 2), leg = BYTES_le16(m, legpart + 2);
    EXPECT_NE(UNI_state.transformed[head].x, before[head].x);
    EXPECT_EQ(UNI_state.transformed[leg].x, before[leg].x);
    // The look-at state is a local of this test while the figure lives on until teardown, so the
    // two are separated first.
    ANIM_lookatdetach(&lookat, player);
}

// ---- footsteps and breath ------------------------------------------------------------

std::vector<std::pair<int32_t, float>> steps;
// Slot 2 is the only one with a device, so a step played on another slot would show up in the log.
int32_t fakedevice(int32_t slot)
{
    return slot == 2 ? 1 : 0;
}
int32_t fakestep(int32_t slot, float angle, float)
{
    steps.push_back({slot, angle});
    return 0;
}

// Two updates in the air and three on the ground must give two steps, one for each foot at the
// moment of landing; standing still adds none.
TEST_F(Uniforms, AFootThatLandsPlaysOneStep)
{
    load();
    UNI_feedback = {fakedevice, fakestep};
    steps.clear();
    DisplayObject* player = character(0, {0, 0, 0});
    unitest::setpose(player, 0, 0, 4096, 1000);
    ActorRecord actor = {};
    // Bit 0x40 has to be set for a step to be felt, and the low bits pick the device slot, here 2.
    actor.controller = 0x40 | 2;
    for (int32_t z : {10 << 16, 10 << 16, 0, 0, 0}) {
        player->z = z;
        UNI_footsteps(&actor, player);
    }
    const float unit = float(2 * std::numbers::pi / 4096);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].first, 2);
    // 1000 + 512 is 1512. The other foot gives 1000 - 2560 = -1560, which wraps to 2536, a quarter
    // turn further on.
    EXPECT_FLOAT_EQ(steps[0].second, float((1000 + 512) & 0xFFF) * unit);
    EXPECT_FLOAT_EQ(steps[1].second, float((1000 - 2560) & 0xFFF) * unit);
    // A computer-controlled actor, or a slot without a device, feels nothing.
    steps.clear();
    // These are no controller, slot 2 without the 0x40 bit, and slot 3, which has no device. Each
    // one goes through a full landing.
    for (uint8_t controller : {uint8_t{0}, uint8_t{2}, uint8_t{0x40 | 3}})
        for (int32_t z : {10 << 16, 0}) {
            actor.controller = controller;
            player->z = z;
            UNI_footsteps(&actor, player);
        }
    EXPECT_TRUE(steps.empty());
}

// Over 400 draws it notes every frame in which an emitter appears and checks that two starts are
// at least one shortest countdown, 70 draws, apart.
TEST_F(Uniforms, BreathStartsAtMostOnceInItsCountdownBelow39)
{
    load();
    RAND_setseed(77);
    DisplayObject* player = character(0, {0, 0, field(600)});
    UniformCharacter* c = UNI_instance(player);
    GAME_state.temperature = 30;
    std::vector<int> starts;
    for (int frame = 0; frame < 400; ++frame) {
        // A start is a change from no emitter to one within a single draw, so a puff that lasts
        // several frames counts once.
        const bool had = c->emitter != nullptr;
        draw(player);
        if (!had && c->emitter) {
            starts.push_back(frame);
            EXPECT_GE(c->breath, 70);
            EXPECT_LE(c->breath, 89);
        }
    }
    // Needs two starts at least, or the loop over the gaps would check nothing.
    ASSERT_GE(starts.size(), 2u);
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_GE(starts[i] - starts[i - 1], 70);
    // A puff left over from the cold part is removed and its pointer cleared, so that the warm
    // part begins with no emitters.
    if (c->emitter) PART_destroyemitter(c->emitter);
    c->emitter = nullptr;

    // The limit itself counts as warm: at exactly 39 no breath may start.
    GAME_state.temperature = 39;
    for (int frame = 0; frame < 200; ++frame)
        draw(player);
    EXPECT_EQ(c->emitter, nullptr);
    EXPECT_EQ(PART_liveemitters(), 0u);
}

// The uniforms (and with them the particle pools) freed at game end before
// a figure whose breath still puffs: destroying the figure then leaves its
// old emitter alone (under the sanitizer a read of the freed pool fails).
TEST_F(Uniforms, AFigureDestroyedAfterTheUniformsLeavesItsEmitterAlone)
{
    load();
    RAND_setseed(77);
    DisplayObject* player = character(0, {0, 0, field(600)});
    GAME_state.temperature = 30;
    // Stops at the first puff, so the emitter is still alive when the uniforms are freed. The
    // fixed seed makes ten draws repeatable.
    for (int frame = 0; frame < 10 && !UNI_instance(player)->emitter; ++frame)
        draw(player);
    ASSERT_NE(UNI_instance(player)->emitter, nullptr);
    UNI_freeuniforms();
    OBJ_destroy(layer, player);
    EXPECT_EQ(PART_liveemitters(), 0u);
}

// Two players of one kind share a palette set, so a re-blend for either shows in the same entry.
// Equal dirt must leave the set alone; a different value must rebuild it.
TEST_F(Uniforms, ADirtChangeReblendsOnlyWhenItDiffers)
{
    load();
    // Adds palette support to the reported device, as the case watches the blended palette itself.
    // TearDown restores the saved capabilities.
    D3D_devicecaps |= D3DCAPS_PALETTISED;
    DisplayObject* a = character(0, {0, 0, field(600)});
    DisplayObject* b = character(0, {0, field(30), field(600)});
    UNI_setdirtbyte(a, 128);
    UNI_setdirtbyte(b, 128);
    PaletteSet& set = UNI_state.sets[6];
    // Looks the entry up through its handle on every use instead of keeping a pointer across draws
    // that may rebuild the palette.
    auto entry = []() -> uint32_t& { return static_cast<uint32_t*>(PAL_get(UNI_state.sets[6].blended)->entries)[20]; };
    const uint32_t clean = static_cast<uint32_t*>(PAL_get(set.clean)->entries)[20];
    draw(a);
    // The set remembers the dirt last blended as a fraction, here 128 / 255 or about 0.502; this
    // is the value a later figure's dirt must differ from.
    EXPECT_FLOAT_EQ(set.applied, 128.0f / 255.0f);
    EXPECT_NE(entry(), clean);
    entry() = 0x12345678u; // seen again only if nothing re-blends
    draw(b);
    EXPECT_EQ(entry(), 0x12345678u);
    UNI_setdirtbyte(b, 0);
    draw(b);
    // With dirt back at 0 the entry equals the clean palette again, which also shows that the
    // planted value was overwritten.
    EXPECT_EQ(entry(), clean);
    EXPECT_FLOAT_EQ(set.applied, 0.0f);
}

} // namespace
