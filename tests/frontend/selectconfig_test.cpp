// Team and controller selection and the configuration screens pushed on their
// own, with a keyboard and a gamepad: tokens moved, locked and refused,
// profiles stepped past those in use, a held game let go; buttons assigned
// and swapped after the select button's release, the leaving checks, the
// configuration letter, and keys remapped into the user settings.
#include "frontend/ctrlconfig.h"
#include "frontend/ctrlselect.h"
#include "frontend/femode.h"
#include "frontend/feprims.h"
#include "frontend/menuctl.h"
#include "frontscreens.h"
#include "game/savedgame.h"
#include "game/setup.h"
#include "game/state.h"
#include "game/team.h"
#include "input/device.h"
#include "input/keymap.h"
#include "platform/mode.h"
#include "support/menu_clicks.h"
#include "support/profiles.h"

namespace {

using frontscreens::BASE;
using frontscreens::FrontScreens;
using screentest::script;

// Opens the selection and configuration screens directly. Profiles, held game, button
// configurations and the game's mode are globals, so SetUp gives them a known start and TearDown
// drops what a test left in them.
class SelectConfig : public FrontScreens {
protected:
    void SetUp() override
    {
        FrontScreens::SetUp();
        mode = GAME_moderecord.mode;
        // The screens run with the front end's mode in the record; the previous one is kept and
        // put back by TearDown.
        GAME_moderecord.mode = FE_mode;
        support::make_profiles({});
        GAME_dropsavedgame(0);
        std::memset(CTRL_buttonconfig, 0, sizeof CTRL_buttonconfig);
    }
    void TearDown() override
    {
        // The screen goes first, while the mode and the profiles it was opened with are still in
        // place.
        if (SCREEN_manager) SCREEN_destroy();
        GAME_moderecord.mode = mode;
        support::make_profiles({});
        GAME_dropsavedgame(0);
        FrontScreens::TearDown();
    }
    // A keyboard and a gamepad of that product name, in slots 0 and 1.
    void attachpad(const std::string& product)
    {
        HostInputDeviceSpec keyboard, pad;
        ASSERT_TRUE(HOST_inputspec("keyboard", "keys", &keyboard));
        ASSERT_TRUE(HOST_inputspec("gamepad", "pad", &pad));
        pad.product = product;
        HOST_inputsetdevices({keyboard, pad});
        // Cleared so that CTRL_init sets up the slots again, this time for both devices.
        CTRL_started = 0;
        ASSERT_GE(CTRL_init(), 2u);
        // The device list has been replaced, so the script's keyboard has to be looked up again
        // before it can press keys.
        script.device = HOST_inputfind("keys");
        paddevice = HOST_inputfind("pad");
        // The tests address the pad as slot 1 throughout.
        ASSERT_EQ(CTRL_slots[1].kind, CTRL_KINDGAMEPAD);
    }
    // Makes the screen the manager's first one and runs it until it has settled. The select mode
    // and the slot for the configuration letter are chosen before this call.
    void open(const ScreenDescriptor* screen)
    {
        SCREEN_create(screenview, screenview->layer, screen, 80, 2048, 20);
        running();
        ASSERT_EQ(SCREEN_current(), screen);
    }
    // A pad button (from 0) held from one frame to another.
    void padbutton(uint32_t button, uint32_t down, uint32_t up)
    {
        // The actions run later, from the script's task, so they hold a copy of the device number
        // rather than a pointer to the fixture.
        int device = paddevice;
        at(down, [device, button] { HOST_inputbutton(device, button, true); });
        at(up, [device, button] { HOST_inputbutton(device, button, false); });
    }
    // The state byte holds the lock flag too; the mask leaves just left, middle or right.
    static uint8_t position(int32_t token) { return FE_selectstates()[token] & FE_SELECTPOSITION; }

    ModeRoutine mode = nullptr;
    int paddevice = -1;
};

} // namespace

TEST_F(SelectConfig, OnePlayerModeWantsTheOnlyTokenOnTheLeft)
{
    FE_setselectmode(FE_SELECTONEPLAYER);
    open(&FE_selectscreen);
    // Just the keyboard is attached, so there is a single token, which starts in the middle.
    ASSERT_EQ(FE_selecttokens(), 1);
    EXPECT_EQ(position(0), FE_SELECTMIDDLE);
    key(CTRL_KEY_SPACE);
    EXPECT_EQ(SCREEN_manager->state, SCREEN_RUNNING) << "nobody on a side";
    key(CTRL_KEY_RIGHT);
    EXPECT_EQ(position(0), FE_SELECTMIDDLE) << "no right side in this mode";
    key(CTRL_KEY_LEFT);
    EXPECT_EQ(position(0), FE_SELECTLEFT);
    key(CTRL_KEY_SPACE, 20);
    // With the token on the left the same key that was refused above now leaves the screen.
    EXPECT_EQ(SCREEN_manager->state, SCREEN_ENDED);
    EXPECT_EQ(GAME_state.controllers[0], 0) << "the keyboard plays the left side";
    EXPECT_EQ(GAME_state.userside[0], 0);
}

