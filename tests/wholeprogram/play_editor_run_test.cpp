// The play editor's practice through the whole program on the demo set, with
// the keyboard and the mouse, in two runs on the same folder, their games
// seeded and their in-game keys given when the game reaches the state they
// are for (tests/support/state_walk.h).  The first: ALICE, current, goes
// from her profile options to CREATE PLAY; on the PLAYeditor menu CREATE NEW
// PLAY -> OFFENSE PASS brings up the play-calling screen with the editor's
// prompt, button 2 twice picks the first formation (the defence, left out,
// picks nothing), and on the field the mouse clicks the editor panel's right
// arrow of the variant, the left tackle's next one, and its "< PLAYER", the
// fullback; the keys make his block a route and go on to the tight end,
// whose slant becomes the deep route (the art drawn anew after each of the
// three changes: a golden frame each); the pause key brings the menu back,
// whose SAVE CURRENT PLAY names the play "SLANT" and saves it in her first
// slot (the save grid's first place painting its diagram); PRACTICE CURRENT
// PLAY asks for the defence's play to practise it against, button 2 twice
// picks one, and the play is snapped and its pass thrown ("EDITPLAY",
// "PLAY" lines); EXIT PLAY EDITOR, YES ends the practice, back
// on her profile options, and ESC, YES, SAVE PROFILE writes her file.  The
// second run loads that file at its start and practises her play again from
// it.
#include "frontend/profilescreens.h"
#include "game/sequence.h"
#include "game/start.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/display.h"
#include "host/framesink.h"
#include "onfield/records/play.h"
#include "platform/task.h"
#include "plays/editor.h"
#include "plays/pcall.h"
#include "plays/profile.h"
#include "plays/slot.h"
#include "support/game_entry.h"
#include "support/profiles.h"
#include "support/program_walk.h"
#include "support/screen_shots.h"
#include "support/slot_watch.h"
#include "support/state_walk.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using support::GameEntry;
using support::WalkKey;

// Each run's frames (60 a second): its keys' time and a few seconds more.
constexpr uint32_t EDITORFRAMES = 5400;
constexpr uint32_t LOADFRAMES = 4200;
constexpr uint32_t CHANGESETTLED = 20; // frames a change is shown before the frame is kept
constexpr uint32_t TIGHTEND = 9, FULLBACK = 10;
constexpr uint32_t LEFTTACKLE = 0; // the formation's first slot, where the panel opens

