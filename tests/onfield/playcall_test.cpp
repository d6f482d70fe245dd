// The computer play caller: the coach-script interpreter with its checks,
// the decisions game flow reads, the situation table, the weights of a draw
// and the history of repeated plays.
#include "devdata/coach_writer.h"
#include "game/penalty.h"
#include "game/state.h"
#include "game/team.h"
#include "host/log.h"
#include "onfield/playcall.h"
#include "platform/rand.h"
#include "plays/records.h"
#include "support/books.h"
#include "support/coach_block.h"
#include "support/data_drive.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace support;
using Bytes = std::vector<uint8_t>;
// Feeds hand-made script blocks and weighted play sets to the computer's play caller and compares
// its answers with fixed tables. A typical test installs a block, sets the game state that the
// script reads, asks for a decision and checks the return value, the stored answer value or the
// log. The game and caller state is global, so the fixture clears it and seeds the random numbers
// before each test. Later tests reach what lies behind a pick: the weights, the history of called
// plays and the chance that a repeated play is noticed.
constexpr int32_t YARD = 0x100000;

class PlayCall : public ::testing::Test {
protected:
    void SetUp() override
    {
        heap_start();
        drive = std::make_unique<DataDrive>();
        GAME_state = {};
        GAME_play = {};
        GAME_teams[0] = {};
        GAME_teams[1] = {};
        GAME_play.offence = 0;
        GAME_play.defence = 1;
        GAME_play.down = 1;
        // 0xFF ends the controller list. The cleared state has zeroes here, which would name
        // controller 0 instead of nobody.
        GAME_state.activecontrollers[0] = 0xFF;
        CAI_state = {};
        // Has to come after CAI_state is cleared, because the repeat chances are kept inside it.
        CAI_setrepeatchances(1);
        // With a fixed seed the draws are the same from run to run, so the tests that count drawn
        // plays give a steady result.
        RAND_setseed(7);
        HOST_logcapture(true);
        HOST_logtaken();
    }
    void TearDown() override
    {
        HOST_logcapture(false);
        // Goes in the reverse order of SetUp: the drive is released while the heap is still
        // running.
        drive.reset();
        heap_stop(true);
    }
    std::unique_ptr<DataDrive> drive;

    // Runs script as the offence's kind-0 script, the last bytes of the block.
    uint8_t run(const Bytes& script)
    {
        Bytes block(CAI_OFFSETS * 4, 0);
        // An offset takes four bytes, low byte first, and all of them point at the one script
        // right behind the table. Just the low byte is written, so the table has to stay under 256
        // bytes.
        for (uint32_t i = 0; i < CAI_OFFSETS; ++i)
            block[4 * i] = static_cast<uint8_t>(block.size());
        block.insert(block.end(), script.begin(), script.end());
        install_coachblock(block);
        return CAI_runscript(0);
    }

    bool reported()
    {
        // A report is recognised by the function name in the log text. If that wording changes,
        // the tests that expect a report fail, while those that expect none would pass without
        // testing anything.
        for (const std::string& text : HOST_logtaken())
            if (text.find("CAI_runscript") != std::string::npos) return true;
        return false;
    }

    static Bytes scripted(CoachScript& script) { return script.bytes(); }
};

// if entry 0 <code> b: value 1, else value 0 (12 bytes with a 2-byte b).
Bytes compare(uint8_t code, Bytes b)
{
    Bytes script = {0x11, 0x00, 0x00, 0x80, code};
    script.insert(script.end(), b.begin(), b.end());
    // The jump taken when the condition fails, counted from the start of the script with the high
    // byte first. With a 2-byte b the script is 7 bytes long here, and 7 + 3 = 10 is the index of
    // the second 0x50, just past the three bytes that answer 1.
    script[2] = static_cast<uint8_t>(script.size() + 3);
    script.insert(script.end(), {0x50, 0x01, 0x00, 0x50, 0x00, 0x00});
    return script;
}

struct ScriptCase {
    const char* name;
    Bytes script;
    uint8_t kind;
    uint16_t value; // 0x777 = left as it was
};

