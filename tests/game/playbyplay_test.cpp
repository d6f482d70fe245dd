// The play-by-play texts: the gain phrase, the merging of result records, the
// result line of each kind, and the penalty, timeout and injury texts, with
// the names of fixture players.
#include "game/eventqueue.h"
#include "game/fieldtext.h"
#include "game/playbyplay.h"
#include "game/postplay.h"
#include "game/state.h"
#include "game/team.h"
#include "host/log.h"
#include "league/roster.h"
#include "onfield/actor.h"
#include "platform/filetest.h"
#include "platform/task.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The slot is the player's place in the roster, not on the field. Clearing the whole record first
// pads a short name with zeros and wipes whatever an earlier call left.
void name(int32_t team, int32_t slot, const char* text, uint8_t jersey)
{
    uint8_t* record = GAME_teams[team].players[slot];
    std::memset(record, 0, TEAM_PLAYERBYTES);
    // A name as long as the field or longer fills it with no terminating zero, so readers must
    // stop at PLAYER_NAMEBYTES. The 16 letters given to roster slot 9 come back as 13.
    std::memcpy(record + PLAYER_NAME, text, std::min<size_t>(std::strlen(text), PLAYER_NAMEBYTES));
    record[PLAYER_JERSEY] = jersey;
}

void teamname(int32_t team, const char* text)
{
    std::memset(GAME_teams[team].info, 0, sizeof GAME_teams[team].info);
    // The text is copied without a limit and ends at the zeros written above, so it must be
    // shorter than the room behind TEAM_NAME.
    std::memcpy(GAME_teams[team].info + TEAM_NAME, text, std::strlen(text));
}

// A test puts a record into MSG_result, either through MSG_setresult, which merges it with the one
// before, or by direct assignment, which does not. result() then turns the record into a line and
// reads back the text shown. The hold flag and the last text are global and outlive a line, so
// tests reset or preset them before checking.
class PlayByPlay : public filetest::DriveT {
protected:
    // The base fixture comes first and the tasks start after the archives; TearDown undoes this in
    // the opposite order.
    void SetUp() override
    {
        DriveT::SetUp();
        filetest::startheaparchives("pigskin3d.exe", false);
        TASK_init(16);
        GAME_state = {};
        GAME_state.kind = GAMEKIND_DEMO;
        GAME_play = {};
        GAME_teams[0] = {};
        GAME_teams[1] = {};
        // The overlays without their layer: every slot and holder free.
        MSG_overlay = {};
        // Free slots and holders have marks of their own, MSG_FREE and -1, which are written out
        // after the structure has been zeroed.
        for (OverlaySlot& slot : MSG_overlay.slots)
            slot.prim = MSG_FREE;
        for (int16_t& holder : MSG_overlay.holders)
            holder = -1;
        MSG_overlay.hangslot = -1;
        // Kind 0 is the empty record. Starting from it keeps a result left by an earlier test from
        // merging with the first one here.
        MSG_setresult(0, 0, nullptr, nullptr);
        // A and D: the home side's field slot 2 (roster 5), the away side's field slot 3 (roster 8).
        a.team = 0;
        // An actor is named in two steps: his field slot is looked up in the side's fieldroster,
        // and the number found there picks the player's record. So slot 2 leads to roster 5 and
        // "J. DOE".
        a.slot = 2;
        d.team = 1;
        d.slot = 3;
        GAME_teams[0].fieldroster[2] = 5;
        GAME_teams[1].fieldroster[3] = 8;
        name(0, 5, "J. DOE", 22);
        name(1, 8, "R. ROE", 54);
        // A name that fills its whole field is cut there.
        name(1, 9, "ABCDEFGHIJKLMNOP", 1);
        teamname(0, "WOLVES");
        teamname(1, "STORM");
        HOST_logcapture(true);
    }
    void TearDown() override
    {
        HOST_logcapture(false);
        // The shown line and the queued events are dropped before TASK_shutdown, while the task
        // system they may rely on still stands.
        MSG_hidepbp();
        MSG_clearevents();
        TASK_shutdown();
        filetest::stopheaparchives(false, true);
        DriveT::TearDown();
    }
    // The result line of a recorded play.
    std::string result()
    {
        // When the record yields no line, the text returned is the one shown before it, so a
        // caller that expects no line has to plant a known text first.
        MSG_playresult();
        return MSG_lasttext();
    }

