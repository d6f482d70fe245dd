// The play-calling screen's windows in the whole game on the demo set, as
// they slide in and out round a play call: the demo's saved game resumed with
// the keyboard on the home side, which calls its play with its select key.
// Each frame while the windows stand, every text of a window (its title,
// play names and header texts) keeps its place on the window however far the
// window has slid: no frame shows a text where its window no longer is.
#include "devdata/demoset.h"
#include "game/state.h"
#include "graphics/object.h"
#include "graphics/picture.h"
#include "graphics/prm.h"
#include "platform/task.h"
#include "plays/pcall.h"
#include "support/game_entry.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace pcallclose {

using support::GameEntry;

constexpr uint32_t FRAMES = 500;

struct Seen {
    // Each window's text pictures as last seen (a window that makes its texts
    // anew may get the pictures of others back), and each picture's place
    // less its window's offset, as first seen with its text (a changed text
    // is aligned anew).
    std::vector<const DisplayObject*> made[PCALL_OBJECTS];
    std::map<std::tuple<int32_t, const DisplayObject*, std::string>, std::pair<int32_t, int32_t>> places;
    uint32_t frames = 0;              // frames with the windows up
    uint32_t moved = 0;               // of them, frames in which a window stood off its place
    uint32_t closing = 0;             // of them, frames after the call, the windows leaving
    uint32_t texts = 0;               // texts looked at, over all frames
    std::vector<std::string> strayed; // texts that left their window's place
};
Seen seen;

void watchwindows(Task*)
{
    bool up = false;
    for (int32_t object = 0; object < PCALL_OBJECTS; ++object) {
        DisplayObject* window = PCALL_object(object);
        if (window == nullptr) continue;
        up = true;
        int16_t dx = 0, dy = 0;
        prmGetScreenOffset(window, &dx, &dy);
        PrmInstance* prm = PRM_instance(window);
        if (prm->children == nullptr) continue;
        std::vector<const DisplayObject*> texts;
        for (const DisplayObject* text = prm->children->first; text != nullptr; text = text->next)
            texts.push_back(text);
        if (texts != seen.made[object])
            std::erase_if(seen.places, [&](const auto& entry) { return std::get<0>(entry.first) == object; });
        seen.made[object] = texts;
        for (DisplayObject* text = prm->children->first; text != nullptr; text = text->next) {
            const PicturePosition* at = PIC_getposition(text);
            const std::pair<int32_t, int32_t> place = {at->x - dx, at->y - dy};
            const PictureInstance* picture = PIC_instance(text);
            const std::string said = picture->text != nullptr ? picture->text : "";
            const auto [known, added] = seen.places.try_emplace({object, text, said}, place);
            ++seen.texts;
            if (!added && known->second != place && seen.strayed.size() < 10)
                seen.strayed.push_back("window " + std::to_string(object) + " frame " + std::to_string(seen.frames) +
                                       ": \"" + said + "\" at " + std::to_string(at->x) + "," + std::to_string(at->y) +
                                       " with the window's offset " + std::to_string(dx) + "," + std::to_string(dy) +
                                       ", first at " + std::to_string(known->second.first) + "," +
                                       std::to_string(known->second.second));
        }
    }
    // The next opening makes its windows and texts anew.
    if (!up) {
        seen.places.clear();
        for (std::vector<const DisplayObject*>& texts : seen.made)
            texts.clear();
        return;
    }
    ++seen.frames;
    bool off = false;
    for (int32_t object = 0; object < PCALL_OBJECTS; ++object) {
        const PcallPlace& place = PCALL_screen.places[object];
        const int16_t along = object <= PCALL_HEADERB ? place.x : place.y;
        off = off || (place.shown != 0 && along != place.home);
    }
    seen.moved += off ? 1 : 0;
    seen.closing += off && GAME_play.playcallstate != 3 && seen.frames > 1 ? 1 : 0;
}

std::string press(uint32_t ms, const char* key)
{
    return "game " + std::to_string(ms) + " keyboard down " + key + "\ngame " + std::to_string(ms + 100) +
           " keyboard up " + key + "\n";
}

TEST_F(GameEntry, ThePlayCallingWindowsTextsSlideWithTheirWindows)
{
    seedgames();
    std::string keys = "device keyboard keyboard\n";
    for (uint32_t ms = 2000; ms <= 40000; ms += 1000)
        keys += press(ms, "D");
    script(keys);
    seen = {};
    std::vector<uint8_t> image = devdata::demo_savedgame();
    image[0] = 1;
    {
        support::OnBallMade watching([] {
            TASK_removebyroutine(watchwindows);
            TASK_add(watchwindows, 1, 0);
        });
        EXPECT_EQ(resume(FRAMES, image, support::gameentrykeyboardhome), 0);
    }
    EXPECT_GE(logged("PLAYCALL "), 1u);
    EXPECT_GE(logged("SNAP "), 1u) << "the play was called and snapped";
    ASSERT_GT(seen.frames, 0u) << "the windows came up";
    EXPECT_GT(seen.moved, 0u) << "the windows slid";
    EXPECT_GT(seen.closing, 0u) << "frames of the windows leaving were looked at";
    EXPECT_GT(seen.texts, seen.frames) << "the windows had their texts";
    EXPECT_TRUE(seen.strayed.empty()) << seen.strayed.front();
}

} // namespace pcallclose
