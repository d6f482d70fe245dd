// A replay file shown inside a running game ten times over: each showing
// rebuilds the scene around the file's teams and back around the game's.
// The textures of the tenth leave no more behind than the first, and after
// each the game's players wear their own uniforms and numbers again.
#include "devdata/demoset.h"
#include "game/records/state.h"
#include "game/records/team.h"
#include "game/replayint.h"
#include "game/setup.h"
#include "graphics/object.h"
#include "graphics/texpage.h"
#include "onfield/actor.h"
#include "onfield/records/actor.h"
#include "platform/task.h"
#include "scene/uniint.h"
#include "support/game_entry.h"
#include "support/irsv_writer.h"
#include "support/replay_launch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace replayreload {

using support::GameEntry;

constexpr uint32_t VIEWINGS = 10, GAMEFRAMES = 900;
// Other teams than the file's (the demo game's).
constexpr int16_t GAMETEAMS[2] = {5, 12};
static_assert(GAMETEAMS[0] != devdata::DEMO_SAVEDTEAMS[0] && GAMETEAMS[1] != devdata::DEMO_SAVEDTEAMS[1]);

// A texture's texels as its page holds them.
std::vector<uint8_t> texels(const Texture* texture)
{
    std::vector<uint8_t> out;
    const TexturePage* page = texture != nullptr ? TEX_page(texture->page) : nullptr;
    if (page == nullptr || page->memory == nullptr) return out;
    const uint32_t bytes = (page->format.bits + 7) / 8;
    for (uint32_t y = texture->y; y < uint32_t{texture->y} + texture->height; ++y) {
        const uint8_t* row = page->memory + (size_t{y} * page->width + texture->x) * bytes;
        out.insert(out.end(), row, row + size_t{texture->width} * bytes);
    }
    return out;
}

// The game's players' looks: each figure's number texels and jersey, and the
// two sides' uniform kinds.
struct Looks {
    std::vector<std::vector<uint8_t>> numbers;
    std::vector<uint8_t> jerseys;
    int32_t teams[2] = {};
    uint8_t variants[2] = {};
};

Looks looksnow()
{
    Looks looks;
    for (int32_t i = 0; i < REPLAY_PLAYERS; ++i) {
        const ActorRecord* actor = ACT_lookup(i / 11, i % 11);
        const UniformCharacter* c =
            actor != nullptr && actor->figure != nullptr ? UNI_instance(actor->figure) : nullptr;
        looks.numbers.push_back(c != nullptr ? texels(c->number) : std::vector<uint8_t>{});
        looks.jerseys.push_back(c != nullptr ? c->jersey : 0);
    }
    for (int32_t k = 0; k < 2; ++k) {
        looks.teams[k] = UNI_state.kinds[k].team;
        looks.variants[k] = UNI_state.kinds[k].variant;
    }
    return looks;
}

struct Seen {
    Looks before;
    // Live textures as the game stands after each showing (taken when the
    // next one opens: the play-calling screen has made its texts by then).
    std::vector<uint32_t> textures;
    std::vector<std::string> faults;
};
Seen seen;

void beforeshowing(uint32_t viewing)
{
    if (viewing == 1)
        seen.before = looksnow();
    else
        seen.textures.push_back(TEX_manager.textures);
}

// While the file is shown its teams are worn, each player's number made anew
// on his team's base image.
void duringshowing(uint32_t viewing, uint32_t frame)
{
    if (frame != 1) return;
    const Looks now = looksnow();
    const std::string during = "showing " + std::to_string(viewing) + ": ";
    for (int32_t k = 0; k < 2; ++k)
        if (now.teams[k] != devdata::DEMO_SAVEDTEAMS[k])
            seen.faults.push_back(during + "side " + std::to_string(k) + " wears team " + std::to_string(now.teams[k]));
    for (size_t i = 0; i < now.numbers.size(); ++i)
        if (now.numbers[i].empty() || now.numbers[i] == seen.before.numbers[i])
            seen.faults.push_back(during + "player " + std::to_string(i) + " wears the game's number");
}

// After it the game's players wear their own again, in the game's variants.
void aftershowing(uint32_t viewing)
{
    const Looks now = looksnow();
    const std::string after = "after showing " + std::to_string(viewing) + ": ";
    for (size_t i = 0; i < now.numbers.size(); ++i)
        if (now.numbers[i].empty() || now.numbers[i] != seen.before.numbers[i] ||
            now.jerseys[i] != seen.before.jerseys[i])
            seen.faults.push_back(after + "player " + std::to_string(i) + "'s number is not his own");
    for (int32_t k = 0; k < 2; ++k)
        if (now.teams[k] != seen.before.teams[k] || now.variants[k] != seen.before.variants[k])
            seen.faults.push_back(after + "side " + std::to_string(k) + " wears team " + std::to_string(now.teams[k]) +
                                  " variant " + std::to_string(now.variants[k]));
}

void gameteams(GameSetup& setup)
{
    setup.kind = 8;
    setup.teams[0] = GAMETEAMS[0];
    setup.teams[1] = GAMETEAMS[1];
    setup.quarterlength = 60;
    GAME_state.stadium = 0;
    GAME_state.weather = 0;
    std::memset(GAME_state.controllers, 0xFF, sizeof GAME_state.controllers);
}

TEST_F(GameEntry, AReplayFileShownTenTimesInAGameLeavesNoTexturesBehind)
{
    support::replaytoload = support::write_replayfile(devdata::demo_savedgame(), support::demo_replaydesc());
    seedgames();
    script("device keyboard keyboard\n");
    seen = {};
    support::instantreplay = {};
    // One opening more, for the count after the tenth.
    support::instantreplay.times = VIEWINGS + 1;
    support::instantreplay.file = true;
    support::instantreplay.before = beforeshowing;
    support::instantreplay.during = duringshowing;
    support::instantreplay.after = aftershowing;
    {
        support::OnBallMade viewing([] { TASK_add(support::instantreplaytask, 60, 0); });
        EXPECT_EQ(startgame(GAMEFRAMES, gameteams), 0);
    }
    ASSERT_EQ(support::instantreplay.shown, VIEWINGS + 1);
    EXPECT_EQ(logged("REPLAY view end"), VIEWINGS + 1);
    ASSERT_EQ(seen.textures.size(), size_t{VIEWINGS});
    EXPECT_GT(seen.textures.front(), 0u);
    EXPECT_EQ(seen.textures.back(), seen.textures.front()) << ::testing::PrintToString(seen.textures);
    EXPECT_TRUE(seen.faults.empty()) << ::testing::PrintToString(seen.faults);
    EXPECT_GE(logged("PLAY 2 "), 1u) << "the game played on after the showings";
}

} // namespace replayreload