    ActorRecord a{}, d{};
};

TEST_F(PlayByPlay, GainPhrases)
{
    // Gains count sixteenths of a yard and round to the nearest yard, halves away from zero: 24 is
    // 1.5 and reads 2, -40 is 2.5 and reads 3, -23 is about 1.4 and reads 1. The short phrases are
    // not symmetrical: any gain from 1 to 15 is short, but losses up to 8 are no gain, and -16 is
    // still a short loss.
    const struct {
        int32_t gain;
        const char* phrase;
    } cases[] = {
        {-17, "A LOSS OF 1 YARD"},
        {-16, "A SHORT LOSS"},
        {-9, "A SHORT LOSS"},
        {-8, "NO GAIN"},
        {0, "NO GAIN"},
        {1, "A SHORT GAIN"},
        {15, "A SHORT GAIN"},
        {16, "A GAIN OF 1 YARD"},
        {24, "A GAIN OF 2 YARDS"},
        {120, "A GAIN OF 8 YARDS"},
        {-40, "A LOSS OF 3 YARDS"},
        {-23, "A LOSS OF 1 YARD"},
        {800, "A GAIN OF 50 YARDS"},
    };
    char text[40];
    for (const auto& c : cases) {
        MSG_gainphrase(c.gain, text, sizeof text);
        EXPECT_STREQ(text, c.phrase) << c.gain;
    }
}

