// The play editor on a fixture library: the library's check, the choice and
// variant steps with the carrier rules and the trimming, the quarterback's
// line, the camera steps, saved plays built into records, summaries and
// receiver tables equal to bytes written by hand, the receiver matching
// against the book, and a library of the longest scripts.
#include "devdata/library_writer.h"
#include "game/state.h"
#include "game/team.h"
#include "host/log.h"
#include "input/pointer.h"
#include "platform/bytes.h"
#include "plays/editor.h"
#include "plays/playbook.h"
#include "support/books.h"
#include "support/data_drive.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace support;
using devdata::LibraryDesc;
using Bytes = std::vector<uint8_t>;

// Slots in the eleven-man line-up, used to index the choice and variant arrays. They match the
// fixture's class row: slot 0 is class 0, slot 1 class 1 and slot 3 class 2.
constexpr uint8_t QB = 0, BACK = 1, RECEIVER = 3;

// Classes: 0 the quarterback, 1 backs (slots 1-2), 2 receivers (3-4), 3 the line.
LibraryDesc fixture()
{
    LibraryDesc l;
    // Names are looked up by index from 0, so 5 is SHORT and 8 is RIGHT. Moving one changes the
    // texts that the panel tests expect.
    l.names = {"DROP", "KEEP", "RUN", "ROUTE", "BLOCK", "SHORT", "LONG", "LEFT", "RIGHT", "SLANT", "GO", "HOLD", "OUT"};
    // Each script is its id, the index of its name and its entries, an opcode with its arguments.
    // Groups refer to scripts by position in this list, but summaries store the id, which is one
    // higher here: script 4 shows up as 5.
    l.scripts = {
        {1, 5, {{1, 1}, {19}}},          // 0
        {2, 6, {{1, 2}, {19}}},          // 1
        {3, 7, {{10, 12, 120, 0}, {9}}}, // 2
        {4, 8, {{10, 12, 8, 0}, {9}}},   // 3
        {5, 9, {{10, 40, 16, 0}}},       // 4
        {6, 10, {{10, 60, 0, 0}}},       // 5
        {7, 11, {{17}}},                 // 6
        {8, 12, {{16, 8, 32}}},          // 7
        {9, 200, {{10, 8, 0, 0}}},       // 8: its name is not in the list
    };
    // A group is a name index and its variants, each a script position. Groups 2 and 4 end in a
    // repeated script for the trimming test, and group 5 leads to the script whose name index lies
    // outside the list.
    l.groups = {{0, {0, 1}}, {1, {2, 3}}, {2, {2, 3, 3}}, {3, {4, 5, 7}}, {4, {6, 6}}, {2, {8}}};
    // A class lists the items a player may choose, as {group, kind}. Kind -2 is a route, -1 a
    // block, and 0 or more an item that carries the ball. A receiver's choices 0, 1 and 2 are thus
    // route, carry and block; a back's are block, carry, route and carry.
    l.classes = {{{0, -1}, {1, 0}}, {{4, -1}, {2, 0}, {3, -2}, {5, 1}}, {{3, -2}, {2, 3}, {4, -1}}, {{4, -1}}};
    l.rows = {{0, 1, 1, 2, 2, 3, 3, 3, 3, 3, 3}};
    return l;
}

// Installs the fixture library and points the editor's practice state at the member play, so the
// tests read straight from play what the editor's steps write. The log is captured for the tests
// that count reports.
class Editor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The bytes are kept in a member so that they live until TearDown clears the library. The
        // trimming changes them in place, so they are written afresh for each test.
        library = devdata::write_library(fixture());
        ASSERT_TRUE(EDIT_uselibrary(library.data(), static_cast<uint32_t>(library.size())));
        play = {};
        EDIT_practicestate = &play;
        EDIT_panel = {};
        GAME_play = {};
        HOST_logcapture(true);
        HOST_logtaken();
    }
    void TearDown() override
    {
        HOST_logcapture(false);
        // The pointer refers to a member of this fixture, so it must not outlive the test.
        EDIT_practicestate = nullptr;
        EDIT_clearlibrary();
    }
    void newplay(uint8_t type)
    {
        play = {};
        play.playtype = type;
        // Byte 3 is the carrier: 0xFF for nobody in a pass play, otherwise slot 0, the
        // quarterback.
        play.slot[3] = type == EDIT_TYPEPASS ? 0xFF : 0;
        play.offensive = 1;
        EDIT_panel.carrier = 0;
    }
    uint8_t& choice(int32_t p) { return play.slot[EDIT_CHOICESAT + p]; }
    uint8_t& variant(int32_t p) { return play.slot[EDIT_VARIANTSAT + p]; }
    // Counts the lines containing the text. It also empties the log, so a second call sees only
    // what was reported since the first.
    size_t reports(const std::string& what)
    {
        auto taken = HOST_logtaken();
        return static_cast<size_t>(
            std::count_if(taken.begin(), taken.end(), [&](const std::string& t) { return t.find(what) != t.npos; }));
    }
    Bytes library;
    EditedPlay play;
};