TEST_F(SelectConfig, TokensStepAndLockedTokensStay)
{
    support::MenuClicks clicks(dir);
    FE_setselectmode(FE_SELECTMENUGAME);
    open(&FE_selectscreen);
    // Throws away the clicks made while the screen opened, since moves() counts from the previous
    // call.
    clicks.moves();
    key(CTRL_KEY_LEFT);
    EXPECT_EQ(position(0), FE_SELECTLEFT);
    EXPECT_EQ(clicks.moves(), 1);
    key(CTRL_KEY_LEFT);
    EXPECT_EQ(position(0), FE_SELECTLEFT);
    EXPECT_EQ(clicks.moves(), 0) << "the end of the row is silent";
    key(CTRL_KEY_RIGHT);
    EXPECT_EQ(position(0), FE_SELECTMIDDLE);
    key(CTRL_KEY_RIGHT);
    EXPECT_EQ(position(0), FE_SELECTRIGHT);
    // ENTER locks the token: LEFT now steps the profile instead.
    key(CTRL_KEY_RETURN);
    // The lock is a flag beside the position, which is why LEFT below leaves the token on the
    // right.
    EXPECT_TRUE(FE_selectstates()[0] & FE_SELECTLOCKED);
    key(CTRL_KEY_LEFT);
    EXPECT_EQ(position(0), FE_SELECTRIGHT);
    // A second ENTER unlocks the token, and LEFT moves it again.
    key(CTRL_KEY_RETURN);
    key(CTRL_KEY_LEFT);
    EXPECT_EQ(position(0), FE_SELECTMIDDLE);
}

TEST_F(SelectConfig, ProfilesSkipThoseInUseButNoneIsShared)
{
    attachpad("Gamepad");
    support::make_profiles({"ANN", "BOB"});
    open(&FE_selectscreen);
    ASSERT_EQ(FE_selecttokens(), 2);
    uint8_t* states = FE_selectstates();
    int16_t* profiles = FE_selectprofiles();
    // Indices 0 and 1 are ANN and BOB; the index after the last profile means NONE.
    EXPECT_EQ(profiles[0], 2) << "NONE, last";
    // Both tokens are placed and locked directly, without keys, so FE_selectprofile can be asked
    // about each on its own.
    states[0] = FE_SELECTLEFT | FE_SELECTLOCKED;
    states[1] = FE_SELECTRIGHT | FE_SELECTLOCKED;
    // Forward from NONE wraps to ANN. The function returns the choice without storing it, so the
    // test writes it to the table, and the next calls see ANN as taken.
    profiles[0] = static_cast<int16_t>(FE_selectprofile(0, states, 1));
    EXPECT_EQ(profiles[0], 0);
    // Token 1 still has NONE. Forward would be ANN, which token 0 has, so the search goes on to
    // BOB.
    EXPECT_EQ(FE_selectprofile(1, states, 1), 1) << "ANN is taken";
    EXPECT_EQ(FE_selectprofile(1, states, -1), 1) << "backwards from NONE: BOB";
    profiles[1] = 1;
    // From ANN the next is BOB, now with token 1, so the step ends at NONE, which is not refused
    // for being in use.
    EXPECT_EQ(FE_selectprofile(0, states, 1), 2) << "BOB is taken: NONE";
    profiles[0] = 2;
    profiles[1] = 2;
    // Token 1 has given BOB up for NONE, so going back from NONE finds him free.
    EXPECT_EQ(FE_selectprofile(0, states, -1), 1);
    EXPECT_EQ(profiles[0], profiles[1]) << "both may have NONE";
}

