// The playbook slots: books written by the playbook writer and read back
// through the accessors, hostile books refused with one report, the reads
// in the background, and the teams' choice of books.
#include "devdata/archive_writer.h"
#include "devdata/demoset.h"
#include "game/state.h"
#include "game/team.h"
#include "host/log.h"
#include "onfield/usercontrol.h"
#include "platform/archive.h"
#include "plays/playbook.h"
#include "plays/playbook_internal.h"
#include "plays/records.h"
#include "support/books.h"
#include "support/data_drive.h"
#include "support/heap_fixture.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace support;
using Bytes = std::vector<uint8_t>;

// A book with two formations, three plays (two in formation 1) and two sets.
PlaybookDesc sample()
{
    PlaybookDesc book;
    BookFormation a, b;
    a.prefix = "PRO";
    a.label = "SET";
    a.layout.kind = 0x41;
    a.layout.spots[3] = {-48, -16};
    a.roles[2] = 0x45;
    b.prefix = "SHOT";
    b.label = "GUN";
    b.layout.kind = 2;
    book.formations = {a, b};
    BookPlay run, pass, spike;
    run.name = "DIVE";
    run.script.word = 0x4000;
    run.script.slots[0] = {{10, 4, 0, 0}, {12}};
    pass.name = "SLANT";
    pass.script.word = 0x2001;
    pass.script.receivers[0] = 0xF3;
    pass.routes[3] = 1;
    pass.summarytail = {5, 0x1F};
    spike.name = "SPIKE";
    spike.script.word = 0x2001;
    spike.script.slots[0] = {{42, 0}};
    book.plays = {run, pass, spike};
    book.playsets = {{{0x4000, 10}, {0x2001, 5}}, {{2, 7}}};
    book.groups = {{{0, 3}}, {{0, 3}, {1, 3}}, {{0, 3}}, {{1, 4}}, {{0, 0}, {1, 1}, {1, 2}}};
    book.audibles = {{1, 1}, {0xFFFF, 0}, {2, 1}};
    book.defaults[0] = 1;
    book.defaults[2] = 1;
    return book;
}

class BookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        heap_start(16 << 20, 4096);
        drive = std::make_unique<DataDrive>();
        GAME_state = {};
        GAME_play = {};
        GAME_teams[0] = {};
        GAME_teams[1] = {};
        HOST_logcapture(true);
        HOST_logtaken();
    }
    void TearDown() override
    {
        HOST_logcapture(false);
        closeig();
        drive.reset();
        heap_stop(true);
    }
    void closeig()
    {
        PLAY_freebooks();
        ArchiveHandle ig = ARC_findbyname("ig.dat");
        if (ig != ARC_NONE) ARC_close(ig);
    }
    // "ig.dat" with the entries given, opened and the books set up on it.
    ArchiveHandle open(const std::vector<std::pair<int32_t, Bytes>>& entries)
    {
        closeig();
        std::vector<devdata::ArchiveMember> members(BOOKS_IGDIRECTORY / devdata::ARCHIVE_ENTRYBYTES);
        members[PLAY_GLYPHENTRY].data = books_glyphentry();
        members[PLAY_COACHENTRY].data = {1, 2, 3, 4};
        for (const auto& [entry, bytes] : entries)
            members[static_cast<size_t>(entry)].data = bytes;
        write_file(drive->folder() / "ig.dat", devdata::make_archive(members).bytes);
        ArchiveHandle ig = ARC_open("ig.dat", BOOKS_IGDIRECTORY);
        PLAY_initbooks(PLAY_OFFENCEBYTES, PLAY_DEFENCEBYTES, ig, PLAY_COACHENTRY, PLAY_GLYPHENTRY);
        return ig;
    }
    size_t reports(const std::string& what)
    {
        auto taken = HOST_logtaken();
        return static_cast<size_t>(
            std::count_if(taken.begin(), taken.end(), [&](const std::string& t) { return t.find(what) != t.npos; }));
    }
    std::unique_ptr<DataDrive> drive;
};