// A case spoils either the description before it is written out or the finished bytes afterwards,
// for faults the writer's input cannot express. Everything else stays valid, and the exact count
// of one shows that the named fault is reported once.
TEST_F(Editor, LibraryFaultsAreRefusedWithAReport)
{
    struct Case {
        const char* what;
        void (*breakdesc)(LibraryDesc&);
        void (*breakbytes)(Bytes&);
    } cases[] = {
        {"SCRIPT TOO LONG", [](LibraryDesc& l) { l.scripts[0].entries.assign(11, {17}); }, nullptr},
        {"BAD OPCODE IN SCRIPT", [](LibraryDesc& l) { l.scripts[1].entries = {{75}}; }, nullptr},
        {"GROUP SCRIPT NOT IN THE LIST",
         [](LibraryDesc& l) {
             l.groups[0].scripts = {0, 99};
         },
         nullptr},
        {"GROUP VARIANTS PAST THE ENTRY", [](LibraryDesc& l) { l.groups[2].scripts.clear(); }, nullptr},
        {"CLASS ROW NAMES NO CLASS", [](LibraryDesc& l) { l.rows[0][4] = 9; }, nullptr},
        {"NAME PAST THE ENTRY", nullptr, [](Bytes& b) { b.back() = 'X'; }},
        {"LIST OUTSIDE THE ENTRY", nullptr, [](Bytes& b) { BYTES_putle16(b.data() + 12, 0xFFF0); }},
        {"SCRIPT PAST ITS LENGTH", nullptr,
         [](Bytes& b) {
             // Script 0's length one short of its last entry's argument.
             const uint32_t at = BYTES_le32(b.data() + BYTES_le32(b.data() + 8) + 4);
             BYTES_putle16(b.data() + at, 1);
         }},
        {"ENTRY TOO SHORT", nullptr, [](Bytes& b) { b.resize(20); }},
    };
    for (const Case& c : cases) {
        LibraryDesc desc = fixture();
        if (c.breakdesc) c.breakdesc(desc);
        Bytes bytes = devdata::write_library(desc);
        if (c.breakbytes) c.breakbytes(bytes);
        // SetUp's good library is still in use on the first pass, so the count of 0 below also
        // proves that a refusal drops the library already there.
        EXPECT_FALSE(EDIT_uselibrary(bytes.data(), static_cast<uint32_t>(bytes.size()))) << c.what;
        EXPECT_EQ(reports(c.what), 1u) << c.what;
        EXPECT_EQ(EDIT_scriptcount(), 0u) << "a refused library reads as empty";
    }
}

// A step moves on until it meets an item the kind of play allows, wrapping at both ends. For the
// back in a pass play, items 1 and 3 carry the ball: from 0 one step goes to 2, the next passes 3
// and wraps to 0, and a step back passes 3 again to reach 2.
TEST_F(Editor, ChoicesKeepToThePlaysKind)
{
    // Each row: the play's kind, the player, his first choice, the steps, the choices they give.
    struct Case {
        uint8_t type;
        int32_t player, first;
        std::vector<int32_t> steps, choices;
    } cases[] = {
        {EDIT_TYPEPASS, RECEIVER, 0, {1, 1, 1, -1}, {2, 0, 2, 0}}, // never the carrier item 1
        {EDIT_TYPERUN, RECEIVER, 2, {1, 1, 1}, {1, 2, 1}},         // never the route 0
        {EDIT_TYPEPASS, BACK, 0, {1, 1, -1}, {2, 0, 2}},           // routes and blocks only
        {EDIT_TYPERUN, RECEIVER, 0, {1}, {1}},                     // from a route: the first allowed
        {EDIT_TYPEDEFENCE, RECEIVER, 0, {1, 1, 1}, {1, 2, 0}},     // all three
    };
    for (const Case& c : cases) {
        newplay(c.type);
        choice(c.player) = static_cast<uint8_t>(c.first);
        std::vector<int32_t> got;
        for (int32_t step : c.steps) {
            EDIT_cyclechoice(c.player, step);
            got.push_back(choice(c.player));
            // A receiver made the carrier gives the ball back on his next step.
        }
        EXPECT_EQ(got, c.choices) << "kind " << int(c.type) << " player " << c.player;
    }
}