TEST_F(SelectConfig, TheChosenProfileIsBoundToItsSide)
{
    support::make_profiles({"ANN", "BOB"});
    // Gives BOB a playbook of his own, to be recognised in the team below. He is deselected again
    // so that the screen starts with no profile chosen.
    PROF_select(1);
    PROF_setplaybook(12);
    PROF_deselect();
    GAME_teams[0] = {};
    GAME_teams[1] = {};
    // The right side starts with the profile flag set, so that the last check shows the screen
    // clearing it.
    GAME_teams[1].profileflags = 1;
    FE_setselectmode(FE_SELECTMENUGAME);
    open(&FE_selectscreen);
    key(CTRL_KEY_LEFT);
    // The token must be locked first; unlocked, the second LEFT would try to move it instead of
    // stepping the profile.
    key(CTRL_KEY_RETURN);
    key(CTRL_KEY_LEFT); // from NONE back to BOB
    ASSERT_EQ(FE_selectprofiles()[0], 1);
    key(CTRL_KEY_SPACE, 20);
    ASSERT_EQ(GAME_state.controllers[0], 0);
    EXPECT_EQ(PROF_owner(1), 0) << "the keyboard's slot owns BOB";
    EXPECT_EQ(PROF_owner(0), PROF_NOOWNER);
    EXPECT_EQ(GAME_teams[0].profileflags & 1, 1);
    EXPECT_EQ(GAME_teams[0].profileslot, 1);
    // The 12 stored in BOB's profile has reached the team on his side.
    EXPECT_EQ(GAME_teams[0].bookteam, 12);
    EXPECT_EQ(GAME_teams[1].profileflags & 1, 0) << "nobody with a profile on the right";
}

TEST_F(SelectConfig, EscLetsAHeldGameGo)
{
    // This byte is what makes the game count as held here. The assignment set with it puts slot 0
    // on the right, where the screen should show its token.
    GAME_savedgamebuffer()[0] = 1;
    GAME_state.controllers[0] = 1;
    GAME_state.userside[0] = 1;
    open(&FE_selectscreen);
    EXPECT_EQ(position(0), FE_SELECTRIGHT) << "the held game's assignment";
    key(CTRL_KEY_ESCAPE, 20);
    EXPECT_EQ(GAME_savedgamepresent(), 0);
    // ESC takes back the assignment too, so nothing of the held game stays in the state.
    EXPECT_EQ(GAME_state.controllers[0], 0);
    EXPECT_EQ(GAME_state.userside[0], 0);
}

TEST_F(SelectConfig, AssignmentWaitsForTheSelectButtonAndSwaps)
{
    attachpad("Gamepad");
    // The controller screen of the pad, pushed over the keyboard's.
    open(&FE_keyboardconfigscreen);
    FE_configcontroller(1);
    steps(10);
    running();
    ASSERT_STREQ(SCREEN_current()->title, "CONTROLLERconfig");
    ASSERT_EQ(FE_configslot(), 1);
    KeyMap* map = FE_configmap();
    // Effects 1 and 4 start on the buttons of the same number; the swap is checked against this.
    ASSERT_EQ(FE_configbuttonof(map, CTRL_BUTTON1), 1);
    ASSERT_EQ(FE_configbuttonof(map, CTRL_BUTTON4), 4);

    // The select button (raw 2) is held when the box opens: its release is
    // awaited, then raw 4 is pressed for effect 1.
    padbutton(1, script.frame, script.frame + 6);
    // padbutton counts from 0 and FE_configbuttonof from 1, so button 3 is raw 4. It goes down
    // four frames after the select button is released.
    padbutton(3, script.frame + 10, script.frame + 12);
    // Two frames put the select button down before the box opens.
    steps(2);
    // Does not return until a button is taken or the box is aborted: the frames it runs play the
    // script. The presses must therefore be planned before the call.
    FE_assignbutton(CTRL_BUTTON1);
    EXPECT_EQ(FE_configbuttonof(map, CTRL_BUTTON1), 4);
    EXPECT_EQ(FE_configbuttonof(map, CTRL_BUTTON4), 1) << "the two effects swapped buttons";
    EXPECT_EQ(FE_configchanged(), 1);

    // ESC on the keyboard aborts without a change.
    steps(5);
    // Planned ahead for the same reason: the box below is already waiting when ESC goes down.
    press(CTRL_KEY_ESCAPE, script.frame + 3, script.frame + 5);
    FE_assignbutton(CTRL_BUTTON2);
    EXPECT_EQ(FE_configbuttonof(map, CTRL_BUTTON2), 2);
}