TEST_F(BookTest, WrittenBookReadsBackThroughEveryAccessor)
{
    open({{72, write_playbook(sample())}});
    PLAY_loadbook(0, 72, 0, 4);
    EXPECT_EQ(PLAY_getbookid(0), 4);
    EXPECT_EQ(PLAY_formationcount(0), 2);
    EXPECT_EQ(PLAY_playcount(0), 3u + PLAY_RESERVED);
    EXPECT_STREQ(PLAY_formationprefix(0, 0), "PRO");
    EXPECT_STREQ(PLAY_formationlabel(0, 1), "GUN");
    EXPECT_EQ(PLAY_formationunflagged(0, 0), 0);
    EXPECT_EQ(PLAY_formationunflagged(0, 1), 1);
    FormationSpot spot = PLAY_formationspot(PLAY_getformation(0, 0), 3, false);
    EXPECT_EQ(spot.x, -48);
    EXPECT_EQ(spot.y, -16);
    ByteSpan roles = PLAY_formationroles(0, 0);
    EXPECT_EQ(roles.data[4], 0x05);
    EXPECT_EQ(roles.data[5], 0x02);
    EXPECT_NE(PLAY_formationdiagram(0, 0).data[24], 0xFF);
    uint8_t code[2];
    PLAY_formationslotcode(0, 0, 0, 3, code);
    EXPECT_EQ(code[0], 48); // 60 + -48 / 4: 4 pixels a yard
    EXPECT_EQ(code[1], 8);  // the line's row 6 + 16 / 8: 2 rows a yard

    // A play's span ends after its eleventh script.
    ByteSpan run = PLAY_getplay(0, 0);
    EXPECT_EQ(PLAY_playword(run), 0xC000); // a full run play
    EXPECT_TRUE(PLAY_isscripted(run));
    EXPECT_EQ(run.size, 9u + 4 + 1 + 10);
    EXPECT_STREQ(PLAY_getstring(0, BYTES_le16(run, 0)), "DIVE");
    EXPECT_EQ(PLAY_receiver(PLAY_getplay(0, 0x2001), 0), 0xF3);
    EXPECT_EQ(PLAY_getplaysummary(0, 1).data[3], 1);
    EXPECT_EQ(PLAY_getplaysummary(0, 1).data[11], 5);
    EXPECT_EQ(PLAY_findplay(0, 1), 1);
    EXPECT_EQ(PLAY_findplay(0, 9), static_cast<int32_t>(PLAY_playcount(0))); // no play: the count

    ByteSpan set = PLAY_getplayset(0, 0);
    EXPECT_EQ(PLAY_playsetcount(set), 2);
    EXPECT_EQ(PLAY_playsetitem(set, 1).play, 0x2001);
    EXPECT_EQ(PLAY_playsetitem(set, 1).weight, 5);
    EXPECT_EQ(PLAY_getdefaultplay(0, 0), 1);
    EXPECT_EQ(PLAY_getdefaultplay(0, 1), 0);

    EXPECT_EQ(PLAY_grouplists(0), 6u);
    EXPECT_EQ(PLAY_groupcount(0, 2), 2u);
    EXPECT_EQ(PLAY_groupitem(0, 2, 1).formation, 1);
    EXPECT_EQ(PLAY_groupitem(0, 5, 2).link, 2);
    EXPECT_EQ(PLAY_hascustomgroup(0), 0);

    // The audibles: 0xFFFF lands as play 0, the offence's half of each pair.
    PLAY_loaddefaultaudibles(1, 0);
    EXPECT_EQ(GAME_teams[1].audibleplays[0][1], 1);
    EXPECT_EQ(GAME_teams[1].audibleformations[0][1], 1);
    EXPECT_EQ(GAME_teams[1].audibleplays[1][1], 0);
    EXPECT_EQ(GAME_teams[1].audibleplays[2][1], 2);
    EXPECT_EQ(GAME_teams[1].audibleplays[0][0], 0);
    EXPECT_EQ(PLAY_coachblock().size, 4u);
    EXPECT_EQ(reports("PLAY_"), 0u);

    // Outside the book: empty answers and one report for the book.
    EXPECT_EQ(PLAY_getplay(0, 999).data, nullptr);
    EXPECT_EQ(PLAY_getformation(0, 2).size, FORMATION_BYTES);
    EXPECT_EQ(PLAY_formationdiagram(0, 7).data[24], 0xFF);
    EXPECT_STREQ(PLAY_getstring(0, 5000), "");
    EXPECT_EQ(PLAY_playsetcount(PLAY_getplayset(0, 2)), 0);
    EXPECT_EQ(reports("OUTSIDE THE BOOK"), 1u);
}