TEST_F(PlayByPlay, RecordsMerge)
{
    // The two flags say whether the call passes the fixture's player or null, so a row can show
    // which players survive a merge.
    struct Call {
        int32_t kind, value;
        bool a, d;
    };
    struct Case {
        const char* name;
        std::vector<Call> calls;
        int16_t kind, value;
        bool a, d;
        int16_t returnvalue;
    };
    // What a second record does depends on the first. After a sack or an interception a run just
    // brings new yards. After a punt it fills the return value and adds the returner, leaving the
    // 42 yards of the kick. After a pass it takes over everything, even clearing the first player.
    // A kick-off on its own has the return value 32766, which the result line reads as out of
    // bounds.
    const Case cases[] = {
        {"a sack then a run keeps the sack with new yards",
         {{3, -40, true, true}, {1, -56, false, false}},
         3,
         -56,
         true,
         true,
         0},
        {"an interception's return", {{4, 0, true, false}, {1, 300, false, false}}, 4, 300, true, false, 0},
        {"broken up then incomplete", {{10, 0, true, false}, {9, 0, false, true}}, 10, 0, true, false, 0},
        {"a missed try after a block", {{19, 1, false, false}, {6, 0, true, false}}, 19, 1, false, false, 0},
        {"a try result after a good try", {{5, 0, true, false}, {11, 1, false, false}}, 5, 0, true, false, 0},
        {"a kick's second record is its return",
         {{13, 42, true, false}, {13, 120, false, true}},
         13,
         42,
         true,
         true,
         120},
        {"a kick-off without a return", {{14, 0, true, false}}, 14, 0, true, false, 32766},
        {"a run after a pass replaces it", {{2, 100, true, true}, {1, 20, false, true}}, 1, 20, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is emptied before each row, since the last row's kind would otherwise decide
        // how this row's first call merges.
        MSG_setresult(0, 0, nullptr, nullptr);
        // The return value is set by hand so that a row expecting 0 starts from 0.
        MSG_result.returnvalue = 0;
        for (const Call& call : c.calls)
            MSG_setresult(call.kind, call.value, call.a ? &a : nullptr, call.d ? &d : nullptr);
        EXPECT_EQ(MSG_result.kind, c.kind);
        EXPECT_EQ(MSG_result.value, c.value);
        EXPECT_EQ(MSG_result.a, c.a ? &a : nullptr);
        EXPECT_EQ(MSG_result.d, c.d ? &d : nullptr);
        EXPECT_EQ(MSG_result.returnvalue, c.returnvalue);
    }
    // A penalty over the play drops a touchdown's prefix; a new record drops any.
    MSG_setprefix("TOUCHDOWN! ");
    MSG_setresult(15, 0, nullptr, nullptr);
    EXPECT_EQ(MSG_result.prefix, nullptr);
    MSG_setprefix("FIRST DOWN! ");
    // The run follows a penalty record here and still keeps the prefix, while the two-point result
    // after it drops the same one.
    MSG_setresult(1, 16, &a, nullptr);
    EXPECT_STREQ(MSG_result.prefix, "FIRST DOWN! ") << "a run keeps it";
    MSG_setresult(11, 0, nullptr, nullptr);
    EXPECT_EQ(MSG_result.prefix, nullptr);
}

TEST_F(PlayByPlay, OneLinePerResultKind)
{
    struct Case {
        int16_t kind, value;
        bool a, d;
        int16_t returnvalue;
        const char* text;
    };
    // Units differ by kind. Runs, passes, sacks and returns are in sixteenths of a yard, so 112 is
    // 7 yards and 400 is 25; field goals and punts give whole yards. Return values 32766 and 32767
    // are marks for out of bounds and downed. For a sack the first player is the one who made it,
    // so "J. DOE" comes last in that line.
    const Case cases[] = {
        {1, 112, true, true, 0, "J. DOE RUNS FOR A GAIN OF 7 YARDS."},
        {1, 0, true, true, 0, "J. DOE IS STOPPED BY R. ROE FOR NO GAIN."},
        {1, -4, true, false, 0, "J. DOE RUNS FOR NO GAIN."},
        {2, 16, true, true, 0, "J. DOE PASSES TO R. ROE FOR A GAIN OF 1 YARD."},
        {3, -80, true, true, 0, "R. ROE IS SACKED BY J. DOE FOR A LOSS OF 5 YARDS."},
        {4, 0, true, false, 0, "INTERCEPTION BY J. DOE."},
        {5, 0, true, false, 0, "THE EXTRA POINT IS GOOD!"},
        {6, 0, true, false, 0, "THE EXTRA POINT IS NO GOOD!"},
        {7, 42, true, false, 0, "A FIELD GOAL ATTEMPT OF 42 YARDS BY J. DOE IS GOOD!"},
        {8, 51, true, false, 0, "A FIELD GOAL ATTEMPT OF 51 YARDS BY J. DOE IS NO GOOD!"},
        {9, 0, true, true, 0, "PASS BY J. DOE INTENDED FOR R. ROE IS INCOMPLETE."},
        {9, 0, true, false, 0, "INCOMPLETE PASS BY J. DOE."},
        {10, 0, true, false, 0, "PASS INCOMPLETE! PLAY BROKEN UP BY J. DOE."},
        {11, 1, false, false, 0, "THE TWO POINT CONVERSION IS GOOD!"},
        {12, 0, false, false, 0, "THE TWO POINT CONVERSION IS NO GOOD!"},
        {13, 44, true, true, 96, "A PUNT OF 44 YARDS BY J. DOE, RETURNED BY R. ROE FOR A GAIN OF 6 YARDS."},
        {13, 38, true, false, 32766, "A PUNT OF 38 YARDS BY J. DOE. OUT OF BOUNDS."},
        {14, 0, true, true, 400, "KICKOFF RETURNED BY R. ROE FOR A GAIN OF 25 YARDS."},
        {14, 0, true, false, 32767, "KICKOFF BY J. DOE. DOWNED."},
        {14, 0, true, false, 32766, "KICKOFF BY J. DOE. OUT OF BOUNDS."},
        {15, 0, false, false, 0, "THE PENALTY WAS ACCEPTED NULLIFYING THE RESULT OF THE PLAY."},
        {17, 0, true, false, 0, "J. DOE DOWNS THE BALL."},
        {18, 0, true, true, 0, "FUMBLE BY J. DOE RECOVERED BY R. ROE."},
        {18, 0, true, false, 0, "FUMBLE BY J. DOE. OUT OF BOUNDS."},
        {19, 1, false, false, 0, "THE EXTRA POINT IS BLOCKED!"},
        {20, 0, true, false, 0, "ONSIDE KICK RECOVERED BY J. DOE."},
        {21, 0, true, false, 0, "FREE KICK RECOVERED BY J. DOE."},
        {22, 0, true, false, 0, "PUNT BLOCKED! RECOVERED BY J. DOE."},
        {22, 0, false, false, 0, "PUNT BLOCKED!"},
        {23, 0, true, false, 0, "FIELD GOAL BLOCKED! RECOVERED BY J. DOE."},
        {23, 0, false, false, 0, "FIELD GOAL BLOCKED!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Assigning the whole record goes round the merging, so no row is affected by the kind
        // before it.
        MSG_result = {c.kind, c.value, c.a ? &a : nullptr, c.d ? &d : nullptr, c.returnvalue, nullptr};
        EXPECT_EQ(result(), c.text);
        EXPECT_EQ(MSG_gethold(), 1);
        EXPECT_EQ(MSG_result.kind, 0) << "the record is cleared";
        // The hold is let go so that the 1 expected in the next row must come from that row's own
        // line.
        MSG_sethold(0);
    }
}

TEST_F(PlayByPlay, NoLineNamesNobody)
{
    // A record whose player is missing (or cannot be named) leaves his clause
    // out where the line stands without it, else shows no line; a player whose
    // record has no name is named by his jersey number.
    ActorRecord nobody{};
    // With a team other than 0 or 1 there is no roster to look in, so this actor stands for a
    // player who is present but cannot be named.
    nobody.team = 2; // not a side's player: no name and no number
    struct Case {
        int16_t kind, value;
        ActorRecord *a, *d;
        int16_t returnvalue;
        const char* text; // null: no line
    };
    // Missing and unnameable are not the same. A fumble with no second player reads as out of
    // bounds, but one whose second player cannot be named shows no line at all, as it would be
    // untrue to say nobody recovered it. A stopped run just loses the tackler and reads as a plain
    // run.
    const Case cases[] = {
        {18, 0, nullptr, &d, 0, "FUMBLE RECOVERED BY R. ROE."},
        {18, 0, &nobody, &d, 0, "FUMBLE RECOVERED BY R. ROE."},
        {18, 0, nullptr, nullptr, 0, nullptr},
        {18, 0, &a, &nobody, 0, nullptr},
        {1, 112, nullptr, &d, 0, nullptr},
        {1, 0, &a, &nobody, 0, "J. DOE RUNS FOR NO GAIN."},
        {2, 16, &a, nullptr, 0, nullptr},
        {3, -80, &a, nullptr, 0, nullptr},
        {4, 0, &nobody, nullptr, 0, nullptr},
        {9, 0, &a, &nobody, 0, "INCOMPLETE PASS BY J. DOE."},
        {13, 44, nullptr, &d, 96, nullptr},
        {14, 0, &a, nullptr, 400, nullptr},
        {22, 0, &nobody, nullptr, 0, "PUNT BLOCKED!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kind << " " << (c.text != nullptr ? c.text : "(none)"));
        // The planted text shows whether a line was written: if the record yields none, "BEFORE"
        // is still the last text.
        MSG_showtext("BEFORE", nullptr, 0, 180, -1);
        MSG_sethold(0);
        MSG_result = {c.kind, c.value, c.a, c.d, c.returnvalue, nullptr};
        EXPECT_EQ(result(), c.text != nullptr ? c.text : "BEFORE");
        EXPECT_EQ(MSG_gethold(), c.text != nullptr ? 1 : 0);
        // The record is used up even when nothing was shown, so it cannot merge with the next
        // play.
        EXPECT_EQ(MSG_result.kind, 0) << "the record is cleared";
        MSG_sethold(0);
    }
    // The name is emptied but jersey 22 stays, which gives the line its "#22".
    name(0, 5, "", 22);
    MSG_result = {1, 112, &a, nullptr, 0, nullptr};
    EXPECT_EQ(result(), "#22 RUNS FOR A GAIN OF 7 YARDS.");
}

TEST_F(PlayByPlay, PrefixesAndDownedPunts)
{
    MSG_result = {1, 800, &a, nullptr, 0, nullptr};
    // The prefix is set after the record because assigning the record puts null in its place.
    MSG_setprefix("TOUCHDOWN! ");
    EXPECT_EQ(result(), "TOUCHDOWN! J. DOE RUNS FOR A GAIN OF 50 YARDS.");
    GAME_state.kind = GAMEKIND_PRACTICE;
    // The prefix sits in the record itself this time, so its absence from the text comes from the
    // kind of game.
    MSG_result = {1, 800, &a, nullptr, 0, "TOUCHDOWN! "};
    EXPECT_EQ(result(), "J. DOE RUNS FOR A GAIN OF 50 YARDS.") << "no prefix in practice";
    GAME_state.kind = GAMEKIND_DEMO;
    // The fair catch flag matters just for a punt that was downed, 32767. With 32766 the ball went
    // out of bounds, and that wins over the flag.
    const struct {
        uint32_t flags;
        int16_t returnvalue;
        const char* text;
    } punts[] = {
        {PLAY_FAIRCATCH, 32767, "A PUNT OF 40 YARDS BY J. DOE. FAIR CATCH."},
        {0, 32767, "A PUNT OF 40 YARDS BY J. DOE. DOWNED."},
        {PLAY_FAIRCATCH, 32766, "A PUNT OF 40 YARDS BY J. DOE. OUT OF BOUNDS."},
    };
    for (const auto& p : punts) {
        GAME_play.flags = p.flags;
        MSG_result = {13, 40, &a, nullptr, p.returnvalue, nullptr};
        EXPECT_EQ(result(), p.text);
    }
    // Unknown kinds show nothing.
    MSG_result = {16, 0, &a, nullptr, 0, nullptr};
    // The last text would still be the punt's line, so the hold is what shows that nothing new
    // appeared.
    MSG_sethold(0);
    MSG_playresult();
    EXPECT_EQ(MSG_gethold(), 0);
}

TEST_F(PlayByPlay, PenaltyTexts)
{
    const int32_t holding = 6;
    struct Case {
        int32_t status;
        int32_t offence;
        uint32_t flags;
        const char* text;
    };
    // Statuses 0 and 7 read as accepted, 1 as declined, and 2 and 3 name the foul alone. The
    // player is on side 0, so he is the offence while offence is 0. After a turnover the sides are
    // read the other way round: with offence 0 now, side 1 had the ball at the snap and he fouled
    // as a defender.
    const Case cases[] = {
        {3, 0, 0, "HOLDING ON #22 OFFENSE."},
        {1, 0, 0, "HOLDING ON #22 OFFENSE WAS DECLINED."},
        {2, 1, 0, "HOLDING ON #22 DEFENSE."},
        {0, 1, 0, "HOLDING ON #22 DEFENSE WAS ACCEPTED."},
        {7, 0, PLAY_TURNOVER, "HOLDING ON #22 DEFENSE WAS ACCEPTED."},
        {3, 1, PLAY_TURNOVER, "HOLDING ON #22 OFFENSE."},
    };
    for (const Case& c : cases) {
        GAME_play.offence = static_cast<int16_t>(c.offence);
        GAME_play.flags = c.flags;
        MSG_sethold(0);
        MSG_penaltytext(holding, &a, c.status);
        EXPECT_EQ(std::string(MSG_lasttext()), c.text);
        EXPECT_EQ(MSG_gethold(), 1);
    }
}

TEST_F(PlayByPlay, TimeoutTexts)
{
    // The verb agrees with the team's name, "WOLVES CALL" but "STORM CALLS", and a count of 0 is
    // written as NONE.
    const struct {
        int32_t team, left;
        const char* text;
    } cases[] = {
        {0, 2, "WOLVES CALL A TIMEOUT. 2 REMAINING."},
        {1, 1, "STORM CALLS A TIMEOUT. 1 REMAINING."},
        {1, 0, "STORM CALLS A TIMEOUT. NONE REMAINING."},
    };
    for (const auto& c : cases) {
        // The handler is called directly with an event built here, so neither the queue nor its
        // timing takes part.
        FieldEvent event = {MSG_timeoutevent, {c.team, c.left, 0}, 175};
        MSG_sethold(0);
        MSG_timeoutevent(&event);
        EXPECT_EQ(std::string(MSG_lasttext()), c.text);
        EXPECT_EQ(MSG_gethold(), 1);
    }
}

TEST_F(PlayByPlay, SubstitutionAndInjuryTexts)
{
    // The event carries the side, then the roster slot coming in, then the one going out. These
    // are roster slots already, so fieldroster is not consulted.
    FieldEvent sub = {MSG_subevent, {1, 8, 9}, 175};
    MSG_subevent(&sub);
    EXPECT_EQ(std::string(MSG_lasttext()), "R. ROE HAS BEEN SUBSTITUTED FOR ABCDEFGHIJKLM.");
    // A player whose record has no name goes by his number; a slot outside
    // the roster names nobody, and its line is not shown.
    name(1, 10, "", 7);
    FieldEvent numbered = {MSG_subevent, {1, 10, 8}, 175};
    MSG_subevent(&numbered);
    EXPECT_EQ(std::string(MSG_lasttext()), "#7 HAS BEEN SUBSTITUTED FOR R. ROE.");
    FieldEvent outside = {MSG_subevent, {1, 8, -1}, 175};
    MSG_subevent(&outside);
    // The handler sets the ticks to 0, so an event without a line takes up no showing time; the
    // text of the substitution before it stays.
    EXPECT_EQ(outside.ticks, 0);
    EXPECT_EQ(std::string(MSG_lasttext()), "#7 HAS BEEN SUBSTITUTED FOR R. ROE.");
    // The code picks both the wording and the part of the body. 0 and 15 give the same line, while
    // 16 changes the wording and keeps the ankle.
    const struct {
        uint8_t injury;
        const char* text;
    } cases[] = {
        {0, "INJURY REPORT: R. ROE SEEMS TO BE FAVORING HIS ANKLE."},
        {15, "INJURY REPORT: R. ROE SEEMS TO BE FAVORING HIS ANKLE."},
        {16, "INJURY REPORT: R. ROE APPEARED TO CLUTCH HIS ANKLE AS HE WENT DOWN."},
        {39, "INJURY REPORT: R. ROE WENT DOWN HARD AND MAY HAVE INJURED HIS HIP."},
        {46, "INJURY REPORT: R. ROE MAY HAVE AGGRAVATED A PAST INJURY TO HIS ANKLE."},
        {72, "INJURY REPORT: R. ROE MAY HAVE SERIOUSLY INJURED HIS ANKLE."},
        {79, "INJURY REPORT: R. ROE APPEARS TO HAVE SERIOUSLY INJURED HIS KNEE."},
    };
    for (const auto& c : cases) {
        // The code is not part of the event: the handler reads it from the team's injuries, so it
        // has to be in place before the call.
        GAME_teams[1].injuries[4 + 2] = c.injury;
        FieldEvent event = {MSG_injuryevent, {1, 1, 8}, 175};
        MSG_injuryevent(&event);
        EXPECT_EQ(std::string(MSG_lasttext()), c.text);
    }
}

} // namespace
