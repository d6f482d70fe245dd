// The play art: routes checked against a double-precision evaluation of
// their geometry, the piece limit and dropped markers, a script's expansion,
// and a side's art shown on the field once, mirrored as its formation and
// the defence's pairs ask, and taken off again.
#include "game/fieldmode.h"
#include "game/sequence.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/object.h"
#include "plays/art.h"
#include "plays/playbook.h"
#include "scene/frame.h"
#include "scene/view.h"
#include "support/books.h"
#include "support/data_drive.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using namespace support;

constexpr double YARD = 1 << 20;
constexpr double TOLERANCE = YARD / 16;

struct Point {
    double x, y;
};
using Corners = std::vector<Point>; // P0..P3, in yards

Point along(double angle, double length)
{
    const double a = angle * 2 * std::numbers::pi / 4096;
    return {length * std::sin(a), length * std::cos(a)};
}

// A piece from s to e with the heading and half-width (w 0: a wedge of 1 yard).
Corners bar(Point s, Point e, double heading, double w)
{
    const Point o = along(heading + 3069, w);
    return {{s.x - o.x, s.y - o.y}, {e.x - o.x, e.y - o.y}, {s.x + o.x, s.y + o.y}, {e.x + o.x, e.y + o.y}};
}
Corners wedge(Point s, Point e, double heading)
{
    Corners c = bar(s, e, heading, 1);
    c[1] = c[3] = e;
    return c;
}
Corners sideways(Point s, Point e)
{
    const double o = 3.0 / 16;
    return {{s.x - o, s.y}, {e.x - o, e.y}, {s.x + o, s.y}, {e.x + o, e.y}};
}
Point plus(Point a, Point b)
{
    return {a.x + b.x, a.y + b.y};
}

struct RouteCase {
    const char* what;
    Point start;
    std::vector<AssignmentEntry> entries;
    std::vector<Corners> pieces;
    bool turned = false;
    bool flipped = false;
};

std::vector<RouteCase> routecases()
{
    const double thin = 3.0 / 16;
    const Point e45 = along(3413, 5), e46 = along(3754, 5), e46r = along(341, 5);
    return {
        {"a length byte of 2 draws the 1-yard minimum", {0, 0}, {{10, {2, 0, 0}}}, {bar({0, 0}, {0, 1}, 0, thin)}},
        {"x past 25 yards clamps and the next piece starts there",
         {20, 0},
         {{10, {40, 32, 0}}, {10, {8, 0, 0}}},
         {bar({20, 0}, {25, 0}, 1024, thin), bar({25, 0}, {25, 2}, 0, thin)}},
        {"opcode 22 is not clamped", {20, 0}, {{22, {40, 32, 0}}}, {bar({20, 0}, {30, 0}, 1024, thin)}},
        {"a turned field turns opcode 10 half a turn",
         {0, 0},
         {{10, {8, 0, 0}}},
         {bar({0, 0}, {0, -2}, 2048, thin)},
         true},
        {"opcode 56 moves the start half a yard, then a hook with its box",
         {0, 0},
         {{56, {2, 0, 2}}, {0x80 | 47, {0, 0, 0}}},
         {bar({0, 0.5}, {0, 2.5}, 0, thin), {{-0.25, 2.75}, {0.25, 2.75}, {-0.25, 2.5}, {0.25, 2.5}}}},
        {"opcode 56 without bit 1 of its third byte moves nothing",
         {0, 0},
         {{56, {2, 0, 1}}, {47, {0, 0, 0}}},
         {bar({0, 0}, {0, 2}, 0, thin), {{-0.25, 2.25}, {0.25, 2.25}, {-0.25, 2.0}, {0.25, 2.0}}}},
        {"heading 45 by its table", {1, 1}, {{45, {0, 9, 0}}}, {sideways({1, 1}, plus({1, 1}, e45))}},
        {"heading 46 with its bar toward -x",
         {0, 0},
         {{46, {0, 11, 0}}},
         {sideways({0, 0}, e46),
          {{e46.x, e46.y + thin}, {e46.x - 3, e46.y + thin}, {e46.x, e46.y - thin}, {e46.x - 3, e46.y - thin}}}},
        {"a mirrored view negates the piece and the bar of 46 together",
         {0, 0},
         {{46, {0, 12, 0}}},
         {{{thin, 0}, {thin - e46r.x, -e46r.y}, {-thin, 0}, {-thin - e46r.x, -e46r.y}},
          {{-e46r.x, -e46r.y - thin},
           {-e46r.x - 3, -e46r.y - thin},
           {-e46r.x, -e46r.y + thin},
           {-e46r.x - 3, -e46r.y + thin}}},
         false,
         true},
        {"a block across the line with its bar",
         {0, 0},
         {{25, {0, 0, 0}}},
         {bar({0, -1}, {0, 1}, 0, thin), {{-1, 0.25}, {1, 0.25}, {-1, -0.25}, {1, -0.25}}}},
        {"a wedge after a route keeps its heading",
         {0, 0},
         {{10, {8, 32, 0}}, {15, {0, 0, 0}}},
         {bar({0, 0}, {2, 0}, 1024, thin), wedge({2, 0}, {2.5, 0}, 1024)}},
    };
}