// The diagram cells of a formation deeper and wider than the 128 x 80
// board: x held inside it, the depth pressed so that the deepest player
// stands on row 28 and the line on row 6.
TEST_F(BookTest, DiagramCellsOfADeepFormationStayOnTheBoard)
{
    PlaybookDesc book = sample();
    FormationLayout& deep = book.formations[1].layout;
    deep.spots[0] = {-400, 0};
    deep.spots[1] = {400, -720};
    deep.spots[2] = {16, -360};
    open({{72, write_playbook(book)}});
    PLAY_loadbook(0, 72, 0, 4);
    const struct {
        int32_t slot;
        uint8_t x, depth;
    } cases[] = {{0, 4, 6}, {1, 116, 28}, {2, 64, 17}};
    for (const auto& c : cases) {
        uint8_t code[2];
        PLAY_formationslotcode(0, 0, 1, c.slot, code);
        EXPECT_EQ(code[0], c.x) << c.slot;
        EXPECT_EQ(code[1], c.depth) << c.slot;
    }
}

TEST_F(BookTest, CallerTablesAndViewsReplaceTheBooksLists)
{
    open({{72, write_playbook(sample())}});
    PLAY_loadbook(0, 72, 0, 0);
    // A table of its own: audibles, then groups 0-2 of one item each.
    Bytes table;
    put_le16(table, 3);
    put_le16(table, 0);
    for (uint32_t i = 0; i < 4; ++i)
        put_le32(table, 20 + 8 * i);
    for (uint32_t i = 0; i < 4; ++i) {
        put_le16(table, 1);
        put_le16(table, 0);
        if (i == 0) {
            put_le16(table, 0xFFFF); // an audible: play, formation
            table.insert(table.end(), {1, 0});
        } else {
            table.insert(table.end(), {0, 1}); // a group item: formation 1, link 2
            put_le16(table, 2);
        }
    }
    ASSERT_TRUE(PLAY_setgrouptable(0, {table.data(), table.size()}));
    EXPECT_EQ(PLAY_grouplists(0), 4u);
    EXPECT_EQ(PLAY_groupitem(0, 3, 0).link, 2);
    EXPECT_EQ(PLAY_grouproom(0, 1), 0u);
    Bytes bad = table;
    bad[20 + 8 + 5] = 9; // group 0's formation: one the book lacks
    EXPECT_FALSE(PLAY_setgrouptable(0, {bad.data(), bad.size()}));
    EXPECT_EQ(PLAY_groupitem(0, 3, 0).link, 2);
    ASSERT_TRUE(PLAY_setgrouptable(0, {}));
    EXPECT_EQ(PLAY_grouplists(0), 6u);

    // A view: slot 1 reads slot 0's image with its own lists.
    PLAY_viewbook(1, 0);
    ASSERT_TRUE(PLAY_setgrouptable(1, {table.data(), table.size()}));
    EXPECT_STREQ(PLAY_formationlabel(1, 0), "SET");
    EXPECT_EQ(PLAY_grouplists(1), 4u);
    EXPECT_EQ(PLAY_grouplists(0), 6u);

    // A caller-built image in place of the read one.
    Bytes image = write_playbook(sample());
    PLAY_replacebook(image.data(), static_cast<uint32_t>(image.size()), 0, false);
    EXPECT_EQ(PLAY_getbook(0).data, image.data());
    EXPECT_EQ(PLAY_playcount(0), 3u + PLAY_RESERVED);
}

TEST_F(BookTest, DefaultsBeforeTheBooksAreBuiltIn)
{
    EXPECT_EQ(PLAY_booksactive(), 0);
    EXPECT_EQ(PLAY_getdefaultplay(0, 1), 0);
    EXPECT_EQ(PLAY_getdefaultplay(1, 0), 5);
    EXPECT_EQ(PLAY_getdefaultplay(0, 0), 7);
    EXPECT_EQ(PLAY_coachblock().data, nullptr);
}