TEST_F(SelectConfig, AButtonRowOfAKnownPadGivesItsButtonTheChosenEffect)
{
    // With this product name the screen shows a row for each button; the tests with the plain
    // "Gamepad" use the assignment box instead.
    attachpad("GRAVIS GAMEPAD PRO");
    open(&FE_keyboardconfigscreen);
    FE_configcontroller(1);
    steps(10);
    running();
    ASSERT_STREQ(SCREEN_current()->title, "CONTROLLERconfig");
    KeyMap* map = FE_configmap();
    ASSERT_EQ(FE_configbuttonof(map, CTRL_BUTTON1), 1);
    ASSERT_EQ(FE_configbuttonof(map, CTRL_BUTTON2), 2);
    // BUTTON 1's row steps on to the next effect: the one-button effect.
    key(CTRL_KEY_DOWN);
    // The row above it is the ONE BUTTON choice, so the DOWN before this is needed to reach BUTTON
    // 1.
    key(CTRL_KEY_RIGHT);
    // Raw 1 takes effect 2 and raw 2, which had it, gets effect 1, so neither effect is left
    // without a button.
    EXPECT_EQ(FE_configbuttonof(map, CTRL_BUTTON2), 1);
    EXPECT_EQ(FE_configbuttonof(map, CTRL_BUTTON1), 2) << "the two effects swapped buttons";
    EXPECT_EQ(FE_configbuttonof(map, CTRL_BUTTON3), 3) << "the other rows keep theirs";
    EXPECT_EQ(FE_configchanged(), 1);
}

TEST_F(SelectConfig, BothConfigurationScreensShowTheirChoicesInTheMenuPrimsSecondColumn)
{
    attachpad("GRAVIS GAMEPAD PRO");
    open(&BASE);
    // The keyboard's screen, then the pad's over it: the first row's label
    // and choice, and the third row's.
    const struct {
        int32_t (*push)(int32_t);
        int32_t argument;
        const char* title;
        const char* texts[4];
    } SCREENS[] = {{FE_configkeyboard, 1, "KEYBOARDconfigure", {"CONTEXT", "QB", "1- AUD/DIVE", "S"}},
                   {FE_configcontroller, 1, "CONTROLLERconfig", {"ONE BUTTON", "OFF", "BUTTON 1", "AUDIBLE/DIVE"}}};
    // The second column's slots follow the first column's, so the choice of the third row is two
    // after the column's first slot, just as its label is in the first column.
    const uint8_t slots[4] = {FE_FIRSTSLOT, FE_secondslot(FE_CONFIGROWS), FE_FIRSTSLOT + 2,
                              static_cast<uint8_t>(FE_secondslot(FE_CONFIGROWS) + 2)};
    for (const auto& screen : SCREENS) {
        // The first screen is not left before the second is pushed, so the pad's texts must
        // replace the keyboard's.
        screen.push(screen.argument);
        steps(10);
        running();
        ASSERT_STREQ(SCREEN_current()->title, screen.title);
        // The focused control is the screen's menu, and its data is read as a MenuState; with
        // another kind of control in focus the cast would be wrong.
        DisplayObject* prim = static_cast<MenuState*>(UI_focus()->data)->menuspec->prim;
        for (int i = 0; i < 4; i++)
            EXPECT_STREQ(*prmGetSlotText(prim, slots[i]), screen.texts[i]) << screen.title << " slot " << int(slots[i]);
    }
}

TEST_F(SelectConfig, LeavingWithoutThePauseAsks)
{
    attachpad("Gamepad");
    open(&FE_keyboardconfigscreen);
    FE_configcontroller(1);
    steps(10);
    running();
    ASSERT_STREQ(SCREEN_current()->title, "CONTROLLERconfig");
    // Unbinds each entry that gives the pause, so that leaving has something to ask about.
    for (KeyMapEntry& e : FE_configmap()->entries)
        if (e.output == CTRL_PAUSE) e = {-1, 255, 0};
    // NO keeps the screen.
    press(CTRL_KEY_ESCAPE, script.frame + 1, script.frame + 3);
    // DOWN moves from YES to NO and RETURN chooses it. The frames between the keys let the box
    // open and the move take effect first.
    press(CTRL_KEY_DOWN, script.frame + 8, script.frame + 10);
    press(CTRL_KEY_RETURN, script.frame + 14, script.frame + 16);
    steps(30);
    EXPECT_STREQ(SCREEN_current()->title, "CONTROLLERconfig");
    // YES to it and to the missing button 8 (the pad's pause button) leaves;
    // the slot's record goes into the settings.
    press(CTRL_KEY_ESCAPE, script.frame + 1, script.frame + 3);
    // The first RETURN answers the question about the pause and the second the one about button 8,
    // each with YES, where the box starts.
    press(CTRL_KEY_RETURN, script.frame + 8, script.frame + 10);
    press(CTRL_KEY_RETURN, script.frame + 16, script.frame + 18);
    steps(50);
    EXPECT_STREQ(SCREEN_current()->title, "KEYBOARDconfigure");
    // The records lie one after another by slot, so slot 1 is one record in. Each begins with the
    // product name.
    const uint8_t* record = FE_usersettings.bytes + USET_CONTROLLERS + 1 * USET_CONTROLLERBYTES;
    EXPECT_STREQ(reinterpret_cast<const char*>(record), "Gamepad");
    uint8_t bytes[CTRL_KEYMAPBYTES];
    // The live map is written out in its stored form, so the two can be compared byte by byte.
    CTRL_keymapwrite(CTRL_getkeymap(1, CTRL_MODEFIELD), bytes);
    EXPECT_EQ(std::memcmp(record + USET_KEYMAPAT, bytes, CTRL_KEYMAPBYTES), 0);
    EXPECT_EQ(FE_usersettings.bytes[USET_CONFIGS + 1], 0);
}