TEST(PlayArt, RoutesFollowTheGeometry)
{
    for (const RouteCase& c : routecases()) {
        SCOPED_TRACE(c.what);
        std::vector<AssignmentEntry> entries = c.entries;
        entries.resize(ART_ENTRIES);
        ArtRouteContext context;
        context.turned = c.turned;
        context.flipped = c.flipped;
        ArtRoute route;
        ART_route(entries.data(), static_cast<int32_t>(c.start.x * YARD), static_cast<int32_t>(c.start.y * YARD),
                  context, &route);
        ASSERT_EQ(route.count, static_cast<int32_t>(c.pieces.size()));
        for (int32_t n = 0; n < route.count; ++n)
            for (int32_t k = 0; k < 4; ++k) {
                EXPECT_NEAR(route.pieces[n].corners[k][0], c.pieces[n][k].x * YARD, TOLERANCE) << n << " " << k;
                EXPECT_NEAR(route.pieces[n].corners[k][1], c.pieces[n][k].y * YARD, TOLERANCE) << n << " " << k;
            }
    }
}

TEST(PlayArt, SixPiecesAtMostAndMarkersOnlyUpToFour)
{
    const AssignmentEntry step = {17, {0, 0, 0}}, hook = {47, {0, 0, 0}};
    struct Case {
        int32_t steps;
        bool hook;
        int32_t pieces;
    } cases[] = {{7, false, 6}, {3, true, 5}, {4, true, 5}, {5, true, 6}, {6, true, 6}};
    for (const Case& c : cases) {
        std::vector<AssignmentEntry> entries(ART_ENTRIES);
        for (int32_t i = 0; i < c.steps; ++i)
            entries[static_cast<size_t>(i)] = step;
        if (c.hook) entries[static_cast<size_t>(c.steps)] = hook;
        ArtRoute route;
        ART_route(entries.data(), 0, 0, {}, &route);
        EXPECT_EQ(route.count, c.pieces) << c.steps << (c.hook ? " and a hook" : "");
    }
}

TEST(PlayArt, ExpansionStopsAtTenEntriesAndFindsTheNextScript)
{
    // Slot 0: twelve one-byte entries (the last marked); slot 1: a route; the rest idle.
    std::vector<uint8_t> record = {0, 0, 0, 0x80, 0, 0, 0, 0, 0};
    for (int32_t i = 0; i < 11; ++i)
        record.push_back(17);
    record.push_back(0x80 | 17);
    for (uint8_t b : {uint8_t(0x80 | 10), uint8_t(12), uint8_t(3), uint8_t(0)})
        record.push_back(b);
    for (int32_t slot = 2; slot < 11; ++slot)
        record.push_back(0x80);
    static AssignmentEntry scripts[ART_PLAYERS][ART_ENTRIES];
    ASSERT_TRUE(ART_expand(record.data(), static_cast<uint32_t>(record.size()), scripts));
    EXPECT_EQ(scripts[0][9].opcode, 17);
    EXPECT_EQ(scripts[1][0].opcode, 0x80 | 10);
    EXPECT_EQ(scripts[1][0].args[0], 12);
    EXPECT_EQ(scripts[1][0].args[1], 3);
    EXPECT_EQ(scripts[2][0].opcode, 0x80);
    record[3] = 0; // not a full play
    EXPECT_FALSE(ART_expand(record.data(), static_cast<uint32_t>(record.size()), scripts));
}