TEST_F(BookTest, TeamsChooseTheirBooks)
{
    struct Case {
        uint8_t style, offence, defence;
        int16_t override;
        uint32_t offenceentry, defenceentry;
        size_t reports;
    };
    for (Case c :
         {Case{1, 3, 1, -1, 109, 138, 0}, Case{0, 3, 1, -1, 75, 104, 0}, Case{2, 3, 1, -1, 75, 104, 0},
          Case{0, 3, 1, 0x0105, 77, 104, 0}, Case{0, 31, 3, -1, 72, 103, 2}, Case{1, 30, 2, -1, 136, 137, 1}}) {
        GAME_state.style = c.style;
        GAME_teams[1].info[109] = c.offence;
        GAME_teams[1].info[110] = c.defence;
        GAME_teams[1].bookteam = c.override;
        GAME_teams[1].offencegroups = 5;
        PLAY_chooseteamplaybooks();
        EXPECT_EQ(GAME_teams[1].offencebook, c.offenceentry) << c.offence;
        EXPECT_EQ(GAME_teams[1].defencebook, c.defenceentry) << c.defence;
        EXPECT_EQ(GAME_teams[1].offencegroups, 0u);
        EXPECT_EQ(reports("PLAY_chooseteamplaybooks"), c.reports) << c.offence;
    }
}

// Damage done to a good book, each refused with one report and read as empty.
TEST_F(BookTest, HostileBooksAreRefusedWithOneReport)
{
    const Bytes good = write_playbook(sample());
    auto at32 = [&](const Bytes& b, uint32_t at) { return BYTES_le32(&b[at]); };
    const uint32_t strings = at32(good, PLAYBOOK_STRINGS);
    const uint32_t formations = at32(good, PLAYBOOK_FORMATIONS);
    const uint32_t plays = at32(good, PLAYBOOK_PLAYS);
    const uint32_t run = at32(good, plays + 4);
    struct Case {
        const char* name;
        void (*damage)(Bytes&, uint32_t, uint32_t, uint32_t, uint32_t);
        const char* report;
    };
    const Case cases[] = {
        {"offset past the end",
         [](Bytes& b, uint32_t, uint32_t, uint32_t, uint32_t) { BYTES_putle32(&b[8], 0x7FFFFFF0); },
         "FORMATION LIST OUTSIDE"},
        {"count running off", [](Bytes& b, uint32_t, uint32_t, uint32_t p, uint32_t) { BYTES_putle32(&b[p], 0x10000); },
         "PLAY LIST OUTSIDE"},
        {"layout outside",
         [](Bytes& b, uint32_t, uint32_t f, uint32_t, uint32_t) { BYTES_putle32(&b[f + 4 + 128], 0xFFFFFFF0); },
         "LAYOUT OUTSIDE"},
        {"opcode 70", [](Bytes& b, uint32_t, uint32_t, uint32_t, uint32_t r) { b[r + 9] = 70; }, "BAD OPCODE"},
        {"an 11th entry",
         [](Bytes& b, uint32_t, uint32_t, uint32_t, uint32_t r) {
             // Slot 0's two entries become eleven pauses of one argument each.
             std::vector<uint8_t> script;
             for (int i = 0; i < 11; ++i)
                 script.insert(script.end(), {1, 0});
             script.back() = 0;
             script[20] = 0x81;
             b.erase(b.begin() + r + 9, b.begin() + r + 9 + 5);
             b.insert(b.begin() + r + 9, script.begin(), script.end());
         },
         "SCRIPT TOO LONG"},
        {"script past its record",
         [](Bytes& b, uint32_t, uint32_t, uint32_t p, uint32_t) {
             // The first play moved to the image's last 10 bytes, a full play
             // whose script runs off the end.
             const uint32_t at = static_cast<uint32_t>(b.size()) - 10;
             BYTES_putle32(&b[p + 4], at);
             b[at + 3] |= 0x80;
         },
         "SCRIPT PAST ITS RECORD"},
        {"string without NUL",
         [](Bytes& b, uint32_t s, uint32_t, uint32_t, uint32_t) {
             uint32_t last = BYTES_le32(&b[s + 4 + 4 * (BYTES_le32(&b[s]) - 1)]);
             b.resize(last + 3);
             std::memset(&b[last], 'X', 3);
         },
         "STRING WITHOUT AN END"},
        {"23 plays", [](Bytes& b, uint32_t, uint32_t, uint32_t p, uint32_t) { BYTES_putle32(&b[p], 23); },
         "TOO FEW PLAYS"},
        {"larger than its slot",
         [](Bytes& b, uint32_t, uint32_t, uint32_t, uint32_t) { b.resize(PLAY_OFFENCEBYTES + 4); }, "DOES NOT FIT"},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        c.damage(bad, strings, formations, plays, run);
        open({{72, bad}});
        HOST_logtaken();
        PLAY_loadbook(0, 72, 0, 0);
        EXPECT_TRUE(PLAY_bookrefused(0)) << c.name;
        EXPECT_EQ(reports("PLAY_"), 1u) << c.name;
        EXPECT_EQ(PLAY_formationcount(0), 0) << c.name;
        EXPECT_EQ(PLAY_getplay(0, 0).data, nullptr) << c.name;
        EXPECT_EQ(PLAY_getplay(0, 1).data, nullptr) << c.name;
        EXPECT_EQ(PLAY_formationdiagram(0, 0).data[24], 0xFF) << c.name;
        EXPECT_STREQ(PLAY_getstring(0, 0), "") << c.name;
        EXPECT_EQ(reports("PLAY_"), 1u) << c.name; // the book's one report of reads outside it
        if (c.report == nullptr) continue;
        open({{72, bad}});
        PLAY_loadbook(0, 72, 0, 0);
        PLAY_waitbook(0);
        EXPECT_EQ(reports(c.report), 1u) << c.name;
    }
}

