// A new game through the test-only game entry on the demo set: the title
// reported with its weather, the intro steps in order, the coin toss and its
// words, the opening kick-off by the side the toss named and the first play;
// the game start makes the officials' sideline figures in their palette;
// the skip button cuts every step short, puts everybody on his kick-off spot
// and leaves the toss to run; after the kick-off the game plays on from
// scrimmage; seeded, it shows its title box and toss panel as their goldens
// do, shows the recap box after its first score and plays to its final
// whistle as pinned in freshgame_pinned.txt (re-pinned only by a commit that
// says why), keeping the rules' invariants, and so does the same game played
// after a short game cut off after its first plays and a resumed game in the
// same process; the crowd weighs a game's own score from its start (a
// resumed game's saved one, a new game's level); a quit in the toss tears
// the game down.
#include "devdata/demoset.h"
#include "game/cointoss.h"
#include "game/eventqueue.h"
#include "game/fieldtext.h"
#include "game/modes.h"
#include "game/officials.h"
#include "game/playbyplay.h"
#include "game/postplay.h"
#include "game/pregame.h"
#include "game/present.h"
#include "game/recap.h"
#include "game/records/team.h"
#include "game/rules.h"
#include "game/start.h"
#include "game/state.h"
#include "graphics/object.h"
#include "graphics/prm.h"
#include "host/framesink.h"
#include "host/sounddrv.h"
#include "onfield/actor.h"
#include "onfield/ball.h"
#include "onfield/records/actor.h"
#include "platform/app.h"
#include "platform/bytes.h"
#include "platform/rand.h"
#include "platform/task.h"
#include "scene/figure.h"
#include "scene/stadium.h"
#include "sound/crowd.h"
#include "sound/driver.h"
#include "sound/fx.h"
#include "support/game_entry.h"
#include "support/golden.h"
#include "support/irsv_writer.h"
#include "support/play_lines.h"
#include "support/replay_launch.h"
#include "support/sideline_palette.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