TEST_F(SelectConfig, TheConfigurationLetterWrapsBothWays)
{
    attachpad("GRAVIS GAMEPAD PRO");
    CTRL_buttonconfig[1] = 0;
    // The slot is chosen before the screen opens. Its title counts from 1, so slot 1 reads
    // CONTROLLER 2.
    FE_configletterfor(1);
    open(&FE_configletterscreen);
    EXPECT_STREQ(SCREEN_current()->title, "CONFIG controller CONTROLLER 2");
    key(CTRL_KEY_LEFT);
    // The letters are 0 to 4, so one back from 0 is 4.
    EXPECT_EQ(FE_configletter(), 4) << "A wraps to E";
    key(CTRL_KEY_RIGHT);
    EXPECT_EQ(FE_configletter(), 0) << "E wraps to A";
    key(CTRL_KEY_RIGHT);
    key(CTRL_KEY_RETURN, 20);
    // RETURN puts the letter in use and into the settings as well. It is B, one on from A.
    EXPECT_EQ(CTRL_buttonconfig[1], 1);
    EXPECT_EQ(FE_usersettings.bytes[USET_CONFIGS + 1], 1);
}

TEST_F(SelectConfig, KeysAreRemappedExceptReservedAndUsedOnes)
{
    open(&BASE);
    FE_configkeyboard(1);
    steps(10);
    running();
    ASSERT_STREQ(SCREEN_current()->title, "KEYBOARDconfigure");
    KeyMap* map = FE_keyboardmap();
    // Entry 8 is the one behind the row that the test selects below.
    ASSERT_EQ(map->entries[8].bit, CTRL_KEY_S);
    key(CTRL_KEY_DOWN); // past the disabled SECOND KEYBOARD
    // TAB is a menu key: refused, YES asks again; D is used: refused, NO.
    press(CTRL_KEY_RETURN, script.frame + 1, script.frame + 3);
    // TAB falls while the first box waits for a key. The RETURN at 20 says YES to another try, D
    // is tried at 30, and DOWN with RETURN says NO. The gaps leave time for each box to open.
    press(CTRL_KEY_TAB, script.frame + 10, script.frame + 12);
    press(CTRL_KEY_RETURN, script.frame + 20, script.frame + 22);
    press(CTRL_KEY_D, script.frame + 30, script.frame + 32);
    press(CTRL_KEY_DOWN, script.frame + 40, script.frame + 42);
    press(CTRL_KEY_RETURN, script.frame + 48, script.frame + 50);
    // Runs past the last release at 50, so all the questions are answered before the map is
    // checked.
    steps(70);
    EXPECT_EQ(map->entries[8].bit, CTRL_KEY_S);
    EXPECT_STREQ(SCREEN_current()->title, "KEYBOARDconfigure");
    // G is free.
    press(CTRL_KEY_RETURN, script.frame + 1, script.frame + 3);
    press(34, script.frame + 10, script.frame + 12);
    steps(30);
    // This is the screen's own map; the slot's is checked after the screen has been left.
    EXPECT_EQ(map->entries[8].bit, 34u);
    // Leaving keeps the map in the slot and in the settings.
    key(CTRL_KEY_ESCAPE, 20);
    EXPECT_STREQ(SCREEN_current()->title, "BASEscreen");
    EXPECT_EQ(CTRL_getkeymap(0, CTRL_MODEFIELD)->entries[8].bit, 34u);
    const uint8_t* record = FE_usersettings.bytes + USET_CONTROLLERS;
    // Slot 0's record starts right at USET_CONTROLLERS. Within its key map, entry 8 keeps its key
    // code from byte 4 on.
    EXPECT_EQ(record[USET_KEYMAPAT + 8 * CTRL_KEYMAPENTRYBYTES + 4], 34);
}