// The art of whole plays on a field layer: books whose first formation has
// the kind given, the called plays built by hand.
class ArtOnField : public ::testing::Test {
protected:
    void SetUp() override
    {
        heap_start(16 << 20, 4096);
        drive = std::make_unique<DataDrive>();
        GAME_state = {};
        GAME_play = {};
        GAME_sequence = {};
        GAME_teams[0] = {};
        GAME_teams[1] = {};
        GAME_play.offence = 0;
        GAME_play.defence = 1;
        GAME_play.down = 1;
        GAME_play.offenceplay = 0;
        OBJ_settypetable(&OBJ_gametypetable);
        GAME_field.scenelayer = OBJ_createlayer(0, 0, nullptr);
        GAME_mainview = &view;
    }
    void TearDown() override
    {
        PLAY_freeart();
        GAME_field.scenelayer = nullptr;
        GAME_mainview = nullptr;
        OBJ_shutdown();
        PLAY_freebooks();
        drive.reset();
        heap_stop(true);
    }
    void books(uint8_t offencekind, uint8_t defencekind)
    {
        FormationLayout offence, defence;
        offence.kind = offencekind;
        defence.kind = defencekind;
        install_books(book_of({offence}, {PlayScript{}}), book_of({defence}, {PlayScript{}}));
    }
    // A full play whose slot i runs i's count of one-piece steps.
    void callplay(int32_t team, const int32_t counts[11])
    {
        std::vector<uint8_t>& record = records[team];
        record = {0, 0, 0, 0x80, 0, 0, 0, 0, 0};
        for (int32_t slot = 0; slot < 11; ++slot)
            for (int32_t i = 0; i < counts[slot]; ++i)
                record.push_back(static_cast<uint8_t>(i + 1 == counts[slot] ? 0x80 | 17 : 17));
        GAME_teams[team].currentplay = {record.data(), record.size()};
    }
    std::vector<int32_t> counts(int32_t team)
    {
        std::vector<int32_t> out;
        for (int32_t slot = 0; slot < 11; ++slot)
            out.push_back(PLAY_artcount(team, slot));
        return out;
    }
    static constexpr int32_t STEPS[11] = {1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5};
    Viewport view;
    std::vector<uint8_t> records[2];
    std::unique_ptr<DataDrive> drive;
};

TEST_F(ArtOnField, ShownOnceAndHiddenIntoTheSpareObjects)
{
    books(0, 0);
    PLAY_initart();
    callplay(0, STEPS);
    PLAY_showart(1, ART_NOSELECTION);
    PLAY_showart(1, ART_NOSELECTION);
    EXPECT_EQ(counts(0), std::vector<int32_t>(STEPS, STEPS + 11)) << "shown twice, built once";
    EXPECT_EQ(counts(1), std::vector<int32_t>(11, 0));
    PLAY_hideart(0); // not shown: nothing happens
    EXPECT_EQ(counts(0)[5], 6);
    PLAY_hideart(1);
    EXPECT_EQ(counts(0), std::vector<int32_t>(11, 0));
    EXPECT_EQ(GAME_field.scenelayer->first, nullptr);
}

TEST_F(ArtOnField, TheMirroredOffenceSwapsItsReceiversUnlessItsFormationForbids)
{
    for (uint8_t kind : {uint8_t(0), uint8_t(0x40)}) {
        books(kind, 0);
        PLAY_initart();
        GAME_play.offenceplay = 0x2000;
        callplay(0, STEPS);
        PLAY_showart(1, ART_NOSELECTION);
        std::vector<int32_t> expected(STEPS, STEPS + 11);
        if (kind == 0) {
            std::swap(expected[6], expected[10]);
            std::swap(expected[7], expected[9]);
        }
        EXPECT_EQ(counts(0), expected) << "formation kind " << int(kind);
        PLAY_freeart();
        VIEW_cleartransient(); // the frame's end frees the spare objects
    }
}

TEST_F(ArtOnField, TheMirroredDefenceSwapsItsPairs)
{
    struct Case {
        uint8_t kind;
        std::vector<std::pair<int32_t, int32_t>> swaps;
    } cases[] = {
        {1, {{6, 5}, {3, 2}, {7, 4}, {8, 10}, {9, 1}}}, {2, {{6, 5}, {3, 2}, {0, 1}, {7, 4}, {8, 10}}}, {3, {}}};
    for (const Case& c : cases) {
        books(0, c.kind);
        PLAY_initart();
        GAME_sequence.defencemirror = 1;
        callplay(1, STEPS);
        PLAY_showart(0, ART_NOSELECTION);
        std::vector<int32_t> expected(STEPS, STEPS + 11);
        for (const auto& [a, b] : c.swaps)
            std::swap(expected[static_cast<size_t>(a)], expected[static_cast<size_t>(b)]);
        EXPECT_EQ(counts(1), expected) << "defence kind " << int(c.kind);
        PLAY_freeart();
        VIEW_cleartransient();
    }
}

} // namespace
