// The teams' pictures of a game in the whole program on the demo set: a
// resumed game builds each side's name and helmet pictures (and the copies
// the recap and the drive summary show) from the team pictures archive, and
// its teardown frees them.
#include "devdata/demoset.h"
#include "game/team.h"
#include "graphics/picture.h"
#include "scene/hooks.h"
#include "support/game_entry.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using support::GameEntry;

constexpr uint32_t FRAMES = 60;

// What the records held when the start made its ball, after the pictures
// (the objects are gone with the run's heap).
struct Seen {
    DisplayObject* object;
    int32_t entry;
    intptr_t copylink;
    uint16_t width, height;
};
Seen seen[2][4] = {};
uint8_t teams[2] = {};

void look()
{
    for (int32_t side = 0; side < 2; ++side) {
        teams[side] = GAME_teams[side].info[0];
        for (int32_t n = 0; n < 4; ++n) {
            DisplayObject* object = GAME_teams[side].pictures[n];
            const PictureInstance* p = object != nullptr ? PIC_instance(object) : nullptr;
            seen[side][n] = p != nullptr ? Seen{object, p->entry, p->copylink, p->width, p->height} : Seen{};
        }
    }
}

TEST_F(GameEntry, EachSideGetsItsNameAndHelmetPicturesForTheGame)
{
    {
        support::OnBallMade looking(look, true);
        EXPECT_EQ(resume(FRAMES, devdata::demo_savedgame()), 0);
    }
    std::set<DisplayObject*> distinct;
    struct Want {
        int32_t first; // entry less the team id; -1 a copy
        uint16_t width, height;
    } const wants[4] = {
        {devdata::DEMO_TEAMNAMES, 96, 24}, {devdata::DEMO_TEAMHELMETS, 32, 32}, {-1, 32, 32}, {-1, 96, 24}};
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t n = 0; n < 4; ++n) {
            const Seen* p = &seen[side][n];
            ASSERT_NE(p->object, nullptr) << side << " " << n;
            distinct.insert(p->object);
            const Want& w = wants[n];
            EXPECT_EQ(p->width, w.width) << side << " " << n;
            EXPECT_EQ(p->height, w.height) << side << " " << n;
            if (w.first >= 0)
                EXPECT_EQ(p->entry, w.first + teams[side]) << side << " " << n;
            else
                EXPECT_EQ(p->copylink, -1) << side << " " << n;
        }
    EXPECT_EQ(distinct.size(), 8u);
    for (const InGameTeam& team : GAME_teams)
        for (DisplayObject* picture : team.pictures)
            EXPECT_EQ(picture, nullptr) << "the teardown frees them";
}

} // namespace