namespace {

using support::GameEntry;

constexpr uint32_t GAMEFRAMES = 3600;
constexpr uint32_t SKIPFRAMES = 1500;
// The pinned fresh game's seed: its game scores, and its drive is recapped.
constexpr uint32_t FRESHSEED = 2;
// Frames enough for the game start to have run.
constexpr uint32_t CROWDFRAMES = 10;
constexpr uint32_t AGAINFRAMES = 120;
// Frames enough for a replay file to be shown from the front end and left.
constexpr uint32_t REPLAYFRAMES = 700;
// Shown frames of a seeded game (one in twenty of those it plays): the
// kick-off and three plays from scrimmage.
constexpr uint32_t PLAYONFRAMES = 400;

void newgame(GameSetup& setup)
{
    setup.kind = 8;
    setup.teams[0] = 19;
    setup.teams[1] = 3;
    setup.quarterlength = 60;
    GAME_state.stadium = 0;
    GAME_state.weather = 0;
    // No controller plays: the computer calls and chooses for both teams.
    std::memset(GAME_state.controllers, 0xFF, sizeof GAME_state.controllers);
}

// The logged lines that begin with one of the prefixes, in order.
std::vector<std::string> lines(const std::vector<std::string>& log, std::initializer_list<const char*> prefixes)
{
    std::vector<std::string> out;
    for (const std::string& line : log)
        for (const char* prefix : prefixes)
            if (line.rfind(prefix, 0) == 0) {
                out.push_back(line.substr(0, line.find('\n')));
                break;
            }
    return out;
}

// The officials' row as the game start leaves it: sideline figures made
// and those in the demo entry's palette, and whether the flag shares it.
struct OfficialsRow {
    int32_t figures = 0, inpalette = 0;
    bool flagshares = false;
};
OfficialsRow officialsrow;

intptr_t startandlookatofficials(int32_t slots)
{
    const intptr_t result = GAME_start(slots);
    officialsrow = {};
    int32_t slot = -1;
    for (int32_t i = OFFICIALS; i < OFFICIALFIGURES; ++i) {
        const DisplayObject* figure = RULE_official(i)->figure;
        if (figure == nullptr) continue;
        ++officialsrow.figures;
        slot = static_cast<const FigureInstance*>(figure->instance)->palette;
        officialsrow.inpalette += support::SidelinePalette::holdsdemocolours(slot);
    }
    const DisplayObject* flag = RULE_officials.flag;
    officialsrow.flagshares = flag != nullptr && static_cast<const FigureInstance*>(flag->instance)->palette == slot;
    return result;
}

TEST_F(GameEntry, ANewGameRunsFromThePregameThroughTheTossToItsFirstPlay)
{
    EXPECT_EQ(startgame(GAMEFRAMES, newgame, startandlookatofficials), 0);
    // The start made the officials' four sideline figures (their sprite set
    // stored for its selector) in the in-game archive entry's palette, and
    // the penalty flag shares it.
    EXPECT_EQ(officialsrow.figures, 4);
    EXPECT_EQ(officialsrow.inpalette, 4);
    EXPECT_TRUE(officialsrow.flagshares);
    const std::vector<std::string> flow = lines(log, {"GAME START", "TITLE", "INTRO", "TOSS", "KICKOFF", "PLAY 1 "});
    const std::vector<std::string> prefixes = {"GAME START 8 resume 0",
                                               "TITLE EXHIBITION GAME ",
                                               "INTRO step 1",
                                               "INTRO step 2 matchup",
                                               "INTRO step 3",
                                               "INTRO step 4 title",
                                               "INTRO step 5",
                                               "INTRO waitset",
                                               "TOSS call ",
                                               "KICKOFF kicker ",
                                               "PLAY 1 Q1 "};
    ASSERT_EQ(flow.size(), prefixes.size()) << ::testing::PrintToString(flow);
    for (size_t n = 0; n < flow.size(); ++n)
        EXPECT_EQ(flow[n].rfind(prefixes[n], 0), 0u) << flow[n];
    EXPECT_EQ(logged("NO CAMERA PATH"), 0u);
    // The title's weather: "<t> DEGREES", a wind text and a condition.
    EXPECT_NE(flow[1].find(" DEGREE"), std::string::npos) << flow[1];
    // The toss's words agree with the kicker of the opening kick-off.
    int call = 0, outcome = 0, winner = 0, kick = 0, end = 0, kicker = -1;
    ASSERT_EQ(std::sscanf(flow[8].c_str(), "TOSS call %d outcome %d winner %d kick %d end %d", &call, &outcome, &winner,
                          &kick, &end),
              5);
    ASSERT_EQ(std::sscanf(flow[9].c_str(), "KICKOFF kicker %d", &kicker), 1);
    EXPECT_EQ(winner, call == outcome ? 1 : 0);
    EXPECT_TRUE(kick == 0 || kick == 1);
    EXPECT_TRUE(end == 0 || end == 1);
    EXPECT_EQ(kicker, kick) << "the side the toss named kicks off";
}

TEST_F(GameEntry, TheSkipButtonGoesStraightToTheKickoffSpotsAndTheToss)
{
    support::write_file(set / "holding.dat", devdata::demo_holding());
    // ESCAPE, the skip button, pressed once the pre-game runs.
    script("device keyboard keyboard\n3000 keyboard down ESCAPE\n3100 keyboard up ESCAPE\n");
    EXPECT_EQ(startgame(SKIPFRAMES, newgame), 0);
    const std::vector<std::string> flow = lines(log, {"INTRO", "TOSS"});
    ASSERT_FALSE(flow.empty());
    EXPECT_EQ(flow[0], "INTRO skip") << "the skip comes before the first step ends";
    EXPECT_EQ(logged("INTRO step 5 skipped"), 1u);
    EXPECT_EQ(logged("TOSS call "), 1u);
}

// A quit while the coin toss is up (as a run cut short there by its frame
// count quits): the game is torn down and its end reported, as a quit in
// play is, so that nothing naming its players, officials and ball (the
// actor tables, the ball's shadow, the last result, the queued events)
// outlives the heap they live in: later games and tests of the process read
// freed players and the ball's shadow.
void quitintoss(Task*)
{
    if (GAME_moderecord.mode != TOSS_frame) return;
    // What a play would leave naming the players: its result and an event.
    MSG_setresult(RESULT_RUN, 3, ACT_lookup(0, 1), ACT_lookup(1, 1));
    const FieldEvent check = {MSG_injurycheckevent, {2, 5, 0}, 1};
    MSG_queueevent(&check);
    AppState = APP_QUIT;
}

TEST_F(GameEntry, AQuitDuringTheTossTearsTheGameDown)
{
    support::write_file(set / "holding.dat", devdata::demo_holding());
    script("device keyboard keyboard\n3000 keyboard down ESCAPE\n3100 keyboard up ESCAPE\n");
    {
        support::OnBallMade quitting([] { TASK_add(quitintoss, 60, 0); });
        EXPECT_EQ(startgame(SKIPFRAMES, newgame), 0);
    }
    EXPECT_EQ(logged("TOSS call "), 0u);
    EXPECT_EQ(logged("GAME END 1 0-0 plays 0 "), 1u) << "the quit came in the toss, before the kick-off";
    EXPECT_EQ(ACT_lookup(0, 0), nullptr);
    EXPECT_EQ(RULE_official(0), nullptr);
    EXPECT_EQ(BALL_state.shadow, nullptr);
    EXPECT_EQ(MSG_result.a, nullptr);
    EXPECT_EQ(MSG_result.d, nullptr);
    EXPECT_EQ(MSG_eventspending(), 0);
}

// The officials end the intro on a face-and-wait entry whose animation the
// demo banks do not hold; it must not keep the ball from being spotted after
// the kick-off, or no scrimmage play is ever snapped.  Seeded: how far an
// unseeded game gets in its frames depends on the machine's load.
TEST_F(GameEntry, AFreshGamePlaysOnFromScrimmageAfterTheKickoff)
{
    seedgames();
    EXPECT_EQ(startgame(PLAYONFRAMES, newgame), 0);
    const std::vector<std::string> plays = lines(log, {"PLAY "});
    ASSERT_GE(plays.size(), 2u) << ::testing::PrintToString(lines(log, {"KICKOFF", "PLAYCALL", "PLAY "}));
    // Each line reports one more play run to its whistle: the kick-off, then
    // at least one snapped from scrimmage.
    for (size_t n = 0; n < plays.size(); ++n) {
        unsigned number = 0;
        ASSERT_EQ(std::sscanf(plays[n].c_str(), "PLAY %u ", &number), 1) << plays[n];
        EXPECT_EQ(number, n + 1) << plays[n];
    }
}

// A box's rectangle in a presented 640 x 480 frame.
struct Box {
    int16_t x, y, width, height;
};
constexpr Box TITLEBOX = {170, 150, 300, 150};
constexpr Box TOSSSTRIP = {20, 20, 600, 40};
constexpr Box TOSSSET = {40, 300, 188, 130}; // both option sets, at their offset
constexpr Box RECAPBOX = {360, 140, 260, 260};

// The boxes as shown, each from the first frame presented once it stands:
// the title box, and the toss panel with its option sets as the winner
// chooses.  Looked for between the frames by a task of the game thread.
struct Shown {
    uint32_t upat = 0; // the last frame presented when it stood, 0 not yet
    std::vector<uint32_t> pixels;
};
Shown titleshown, tossshown, recapshown;
std::vector<uint32_t> tosssets; // taken with the toss's strip

void take(const HostFrame& frame, const Box& box, int16_t dx, std::vector<uint32_t>& out)
{
    for (int32_t y = box.y; y < box.y + box.height; ++y)
        for (int32_t x = box.x + dx; x < box.x + dx + box.width; ++x)
            out.push_back(HOST_framergb(frame, static_cast<uint32_t>(x), static_cast<uint32_t>(y)));
}

// Once the box stands, the next frame presented shows it.  The last frame is
// copied only while the box stands, not on every frame before it.
void watch(Shown& shown, bool standing, const std::function<void(const HostFrame&)>& taker)
{
    if (!shown.pixels.empty()) return;
    HostFrame frame;
    if (!standing || !HOST_framelast(&frame) || frame.width != 640 || frame.height != 480) {
        shown.upat = 0;
        return;
    }
    if (shown.upat == 0) {
        shown.upat = frame.number;
    } else if (frame.number > shown.upat) {
        taker(frame);
    }
}

bool visible(const DisplayObject* object)
{
    return object != nullptr && (object->flags & OBJ_VISIBLE) != 0;
}

void watchtask(Task*)
{
    watch(titleshown, visible(INTRO_titlebox()),
          [](const HostFrame& frame) { take(frame, TITLEBOX, 0, titleshown.pixels); });
    const TossPanel* panel = TOSS_panel;
    const bool choosing = panel != nullptr && panel->offset == 0 && visible(panel->seta) && visible(panel->setb);
    // The recap box is looked for by its own flag: the overlay layer it
    // stands on is down while the kick-off's plays are called, which comes
    // before the next frame is presented.
    const DisplayObject* recap = RECAP_handle >= 0 ? MSG_overlayobject(RECAP_handle) : nullptr;
    watch(recapshown, visible(recap), [](const HostFrame& frame) { take(frame, RECAPBOX, 0, recapshown.pixels); });
    watch(tossshown, choosing, [panel](const HostFrame& frame) {
        int16_t dx = 0, dy = 0;
        prmGetScreenOffset(panel->seta, &dx, &dy);
        take(frame, TOSSSTRIP, 0, tossshown.pixels);
        take(frame, TOSSSET, dx, tosssets);
    });
}

intptr_t startandwatch(int32_t slots)
{
    const intptr_t result = GAME_start(slots);
    TASK_add(watchtask, 1, 0);
    return result;
}

// What the game start leaves of the crowd's set-up: the game set's bank
// entries it chose, the entry loaded into bank index 4, the driver's reverb
// and whether the sound layer runs.
struct CrowdStart {
    int32_t bank4 = -1, loaded4 = -1, bank2 = -1, alternative = -1;
    SoundReverb reverb = {};
    int32_t reverbresult = 0, cuetimer = 0;
    bool started = false;
    const StadiumRecord* stadium = nullptr;
    int32_t visitors = -1;
};
CrowdStart crowdstart;

intptr_t startandlookatcrowd(int32_t slots)
{
    // The stadium's sound, to no device (the user's setting is applied
    // before the start).
    HOST_sounddrvsetoutput("null");
    SND_setoutputmode(3);
    SND_setratecode(3);
    const intptr_t result = GAME_start(slots);
    HOST_sounddrvsetoutput(nullptr);
    crowdstart.bank4 = SND_sets[FX_GAMESET][FX_GAMESET_BANK4].entry;
    crowdstart.loaded4 = SND_fx.entries[4]; // bank index 4
    crowdstart.bank2 = SND_sets[FX_GAMESET][FX_GAMESET_BANK2].entry;
    crowdstart.alternative = CROWD_state.alternatives[1];
    crowdstart.reverb = SND_reverb;
    crowdstart.reverbresult = SND_reverbresult;
    crowdstart.cuetimer = CROWD_state.cueTimer;
    crowdstart.started = SND_state.started != 0;
    crowdstart.stadium = SCENE_stadiumrow();
    crowdstart.visitors = GAME_teams[1].info[0];
    return result;
}

// The game start sets the crowd up before the game set loads: in output mode
// 3 the stadium's reverb, and bank index 4 one of entries 11-14 as the seed
// draws it (the same seed, the same entry); bank index 2 the larger of two
// alternatives; then the crowd's cue timer starts afresh.
TEST_F(GameEntry, TheGameStartChoosesTheCrowdsBanksAndReverbBeforeTheSetLoads)
{
    std::set<int32_t> drawn;
    for (uint32_t seed : {1u, 2u, 3u, 1u}) {
        SCOPED_TRACE(seed);
        seedgames(seed);
        crowdstart = {};
        EXPECT_EQ(startgame(CROWDFRAMES, newgame, startandlookatcrowd), 0);
        ASSERT_TRUE(crowdstart.started) << "the game's sound runs";
        EXPECT_GE(crowdstart.bank4, 11);
        EXPECT_LE(crowdstart.bank4, 14);
        EXPECT_EQ(crowdstart.loaded4, crowdstart.bank4) << "the set loads the chosen entry";
        EXPECT_NE(crowdstart.bank2, crowdstart.alternative);
        EXPECT_GE(std::min(crowdstart.bank2, crowdstart.alternative), 4);
        EXPECT_LE(std::max(crowdstart.bank2, crowdstart.alternative), 6);
        EXPECT_EQ(crowdstart.cuetimer, 50) << "the crowd reset after the set loaded";
        if (seed == 1 && !drawn.empty()) {
            EXPECT_TRUE(drawn.count(crowdstart.bank4) != 0) << "the seed draws the same entry again";
        }
        drawn.insert(crowdstart.bank4);
        // The stadium's reverb as the crowd asks for it, or off when the
        // driver has none.
        ASSERT_NE(crowdstart.stadium, nullptr);
        SoundReverb wanted = {30, 70, 0, 0};
        if ((crowdstart.stadium->flags & STADIUM_ENCLOSED) == 0)
            wanted = {13, SCENE_teamhome(crowdstart.visitors) == 9 ? 110 : 90, 0, 0};
        if (crowdstart.reverbresult == -1) wanted = {};
        EXPECT_EQ(crowdstart.reverb.type, wanted.type);
        EXPECT_EQ(crowdstart.reverb.level, wanted.level);
    }
    EXPECT_GT(drawn.size(), 1u) << "bank index 4 is drawn, not fixed";
}

// A seeded game played again in the same process plays the same course:
// nothing the first leaves behind (the crowd's cue timer and tick count were
// such) reaches the second's draws.  Short runs: the crowd's first cue falls
// in the pre-game.
TEST_F(GameEntry, ASeededGamePlayedAgainInTheProcessRunsTheSameCourse)
{
    seedgames();
    std::vector<std::string> flows[2];
    uint32_t ends[2] = {};
    for (int n = 0; n < 2; ++n) {
        EXPECT_EQ(startgame(AGAINFRAMES, newgame), 0);
        flows[n] = lines(log, {"GAME START", "TITLE", "TOSS", "KICKOFF", "PLAY ", "GAME END"});
        ends[n] = RAND_getseed();
    }
    ASSERT_FALSE(flows[0].empty());
    EXPECT_EQ(flows[1], flows[0]);
    EXPECT_EQ(ends[1], ends[0]) << "the generator after each run";
}

// The game state's copy of the scores, which the crowd weighs, as a game's
// start leaves it, and the teams' own.
struct ScoresAtStart {
    int16_t state[2] = {-1, -1}, teams[2] = {-1, -1};
};
ScoresAtStart scoresatstart;

void lookatscores()
{
    for (int side = 0; side < 2; ++side) {
        scoresatstart.state[side] = GAME_state.scores[side];
        scoresatstart.teams[side] = GAME_teams[side].score;
    }
}

intptr_t startandlookatscores(int32_t slots)
{
    const intptr_t result = GAME_start(slots);
    lookatscores();
    return result;
}

intptr_t resumeandlookatscores(int32_t slots)
{
    const intptr_t result = GAME_resumemode(slots);
    lookatscores();
    return result;
}

// The crowd weighs each game's own score from its start: a resumed game's
// as its image saved it, a new game's level whatever the game before it in
// the process ended with (a seeded game after one that ended 0-7 drew other
// crowd sounds than in a fresh process, and played another game).
TEST_F(GameEntry, ASeededGameAfterAGameWithAScoreStartsLevelAndRunsTheSameCourse)
{
    constexpr uint32_t TEAMS = 1, TEAMBYTES = 11490, SCORE = 11338;
    seedgames();
    std::vector<std::string> flows[2];
    // Both games through the same start routine (the loading screen's
    // layout, and so its draw, follows the routine installed).
    EXPECT_EQ(startgame(AGAINFRAMES, newgame, startandlookatscores), 0);
    flows[0] = lines(log, {"GAME START", "TITLE", "TOSS", "KICKOFF", "PLAY ", "GAME END"});
    std::vector<uint8_t> image = devdata::demo_savedgame();
    image[0] = 1;
    BYTES_putle16(&image[TEAMS + SCORE], 0);
    BYTES_putle16(&image[TEAMS + TEAMBYTES + SCORE], 7);
    scoresatstart = {};
    EXPECT_EQ(resume(CROWDFRAMES, image, nullptr, resumeandlookatscores), 0);
    EXPECT_EQ(scoresatstart.teams[0], 0);
    EXPECT_EQ(scoresatstart.teams[1], 7);
    EXPECT_EQ(scoresatstart.state[0], 0) << "the resumed game's own score";
    EXPECT_EQ(scoresatstart.state[1], 7) << "the resumed game's own score";
    scoresatstart = {};
    EXPECT_EQ(startgame(AGAINFRAMES, newgame, startandlookatscores), 0);
    EXPECT_EQ(scoresatstart.state[0], 0) << "a new game starts level";
    EXPECT_EQ(scoresatstart.state[1], 0) << "a new game starts level";
    EXPECT_EQ(scoresatstart.teams[1], 0);
    flows[1] = lines(log, {"GAME START", "TITLE", "TOSS", "KICKOFF", "PLAY ", "GAME END"});
    ASSERT_FALSE(flows[0].empty());
    EXPECT_EQ(flows[1], flows[0]);
}

// A seeded game played after other games in the same process plays as in a
// fresh process, to its pinned end: nothing of a short game cut off after
// its first plays (the defence planner's tick count above all, which would
// move every rebuild of the defence orders) whose first play was watched
// again in the viewer, nor of a resumed game (its team records), nor of a
// replay file shown from the front end (the replay's team records, whose
// playbook team would give the new game other books) reaches the new game's
// course.
TEST_F(GameEntry, ASeededGameAfterAResumedGamePlaysAsPinned)
{
    const support::Pinned pinned =
        support::readpinned(std::filesystem::path(__FILE__).parent_path() / "freshgame_pinned.txt");
    ASSERT_GT(pinned.frames, 0u) << "tests/game/freshgame_pinned.txt";
    seedgames();
    // The keyboard, no side's controller, leaves the viewer.
    script("device keyboard keyboard\n");
    support::instantreplay = {};
    {
        support::OnBallMade viewing([] { TASK_add(support::instantreplaytask, 60, 0); });
        EXPECT_EQ(startgame(AGAINFRAMES, newgame), 0);
    }
    EXPECT_GE(lines(log, {"PLAY "}).size(), 1u) << "the first game's ball was live";
    EXPECT_EQ(support::instantreplay.shown, 1u) << "its first play was watched again";
    EXPECT_EQ(logged("REPLAY view end"), 1u);
    adjust = nullptr;
    std::vector<uint8_t> image = devdata::demo_savedgame();
    image[0] = 1;
    EXPECT_EQ(resume(AGAINFRAMES, image), 0);
    support::replaytoload = support::demo_replay();
    script("device keyboard keyboard\n"
           "9000 keyboard down ESCAPE\n9100 keyboard up ESCAPE\n");
    EXPECT_EQ(launch(REPLAYFRAMES, support::loadreplay), 0);
    EXPECT_EQ(logged("GAME START 9 resume 1"), 1u) << "the replay was shown in its own game";
    unsetenv("PIGSKIN_INPUT");
    seedgames(FRESHSEED);
    EXPECT_EQ(startgame(pinned.frames, newgame, startandwatch), 0);
    const std::vector<std::string> end = lines(log, {"GAME END"});
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0], support::pinnedend(pinned));
}