// The play the first run saves, written by hand: a full pass play in the
// first formation, "SLANT", the tight end's second choice, the fullback's
// third and the left tackle's second variant.
const uint8_t SLANTPLAY[EDIT_SLOTBYTES] = {0x00, 0xA0, 0, 0xFF, 'S', 'L', 'A', 'N', 'T', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                           0,    0,    0, 0,    0,   1,   2,   1,   0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// The record it builds, as each practice of it reports it.
constexpr const char* SLANTBUILT = "EDITPLAY offence SLANT 8df66dc3\n";
// The defence's call against her play: its first family's middle play.
constexpr std::string_view AGAINST = " defence 1 COVER 1\n";

// The passes a run's log reports thrown.
size_t passes(const std::vector<std::string>& log)
{
    return static_cast<size_t>(std::count_if(log.begin(), log.end(), [](const std::string& line) {
        return line.rfind("BALL ", 0) == 0 && line.find(" pass ") != std::string::npos;
    }));
}

// The field after each change of the play, its art drawn anew: the left
// tackle's variant, then the fullback's route, then the tight end's, each
// frame kept once the change has been shown for a while.  A seeded game
// presents only every few drawn frames: while the panel is up every frame
// is presented, else the frame kept, the last one presented, could show the
// field from before the change, or before the panel opened.
struct PlayChange {
    const char* golden;
    uint8_t variant, tightend, fullback; // the left tackle's variant, the two receivers' choices
    HostFrame frame;
    uint32_t seen;
};
PlayChange playchanges[] = {
    {"editor_variant", 1, 0, 0, {}, 0},
    {"editor_route_fullback", 1, 0, 2, {}, 0},
    {"editor_routes", 1, 1, 2, {}, 0},
};
// The game's own present interval, given back when the panel closes.
uint32_t gameinterval = 0;

// The demo set's editor panel, its box drawn in one colour over the field,
// (20, 320) to (300, 440) in the 640 x 480 layout: its corners and middle
// in a kept frame, away from its texts.
constexpr uint32_t PANELRGB = 0x142850;
constexpr std::pair<uint32_t, uint32_t> PANELPOINTS[] = {{21, 321}, {298, 321}, {21, 438}, {298, 438}, {160, 400}};

void expectpanel(const HostFrame& frame, const char* golden)
{
    for (const auto& [x, y] : PANELPOINTS) {
        const uint32_t rgb = HOST_framergb(frame, x, y);
        for (uint32_t shift : {16u, 8u, 0u}) {
            const int32_t drawn = static_cast<int32_t>(rgb >> shift & 255);
            const int32_t want = static_cast<int32_t>(PANELRGB >> shift & 255);
            EXPECT_LE(std::abs(drawn - want), 8) << golden << ": the panel's box at " << x << ", " << y;
        }
    }
}
// The edited play as the practice left it (the profile screens free it).
EditedPlay lastedited;
// The editor's offence, roster slot by place, and the panel's name on the
// left tackle and on the tight end.
uint16_t editedroster[11];
std::string tacklename, tightendname;

// The slot screen's first place, where both runs show SLANT's diagram: in
// the first the save grid's cursor on her first empty slot shows the play
// being saved, in the second the edit grid's first place her saved play.
// The screen is watched through its run routine (the second run's opens
// inside the game's start); the first run's painting of the place is held
// against a golden, the second's against the first's (the frame shows the
// field through the place's board, which differs between the runs).
constexpr uint32_t SLOTSETTLED = 40; // slot screen steps before the place is kept
constexpr const char* SLOTDIAGRAM = "editor_slot_diagram";

// The slot screen's first place as the last run painted it, checked drawn.
std::vector<uint8_t> slotdiagram()
{
    const std::vector<uint8_t>& painting = support::slotwatch.firstdiagram;
    EXPECT_EQ(painting.size(), size_t{SLOT_DIAGRAMBYTES}) << "the slot screen ran";
    EXPECT_EQ(support::slotwatch.shownplaces & 1u, 1u) << "the first place shows its diagram";
    EXPECT_GT(std::count_if(painting.begin(), painting.end(), [](uint8_t b) { return b != 0; }), 0) << "drawn";
    return painting;
}

void expectgoldendiagram(const std::vector<uint8_t>& painting)
{
    std::string rows;
    constexpr uint32_t ROWBYTES = SLOT_DIAGRAMWIDTH / 2;
    for (uint32_t at = 0; at + ROWBYTES <= painting.size(); at += ROWBYTES) {
        for (uint32_t i = 0; i < ROWBYTES; ++i)
            rows += "0123456789abcdef"[painting[at + i] >> 4], rows += "0123456789abcdef"[painting[at + i] & 15];
        rows += '\n';
    }
    support::expectgoldentext(std::filesystem::path(__FILE__).parent_path() / "golden", SLOTDIAGRAM, rows);
}

void watchchanges(Task*)
{
    const EditedPlay* play = EDIT_practicestate;
    if (play != nullptr) lastedited = *play;
    DISP_settings.interval = play != nullptr && EDIT_isshown() != 0 ? 1 : gameinterval;
    if (play != nullptr && EDIT_isshown() != 0) {
        std::copy(std::begin(GAME_teams[0].fieldroster), std::end(GAME_teams[0].fieldroster), editedroster);
        if (EDIT_panel.player == static_cast<int32_t>(LEFTTACKLE)) tacklename = EDIT_panel.name;
        if (EDIT_panel.player == static_cast<int32_t>(TIGHTEND)) tightendname = EDIT_panel.name;
    }
    for (PlayChange& change : playchanges) {
        const bool shown = play != nullptr && EDIT_isshown() != 0 && play->slot[EDIT_VARIANTSAT] == change.variant &&
                           play->slot[EDIT_CHOICESAT + TIGHTEND] == change.tightend &&
                           play->slot[EDIT_CHOICESAT + FULLBACK] == change.fullback;
        change.seen = shown ? change.seen + 1 : 0;
        if (change.seen == CHANGESETTLED) HOST_framelast(&change.frame);
    }
}

// The game's start empties the task list and opens the practice's first
// screens before it returns: the watch and the walk begin when it makes the
// ball, before those screens (once a game).
void watchandwalk()
{
    gameinterval = DISP_settings.interval;
    TASK_removebyroutine(watchchanges);
    TASK_removebyroutine(support::statewalktask);
    TASK_add(watchchanges, 1, 0);
    TASK_add(support::statewalktask, 1, 0);
}

// The editor panel's mouse items in the demo set: the variant's right arrow
// (282, 380, 16 x 20) and "< PLAYER" (24, 412, 100 x 22), aimed at their
// middles.
constexpr int32_t NEXTVARIANTX = 290, NEXTVARIANTY = 390;
constexpr int32_t PREVIOUSPLAYERX = 74, PREVIOUSPLAYERY = 423;

using support::StateStep;
using support::walk_onscreen;

// The game's states the walk waits for.
bool slotshown()
{
    return support::slotwatch.frame.number != 0; // the slot screen's first place kept
}
bool calling()
{
    return GAME_play.playcallstate == 3; // the play-calling screen up, its side choosing
}
// Practising her play: the screen holds the offence to it and asks for the
// defence's play to practise it against.
bool callingagainst()
{
    const char* prompt = PCALL_text(5);
    return calling() && GAME_state.practiceeditor == 2 && prompt != nullptr &&
           std::strcmp(prompt, "SELECT A FORMATION AND A PLAY") == 0 &&
           (PCALL_sides[PCALL_OFFENCE].requests & PCALL_MODELOCKED) != 0 &&
           (PCALL_sides[PCALL_DEFENCE].requests & PCALL_MODELOCKED) == 0;
}
bool lined()
{
    return GAME_play.playcallstate == 0 && GAME_play.sideplaystate[0] == 1 && GAME_play.sideplaystate[1] == 1 &&
           (GAME_play.flags & PLAY_PRESNAP) != 0;
}
// The snapped ball has been held since the snap step.
bool ballheld = false;
// Both sides set and the snap may come.
bool snappable()
{
    ballheld = false;
    return lined() && GAME_cansnap() != 0 && GAME_sequence.readycountdown < 0;
}
// The quarterback holds the snapped ball, a pass still to come; then the
// receivers' buttons are shown.
bool holding()
{
    constexpr uint32_t HOLDING = PLAY_BALLLIVE | PLAY_PASSPLAY;
    const bool held = (GAME_play.flags & (HOLDING | PLAY_RECEIVERICONS)) == HOLDING && ONF_play.ballstate == BALL_DEAD;
    ballheld = ballheld || held;
    return held;
}
bool passing()
{
    constexpr uint32_t THROWING = PLAY_BALLLIVE | PLAY_PASSPLAY | PLAY_RECEIVERICONS;
    return (GAME_play.flags & THROWING) == THROWING;
}
// The practised play has been run (the ball was live) and both sides are set
// again at the line.
bool played()
{
    return ballheld && lined();
}
// The editor shows the play with the panel on the player, the frame of
// each change before kept.
bool editing(uint32_t player, size_t changeskept)
{
    for (size_t n = 0; n < changeskept; ++n)
        if (playchanges[n].frame.number == 0) return false;
    return EDIT_isshown() != 0 && EDIT_panel.player == static_cast<int32_t>(player);
}

constexpr uint32_t PASSWAIT = 700; // ms from the receivers' buttons to the pass

// The defence's play called against hers, the snap once both sides are set,
// the pass to the first receiver and the pause once the play has been run.
void practise(std::vector<StateStep>& steps)
{
    steps.push_back({callingagainst, {{"D"}, {"D"}}});       // the defence's play: the first family, the middle play
    steps.push_back({snappable, {{"D"}}});                   // the snap
    steps.push_back({holding, {{"D"}}, {}, false, passing}); // the receivers' buttons
    // The pass to that button's receiver, a moment after the buttons show:
    // he has run clear and catches it, so the ball stays with her side and
    // the next snap is hers again.
    steps.push_back(
        {passing, {{support::WALK_WAIT, nullptr, 0, PASSWAIT}, {"D"}}, {}, false, [] { return !passing(); }});
    steps.push_back({played, {{"ESCAPE"}}});
}

// EXIT PLAY EDITOR: "ARE YOU SURE YOU WANT TO QUIT?", YES.
void leave(std::vector<StateStep>& steps)
{
    steps.push_back({[] { return walk_onscreen("PLAYeditor menu"); }, {{"ESCAPE"}, {"UP"}, {"RETURN"}}});
}

// The first run's keys before the game: CREATE PLAY on her options.
const WalkKey CREATEKEYS[] = {
    {"DOWN"},
    {"RETURN", "PLAYeditor menu"},
};

// The first run's game: the play made, changed, saved and practised.
std::vector<StateStep> createsteps()
{
    std::vector<StateStep> steps = {
        // CREATE NEW PLAY: "TYPE OF NEW PLAY TO CREATE.", OFFENSE PASS.
        {[] { return walk_onscreen("PLAYeditor menu"); }, {{"RETURN", nullptr, 100, 1500}, {"DOWN"}, {"RETURN"}}},
        {calling, {{"D", nullptr, 100, 1000}, {"D"}}}, // the first family's sets, its first set: the formation
        // The variant's right arrow clicked: the left tackle's next variant.
        {[] { return editing(LEFTTACKLE, 0); }, {{support::WALK_WAIT}}, {{NEXTVARIANTX, NEXTVARIANTY}}},
        // The marquee back on the assignment; "< PLAYER" clicked: the fullback.
        {[] { return editing(LEFTTACKLE, 1); }, {{"DOWN"}, {support::WALK_WAIT}}, {{PREVIOUSPLAYERX, PREVIOUSPLAYERY}}},
        {[] { return editing(FULLBACK, 1); }, {{"RIGHT"}}},  // from his block to a route in the flat
        {[] { return editing(FULLBACK, 2); }, {{"F"}}},      // the tight end
        {[] { return editing(TIGHTEND, 2); }, {{"RIGHT"}}},  // from the slant to the deep route
        {[] { return editing(TIGHTEND, 3); }, {{"ESCAPE"}}}, // the pause
        // Past EDIT OLD PLAY, disabled: SAVE CURRENT PLAY, the first empty slot.
        {[] { return walk_onscreen("PLAYeditor menu"); }, {{"DOWN"}, {"DOWN"}, {"RETURN"}}},
        // NAME OF PLAY "SLANT", SAVE PLAY.
        {[] { return walk_onscreen("SAVEplay"); },
         {{"RETURN"}, {"S"}, {"L"}, {"A"}, {"N"}, {"T"}, {"RETURN"}, {"DOWN"}, {"RETURN"}}},
        // PRACTICE CURRENT PLAY: the defence's play to choose.
        {[] { return walk_onscreen("PLAYeditor menu"); }, {{"DOWN"}, {"DOWN"}, {"DOWN"}, {"DOWN"}, {"RETURN"}}},
    };
    practise(steps);
    leave(steps);
    // Back on her options: ESC, YES: PLAYBOOKprofile; SAVE PROFILE, ALICE,
    // NEW FILE, the result.  The front end's keys, by the host clock.
    steps.push_back({nullptr,
                     {{support::WALK_WAIT, nullptr, 0, 5000},
                      {"ESCAPE"},
                      {"RETURN", "PLAYBOOKprofile", 100, support::WALK_SCREENGAP},
                      {"RETURN"},
                      {"RETURN"},
                      {"RETURN", nullptr, 100, support::WALK_LOADTIME},
                      {"RETURN"}},
                     {},
                     true});
    return steps;
}

// The second run's keys before the game: the start-up loads her file;
// PLAYBOOKprofile's EDIT PROFILE, ALICE, and on her options CREATE PLAY.
const WalkKey LOADKEYS[] = {
    {"DOWN"},
    {"DOWN"},
    {"DOWN"},
    {"DOWN"},
    {"RETURN"}, // EDIT PROFILE
    {"RETURN", "PROFILEoptions", 100, support::WALK_SCREENGAP},
    {"DOWN"},
    {"RETURN", "PLAYeditor menu"},
};

// The second run's game: EDIT OLD PLAY opens "EDIToffense play" on her
// play, its first place painting the diagram the first run's save grid
// painted, which EDIT SELECTED PLAY loads: the editor takes the slot's
// bytes and builds the record the first run's practice built; PRACTICE
// CURRENT PLAY runs it.  EXIT PLAY EDITOR, YES ends it.
std::vector<StateStep> loadsteps()
{
    std::vector<StateStep> steps = {
        {[] { return walk_onscreen("PLAYeditor menu"); }, {{"DOWN"}, {"RETURN"}}}, // EDIT OLD PLAY
        {[] { return walk_onscreen("EDIToffense play") && slotshown(); },
         {{"RETURN"}}}, // EDIT SELECTED PLAY: her first
        {[] { return EDIT_isshown() != 0; }, {{"ESCAPE"}}},
        {[] { return walk_onscreen("PLAYeditor menu"); }, {{"DOWN"}, {"DOWN"}, {"DOWN"}, {"DOWN"}, {"RETURN"}}},
    };
    practise(steps);
    leave(steps);
    return steps;
}

TEST_F(GameEntry, ANewPassPlayIsEditedSavedPractisedAndLoadedAgainFromHerFile)
{
    seedgames();
    script(support::walk_script("device keyboard keyboard\ndevice mouse mouse\n", CREATEKEYS, std::size(CREATEKEYS)));
    support::statewalkstart(createsteps());
    const support::OnBallMade walking(watchandwalk, true);
    PROF_resetstore();
    for (PlayChange& change : playchanges)
        change.frame = {}, change.seen = 0;
    lastedited = {};
    std::fill(std::begin(editedroster), std::end(editedroster), uint16_t{0});
    tacklename.clear(), tightendname.clear();
    support::watchslotscreen(SLOTSETTLED);
    EXPECT_EQ(screen(EDITORFRAMES, &FE_profileoptionsscreen,
                     [] {
                         // New, as EDITprofile leaves her: her options take
                         // her team's lineup into her.
                         support::make_profiles({"ALICE"});
                         PROF_select(0);
                         FE_scenestore = 1;
                         FE_sceneflags |= FE_SCENEDEPTH | FE_SCENERESET;
                     }),
              0);
    support::unwatchslotscreen();
    EXPECT_EQ(support::statewalkleft(), 0u) << "the walk played through";
    EXPECT_EQ(screenlines(),
              (std::vector<std::string>{"MAINmenu", "PROFILEoptions", "PLAYeditor menu", "PLAYeditor menu", "SAVEplay",
                                        "PLAYeditor menu", "PLAYeditor menu", "PROFILEoptions", "PLAYBOOKprofile"}));
    EXPECT_EQ(logged("GAME START 11"), 1u);
    EXPECT_EQ(logged("GAME END 7"), 1u) << "EXIT PLAY EDITOR, YES";
    EXPECT_EQ(logged("PLAYCALL offence 3 PASS 3 defence -1 -"), 1u) << "the formation's first play, no defence";
    EXPECT_EQ(logged("PLAYCALL offence 3 PASS 3 defence 1 COVER 1"), 1u) << "her formation's pick, the defence's call";
    // Practised, the saved play is built and run: a pass thrown, the play
    // reported; each new snap builds the same record.
    std::vector<std::string> built;
    for (const std::string& line : log)
        if (line.rfind("EDITPLAY ", 0) == 0) built.push_back(line);
    ASSERT_FALSE(built.empty());
    for (const std::string& line : built)
        EXPECT_EQ(line, SLANTBUILT);
    EXPECT_EQ(logged("PLAY 1 "), 1u);
    EXPECT_EQ(passes(log), 1u) << "its pass thrown";
    const EditedPlay* play = &lastedited;
    EXPECT_EQ(play->playtype, EDIT_TYPEPASS);
    EXPECT_EQ(play->slot[0] | play->slot[1] << 8, 0xA000) << "a full pass play in formation 0";
    EXPECT_EQ(play->slot[2], 0) << "the formation's index";
    EXPECT_EQ(play->slot[EDIT_VARIANTSAT], 1) << "the left tackle's variant, clicked";
    EXPECT_EQ(play->slot[EDIT_CHOICESAT + TIGHTEND], 1) << "the tight end's second route";
    EXPECT_EQ(play->slot[EDIT_CHOICESAT + FULLBACK], 2)
        << "the fullback, clicked, his route past the hand-off a pass play skips";
    // Her lineup puts a player of his own on each place, whom the panel names.
    EXPECT_EQ(std::set<uint16_t>(std::begin(editedroster), std::end(editedroster)).size(), 11u) << "eleven players";
    EXPECT_FALSE(tacklename.empty());
    EXPECT_FALSE(tightendname.empty());
    EXPECT_NE(tacklename, tightendname);
    for (const PlayChange& change : playchanges) {
        support::ScreenShot shot("the field", CHANGESETTLED);
        shot.frame = change.frame;
        support::expectshot(std::filesystem::path(__FILE__).parent_path() / "golden", shot, change.golden);
        expectpanel(change.frame, change.golden);
    }
    const std::vector<uint8_t> savegrid = slotdiagram();
    expectgoldendiagram(savegrid);
    // Saved as "SLANT" in her first offensive slot, the edited play's bytes,
    // and her profile saved to its file with them.
    EXPECT_EQ(play->saved, 1);
    ASSERT_NE(PROF_get(0), nullptr);
    const UserProfile& alice = *PROF_get(0);
    EXPECT_STREQ(PROF_name(&alice), "ALICE");
    const uint8_t* saved = PROF_playof(&alice, 0, 0);
    ASSERT_NE(saved, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(saved + EDIT_NAMEAT), "SLANT");
    EXPECT_EQ(std::memcmp(saved, play->slot, EDIT_SLOTBYTES), 0);
    EXPECT_EQ(std::vector<uint8_t>(saved, saved + EDIT_SLOTBYTES),
              std::vector<uint8_t>(SLANTPLAY, SLANTPLAY + EDIT_SLOTBYTES));
    EXPECT_STREQ(reinterpret_cast<const char*>(PROF_playof(&alice, 0, 1) + EDIT_NAMEAT), "EMPTY");
    ASSERT_FALSE(support::profile_savedfile(set, "ALICE", alice).empty()) << "her file holds her bytes";

    // The second run, on the folder as the first left it: her file is all
    // that holds her play.
    PROF_resetstore();
    HOST_inputreset(); // the run's own script, read at its start
    script(support::walk_script("device keyboard keyboard\n", LOADKEYS, std::size(LOADKEYS)));
    support::statewalkstart(loadsteps());
    support::watchslotscreen(SLOTSETTLED);
    EXPECT_EQ(screen(LOADFRAMES, &FE_playbookprofilescreen), 0);
    support::unwatchslotscreen();
    EXPECT_EQ(support::statewalkleft(), 0u) << "the walk played through";
    EXPECT_EQ(screenlines(),
              (std::vector<std::string>{"MAINmenu", "PLAYBOOKprofile", "PROFILEoptions", "PLAYeditor menu",
                                        "EDIToffense play", "PLAYeditor menu", "PLAYeditor menu", "PROFILEoptions"}));
    EXPECT_EQ(logged("GAME END 7"), 1u);
    EXPECT_EQ(logged(std::string(AGAINST)), 1u) << "the defence's call";
    EXPECT_GE(logged(SLANTBUILT), 1u);
    EXPECT_EQ(logged(SLANTBUILT), logged("EDITPLAY ")) << "her play's record each time";
    EXPECT_EQ(logged("PLAY 1 "), 1u) << "her play practised";
    EXPECT_EQ(passes(log), 1u);
    const EditedPlay* loaded = EDIT_practicestate;
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(loaded->slot, loaded->slot + EDIT_SLOTBYTES),
              std::vector<uint8_t>(SLANTPLAY, SLANTPLAY + EDIT_SLOTBYTES))
        << "the slot's bytes";
    EXPECT_EQ(slotdiagram(), savegrid) << "the edit grid shows the diagram the save grid showed";
}

} // namespace