// Follows the ball from the quarterback to a back and home again. The choice, the carrier byte and
// the panel's carrier must change together, because the quarterback's line and what other backs
// may choose depend on them.
TEST_F(Editor, ABackGivenACarrierItemCarriesAndGivesTheBallBack)
{
    newplay(EDIT_TYPERUN);
    EDIT_cyclechoice(BACK, 1);
    ASSERT_EQ(choice(BACK), 1);
    EXPECT_EQ(static_cast<int8_t>(play.slot[3]), BACK);
    EXPECT_EQ(EDIT_panel.carrier, 1);

    // The quarterback's line names the hand-off; his own steps do nothing.
    variant(BACK) = 1;
    // RIGHT comes from the carrier's pick, not the quarterback's: the back's choice 1 is group 2,
    // its variant 1 is script 3, and that script's name index is 8.
    ASSERT_EQ(EDIT_showassignment(QB, choice(QB), variant(QB)), 1);
    EXPECT_STREQ(EDIT_panel.assignment, "QB DEFAULTED TO");
    EXPECT_STREQ(EDIT_panel.script, "RIGHT");
    EXPECT_STREQ(EDIT_panel.variant, "1.");
    for (int32_t step : {-1, 1}) {
        EDIT_cyclechoice(QB, step);
        EDIT_cyclevariant(QB, step);
    }
    EXPECT_EQ(choice(QB), 0);
    EXPECT_EQ(variant(QB), 0);

    // Another back may not take the ball while one carries.
    EDIT_cyclechoice(2, 1);
    EXPECT_NE(choice(2), 1);

    // Back to blocking: the quarterback has the ball again.
    EDIT_cyclechoice(BACK, -1);
    EXPECT_EQ(choice(BACK), 0);
    EXPECT_EQ(play.slot[3], 0);
    EXPECT_EQ(EDIT_panel.carrier, 0);
    ASSERT_EQ(EDIT_showassignment(QB, choice(QB), variant(QB)), 1);
    EXPECT_STREQ(EDIT_panel.assignment, "DROP");
    EXPECT_STREQ(EDIT_panel.script, "SHORT");
}

TEST_F(Editor, TheQuarterbackLineReadsPitchForAScriptWithoutAName)
{
    newplay(EDIT_TYPERUN);
    play.slot[3] = BACK;
    // Choice 3 leads to group 5 and script 8, whose name index 200 is beyond the thirteen names,
    // so the line falls back to a fixed word.
    choice(BACK) = 3; // the group whose script's name is not in the list
    ASSERT_EQ(EDIT_showassignment(QB, 0, 0), 1);
    EXPECT_STREQ(EDIT_panel.script, "PITCH");
    // A back's class has items 0 to 3, so 4 is the first index past its end.
    EXPECT_EQ(EDIT_showassignment(BACK, 4, 0), 0) << "a choice past the list draws nothing";
}