TEST_F(BookTest, ReadsRunInTheBackgroundOncePerEntryAndId)
{
    PlaybookDesc other = sample();
    other.formations[0].label = "TWIN";
    open({{72, write_playbook(sample())}, {73, write_playbook(other)}});
    PLAY_loadbook(0, 72, 0, 0);
    PLAY_waitbook(0); // the device thread's count is seen
    ASSERT_STREQ(PLAY_formationlabel(0, 0), "SET");
    // Marked in the slot's buffer: the same entry and id read nothing.
    auto* text = const_cast<char*>(PLAY_formationlabel(0, 0));
    text[0] = 'Z';
    PLAY_loadbook(0, 72, 0, 0);
    EXPECT_STREQ(PLAY_formationlabel(0, 0), "ZET");
    PLAY_loadbook(0, 72, 0, 1);
    EXPECT_STREQ(PLAY_formationlabel(0, 0), "SET");
    // A load right behind a pending one waits for it first.
    PLAY_loadbook(0, 73, 0, 1);
    PLAY_loadbook(0, 72, 0, 1);
    PLAY_loadbook(0, 73, 0, 1);
    EXPECT_STREQ(PLAY_formationlabel(0, 0), "TWIN");
    EXPECT_EQ(reports("PLAY_"), 0u);

    // A read that was never started ends the wait with a report.
    PLAY_books.slots[0].readdone = 0;
    PLAY_books.slots[0].checked = false;
    PLAY_waitbook(0);
    EXPECT_EQ(reports("NEVER ENDED"), 1u);
    EXPECT_TRUE(PLAY_bookrefused(0));
}

TEST_F(BookTest, FreeingTheBooksLeavesTheCoachNothing)
{
    open({{72, write_playbook(sample())}});
    PLAY_loadbook(0, 72, 0, 0);
    EXPECT_EQ(PLAY_coachblock().size, 4u);
    PLAY_freebooks();
    EXPECT_EQ(PLAY_booksactive(), 0);
    EXPECT_EQ(PLAY_coachblock().data, nullptr);
    EXPECT_EQ(PLAY_getplay(0, 0).data, nullptr);
}

} // namespace

