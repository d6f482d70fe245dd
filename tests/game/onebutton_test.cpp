// One-button control: at the snap the listed controllers keep only the pause
// and timeout entries of their key maps and the computer plays both sides;
// after the play the maps come back from the backup and the human sides are
// marked again; with the mode off nothing changes.
#include "game/onebutton.h"
#include "game/state.h"
#include "input/ctrl.h"
#include "input/keymap.h"
#include "onfield/usercontrol.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The two outputs the first test looks for in the key maps, so an entry counts as kept when its
// output equals one of them.
constexpr uint32_t PAUSE = 0x80000, TIMEOUT = 0x10000;

// Each test starts with side 0 on offence and a single listed controller, SLOT, playing side 0.
// Its neighbour, SLOT + 1, has a map but isn't listed, which shows whether a change reaches too
// far.
class OneButton : public ::testing::Test {
protected:
    void SetUp() override
    {
        GAME_state = {};
        GAME_play = {};
        GAME_play.offence = 0;
        GAME_play.defence = 1;
        // The reset above left zeros, which would read as slot 0, so every byte is set before SLOT
        // is listed.
        std::memset(GAME_state.activecontrollers, 0xFF, sizeof GAME_state.activecontrollers);
        GAME_state.activecontrollers[0] = SLOT;
        GAME_state.controllerside[SLOT] = 0;
        USER_reset();
        for (uint32_t i = 0; i < CTRL_KEYMAPENTRIES; ++i) {
            // The outputs repeat every four entries: 0 and 1 are to be kept, 2 and 3 dropped, 4 is
            // PAUSE again.
            const uint32_t outputs[4] = {PAUSE, TIMEOUT, 0x80000000u, 0x4};
            map().entries[i] = {1, i, outputs[i % 4]};
            other().entries[i] = {1, i, 0x1};
        }
        original = map();
    }
    // The mode outlives the fixture, so it is switched off here even when a test fails.
    void TearDown() override { USER_sethandsoff(0); }

    static KeyMap& map() { return *CTRL_getkeymap(SLOT, CTRL_MODEFIELD); }
    static KeyMap& other() { return *CTRL_getkeymap(SLOT + 1, CTRL_MODEFIELD); }

    static constexpr uint8_t SLOT = 2;
    KeyMap original;
};

TEST_F(OneButton, OnlyPauseAndTimeoutStayDuringThePlayAndTheMapsComeBack)
{
    USER_sethandsoff(1);
    // The backup must be taken while the maps are still whole, because the restore below is
    // compared with the full original.
    USER_savefieldmaps();
    // The second flag has nothing to do with who plays, so it must survive both calls.
    GAME_play.flags = PLAY_HUMANOFFENCE | PLAY_KICKOFFHOLD;
    EXPECT_EQ(CTRL_restrictonebutton(77), 77);
    for (uint32_t i = 0; i < CTRL_KEYMAPENTRIES; ++i) {
        const bool kept = map().entries[i].output == PAUSE || map().entries[i].output == TIMEOUT;
        EXPECT_EQ(map().entries[i].section, kept ? 1 : -1) << "entry " << i;
        EXPECT_EQ(other().entries[i].section, 1) << "an unlisted controller's entry " << i;
    }
    EXPECT_EQ(GAME_play.flags, PLAY_KICKOFFHOLD) << "the computer plays both sides";

    CTRL_restoreonebutton();
    EXPECT_EQ(std::memcmp(&map(), &original, sizeof original), 0);
    // Only the offence flag returns: SLOT plays side 0, and no listed controller plays side 1, the
    // defence.
    EXPECT_EQ(GAME_play.flags, PLAY_KICKOFFHOLD | PLAY_HUMANOFFENCE) << "the human side marked again";
}

TEST_F(OneButton, NothingChangesWithTheModeOff)
{
    GAME_play.flags = PLAY_HUMANOFFENCE;
    EXPECT_EQ(CTRL_restrictonebutton(5), 5);
    CTRL_restoreonebutton();
    EXPECT_EQ(std::memcmp(&map(), &original, sizeof original), 0);
    EXPECT_EQ(GAME_play.flags, PLAY_HUMANOFFENCE);
}

TEST_F(OneButton, ASideIsControlledWhenAListedControllerPlaysIt)
{
    EXPECT_EQ(GAME_sidecontrolled(0), 1);
    EXPECT_EQ(GAME_sidecontrolled(1), 0);
    // Choosing a side isn't enough; side 1 counts only once the slot is also listed.
    GAME_state.controllerside[SLOT + 1] = 1; // not listed
    EXPECT_EQ(GAME_sidecontrolled(1), 0);
    GAME_state.activecontrollers[1] = SLOT + 1;
    EXPECT_EQ(GAME_sidecontrolled(1), 1);
}

} // namespace
