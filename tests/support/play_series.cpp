// The series of downs between two computer sides, called by the coach scripts.
#include "support/play_series.h"

#include "game/penalty.h"
#include "game/state.h"
#include "game/team.h"
#include "onfield/actor.h"
#include "onfield/play.h"
#include "onfield/playcall.h"
#include "onfield/playlog.h"
#include "plays/records.h"
#include "support/coach_block.h"

namespace support {

namespace {

// Drives a run of downs through one rig with the decision code calling for both sides, and gathers
// a record of each down. For each down it asks for the calls, sets the rig up, lets both sides
// audible and use the clock, then snaps and steps frames until the play ends or the tick limit is
// reached. The rig's set-up writes over the game state, so the lasting values live in Series and
// are written back after each set-up. The gain then moves the line and the first-down mark for the
// next pass.
constexpr int32_t YARD = 0x100000;

// What lasts from one down to the next.
struct Series {
    int16_t down;
    int32_t line, firstdown;
    // Index 0 is the side on offence and 1 the defence, not team numbers; restore() maps them to
    // teams through GAME_play. The sides do not swap during a series.
    int16_t timeouts[2] = {3, 3};
    int16_t scores[2] = {0, 0};
};

void installbooks(const SeriesConfig& config, PlaybookDesc* books)
{
    for (int book = 0; book < 2; ++book)
        books[book] = book_of(config.books[book].formations, config.books[book].plays, config.books[book].playsets);
}

// The series' values over what the rig's set-up left.
void restore(const SeriesConfig& config, const Series& series, const int16_t* words, int16_t formation)
{
    GAME_state.period = config.situation.period;
    GAME_state.timeleft = config.situation.timeleft;
    GAME_state.quarterlength = config.situation.quarterlength;
    GAME_play.down = series.down;
    GAME_play.line = series.line;
    GAME_play.firstdown = series.firstdown;
    // Both words and the formation are -1 before the calls, when nothing has been chosen yet.
    GAME_play.offenceplay = words[0];
    GAME_play.defenceplay = words[1];
    GAME_play.offenceformation = formation;
    const int16_t sides[2] = {GAME_play.offence, GAME_play.defence};
    for (int side = 0; side < 2; ++side) {
        InGameTeam& team = GAME_teams[sides[side]];
        team.timeouts = series.timeouts[side];
        team.score = series.scores[side];
        team.info[0] = static_cast<uint8_t>(10 + side);
        team.formations[0] = static_cast<uint8_t>(config.books[0].formations.size());
        team.formations[1] = static_cast<uint8_t>(config.books[1].formations.size());
        team.playcallratings[0] = team.playcallratings[1] = config.playcallratings[side];
    }
}

// A called play's index in its book, the book's first play when the call
// gave none or names no play of the book.
int16_t playindex(int32_t word, const SeriesBook& book)
{
    // The low 13 bits are the index and the bits above are flags: 0x4003 gives play 3, or play 0
    // in a book of three plays. Play 0 must exist, so a book needs at least one play.
    if (word < 0 || static_cast<size_t>(word & 0x1FFF) >= book.plays.size()) return 0;
    return static_cast<int16_t>(word & 0x1FFF);
}

int16_t formationof(const SeriesBook& book, int16_t index)
{
    // The same low 13 bits of a play's own word name its formation. One outside the book falls
    // back to formation 0, so the book needs at least one.
    int16_t f = static_cast<int16_t>(book.plays[static_cast<size_t>(index)].word & 0x1FFF);
    return static_cast<size_t>(f) < book.formations.size() ? f : int16_t{0};
}

RunConfig playconfig(const SeriesConfig& config, const Series& series, const PlaybookDesc* books, const int16_t* index,
                     int16_t offenceformation, uint32_t down)
{
    RunConfig run;
    // The loop's count, not the series' down, varies the seed, so a repeated first down still
    // differs: seed 1 gives 1, 7920, 15839. Rebuilding after an audible keeps the same seed.
    run.seed = config.seed + 7919 * down;
    run.situation = config.situation;
    run.situation.down = series.down;
    run.situation.line = series.line;
    run.maxticks = config.maxticks;
    run.books = books;
    const int16_t formations[2] = {offenceformation, formationof(config.books[1], index[1])};
    for (int book = 0; book < 2; ++book) {
        run.playindex[book] = index[book];
        run.formationindex[book] = formations[book];
        run.formations[book] = config.books[book].formations[static_cast<size_t>(formations[book])];
        run.plays[book] = config.books[book].plays[static_cast<size_t>(index[book])];
        script_orders(run.plays[book], run.orders[book]);
    }
    run.ballslot = -1;
    run.snapslot = config.snapslot;
    // The call's run or pass bit, by the offence's play kind.
    const uint16_t kind = run.plays[0].word & 0x6000;
    // A play word of 0x4003 has kind 0x4000, a run from formation 3. Any kind but run or pass sets
    // neither bit.
    run.callflags = kind == 0x4000 ? PLAY_RUNPLAY : kind == 0x2000 ? PLAY_PASSPLAY : 0;
    if (kind == 0x4000) run.hole = config.hole;
    run.penaltylevels = config.penaltylevels;
    return run;
}

} // namespace

bool play_scored()
{
    // The offence gains toward +y, and y is in 12.20 yards, so the test is for 50 yards or beyond.
    // A defender carrying the ball, or a dead ball, does not count.
    const ActorRecord* carrier = ONF_play.carrier;
    return carrier != nullptr && carrier->team == GAME_play.offence && carrier->figure->y >= 50 * YARD &&
           (GAME_play.flags & PLAY_BALLLIVE) != 0;
}

SeriesBook series_book(const PlaybookDesc& book)
{
    // Order is kept, so the indexes inside the play words still point at the same formations.
    SeriesBook out;
    for (const BookFormation& f : book.formations)
        out.formations.push_back(f.layout);
    for (const BookPlay& p : book.plays)
        out.plays.push_back(p.script);
    out.playsets = book.playsets;
    return out;
}

SeriesResult play_series(PlayRig& rig, const SeriesConfig& config)
{
    SeriesResult out;
    // Each RunConfig keeps a pointer to this array, so it must outlive the loop.
    PlaybookDesc books[2];
    installbooks(config, books);
    Series series;
    series.down = config.situation.down;
    series.line = config.situation.line;
    series.firstdown = series.line + 10 * YARD;
    series.scores[0] = config.scores[0];
    series.scores[1] = config.scores[1];

    // The game's start: the books, then the play caller (PLAY_initbooks
    // starts it on the coach block).
    GAME_play = {};
    GAME_play.offence = config.situation.offence;
    GAME_play.defence = static_cast<int16_t>(1 - config.situation.offence);
    install_coachblock(config.coachblock);
    install_books(books[0], books[1]);
    CAI_setrepeatchances(static_cast<uint8_t>(config.situation.skill));
    uint64_t digest = 0;

    for (uint32_t down = 0; down < config.downs; ++down) {
        SeriesPlay record = {};
        record.down = series.down;
        record.line = series.line;
        // Between plays: the calls, before the plays are applied.
        int16_t words[2] = {-1, -1};
        restore(config, series, words, -1);
        GAME_play.flags = 0;
        int32_t called = CAI_offencedecision(CAI_PLAY);
        int16_t index[2] = {playindex(called, config.books[0]), 0};
        // The word keeps its flag bits while the index drops them. A negative call or 254 means no
        // play was named, and the index stands in.
        words[0] = static_cast<int16_t>(called >= 0 && called != 254 ? called : index[0]);
        // Stored before the formation and defence decisions, which run with the offence's play
        // already in the game state.
        GAME_play.offenceplay = words[0];
        GAME_teams[GAME_play.offence].currentplay = PLAY_getplay(0, index[0]);
        int16_t formation = CAI_offencedecision(CAI_FORMATION);
        if (formation < 0 || static_cast<size_t>(formation) >= config.books[0].formations.size())
            formation = formationof(config.books[0], index[0]);
        GAME_play.offenceformation = formation;
        called = CAI_defencedecision(CAI_PLAY);
        index[1] = playindex(called, config.books[1]);
        words[1] = static_cast<int16_t>(called >= 0 && called != 254 ? called : index[1]);

        // The plays applied: the changes at the line, then the clock.
        RunConfig run = playconfig(config, series, books, index, formation, down);
        rig.setup(run);
        restore(config, series, words, formation);
        GAME_play.flags |= PLAY_PRESNAP;
        record.audibles[0] = CAI_offencedecision(CAI_AUDIBLE);
        record.audibles[1] = CAI_defencedecision(CAI_AUDIBLE);
        bool changed = false;
        for (int side = 0; side < 2; ++side)
            if (record.audibles[side] != 0) {
                // Zero means no change. Bit 15 is dropped from the new word, so 0x8005 becomes
                // play 5.
                words[side] = static_cast<int16_t>(record.audibles[side] & 0x7FFF);
                index[side] = playindex(words[side], config.books[side]);
                changed = true;
            }
        if (changed) {
            formation = formationof(config.books[0], index[0]);
            // The field was set up for the old plays, so placement and orders are built again,
            // then the series' values and the pre-snap bit, which must follow the set-up.
            run = playconfig(config, series, books, index, formation, down);
            rig.setup(run);
            restore(config, series, words, formation);
            GAME_play.flags |= PLAY_PRESNAP;
        }
        record.clock[0] = CAI_offencedecision(CAI_CLOCK);
        record.clock[1] = CAI_defencedecision(CAI_CLOCK);
        for (int side = 0; side < 2; ++side)
            if (record.clock[side] == -2 && series.timeouts[side] > 0) --series.timeouts[side];
        // Taken after the audibles, so the record holds the plays actually run.
        record.offenceplay = words[0];
        record.offenceformation = formation;
        record.defenceplay = words[1];

        // The snap records the offence's play against the defence.
        CAI_recordplay(static_cast<uint16_t>(words[0]));
        rig.snap(run);
        RunResult& result = record.result;
        uint32_t after = 0;
        bool ended = false;
        while (result.ticks < run.maxticks) {
            uint64_t value = rig.frame(1);
            result.framedigests.push_back(value);
            // Multiplying before the xor makes the digest depend on frame order. It carries on
            // across downs, so one changed frame shows in the series' total.
            digest = digest * 1099511628211ull ^ value;
            ++result.ticks;
            ++result.frames;
            for (ActorRecord* actor = ACT_listhead; actor != nullptr; actor = actor->next)
                if (actor->team == GAME_play.offence && actor->engaged != 0) record.engaged = true;
            if (!ended && (GAME_play.whistledelay != 0 || GAME_play.postplaytimer != 0)) ended = true;
            // A score, which the rules would end the play at.
            if (!ended && play_scored()) ended = record.scored = true;
            // The ending frame itself counts, so 30 ticks after the end means 29 further frames,
            // unless the tick limit comes first.
            if (ended && ++after >= run.ticksafterend) break;
        }
        result.end = ended ? RunEnd::PLAYENDED : RunEnd::TICKLIMIT;
        for (uint32_t i = 0; i < PSTAT_eventcount(); ++i)
            result.log.push_back(*PLOG_get(i));
        // An incomplete pass gains nothing.
        bool incomplete = false;
        for (const PlayLogEvent& e : result.log)
            if (e.code == PLOG_INCOMPLETE) incomplete = true;
        // Read after the trailing frames. Without a ball the line stands in, which makes the gain
        // zero.
        const int32_t bally = ONF_play.ball != nullptr ? ONF_play.ball->y : series.line;
        record.gained = ended && !incomplete ? bally - series.line : 0;

        // A pending penalty: the side it favours decides.
        if (PEN_pending() != 0) {
            const PendingPenalty* pending = PEN_pendingrecord();
            // Outcome 0 is the play as it stood, with the next down; outcome 1 is five yards back
            // with the same down. Both must be filled before the decision is asked for.
            GAME_outcomes[0] = {0, series.line + record.gained, 0, static_cast<int16_t>(series.down + 1)};
            GAME_outcomes[1] = {0, series.line - 5 * YARD, 0, series.down};
            const bool offenceoffended = pending->offender != nullptr && pending->offender->team == GAME_play.offence;
            record.penalty = offenceoffended ? CAI_defencedecision(CAI_PENALTY) : CAI_offencedecision(CAI_PENALTY);
        }
        out.plays.push_back(record);

        // The next down.
        series.line += record.gained;
        // Reaching the mark exactly is enough: from 20 with the mark at 30, a gain of 10 gives
        // first down and a new mark at 40.
        if (series.line >= series.firstdown) {
            series.down = 1;
            series.firstdown = series.line + 10 * YARD;
        } else {
            series.down = static_cast<int16_t>(series.down + 1);
        }
        // Down 5 means the fourth fell short, which ends the series, as does a score. The record
        // is already stored by then.
        if (series.down > 4 || record.scored) break;
    }
    out.digest = digest;
    return out;
}

} // namespace support