namespace {

// Every accessor over a slot, indexes past each count included.
void readall(int32_t slot)
{
    for (int32_t n = -1; n <= PLAY_formationcount(slot); ++n) {
        PLAY_formationlabel(slot, n);
        PLAY_formationroles(slot, n);
        uint8_t code[2];
        PLAY_formationslotcode(0, slot, n, n % 12, code);
    }
    for (int32_t n = 0; n <= static_cast<int32_t>(PLAY_playcount(slot)); ++n) {
        ByteSpan play = PLAY_getplay(slot, n);
        for (size_t i = 0; i < play.size; ++i)
            (void)play.data[i];
        PLAY_getplaysummary(slot, n);
    }
    for (int32_t n = 0; n <= static_cast<int32_t>(PLAY_playsetcountof(slot)); ++n)
        PLAY_playsetitem(PLAY_getplayset(slot, n), 0);
    for (uint32_t list = 0; list <= PLAY_grouplists(slot); ++list)
        for (uint32_t item = 0; item <= PLAY_groupcount(slot, list); ++item)
            PLAY_groupitem(slot, list, item);
    PLAY_hascustomgroup(slot);
    PLAY_loaddefaultaudibles(0, slot);
}

TEST_F(BookTest, DemoBooksReadWhole)
{
    open({{72, devdata::demo_playbook(false, 0, false)}, {103, devdata::demo_playbook(true, 2, false)}});
    PLAY_loadbook(0, 72, 0, 0);
    PLAY_loadbook(1, 103, 0, 1);
    for (int32_t slot = 0; slot < 2; ++slot) {
        EXPECT_FALSE(PLAY_bookrefused(slot));
        EXPECT_EQ(PLAY_hascustomgroup(slot), 1); // the saved plays' family closes group 1
        EXPECT_STREQ(PLAY_getstring(slot, BYTES_le16(PLAY_getplay(slot, 0), 0)), slot == 0 ? "RUN 0" : "COVER 0");
        EXPECT_EQ(PLAY_playsetcountof(slot), 4u);
    }
    // The spike: opcode 42 with argument 0 for the quarterback.
    ByteSpan spike = PLAY_getplay(0, 12);
    EXPECT_EQ(spike.data[PLAYREC_SCRIPT + 5], 0x80 | 42);
    EXPECT_EQ(reports("PLAY_"), 0u);
}

// Every kicking play of the demo books (a punt, a place kick and its
// holder) stands in a formation that is never run flipped and whose
// controlled position (byte 5, a position id) is the player who kicks, so a
// human's controller takes the kicker; a scrimmage formation's is its
// quarterback's, the long snap's receiver.
TEST_F(BookTest, DemoKickingFormationsNeverFlipAndNameTheKicker)
{
    constexpr uint8_t OP_SIGNALS = 1, OP_PASSER = 19, OP_PUNT = 32, OP_PLACEKICK = 33;
    for (bool arcade : {false, true})
        for (int32_t number = 0; number < 3; ++number) {
            SCOPED_TRACE(std::to_string(number) + (arcade ? " arcade" : ""));
            const devdata::PlaybookDesc desc = devdata::demo_playbookdesc(false, number, arcade);
            open({{72, devdata::demo_playbook(false, number, arcade)}});
            PLAY_loadbook(0, 72, 0, 0);
            ASSERT_FALSE(PLAY_bookrefused(0));
            uint32_t kicks = 0;
            for (const devdata::BookPlay& play : desc.plays) {
                const int32_t n = play.script.word & 0x1FFF;
                const ByteSpan formation = PLAY_getformation(0, n);
                ASSERT_EQ(formation.size, FORMATION_BYTES) << play.name;
                const int32_t controlled = USER_formationslot(PLAY_formationcontrolled(formation), formation.data);
                for (uint32_t slot = 0; slot < 11; ++slot)
                    for (const std::vector<uint8_t>& command : play.script.slots[slot]) {
                        if (command.empty()) continue;
                        if (command[0] == OP_PUNT || command[0] == OP_PLACEKICK) {
                            ++kicks;
                            EXPECT_EQ(PLAY_formationunflagged(0, n), 0) << play.name << ": run flipped";
                            EXPECT_EQ(controlled, static_cast<int32_t>(slot)) << play.name << ": not the kicker";
                        }
                        if ((command[0] == OP_SIGNALS || command[0] == OP_PASSER) &&
                            (play.script.word & 0x6000) != 0x6000)
                            EXPECT_EQ(controlled, static_cast<int32_t>(slot)) << play.name << ": not the passer";
                    }
            }
            EXPECT_GE(kicks, 2u) << "a punt and a field goal";
        }
}

// The ARCADE books open straight on their play page: group 1 holds one
// family of one set that lists every play of the book in its order, the
// special teams last; the kicks keep their own groups, and there is no
// family of saved plays.
TEST_F(BookTest, DemoArcadeBooksListEveryPlayInOneSet)
{
    open({{109, devdata::demo_playbook(false, 3, true)}, {138, devdata::demo_playbook(true, 1, true)}});
    PLAY_loadbook(0, 109, 0, 0);
    PLAY_loadbook(1, 138, 0, 1);
    for (int32_t slot = 0; slot < 2; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_FALSE(PLAY_bookrefused(slot));
        EXPECT_EQ(PLAY_hascustomgroup(slot), 0);
        ASSERT_EQ(PLAY_groupcount(slot, 2), 1u);
        const GroupItem family = PLAY_groupitem(slot, 2, 0);
        ASSERT_EQ(PLAY_groupcount(slot, family.link + 1u), 1u);
        const GroupItem set = PLAY_groupitem(slot, family.link + 1u, 0);
        const uint32_t plays = PLAY_playcount(slot) - 24; // the reserved plays follow
        ASSERT_EQ(PLAY_groupcount(slot, set.link + 1u), plays);
        bool special = false;
        for (uint32_t k = 0; k < plays; ++k) {
            const GroupItem item = PLAY_groupitem(slot, set.link + 1u, k);
            EXPECT_EQ(item.link, k);
            const uint16_t word = PLAY_playword(PLAY_getplay(slot, static_cast<int32_t>(k)));
            EXPECT_EQ(item.formation, word & 0x1FFF);
            const bool kick = (word & 0x6000) == 0x6000;
            EXPECT_TRUE(kick || !special) << k; // no scrimmage play after the first special
            special = special || kick;
        }
        EXPECT_TRUE(special);
        // The kicks: group 2 (and group 0, the free kick) list special teams only.
        for (uint32_t top : {1u, 3u}) {
            const GroupItem kicks = PLAY_groupitem(slot, top, 0);
            const GroupItem kickset = PLAY_groupitem(slot, kicks.link + 1u, 0);
            const GroupItem kick = PLAY_groupitem(slot, kickset.link + 1u, 0);
            EXPECT_EQ(PLAY_playword(PLAY_getplay(slot, kick.link)) & 0x6000, 0x6000) << top;
        }
        EXPECT_EQ(PLAY_playsetcountof(slot), 4u);
    }
    EXPECT_EQ(reports("PLAY_"), 0u);
}

// A demo book with bytes changed at random, again and again: the pass
// refuses or takes it, and nothing reads outside it either way (ASan).
TEST_F(BookTest, DamagedBooksNeverReadOutside)
{
    const Bytes good = devdata::demo_playbook(false, 1, false);
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    PLAY_initbooks(PLAY_OFFENCEBYTES, PLAY_DEFENCEBYTES, ARC_NONE, PLAY_COACHENTRY, PLAY_GLYPHENTRY);
    uint32_t taken = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bad = good;
        for (uint32_t k = 0; k < 1 + next() % 4; ++k)
            bad[next() % bad.size()] = static_cast<uint8_t>(next());
        if (round % 7 == 0) bad.resize(next() % bad.size());
        auto exact = std::make_unique<uint8_t[]>(bad.size() + 1);
        std::memcpy(exact.get(), bad.data(), bad.size());
        PLAY_replacebook(exact.get(), static_cast<uint32_t>(bad.size()), 0, false);
        taken += PLAY_bookrefused(0) ? 0 : 1;
        readall(0);
        PLAY_replacebook(nullptr, 0, 0, false);
    }
    EXPECT_GT(taken, 0u);
}

} // namespace
