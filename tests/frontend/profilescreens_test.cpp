// The PLAYBOOK PROFILE screens pushed over a screen of nothing: NEW's
// maximum box, EDITprofile's rename and its two questions, and
// PLAYBOOKprofile's lists, saving and loading through the save folder.
#include "frontend/femode.h"
#include "frontend/feprims.h"
#include "frontend/files.h"
#include "frontend/profilescreens.h"
#include "frontscreens.h"
#include "game/setup.h"
#include "game/state.h"
#include "input/keymap.h"
#include "platform/saveint.h"
#include "plays/editor.h"
#include "support/profiles.h"
#include "support/support.h"

#include <cstring>
#include <string>

namespace {

using frontscreens::BASE;
using frontscreens::FrontScreens;
using screentest::script;

constexpr uint32_t KEY_C = 46;

class ProfileScreens : public FrontScreens {
protected:
    void SetUp() override
    {
        FrontScreens::SetUp();
        support::make_profiles({});
        FE_sceneflags = 0;
        FE_scenestore = 0;
    }
    void TearDown() override
    {
        if (SCREEN_manager) SCREEN_destroy();
        FE_scenetear(1);
        PROF_resetstore();
        FrontScreens::TearDown();
    }
    void base()
    {
        SCREEN_create(screenview, screenview->layer, &BASE, 80, 2048, 20);
        running();
    }
    // A screen pushed from the base (or over the current one) and running.
    void open(const ScreenDescriptor* screen)
    {
        SCREEN_push(screen);
        steps(4);
        running();
    }
    // A message box's answer: RETURN after moves, once the box is up.
    static void answer(std::initializer_list<uint32_t> moves, uint32_t from = 8)
    {
        uint32_t at = script.frame + from;
        for (uint32_t move : moves) {
            press(move, at, at + 2);
            at += 6;
        }
        press(CTRL_KEY_RETURN, at, at + 2);
    }
    static const char* title() { return SCREEN_current() ? SCREEN_current()->title : ""; }
    static std::string cell(int32_t row)
    {
        char text[32];
        FE_profilelistcell(row, text);
        return text;
    }
};

TEST_F(ProfileScreens, NewOpensTheEditorUnlessFourProfilesAreInMemory)
{
    struct Case {
        std::vector<std::string> names;
        std::initializer_list<uint32_t> moves; // in the maximum box
        const char* shown;
    };
    const Case cases[] = {
        {{"ANN", "BOB", "CAT"}, {}, "EDITprofile"},
        {{"ANN", "BOB", "CAT", "DAN"}, {}, "BASEscreen"},                 // CANCEL, the default
        {{"ANN", "BOB", "CAT", "DAN"}, {CTRL_KEY_UP}, "PLAYBOOKprofile"}, // REMOVE PROFILE
    };
    for (const Case& c : cases) {
        support::make_profiles(c.names);
        PROF_select(0);
        base();
        if (c.names.size() == PROF_MAX) answer(c.moves, 4);
        FE_profilenew();
        steps(30);
        running();
        EXPECT_STREQ(title(), c.shown) << c.names.size();
        EXPECT_EQ(PROF_hascurrent(), c.names.size() == PROF_MAX ? 1 : 0) << "NEW clears the current profile";
        EXPECT_EQ(PROF_count(), static_cast<int32_t>(c.names.size()));
        SCREEN_destroy();
    }
}

TEST_F(ProfileScreens, AnUnchangedEditOnlyRenames)
{
    support::make_profiles({"ANN"});
    PROF_select(0);
    PROF_setteam(5);
    PROF_setplaybook(5);
    uint8_t play[PROF_PLAYBYTES] = {};
    std::memcpy(play + PROF_PLAYNAMEAT, "SWEEP", 5);
    PROF_storeplay(0, 2, play);
    base();
    open(&FE_editprofilescreen);
    ASSERT_STREQ(title(), "EDITprofile");
    // ENTER on the name, "BOB" over "ANN", ENTER; then SPACEBAR accepts.
    key(CTRL_KEY_RETURN);
    for (uint32_t k : {48u, uint32_t(CTRL_KEY_O), 48u})
        key(k);
    key(CTRL_KEY_RETURN);
    key(CTRL_KEY_SPACE, 20);
    running();
    EXPECT_STREQ(title(), "BASEscreen") << "no question, no options";
    EXPECT_STREQ(PROF_name(PROF_get(0)), "BOB");
    EXPECT_EQ(PROF_curteam(), 5);
    EXPECT_EQ(PROF_curplaybook(), 5);
    EXPECT_FALSE(PROF_playempty(0, 2)) << "the plays stay";
    EXPECT_EQ(FE_sceneflags, 0) << "no scene";
}

TEST_F(ProfileScreens, AChangedTeamOrPlaybookAsksFirst)
{
    struct Case {
        std::initializer_list<uint32_t> changes; // from the name row
        std::initializer_list<uint32_t> moves;   // in the question
        bool scene;                              // CONTINUE built the scene again
        uint8_t team;
        uint16_t book;
        bool plays; // the saved plays are kept
    };
    const Case cases[] = {
        // A new team, its playbook put back: the substitution question.
        {{CTRL_KEY_DOWN, CTRL_KEY_RIGHT, CTRL_KEY_DOWN, CTRL_KEY_LEFT}, {CTRL_KEY_UP}, true, 1, 0, true},
        {{CTRL_KEY_DOWN, CTRL_KEY_RIGHT, CTRL_KEY_DOWN, CTRL_KEY_LEFT}, {}, false, 0, 0, true},
        // A new team takes its own playbook: the reset question.
        {{CTRL_KEY_DOWN, CTRL_KEY_RIGHT}, {CTRL_KEY_UP}, true, 1, 1, false},
        {{CTRL_KEY_DOWN, CTRL_KEY_DOWN, CTRL_KEY_LEFT}, {CTRL_KEY_UP}, true, 0, PROF_GLOBALBOOK, false},
        {{CTRL_KEY_DOWN, CTRL_KEY_RIGHT}, {}, false, 0, 0, true},
    };
    for (const Case& c : cases) {
        support::make_profiles({"ANN"});
        PROF_select(0);
        PROF_setteam(0);
        PROF_setplaybook(0);
        uint8_t play[PROF_PLAYBYTES] = {};
        std::memcpy(play + PROF_PLAYNAMEAT, "SWEEP", 5);
        PROF_storeplay(1, 23, play);
        base();
        open(&FE_editprofilescreen);
        for (uint32_t k : c.changes)
            key(k);
        answer(c.moves, 4);
        key(CTRL_KEY_SPACE, 40);
        steps(10);
        running();
        // The editor goes back to where it came from (the options, in use).
        EXPECT_STREQ(title(), "BASEscreen") << int(c.team) << " " << c.book;
        EXPECT_EQ((FE_sceneflags & FE_SCENEBUILT) != 0, c.scene) << int(c.team) << " " << c.book;
        EXPECT_EQ(PROF_curteam(), c.team);
        EXPECT_EQ(PROF_curplaybook(), c.book);
        int32_t empty = 0;
        for (int32_t side = 0; side < 2; side++)
            for (int32_t n = 0; n < static_cast<int32_t>(PROF_SAVEDPLAYS); n++)
                empty += PROF_playempty(side, n);
        EXPECT_EQ(empty, c.plays ? 47 : 48) << "CONTINUE on the reset names all 48 plays EMPTY";
        SCREEN_destroy();
        FE_scenetear(1);
    }
}

TEST_F(ProfileScreens, ANewProfileIsMadeSavedAndListed)
{
    base();
    FE_profilenew();
    steps(4);
    running();
    ASSERT_STREQ(title(), "EDITprofile");
    EXPECT_EQ(PROF_hascurrent(), 0);
    // "ALICE", team 3, CONTINUE.
    key(CTRL_KEY_RETURN);
    for (uint32_t k : {uint32_t(CTRL_KEY_A), uint32_t(CTRL_KEY_L), uint32_t(CTRL_KEY_I), KEY_C, uint32_t(CTRL_KEY_E)})
        key(k);
    key(CTRL_KEY_RETURN);
    key(CTRL_KEY_DOWN);
    for (int i = 0; i < 3; i++)
        key(CTRL_KEY_RIGHT);
    key(CTRL_KEY_SPACE, 20);
    running();
    ASSERT_STREQ(title(), "PROFILEoptions");
    ASSERT_EQ(PROF_count(), 1);
    EXPECT_STREQ(PROF_name(PROF_get(0)), "ALICE");
    EXPECT_EQ(PROF_curteam(), 3);
    EXPECT_EQ(PROF_curplaybook(), 3);
    EXPECT_EQ(GAME_state.style, 0);
    EXPECT_EQ(GAME_setup.kind, 2);
    EXPECT_NE(EDIT_practicestate, nullptr) << "the scene's own record";

    // ESC, YES: the file screen, no profile current, the scene gone.
    answer({}, 4);
    key(CTRL_KEY_ESCAPE, 30);
    steps(10);
    running();
    ASSERT_STREQ(title(), "PLAYBOOKprofile");
    EXPECT_EQ(PROF_hascurrent(), 0);
    EXPECT_EQ(EDIT_practicestate, nullptr);
    EXPECT_EQ(cell(0), "ALICE (NS)");
    EXPECT_EQ(FE_profileactionenabled(0), 1) << "SAVE";
    EXPECT_EQ(FE_profileactionenabled(1), 0) << "LOAD: no files";

    // SAVE PROFILE, ALICE, NEW FILE.
    key(CTRL_KEY_RETURN);
    key(CTRL_KEY_RETURN);
    EXPECT_EQ(cell(0), "NEW FILE");
    answer({}, 4); // the saved box
    key(CTRL_KEY_RETURN, 40);
    EXPECT_TRUE(saved("ALICE.PRO0"));
    EXPECT_EQ(PROF_isunsaved(0), 0);
    EXPECT_EQ(cell(0), "ALICE");
}

TEST_F(ProfileScreens, LoadWithFourInMemoryOnlyReplaces)
{
    support::make_profiles({"ANN", "BOB", "CAT"});
    UserProfile file = *PROF_get(0);
    std::memcpy(file.bytes + PROF_NAMEAT, "EVE\0", 4);
    putsave("EVE.PRO0", support::profile_file(file));
    base();
    open(&FE_playbookprofilescreen);
    // LOAD PROFILE, EVE: three loaded, "NEW PROFILE" first.
    key(CTRL_KEY_DOWN);
    key(CTRL_KEY_RETURN);
    key(CTRL_KEY_RETURN);
    EXPECT_EQ(cell(0), "NEW PROFILE");
    EXPECT_EQ(cell(1), "ANN (NS)");
    answer({}, 4); // LOADED CORRECTLY.
    key(CTRL_KEY_RETURN, 40);
    ASSERT_EQ(PROF_count(), 4);
    EXPECT_STREQ(PROF_name(PROF_get(3)), "EVE");
    EXPECT_EQ(cell(3), "EVE") << "a loaded profile is saved";

    // Again with four (the cursor still on LOAD): no "NEW PROFILE"; the
    // first row replaces ANN.
    key(CTRL_KEY_RETURN);
    key(CTRL_KEY_RETURN);
    EXPECT_EQ(cell(0), "ANN (NS)");
    answer({CTRL_KEY_UP}, 4); // CONTINUE
    answer({}, 20);           // LOADED CORRECTLY.
    key(CTRL_KEY_RETURN, 60);
    EXPECT_EQ(PROF_count(), 4);
    EXPECT_STREQ(PROF_name(PROF_get(0)), "EVE");
}

TEST_F(ProfileScreens, SavingOverAnotherFileWritesTheNewOneFirst)
{
    support::make_profiles({"ANN"});
    putsave("BOB.PRO0", support::profile_file(*PROF_get(0)));
    base();
    open(&FE_playbookprofilescreen);
    // SAVE PROFILE, ANN, BOB: "REPLACE BOB WITH ANN?", CONTINUE.
    key(CTRL_KEY_RETURN);
    key(CTRL_KEY_RETURN);
    key(CTRL_KEY_DOWN);
    answer({CTRL_KEY_UP}, 4); // CONTINUE
    answer({}, 30);           // SAVED CORRECTLY.
    key(CTRL_KEY_RETURN, 80);
    EXPECT_TRUE(saved("ANN.PRO0"));
    EXPECT_FALSE(saved("BOB.PRO0"));
    EXPECT_EQ(PROF_isunsaved(0), 0);
}

// A save whose write fails (a folder stands where the file is written
// first) keeps the file it would replace, whether that file has the
// profile's own name (the file layer's overwrite) or another (the new file
// first); the profile stays unsaved.
TEST_F(ProfileScreens, AFailedSaveKeepsTheFileItWouldReplace)
{
    for (const std::string file : {"BOB.PRO0", "ANN.PRO0"}) {
        SCOPED_TRACE(file);
        support::make_profiles({"ANN"});
        UserProfile older = *PROF_get(0);
        older.bytes[PROF_TEAMAT] = static_cast<uint8_t>(older.bytes[PROF_TEAMAT] + 1);
        const std::vector<uint8_t> before = support::profile_file(older);
        putsave(file, before);
        std::filesystem::create_directories(dir / "save" / SAVE_TEMPNAME);
        base();
        open(&FE_playbookprofilescreen);
        // SAVE PROFILE, ANN, the file: its question, CONTINUE.
        key(CTRL_KEY_RETURN);
        key(CTRL_KEY_RETURN);
        key(CTRL_KEY_DOWN);
        answer({CTRL_KEY_UP}, 4);
        answer({}, 30); // the failure's box
        key(CTRL_KEY_RETURN, 80);
        EXPECT_EQ(support::read_file(dir / "save" / file), before);
        EXPECT_EQ(saved("ANN.PRO0"), file == "ANN.PRO0");
        EXPECT_EQ(PROF_isunsaved(0), 1);

        SCREEN_destroy();
        FE_scenetear(1);
        PROF_resetstore();
        std::filesystem::remove_all(dir / "save");
    }
}

TEST_F(ProfileScreens, FreeSpaceAndUnsavedRows)
{
    struct Case {
        uint32_t kb;
        const char* text;
    };
    for (const Case& c : {Case{9999, "9999 KB"}, Case{10000, "9 MB"}, Case{10000000, "9 GB"}}) {
        char text[24];
        FE_freespacetext(c.kb, text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
    support::make_profiles({"ANN"});
    char row[32];
    FE_profilerowtext(0, row, sizeof row);
    EXPECT_STREQ(row, "ANN (NS)");
    PROF_install(1, *PROF_get(0));
    FE_profilerowtext(1, row, sizeof row);
    EXPECT_STREQ(row, "ANN");
}

} // namespace