TEST_F(PlayCall, InterpreterAnswersAsItsInstructionsSay)
{
    install_playset(0, 0, {{0x2005, 10}});
    install_playset(1, 1, {{0x0009, 10}});
    // A switch on entry 0 with an offensive and a defensive play-set case.
    CoachScript sets;
    sets.choose(coach_entry(0), 2, "end", "none")
        .when_case(coach_inset(0, false), "second")
        .value(1)
        .end()
        .label("second")
        .when_case(coach_inset(1, true), "none")
        .value(2)
        .end()
        .label("none")
        .value(3)
        .label("end")
        .end();
    // A body without an end runs over the next case header into its body.
    CoachScript over;
    over.choose(coach_constant(2), 2, "end", "none")
        .when_case(coach_constant(2), "second")
        .nop()
        .label("second")
        .when_case(coach_constant(3), "none")
        .value(5)
        .end()
        .label("none")
        .value(6)
        .label("end")
        .end();
    CoachScript nocases;
    // With no cases the switch goes straight to "none", past the value 1. The end byte there
    // closes the open switch and the run goes on at "end", which answers 9.
    nocases.choose(coach_constant(1), 0, "end", "none").value(1).label("none").end().label("end").value(9);
    CoachScript endsbefore;
    // Here the switch's end label lies at the start of the script, before the end byte that is
    // reached. The run must finish without a decision; going back to the label would enter the
    // same switch again.
    endsbefore.label("end").choose(coach_constant(1), 0, "end", "none").label("none").end();

    const ScriptCase cases[] = {
        {"single end of block", {0x00}, CAI_NODECISION, 0x777},
        {"if without conditions", {0x10, 0x00, 0x00, 0x50, 0x07, 0x00}, CAI_EXPLICIT, 7},
        {"switch without cases keeps its end", scripted(nocases), CAI_EXPLICIT, 9},
        {"every open block ends before the end byte", scripted(endsbefore), CAI_NODECISION, 0x777},
        {"body runs on past a case header", scripted(over), CAI_EXPLICIT, 5},
        {"explicit value is little-endian", {0x50, 0x34, 0x12}, CAI_EXPLICIT, 0x1234},
        {"stop with a code", {0x35}, CAI_STOPPED, 5},
        {"pick from a set", {0x40, 0x03}, CAI_PICK, 3},
        {"no-operation bytes", {0x70, 0xFF, 0x8A, 0x50, 0x02, 0x00}, CAI_EXPLICIT, 2},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A marker no script here answers with, so a run that must leave the stored value alone
        // can be told from one that writes it.
        CAI_state.answervalue = 0x777;
        EXPECT_EQ(run(c.script), c.kind);
        EXPECT_EQ(CAI_state.answervalue, c.value);
        EXPECT_FALSE(reported());
    }
    // Membership looks past the bits 0x2000 and 0x4000: both 5 and 0x4005 are found in the
    // offence's set, which holds 0x2005. 9 is in the defence's set 1, and 6 is in neither, so it
    // takes the "none" branch.
    const std::pair<int16_t, uint16_t> members[] = {{5, 1}, {0x4005, 1}, {9, 2}, {6, 3}};
    for (const auto& [selector, answer] : members) {
        SCOPED_TRACE(selector);
        CAI_state.situation[0] = selector;
        EXPECT_EQ(run(sets.bytes()), CAI_EXPLICIT);
        EXPECT_EQ(CAI_state.answervalue, answer);
    }
}

TEST_F(PlayCall, ConstantsAndComparisons)
{
    // A constant has 14 bits with a sign, high byte first: 0x3FFF - 0x4000 = -1, while 0x2000
    // gives the lowest value, -8192, and 0x1FFF the highest, 8191. Bit 7 of the first byte, as in
    // the 0x80 used by compare, names a situation entry instead.
    const struct {
        uint8_t hi, lo;
        int16_t value;
    } constants[] = {{0x3F, 0xFF, -1}, {0x20, 0x00, -8192}, {0x1F, 0xFF, 8191}, {0x00, 0x05, 5}};
    for (const auto& c : constants) {
        SCOPED_TRACE(c.value);
        // The entry is set first to the constant and then to one more, so a constant decoded
        // wrongly fails the first check and a comparison that always holds fails the second.
        for (int16_t delta : {0, 1}) {
            CAI_state.situation[0] = static_cast<int16_t>(c.value + delta);
            run(compare(0, {c.hi, c.lo}));
            EXPECT_EQ(CAI_state.answervalue, delta == 0 ? 1 : 0);
        }
    }
    // Entry 0 against 0: which of -1, 0, 1 satisfy each code.
    const struct {
        uint8_t code;
        bool holds[3];
    } codes[] = {{0, {false, true, false}}, {1, {false, true, false}}, {2, {true, false, false}},
                 {3, {false, false, true}}, {4, {true, true, false}},  {5, {false, true, true}},
                 {6, {true, false, true}}};
    for (const auto& c : codes)
        for (int16_t a = -1; a <= 1; ++a) {
            SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(a));
            CAI_state.situation[0] = a;
            EXPECT_EQ(run(compare(c.code, {0x00, 0x00})), CAI_EXPLICIT);
            EXPECT_EQ(CAI_state.answervalue, c.holds[a + 1] ? 1 : 0);
        }
}