TEST_F(Editor, VariantsWrapAndRepeatedLastVariantsAreTrimmed)
{
    newplay(EDIT_TYPEPASS);
    // Group 3 has three different scripts, so nothing is trimmed and variants wrap between 2 and
    // 0.
    choice(RECEIVER) = 0; // three variants
    variant(RECEIVER) = 2;
    EDIT_cyclevariant(RECEIVER, 1);
    EXPECT_EQ(variant(RECEIVER), 0);
    EDIT_cyclevariant(RECEIVER, -1);
    EXPECT_EQ(variant(RECEIVER), 2);

    // Group 2 {2, 3, 3} loses its repeat, group 4 {6, 6} keeps one; the
    // library's own count byte changes.
    newplay(EDIT_TYPERUN);
    choice(BACK) = 1;
    variant(BACK) = 1;
    // Before the trim, variant 2 would follow 1. With the repeat of script 3 gone only 0 and 1
    // remain, so the step wraps to 0.
    EDIT_cyclevariant(BACK, 1);
    EXPECT_EQ(EDIT_groupvariants(2), 2);
    EXPECT_EQ(variant(BACK), 0);
    // Slot 5 is a lineman whose only item is group 4. Both variants are script 6, so one is left
    // and stepping stays at 0.
    EDIT_cyclevariant(5, 1);
    EXPECT_EQ(EDIT_groupvariants(4), 1);
    EXPECT_EQ(variant(5), 0);
}

// The views run from 0 to 8 without 5, so the cases cover the gap, the wrap at the end and an
// ordinary step.
TEST_F(Editor, TheCameraSkipsViewFiveAndWraps)
{
    struct Case {
        int32_t from, to;
    } cases[] = {{4, 6}, {8, 0}, {0, 1}};
    for (const Case& c : cases) {
        EDIT_cameraview = c.from;
        EDIT_nextcamera();
        EXPECT_EQ(EDIT_cameraview, c.to) << c.from;
    }
}

// A saved slot of the fixture: name, carrier, word, choices and variants by slot.
Bytes savedslot(uint16_t word, int8_t carrier, const char* name, std::vector<std::pair<int, std::pair<int, int>>> picks,
                uint8_t row = 0)
{
    // Slots not named in picks keep choice 0 and variant 0, which is a valid pick. The zero fill
    // also ends the name, since only its letters are copied.
    Bytes s(EDIT_SLOTBYTES, 0);
    BYTES_putle16(s.data(), word);
    // A carrier of -1 is stored as 0xFF, the value for nobody.
    s[3] = static_cast<uint8_t>(carrier);
    std::memcpy(s.data() + EDIT_NAMEAT, name, std::strlen(name));
    for (const auto& [slot, pick] : picks) {
        s[EDIT_CHOICESAT + slot] = static_cast<uint8_t>(pick.first);
        s[EDIT_VARIANTSAT + slot] = static_cast<uint8_t>(pick.second);
    }
    s[EDIT_CLASSAT] = row;
    return s;
}