// The same game seeded: the title box and the toss panel as their goldens
// show them, then its plays to the final whistle, as pinned.
TEST_F(GameEntry, ASeededFreshGameShowsItsBoxesAndPlaysOnAsPinned)
{
    const support::Pinned pinned =
        support::readpinned(std::filesystem::path(__FILE__).parent_path() / "freshgame_pinned.txt");
    ASSERT_GT(pinned.frames, 0u) << "tests/game/freshgame_pinned.txt";
    seedgames(FRESHSEED);
    titleshown = tossshown = recapshown = {};
    tosssets.clear();
    EXPECT_EQ(startgame(pinned.frames, newgame, startandwatch), 0);
    const std::filesystem::path goldens = std::filesystem::path(__FILE__).parent_path() / "golden";
    ASSERT_FALSE(titleshown.pixels.empty()) << "no frame showed the title box";
    support::expectgolden(goldens, "pregame_titlebox", titleshown.pixels, TITLEBOX.width, TITLEBOX.height);
    ASSERT_FALSE(tossshown.pixels.empty()) << "no frame showed the toss's choice";
    support::expectgolden(goldens, "pregame_tossstrip", tossshown.pixels, TOSSSTRIP.width, TOSSSTRIP.height);
    support::expectgolden(goldens, "pregame_tosssets", tosssets, TOSSSET.width, TOSSSET.height);
    std::vector<support::PlayLine> plays;
    for (const std::string& line : lines(log, {"PLAY "})) {
        support::PlayLine play;
        if (support::parseplay(line, &play)) plays.push_back(play);
    }
    const std::vector<std::string> flow = lines(log, {"GAME START", "TOSS", "GAME END"});
    ASSERT_EQ(flow.size(), 3u) << ::testing::PrintToString(flow);
    EXPECT_EQ(flow[0], "GAME START 8 resume 0 seed " + std::to_string(FRESHSEED));
    EXPECT_EQ(flow[1].rfind("TOSS call ", 0), 0u);
    EXPECT_EQ(flow[2], support::pinnedend(pinned));
    EXPECT_EQ(plays.size(), pinned.plays);
    support::expectinvariants(plays, "fresh game");
    // After the first touchdown (its try played in the next drive) the
    // recap tells the scoring drive, and its box stands while a frame is
    // presented as the teams line up for the kick-off.
    EXPECT_GE(logged("RECAP "), 1u) << "the game scores, and its drive is recapped";
    EXPECT_FALSE(recapshown.pixels.empty()) << "no frame showed the recap box";
    // The set-up's 60-second quarters, not the options' length.
    for (const support::PlayLine& play : plays)
        EXPECT_LE(play.clock, 60) << "play " << play.n;
}

} // namespace