TEST_F(PlayCall, ScriptsThatBreakTheRulesGiveNoDecisionWithAReport)
{
    // A switch without cases jumps to its own "none" label, which follows at once, and stays open
    // since "end" comes last. The value is therefore reached with exactly depth switches open:
    // nine are accepted and ten are refused.
    auto nest = [](uint32_t depth) {
        CoachScript s;
        for (uint32_t i = 0; i < depth; ++i)
            s.choose(coach_constant(0), 0, "end", "n" + std::to_string(i)).label("n" + std::to_string(i));
        s.value(1).label("end").end();
        return s.bytes();
    };
    CAI_state.answervalue = 0x777;
    EXPECT_EQ(run(nest(9)), CAI_EXPLICIT);
    EXPECT_EQ(CAI_state.answervalue, 1);
    EXPECT_FALSE(reported());

    // The loop compares 0 with 1, fails and jumps to offset 0, its own start. Jump distances carry
    // a sign: 0x1000 leads far past the block and 0xFF00 is -256, before it. The last two cases
    // run out of bytes, which works as a test because run puts the script at the very end of the
    // block.
    const ScriptCase cases[] = {
        {"a loop", {0x11, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}, CAI_NODECISION, 1},
        {"ten open switches", nest(10), CAI_NODECISION, 1},
        {"situation index 63", {0x11, 0x00, 0x08, 0xBF, 0x00, 0x00, 0x00, 0x50, 0x01, 0x00}, CAI_NODECISION, 1},
        {"comparison code 7", compare(7, {0x00, 0x00}), CAI_NODECISION, 1},
        {"a jump out of the block", {0x11, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}, CAI_NODECISION, 1},
        {"a jump before the block", {0x11, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}, CAI_NODECISION, 1},
        {"a switch ending outside", {0x20, 0x00, 0x00, 0x40, 0x00, 0x00, 0x07, 0x00}, CAI_NODECISION, 1},
        {"running off the end", {0x70, 0x70}, CAI_NODECISION, 1},
        {"a value cut short", {0x50, 0x01}, CAI_NODECISION, 1},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A refused script must leave this value as it is. The result kind tells the two outcomes
        // apart, since some of these scripts would also have answered 1.
        CAI_state.answervalue = 1;
        EXPECT_EQ(run(c.script), c.kind);
        EXPECT_EQ(CAI_state.answervalue, c.value);
        EXPECT_TRUE(reported());
    }
    // A block too short for its offsets, and an offset beyond the block.
    install_coachblock({0x00, 0x00});
    EXPECT_EQ(CAI_runscript(0), CAI_NODECISION);
    EXPECT_TRUE(reported());
    Bytes block = write_coachblock({{0x50, 1, 0}});
    block[0] = 0xF0;
    install_coachblock(block);
    EXPECT_EQ(CAI_runscript(0), CAI_NODECISION);
    EXPECT_TRUE(reported());
    // Asked through a decision, the same broken block comes back as -1, the result for no play.
    EXPECT_EQ(CAI_offencedecision(CAI_PLAY), -1);
}

// A block whose ten scripts are the given ones (offence 0-4, defence 0-4).
void install(const std::vector<Bytes>& scripts)
{
    // Within each side the order is play, formation, audible, clock, penalty, so the defence's
    // play script is index 5 and its penalty script index 9. Lists shorter than ten are accepted.
    install_coachblock(write_coachblock(scripts));
}