// A record is two zero bytes, the word with its low byte first, five receiver bytes and then the
// scripts in slot order. The last entry of a script has 0x80 added to its opcode: script 1, {1, 2}
// and {19}, becomes 01 02 93. In the pass play slots 1 and 3 run routes, which gives the receivers
// F1 and F3.
TEST_F(Editor, SavedPlaysBuildTheRecordsSummariesAndReceiverTablesWrittenByHand)
{
    // The six linemen each play script 6, a lone opcode 17, stored as 0x80 | 17 = 0x91.
    const Bytes block = {0x91, 0x91, 0x91, 0x91, 0x91, 0x91};
    struct Case {
        const char* what;
        Bytes slot;
        int32_t offence;
        Bytes record;  // then the six blocking linemen
        // One script id for each of the eleven slots, then the carrier: slot 1 in the run gives
        // 0x81, and its quarterback reads 0xFF. The pass play leaves that byte at 0 until its
        // receiver table is built.
        Bytes summary; // 28 bytes
    } cases[] = {
        {"a pass play",
         savedslot(0xA000, -1, "SLANT", {{0, {0, 1}}, {1, {2, 1}}, {3, {0, 0}}, {4, {2, 0}}}),
         1,
         {0, 0, 0x00, 0xA0, 0xF1, 0xF3, 0, 0, 0, 0x01, 0x02, 0x93, 0x8A, 60, 0, 0, 0x91, 0x8A, 40, 16, 0, 0x91},
         {2, 6, 7, 5, 7, 7, 7, 7, 7, 7, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a run to the back, the quarterback with his script",
         savedslot(0xC001, 1, "DIVE", {{1, {1, 1}}, {3, {2, 0}}, {4, {2, 0}}}),
         1,
         {0, 0, 0x01, 0xC0, 0, 0, 0, 0, 0, 0x0A, 12, 8, 0, 0x89, 0x0A, 12, 8, 0, 0x89, 0x91, 0x91, 0x91},
         {0xFF, 4, 7, 7, 7, 7, 7, 7, 7, 7, 7, 0x81, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a defence play keeps its kind bits",
         savedslot(0x8000, 0, "D", {{3, {0, 2}}, {4, {2, 0}}}),
         0,
         {0, 0, 0x00, 0x80, 0xF3, 0, 0, 0, 0, 0x01, 0x01, 0x93, 0x91, 0x91, 0x90, 8, 32, 0x91},
         {1, 7, 7, 8, 7, 7, 7, 7, 7, 7, 7, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled with 0xEE so that a byte the builders fail to write shows up; the unused tail of
        // the record must come out as zeros.
        Bytes record(EDIT_RECORDBYTES, 0xEE), summary(PLAYSUMMARY_BYTES, 0xEE);
        EDIT_buildplayrecord(c.slot.data(), record.data(), c.offence);
        Bytes expected = c.record;
        expected.insert(expected.end(), block.begin(), block.end());
        expected.resize(EDIT_RECORDBYTES, 0);
        EXPECT_EQ(record, expected);
        EDIT_buildsummary(c.slot.data(), summary.data());
        EXPECT_EQ(summary, c.summary);
    }
    // The pass play's receivers as the diagram reads them: places 4, 1, 2, 3, 5.
    Bytes record(EDIT_RECORDBYTES), summary(PLAYSUMMARY_BYTES);
    EDIT_buildplayrecord(cases[0].slot.data(), record.data(), 1);
    EDIT_buildsummary(cases[0].slot.data(), summary.data());
    // Must follow both builders, since it combines the record's receivers with the summary. The
    // places hold slot 7 for empty, 1, 3, empty and empty, each as slot << 12 | 0xFFF with the low
    // byte first, so slot 1 reads FF 1F. The quarterback's own byte becomes 0xFF.
    EDIT_buildreceivertable(record.data(), summary.data());
    const Bytes table = {0xFF, 6,    7,    5,    7,    7,    7,    7,    7,    7, 7, 5, 0x1F, 0xFF,
                         0x7F, 0xFF, 0x1F, 0xFF, 0x3F, 0xFF, 0x7F, 0xFF, 0x7F, 0, 0, 0, 0,    0};
    EXPECT_EQ(summary, table);
}

TEST_F(Editor, ABrokenSavedPlayIsBuiltEmptyWithAReport)
{
    // Each slot points just one thing outside the fixture: class row 3 of one row, choice 7 of a
    // receiver's three, variant 9 of group 0's two, and carrier 12 in a line-up of slots 0 to 10.
    for (const Bytes& slot : {savedslot(0xA000, -1, "ROW", {}, 3), savedslot(0xA000, -1, "CHOICE", {{3, {7, 0}}}),
                              savedslot(0xA000, -1, "VARIANT", {{0, {0, 9}}}), savedslot(0xC000, 12, "CARRIER", {})}) {
        Bytes record(EDIT_RECORDBYTES, 0xEE);
        EDIT_buildplayrecord(slot.data(), record.data(), 1);
        // Every saved word here has its top bit set, 0xA000 or 0xC000, so a clear bit shows that
        // the word was not simply copied over.
        EXPECT_EQ(record[3] & 0x80, 0) << "not a full play";
        EXPECT_EQ(reports("BROKEN"), 1u);
    }
}

// Ten entries of four bytes make 40 bytes a script. Eleven players need 440, and with the nine
// bytes ahead of the scripts the record is full at 449. A longer script limit or header would need
// a larger EDIT_RECORDBYTES.
TEST_F(Editor, TheLongestScriptsFillTheBufferAndNoMore)
{
    LibraryDesc longest = fixture();
    for (auto& script : longest.scripts)
        script.entries.assign(10, {10, 40, 16, 0});
    Bytes bytes = devdata::write_library(longest);
    ASSERT_TRUE(EDIT_uselibrary(bytes.data(), static_cast<uint32_t>(bytes.size())));
    // A buffer of its stated size exactly, so that any write past it is caught.
    auto buffer = std::make_unique<uint8_t[]>(EDIT_RECORDBYTES);
    const Bytes slot = savedslot(0xA000, -1, "LONG", {{1, {2, 0}}, {2, {2, 0}}, {3, {0, 0}}, {4, {0, 0}}});
    EDIT_buildplayrecord(slot.data(), buffer.get(), 1);
    // The returned end of the scripts must be the size of the buffer. The final entry has four
    // bytes, so its opcode sits at size - 4 and carries the 0x80 mark of a last entry.
    EXPECT_EQ(EDIT_appendscripts(slot.data(), buffer.get()), EDIT_RECORDBYTES);
    EXPECT_EQ(buffer[EDIT_RECORDBYTES - 4], 0x80 | 10) << "the last script's last entry ends the buffer";
}

// Adds the heap, data drive and playbooks for tests in which the editor reads the stock books. The
// library fixture is set up last and taken down first, so the heap outlives everything that was
// set up on it.
class EditorBooks : public Editor {
protected:
    void SetUp() override
    {
        heap_start(16 << 20, 4096);
        drive = std::make_unique<DataDrive>();
        Editor::SetUp();
    }
    void TearDown() override
    {
        Editor::TearDown();
        PLAY_freebooks();
        drive.reset();
        heap_stop(true);
    }
    std::unique_ptr<DataDrive> drive;
};

// The stock play supplies the receivers and their order. The low half of each result is his slot,
// and the high half is 3 if the edited play also sends him out, or 0 if not. For formation 0,
// stock receivers 4, 3, 8 and 1 against the play's own 3 and 1 give 04 33 08 31.
TEST_F(EditorBooks, ReceiversFollowTheFormationsFirstStockPassPlay)
{
    // Plays: 0 a pass in formation 1, 1 a run in 0, 2 and 3 passes in 0, 4 a pass in 1.
    auto pass = [](uint16_t formation, std::vector<uint8_t> receivers) {
        PlayScript p;
        p.word = static_cast<uint16_t>(0x2000 | formation);
        std::copy(receivers.begin(), receivers.end(), p.receivers);
        return p;
    };
    PlayScript run;
    run.word = 0x4000;
    install_books(book_of({FormationLayout{}, FormationLayout{}, FormationLayout{}},
                          {pass(1, {0xF8, 0xF9, 0xFA}), run, pass(0, {0xF4, 0xF3, 0xF8, 0xF1}), pass(0, {0xF9}),
                           pass(1, {0xF6, 0xF3})}),
                  book_of({FormationLayout{}}, {PlayScript{}}));
    GAME_play.offence = 0;
    struct Case {
        uint16_t formation;
        Bytes receivers, matched;
    } cases[] = {
        // Formation 0 takes play 2: its own receivers 3 and 1 kept (3), the others not.
        {0, {0xF3, 0xF1, 0, 0, 0}, {0x04, 0x33, 0x08, 0x31, 0x00}},
        // Formation 2 has no pass play: the remembered one, play 2 (play 0
        // does not count as remembered), not play 0.
        {2, {0xF8, 0, 0, 0, 0}, {0x04, 0x03, 0x38, 0x01, 0x00}},
        // Formation 1: play 0; matching twice gives the same.
        {1, {0x38, 0xF9, 0, 0, 0}, {0x38, 0x39, 0x0A, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        Bytes record(EDIT_RECORDBYTES, 0);
        BYTES_putle16(record.data() + 2, static_cast<uint16_t>(0xA000 | c.formation));
        std::copy(c.receivers.begin(), c.receivers.end(), record.begin() + 4);
        EDIT_matchreceivers(nullptr, record.data());
        EXPECT_EQ(Bytes(record.begin() + 4, record.begin() + 9), c.matched) << c.formation;
        // The second call reads its own output, so 3 must count as a mark just as F does, and 0
        // must stay unmarked. The third case also starts from an already matched 0x38.
        EDIT_matchreceivers(nullptr, record.data());
        EXPECT_EQ(Bytes(record.begin() + 4, record.begin() + 9), c.matched) << c.formation << " again";
    }
}

TEST_F(EditorBooks, AConvertedPlayIsReportedWithItsDigest)
{
    install_books(book_of({FormationLayout{}}, {PlayScript{}}), book_of({FormationLayout{}}, {PlayScript{}}));
    const Bytes slot = savedslot(0xA000, -1, "SLANT", {{3, {0, 1}}});
    const uint8_t* first = EDIT_convertplay(slot.data(), 0);
    // Copied before the second conversion, so the comparison still means something if both calls
    // return the same buffer.
    const Bytes once(first, first + EDIT_RECORDBYTES);
    auto taken = HOST_logtaken();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].rfind("EDITPLAY offence SLANT ", 0), 0u) << taken[0];
    // The text is followed by eight characters of digest and the line end.
    EXPECT_EQ(taken[0].size(), std::string("EDITPLAY offence SLANT ").size() + 8 + 1) << taken[0];
    const uint8_t* again = EDIT_convertplay(slot.data(), 0);
    EXPECT_EQ(Bytes(again, again + EDIT_RECORDBYTES), once);
    EXPECT_EQ(HOST_logtaken(), taken) << "the same play, the same digest";
}

// The panel's mouse keys over a quarterback in a run play, then the player
// keys stepping through the formation's position ids (slot 0 holds id 10).
TEST_F(EditorBooks, ThePanelsMouseKeysStepThePlayAndItsPlayers)
{
    FormationLayout formation;
    // The ids are shifted against the slots: slot 0 has id 10, slot 1 id 0 and slot 10 id 9. A key
    // that stepped by slot instead of id would therefore reach the wrong player.
    for (uint8_t slot = 0; slot < 11; ++slot)
        formation.ids[slot] = static_cast<uint8_t>((slot + 10) % 11);
    install_books(book_of({formation}, {PlayScript{}}), book_of({FormationLayout{}}, {PlayScript{}}));
    GAME_play.offence = 0;
    GAME_play.defence = 1;
    GAME_teams[0].currentformation = 0;
    newplay(EDIT_TYPERUN);
    EDIT_showplay(1, 0);
    ASSERT_EQ(EDIT_isshown(), 1);
    EXPECT_EQ(MOUSE_contextmode(), MOUSE_MODEEDITOR) << "the editor's pointer";
    EXPECT_EQ(EDIT_panel.player, 0);
    // The cases run on from one another. Keys 1 and 2 step the choice back and on, 3 and 4 the
    // variant, and 5 and 6 only move the marquee between 0 and 1. Group 1 has two variants, so
    // pressing 4 twice returns to 0. Keys 9 and 0 change nothing.
    struct Case {
        int32_t key, marquee, choice, variant;
    } cases[] = {{2, 0, 1, 0}, {4, 1, 1, 1}, {4, 1, 1, 0}, {5, 0, 1, 0}, {6, 1, 1, 0},
                 {1, 0, 0, 0}, {3, 1, 0, 1}, {9, 1, 0, 1}, {0, 1, 0, 1}};
    for (const Case& c : cases) {
        EDIT_hotspot(c.key);
        EXPECT_EQ(EDIT_panel.marquee, c.marquee) << c.key;
        EXPECT_EQ(choice(QB), c.choice) << c.key;
        EXPECT_EQ(variant(QB), c.variant) << c.key;
    }
    // Key 8 goes to the next id and 7 to the one before, wrapping. From slot 0 with id 10, 8 wraps
    // to id 0 in slot 1; 7 returns to id 10, and another 7 gives id 9 in slot 10.
    struct Step {
        int32_t key, player;
    } steps[] = {{8, 1}, {7, 0}, {7, 10}, {8, 0}};
    for (const Step& s : steps) {
        EDIT_hotspot(s.key);
        EXPECT_EQ(EDIT_panel.player, s.player) << s.key;
    }
    EDIT_showplay(0);
    EXPECT_EQ(MOUSE_contextmode(), -1) << "the pointer given back";
    // Key 2 would make the choice 1 if the panel were still open.
    EDIT_hotspot(2);
    EXPECT_EQ(choice(QB), 0) << "no panel, no keys";

    // Closed under the play-calling screen's pointer, the editor's goes once
    // it is on top again.
    EDIT_showplay(1, 0);
    MOUSE_pushcontext(0, MOUSE_MODEPLAYCALL);
    EDIT_showplay(0);
    EXPECT_EQ(MOUSE_contextmode(), MOUSE_MODEPLAYCALL);
    MOUSE_popcontext(MOUSE_MODEPLAYCALL);
    // Popping the play-calling pointer brings the editor's left-over one to the top, and this
    // frame call is what removes it.
    EDIT_practiceframe();
    EXPECT_EQ(MOUSE_contextmode(), -1);
}

} // namespace
