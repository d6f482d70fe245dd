// The pause menu's STATS screen on the front end's prims: a new sort column
// or category puts the cursor back on the top row (the card shows the
// top-ranked player), and each header stands over its own column's values in
// its label's two lines, written again for a category or team change.
#include "frontscreens.h"
#include "game/pause.h"
#include "game/pstat.h"
#include "game/state.h"
#include "game/statsscreen.h"
#include "game/subs.h"
#include "game/team.h"
#include "input/keymap.h"
#include "league/roster.h"
#include "league/statint.h"
#include "league/stats.h"

#include <cstring>
#include <string>

namespace {

using frontscreens::FrontScreens;

class PauseStats : public FrontScreens {
protected:
    void SetUp() override
    {
        FrontScreens::SetUp();
        if (HasFatalFailure()) return;
        state = GAME_state;
        pause = PAUSE_state;
        mode = STAT_state.mode;
        STAT_state.mode = STATMODE_GAME;
        for (InGameTeam& t : GAME_teams) {
            t = InGameTeam{};
            for (uint32_t slot = 0; slot < TEAM_ROSTER; ++slot) {
                t.keys[slot] = 0xFFFF;
                t.players[slot][PLAYER_POSITION] = PLAYER_NOPOSITION;
            }
        }
        // Two passers of side 0: A. ARM has more completions and attempts,
        // B. BOLT the better share (sort columns 0 and 2 rank them apart).
        player(3, "A. ARM");
        player(7, "B. BOLT");
        uint16_t(&stats)[TEAM_ROSTER][54] = GAME_teams[0].stats;
        stats[3][4] = 10, stats[3][3] = 20, stats[3][5] = 150;
        stats[7][4] = 5, stats[7][3] = 5, stats[7][5] = 60;
        PAUSE_state.side = 0;
        SCREEN_create(screenview, screenview->layer, &frontscreens::BASE, 80, 2048, 20);
        running();
        PAUSE_openstats();
        running();
        steps(2);
    }
    void TearDown() override
    {
        if (SCREEN_manager) SCREEN_destroy();
        STAT_state.mode = mode;
        GAME_state = state;
        GAME_teams[0] = GAME_teams[1] = InGameTeam{};
        PAUSE_state = pause;
        FrontScreens::TearDown();
    }
    static void player(int32_t slot, const char* name)
    {
        uint8_t* record = GAME_teams[0].players[slot];
        std::memset(record, 0, TEAM_PLAYERBYTES);
        std::memcpy(record + PLAYER_NAME, name, std::strlen(name));
        record[PLAYER_POSITION] = 0;
        GAME_teams[0].keys[slot] = static_cast<uint16_t>(100 + slot);
    }
    // A slot's text on the card (the one with the heading) or on the card of
    // the labels' first lines above its headers (the one without).
    static std::string cardtext(bool upper, int32_t slot)
    {
        if (!SCREEN_manager) return "<no screen>";
        for (DisplayObject* o = SCREEN_manager->screenlayer->first; o; o = o->next) {
            if (o->type != PRM_TYPE) continue;
            const PrmStringTable* strings = PRM_instance(o)->strings;
            if (!strings || strings->count != FE_STATSCARDSLOTS) continue;
            const char* heading = strings->texts[FE_STATSCARDHEADING - 1];
            if ((heading == nullptr || *heading == 0) != upper) continue;
            return strings->texts[slot - 1] ? strings->texts[slot - 1] : "";
        }
        return "<no card>";
    }
    // The player the card shows.
    static std::string shown() { return cardtext(false, FE_STATSCARDLINE + 1); }
    static std::string named(int32_t slot)
    {
        char name[64];
        SUBS_playername(0, slot, name, sizeof name);
        return name;
    }
    // The header labels of the first columns (each its first line over its
    // second, a label of one line in the lower place), and those a
    // category's columns should have.
    static std::string headers()
    {
        std::string text;
        for (int32_t c = 1; c <= 3; ++c)
            text += std::string(c > 1 ? "|" : "") + cardtext(true, FE_STATSCARDHEADER + c) +
                    cardtext(false, FE_STATSCARDHEADER + c);
        return text;
    }
    static std::string labels(int32_t category)
    {
        StatsScreenModel model = {};
        model.category = category;
        std::string text;
        for (int32_t column = 0; column < 3; ++column)
            text += std::string(column > 0 ? "|" : "") + STATSSCREEN_label(&model, column, 0) +
                    STATSSCREEN_label(&model, column, 1);
        return text;
    }

    GameState state;
    PauseState pause;
    uint16_t mode = 0;
};

TEST_F(PauseStats, ANewSortOrCategoryPutsTheCursorOnTopAndTheHeadersFollow)
{
    ASSERT_EQ(SCREEN_current() != nullptr ? std::string(SCREEN_current()->title) : "", "STATS");
    EXPECT_EQ(headers(), labels(0));
    EXPECT_EQ(shown(), named(3)) << "the most completions first";
    // The list takes the focus; DOWN to the second row.
    key(CTRL_KEY_TAB);
    key(CTRL_KEY_DOWN);
    ASSERT_EQ(shown(), named(7));
    // Back to the menu's sort item.  Each next column, the cursor moved off
    // the top first, puts it back there: attempts rank A. ARM first, the
    // share B. BOLT.
    key(CTRL_KEY_TAB);
    key(CTRL_KEY_DOWN);
    key(CTRL_KEY_DOWN);
    for (int32_t top : {3, 7}) {
        key(CTRL_KEY_TAB);
        key(CTRL_KEY_DOWN);
        key(CTRL_KEY_TAB);
        key(CTRL_KEY_RIGHT);
        EXPECT_EQ(shown(), named(top)) << "the cursor on the top row";
        EXPECT_EQ(headers(), labels(0));
    }
    // The category: its own columns' labels, and nobody of side 0 rushed.
    key(CTRL_KEY_UP);
    key(CTRL_KEY_RIGHT);
    EXPECT_EQ(headers(), labels(1));
    EXPECT_EQ(shown(), "") << "no player with the category";
    // The other team: the same category's labels written again.
    key(CTRL_KEY_UP);
    key(CTRL_KEY_RIGHT);
    EXPECT_EQ(headers(), labels(1));
    EXPECT_EQ(shown(), "");
}

} // namespace