TEST_F(PlayCall, PenaltyDecisionReadsTheAnswerValueWhateverTheRun)
{
    // Neither kind-4 script answers; the defence's own is never run.
    install({{}, {}, {}, {}, {0x00}, {}, {}, {}, {}, {0x50, 0x07, 0x00}});
    // Controller 2 is the one controller in the list; the loop below moves it from side to side.
    GAME_state.activecontrollers[0] = 2;
    GAME_state.activecontrollers[1] = 0xFF;
    // For the computer 252 becomes 254 and 253 becomes 255, while a human side gets -1 for both.
    // 254 and 255 pass through for either, and another number such as 7 gives -1.
    const struct {
        uint16_t value;
        int16_t computer, human;
    } cases[] = {{252, 254, -1}, {253, 255, -1}, {254, 254, 254}, {255, 255, 255}, {7, -1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        for (int32_t side = 0; side < 2; ++side) {
            GAME_state.controllerside[2] = static_cast<uint8_t>(side);
            // With neither human flag set both sides answer as the computer, although controller 2
            // is still listed for one of them.
            GAME_play.flags = 0;
            // The penalty script ends without writing an answer, so the decision rests on this
            // value. It is set again before each call to keep the calls independent.
            CAI_state.answervalue = c.value;
            EXPECT_EQ(CAI_offencedecision(CAI_PENALTY), c.computer);
            CAI_state.answervalue = c.value;
            EXPECT_EQ(CAI_defencedecision(CAI_PENALTY), c.computer);
            GAME_play.flags = side == 0 ? PLAY_HUMANOFFENCE : PLAY_HUMANDEFENCE;
            USER_findteamcontrollers();
            CAI_state.answervalue = c.value;
            int16_t human = side == 0 ? CAI_offencedecision(CAI_PENALTY) : CAI_defencedecision(CAI_PENALTY);
            EXPECT_EQ(human, c.human);
        }
    }
    // An earlier run's 254 declines.
    install({{}, {}, {}, {}, {0x00}, {0x50, 0xFE, 0x00}});
    // The defence's play script stores 254, and the offence's penalty decision then picks up that
    // leftover value.
    EXPECT_EQ(CAI_defencedecision(CAI_PLAY), 254);
    EXPECT_EQ(CAI_offencedecision(CAI_PENALTY), 254);
}

TEST_F(PlayCall, ClockDecisions)
{
    // The offence turns 252 into a snap time of 40, 253 and 254 into a flag, and 255 into the
    // result -2. The defence gives -2 for every explicit value listed here. A pick is not an
    // explicit value, so the last row counts as no decision for both.
    const struct {
        Bytes script;
        int16_t offence, defence;
        uint32_t flags;
        int16_t snaptime;
    } cases[] = {
        {{0x00}, -1, -1, 0, 0},
        {{0x50, 0x00, 0x00}, -1, -2, 0, 0},
        {{0x50, 252, 0x00}, -1, -2, 0, 40},
        {{0x50, 253, 0x00}, -1, -2, PLAY_RUNDOWN, 0},
        {{0x50, 254, 0x00}, -1, -2, PLAY_HURRYUP, 0},
        {{0x50, 255, 0x00}, -2, -2, 0, 0},
        {{0x40, 0x00}, -1, -1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offence);
        install({{}, {}, {}, c.script, {}, {}, {}, {}, c.script});
        // Flags and snap time are written by the offence's decision, so they are cleared to keep
        // one row's effect out of the next.
        GAME_play.flags = 0;
        GAME_play.snaptime = 0;
        EXPECT_EQ(CAI_offencedecision(CAI_CLOCK), c.offence);
        EXPECT_EQ(GAME_play.flags, c.flags);
        EXPECT_EQ(GAME_play.snaptime, c.snaptime);
        EXPECT_EQ(CAI_defencedecision(CAI_CLOCK), c.defence);
    }
}

TEST_F(PlayCall, PlaysFormationsAndAudibles)
{
    // Kind 0 by entry 3 (the down): 4 -> play 44, 1 -> play 11, else a pick.
    CoachScript bydown;
    bydown.choose(coach_entry(3), 2, "end", "none")
        .when_case(coach_constant(4), "one")
        .value(44)
        .end()
        .label("one")
        .when_case(coach_constant(1), "none")
        .value(11)
        .end()
        .label("none")
        .pick(0)
        .label("end")
        .end();
    const Bytes script = bydown.bytes();
    install({script, {0x00}, {0x40, 0x00}, {}, {}, script, {0x50, 0x01, 0x00}, {0x50, 0x21, 0x00}});
    install_playset(0, 0, {{0x2003, 1}});
    install_playset(1, 0, {{0x0008, 1}});
    // Down 0 reads as 4 for the offence and as 1 for the defence, and down -1 reads as 1 for both.
    // Down 2 matches no case, so each side picks the only play in its own set 0.
    const struct {
        int16_t down, offence, defence;
    } downs[] = {{0, 44, 11}, {-1, 11, 11}, {4, 44, 44}, {2, 0x2003, 8}};
    for (const auto& d : downs) {
        SCOPED_TRACE(d.down);
        GAME_play.down = d.down;
        EXPECT_EQ(CAI_offencedecision(CAI_PLAY), d.offence);
        EXPECT_EQ(CAI_defencedecision(CAI_PLAY), d.defence);
    }
    // The formation is the offence's current play's, whatever the script says.
    Bytes play = {0, 0, 0x07, 0x20};
    // Bytes 2 and 3 form the word 0x2007, low byte first, and its low part gives formation 7. The
    // team is handed a pointer into play, which has to live as long as the decisions that read it.
    GAME_teams[0].currentplay = {play.data(), play.size()};
    EXPECT_EQ(CAI_offencedecision(CAI_FORMATION), 7);
    EXPECT_EQ(CAI_defencedecision(CAI_FORMATION), -1);
    // Audibles carry bit 15; no answer is no audible.
    EXPECT_EQ(CAI_offencedecision(CAI_AUDIBLE), static_cast<int16_t>(0xA003));
    // The script's 0x21 with bit 15 added is 0x8021; for the offence the picked 0x2003 became
    // 0xA003 in the same way.
    EXPECT_EQ(CAI_defencedecision(CAI_AUDIBLE), static_cast<int16_t>(0x8021));
    install({{0x40, 0x05}, {}, {0x00}});
    EXPECT_EQ(CAI_offencedecision(CAI_AUDIBLE), 0);
    // A pick from a set that is not there.
    EXPECT_EQ(CAI_offencedecision(CAI_PLAY), -1);
    // Kinds run from 0 to 4; one outside that range gives -1.
    EXPECT_EQ(CAI_offencedecision(9), -1);
}

TEST_F(PlayCall, SituationTable)
{
    GAME_teams[0].timeouts = 2;
    GAME_teams[1].timeouts = 1;
    GAME_teams[0].score = 7;
    GAME_teams[1].score = 17;
    GAME_teams[0].info[0] = 12;
    GAME_teams[1].info[0] = 21;
    GAME_teams[0].formations[0] = 3;
    GAME_state.period = 2;
    GAME_state.timeleft = 95;
    GAME_state.quarterlength = 300;
    GAME_state.playclock = 18;
    GAME_play.down = 3;
    // The line is 20.5 yards before midfield and the first down 12.25, so the distance to go is
    // 8.25 and reads 8. The goal is 70.5 yards away and reads 71.
    GAME_play.line = -20 * YARD - YARD / 2;
    GAME_play.firstdown = -12 * YARD - YARD / 4;
    GAME_play.ballspotx = -3 * YARD;
    GAME_play.flags = PLAY_GAMECLOCK | PLAY_PRESNAP;
    GAME_play.offenceplay = static_cast<int16_t>(0xA00B);
    GAME_play.defenceplay = static_cast<int16_t>(0xE005);
    GAME_play.offenceformation = 2;
    GAME_play.nohuddle = 1;
    FormationLayout formation;
    formation.kind = 0x2C;
    install_books(book_of({formation, formation, formation}, {}), book_of({formation}, {}));

    CAI_offencesituation(CAI_PLAY);
    // This points into the live table, so the checks after each later call see the values that
    // call has written.
    const int16_t* t = CAI_state.situation;
    // Entries 0 and 1 are the side's own and the other side's timeouts, and entry 2 is 7 - 17 =
    // -10. In the second period 95 seconds are left in the half as in the quarter, and the game
    // has 95 + 2 * 300 = 695. The ball spot, 3 yards to the left, reads -3 * 16 = -48.
    const int16_t expected[24] = {2,
                                  1,
                                  -10,
                                  3,
                                  8,
                                  71,
                                  2,
                                  95,
                                  95,
                                  695,
                                  t[10],
                                  t[11],
                                  18,
                                  -48,
                                  0,
                                  1,
                                  0,
                                  0,
                                  1,
                                  0,
                                  4,
                                  12,
                                  static_cast<int16_t>(0xA00B),
                                  5};
    for (uint32_t i = 0; i < 24; ++i)
        EXPECT_EQ(t[i], expected[i]) << i;
    CAI_defencesituation(CAI_PLAY);
    EXPECT_EQ(t[20], 0x0C); // the offence's formation kind, low four bits
    EXPECT_EQ(t[21], 21);
    GAME_state.period = 1;
    CAI_offencesituation(CAI_CLOCK);
    // In the first period one more quarter belongs to the half, 95 + 300, and three more to the
    // game, 95 + 3 * 300 = 995.
    EXPECT_EQ(t[8], 395);
    EXPECT_EQ(t[9], 995);
    EXPECT_EQ(t[20], 0);

    // The penalty entries: a touchdown taken off by an accepted penalty that
    // gives a first down 10 yards back.
    PEN_pendingrecord()->kind = 9;
    // Outcome 0 is the play as it stands and outcome 1 the play with the penalty accepted. The
    // fields used below are points, line, flag bits and down, so accepting costs 6 points and 50 -
    // 40 = 10 yards.
    GAME_outcomes[0] = {6, 50 * YARD, 0x00, 3};
    GAME_outcomes[1] = {0, 40 * YARD, 0x08, 1};
    CAI_offencesituation(CAI_PENALTY);
    EXPECT_EQ(t[19], 9);
    EXPECT_EQ(t[24], -6);
    EXPECT_EQ(t[25], 10);
    EXPECT_EQ(t[26], 1);
    EXPECT_EQ(t[27], 0);
    // For a penalty the down comes from outcome 0. The goal distance does too: its line of 50
    // yards gives the 0 checked below, where the line in GAME_play would not.
    EXPECT_EQ(t[3], 3);
    CAI_defencesituation(CAI_PENALTY);
    // The points entry changes sign with the side that asks: what costs the offence 6 gains the
    // defence 6.
    EXPECT_EQ(t[24], 6);
    EXPECT_EQ(t[5], 0);
    // Turnover on downs declined away.
    GAME_outcomes[0] = {0, 10 * YARD, 0x04, 1};
    GAME_outcomes[1] = {0, 5 * YARD, 0x08, 1};
    CAI_offencesituation(CAI_PENALTY);
    EXPECT_EQ(t[27], 1);
    // Shows where the down is read from, since GAME_play.down is still 3.
    EXPECT_EQ(t[3], 1);
    CAI_defencesituation(CAI_PENALTY);
    EXPECT_EQ(t[27], -1);
    // Other kinds leave the penalty entries as they were.
    CAI_offencesituation(CAI_PLAY);
    EXPECT_EQ(t[27], -1);
    // 10 - 5 = 5 yards, left by the defence's call just before; unlike the points and entry 27, it
    // is not negative for the defence.
    EXPECT_EQ(t[25], 5);
}

ByteSpan span(const Bytes& bytes)
{
    // Passes on a pointer and a length without copying, so the vector must outlive every use of
    // the result.
    return {bytes.data(), bytes.size()};
}

TEST_F(PlayCall, WeightsBendAgainstARepeatedPlay)
{
    // Entries are paired across the two halves of the set, and half of the later weight moves to
    // the earlier: 60 gives 30 to 10, making 40 and 30. With five entries the last has no partner
    // and keeps its 7. A sum above 90 is cut to 90 and just the part that fits is taken away: 80 +
    // 20 becomes 90, and 40 loses 10.
    const struct {
        std::vector<std::pair<uint16_t, uint8_t>> set;
        Bytes bent;
    } cases[] = {
        {{{1, 10}, {2, 20}, {3, 60}, {4, 50}, {5, 7}}, {40, 45, 30, 25, 7}},
        {{{1, 80}, {2, 5}, {3, 40}, {4, 6}}, {90, 8, 30, 3}},
        {{{1, 200}, {2, 120}}, {4, 60}}, // the sum keeps its low 8 bits: 260 -> 4 (not above 90)
    };
    for (const auto& c : cases) {
        const Bytes set = write_playset(c.set);
        Bytes weights(c.set.size());
        CAI_drawweights(1, span(set), 1, weights.data());
        EXPECT_EQ(weights, c.bent);
        CAI_drawweights(1, span(set), 0, weights.data());
        for (size_t i = 0; i < c.set.size(); ++i)
            EXPECT_EQ(weights[i], c.set[i].second);
    }
}

TEST_F(PlayCall, DefenceRampsByItsRating)
{
    // The stored weights 0, 9, 9, 9 differ from every ramp expected below, so it shows at once
    // whether they were replaced.
    const Bytes set = write_playset({{1, 0}, {2, 9}, {3, 9}, {4, 9}});
    const Bytes pass = {0, 0, 0x00, 0x20};
    Bytes weights(4);
    GAME_play.flags = PLAY_PRESNAP;
    GAME_teams[1].playcallratings[0] = 0;
    // Rating 0 puts the peak of 100 on the first entry and 29 puts it on the last. With four
    // entries the weights fall by 100 / 4 = 25 a place. The offence's play word 0x2000 switches
    // from rating 0 to rating 1.
    GAME_teams[1].playcallratings[1] = 29;
    CAI_drawweights(1, span(set), 0, weights.data());
    EXPECT_EQ(weights, (Bytes{100, 75, 50, 25}));
    GAME_teams[0].currentplay = span(pass);
    CAI_drawweights(1, span(set), 0, weights.data());
    EXPECT_EQ(weights, (Bytes{25, 50, 75, 100}));
    // Not while the plays are not applied, and never for the offence.
    GAME_play.flags = 0;
    CAI_drawweights(1, span(set), 0, weights.data());
    EXPECT_EQ(weights, (Bytes{0, 9, 9, 9}));
    GAME_play.flags = PLAY_PRESNAP;
    CAI_drawweights(0, span(set), 0, weights.data());
    EXPECT_EQ(weights, (Bytes{0, 9, 9, 9}));
    // More entries than 100 give a zero step, never a division by zero.
    std::vector<std::pair<uint16_t, uint8_t>> big(120, {1, 0});
    const Bytes large = write_playset(big);
    Bytes many(120);
    CAI_drawweights(1, span(large), 0, many.data());
    EXPECT_EQ(many[0], 0); // rating 29 over a zero step: 100 - 29 * 100 / 29
    EXPECT_EQ(many[119], 0);
}

TEST_F(PlayCall, RepeatLevelsFromTheHistory)
{
    constexpr uint16_t P = 0x2004, Q = 0x4001;
    // Recording puts the newest play at index 0, so the list is fed in backwards to end up in the
    // order written. Plays are stored under the defending side, which is why count 1 is reset.
    auto history = [](std::vector<uint16_t> newestfirst) {
        CAI_state.historycount[1] = 0;
        for (auto it = newestfirst.rbegin(); it != newestfirst.rend(); ++it)
            CAI_recordplay(*it);
    };
    std::vector<uint16_t> eight(8, Q);
    const struct {
        const char* name;
        std::vector<uint16_t> plays;
        int32_t level; // -1 none
        uint8_t count;
    } cases[] = {
        {"never", {Q, Q, Q, Q}, -1, 0},
        {"three in the newest eight", {P, Q, P, Q, Q, Q, Q, P}, 2, 3},
        {"once, then twice in the next eight", {Q, P, Q, Q, Q, Q, Q, Q, P, Q, P}, 1, 1},
        {"five in entries 8-15", {Q, Q, Q, Q, Q, Q, Q, Q, P, P, Q, P, P, Q, P}, 2, 0},
        {"once in entries 8-15", {Q, Q, Q, Q, Q, Q, Q, Q, Q, P}, 0, 0},
        {"twice in the newest eight", {P, P}, 1, 2},
        {"beyond sixteen", {Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, Q, P, P, P}, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        history(c.plays);
        for (int32_t level = 0; level < 3; ++level) {
            // Giving one level a chance of 100 and the others 0 takes the luck out of the draw:
            // the check returns 1 just when it has settled on that level.
            for (int32_t i = 0; i < 3; ++i)
                CAI_state.repeatchances[i] = i == level ? 100 : 0;
            EXPECT_EQ(CAI_repeatcheck(P), level == c.level ? 1 : 0) << level;
            // This count covers the newest eight plays alone, so five repeats in entries 8 to 15
            // reach level 2 and still leave it at 0.
            EXPECT_EQ(CAI_state.repeatcount, c.count);
        }
    }
}

TEST_F(PlayCall, HistoryKeepsTheNewest24AndSkipsKickOffs)
{
    for (uint16_t p = 1; p <= 25; ++p)
        CAI_recordplay(p);
    EXPECT_EQ(CAI_state.historycount[1], 24);
    // Twenty-five plays go into 24 places: the newest is first, and play 1 has dropped off the
    // end, leaving 2 as the oldest.
    EXPECT_EQ(CAI_state.history[1][0], 25);
    EXPECT_EQ(CAI_state.history[1][23], 2);
    EXPECT_EQ(CAI_state.historycount[0], 0);
    GAME_play.down = -1;
    CAI_recordplay(99);
    EXPECT_EQ(CAI_state.history[1][0], 25);
    // The other side's history after a change of possession.
    GAME_play.down = 1;
    GAME_play.defence = 0;
    CAI_recordplay(7);
    EXPECT_EQ(CAI_state.historycount[0], 1);
    EXPECT_EQ(CAI_state.history[0][0], 7);
    CAI_init();
    EXPECT_EQ(CAI_state.historycount[0], 0);
    EXPECT_EQ(CAI_state.historycount[1], 0);
    EXPECT_EQ(CAI_gamecontroller, 0x40);
}

TEST_F(PlayCall, RepeatChancesBySkill)
{
    // Levels above 2 get the chances of level 2, as the row for 7 shows.
    const struct {
        uint8_t level;
        uint8_t chances[3];
    } cases[] = {{0, {15, 30, 45}}, {1, {30, 60, 90}}, {2, {40, 70, 90}}, {7, {40, 70, 90}}};
    for (const auto& c : cases) {
        CAI_setrepeatchances(c.level);
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(CAI_state.repeatchances[i], c.chances[i]) << int(c.level);
    }
}

TEST_F(PlayCall, ARepeatedPlayDrawsFromTheAnsweringHalf)
{
    // Set 0 of the defence: entry 0 answers the repeated play but weighs 0;
    // after three repeats (chance 100) it takes half of entry 2's weight.
    install({{}, {}, {}, {}, {}, {0x40, 0x00}});
    install_playset(1, 0, {{0x0001, 0}, {0x0002, 50}, {0x0003, 100}, {0x0004, 50}});
    GAME_play.offenceplay = 0x2009;
    // Nothing has been recorded yet, so the stored weights apply and an entry weighing 0 cannot be
    // drawn.
    EXPECT_NE(CAI_defencedecision(CAI_PLAY), 1);
    // Three repeats among the newest eight plays select the third chance, which is set to 100
    // below so that the repeat is noticed at every call.
    for (int32_t i = 0; i < 3; ++i)
        CAI_recordplay(0x2009);
    CAI_state.repeatchances[2] = 100;
    int32_t answered = 0;
    for (int32_t i = 0; i < 200; ++i)
        answered += CAI_defencedecision(CAI_PLAY) == 1 ? 1 : 0;
    // The bent weights are 50, 75, 50 and 25, so about 50 of the 200 draws should give play 1. The
    // wide limits leave room for the random spread.
    EXPECT_GT(answered, 20); // a quarter of the weight: 50 of 200
    EXPECT_LT(answered, 90);
}

TEST_F(PlayCall, DemoBlockAlwaysAnswers)
{
    install_coachblock(devdata::demo_coachblock());
    install_playset(0, 0, {{0x2001, 10}, {0x4002, 10}});
    install_playset(1, 0, {{0x0003, 10}});
    Bytes play = {0, 0, 0x01, 0x20};
    GAME_teams[0].currentplay = span(play);
    const int16_t called = CAI_offencedecision(CAI_PLAY);
    EXPECT_TRUE(called == 0x2001 || called == 0x4002);
    EXPECT_EQ(CAI_offencedecision(CAI_FORMATION), 1);
    EXPECT_EQ(CAI_defencedecision(CAI_PLAY), 3);
    EXPECT_EQ(CAI_offencedecision(CAI_AUDIBLE), 0);
    EXPECT_EQ(CAI_defencedecision(CAI_AUDIBLE), 0);
    EXPECT_EQ(CAI_offencedecision(CAI_CLOCK), -1);
    EXPECT_EQ(CAI_defencedecision(CAI_CLOCK), -1);
    EXPECT_EQ(CAI_offencedecision(CAI_PENALTY), 255);
    EXPECT_EQ(CAI_defencedecision(CAI_PENALTY), 255);
    EXPECT_FALSE(reported());
}

// The demo block's play call by the situation: set 1 at a kick-off, 3 at a
// try, on fourth down 2 far out and 3 in range, 0 when late and behind by
// more than a field goal, 0 on the other downs; the defence's call reads the
// same situation.
TEST_F(PlayCall, DemoBlockPicksTheSetBySituation)
{
    install_coachblock(devdata::demo_coachblock());
    for (uint32_t set = 0; set < 4; ++set) {
        // Each set has one play that carries the set's own number, with 0x4000 added for the
        // offence, so the play returned tells which set was picked.
        install_playset(0, set, {{static_cast<uint16_t>(0x4000 | set), 10}});
        install_playset(1, set, {{static_cast<uint16_t>(set), 10}});
    }
    struct Case {
        int16_t down;
        int32_t yards; // the line of scrimmage
        int16_t period, timeleft;
        int16_t offencescore, defencescore;
        uint16_t set;
    };
    // The fourth-down rows differ in one point at a time: 7 behind in period 4 gives set 0, but 3
    // behind, or 7 behind in period 3, gives the usual set 2. In range and ahead, the late row
    // keeps set 3.
    const Case cases[] = {
        {-1, -15, 1, 300, 0, 0, 1}, {0, 48, 2, 100, 6, 0, 3},  {1, -20, 1, 300, 0, 0, 0}, {3, 40, 4, 30, 0, 14, 0},
        {4, -20, 1, 300, 0, 0, 2},  {4, 20, 1, 300, 0, 0, 3},  {4, -20, 4, 100, 0, 7, 0}, {4, -20, 4, 100, 0, 3, 2},
        {4, 20, 4, 100, 3, 0, 3},   {4, -20, 3, 100, 0, 7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "down " << c.down << " at " << c.yards << ", period " << c.period);
        GAME_play.down = c.down;
        GAME_play.line = c.yards * YARD;
        GAME_play.firstdown = GAME_play.line + 10 * YARD;
        GAME_state.period = c.period;
        GAME_state.timeleft = c.timeleft;
        GAME_state.quarterlength = 300;
        GAME_teams[0].score = c.offencescore;
        GAME_teams[1].score = c.defencescore;
        EXPECT_EQ(CAI_offencedecision(CAI_PLAY), 0x4000 | c.set);
        EXPECT_EQ(CAI_defencedecision(CAI_PLAY), c.set);
    }
    EXPECT_FALSE(reported());
}

TEST_F(PlayCall, ControllersOfTheTwoSides)
{
    // The order of the list decides: controllers 1 and 3 both belong to side 0, and the defence
    // gets the first of them, 1, as 0x40 + 1.
    const uint8_t list[] = {5, 1, 3, 0xFF};
    std::copy(std::begin(list), std::end(list), GAME_state.activecontrollers);
    GAME_state.controllerside[5] = 1;
    GAME_state.controllerside[1] = 0;
    GAME_state.controllerside[3] = 0;
    GAME_play.offence = 1;
    GAME_play.defence = 0;
    GAME_play.flags = PLAY_HUMANDEFENCE;
    USER_findteamcontrollers();
    EXPECT_EQ(CAI_defencecontroller, 0x41);
    // Controller 5 is on the offence's side, but without the human offence flag the result is 0.
    // Once the flag is set below it becomes 0x45.
    EXPECT_EQ(CAI_offencecontroller, 0);
    GAME_play.flags = PLAY_HUMANDEFENCE | PLAY_HUMANOFFENCE;
    USER_findteamcontrollers();
    EXPECT_EQ(CAI_offencecontroller, 0x45);
}

} // namespace
