// The custom playbook editor: its limits and the profile's room, deleting
// lists with the links renumbered, the focus states, storing into the
// profile and rebuilding from it, what the prompt leaves, and the stored
// tables filtering a book as the play-calling screen then sees it.
#include "frontend/controls.h"
#include "game/state.h"
#include "game/team.h"
#include "host/log.h"
#include "platform/mode.h"
#include "plays/pbeditor.h"
#include "plays/profile.h"
#include "support/books.h"
#include "support/data_drive.h"
#include "support/heap_fixture.h"
#include "support/profiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int32_t BIGPLAY = 300; // past what one stored byte holds

// Families 0-10 (formation f) and a last one; family 0 has seven sets,
// the others six; set k of any family leads to play group 14 + k: set 0's
// fourteen plays 0-13, the others' play 20 + k and play 300.
support::PlaybookDesc book()
{
    // A link is an index into the group list, so family f's link 3 + f leads to g[3 + f], its
    // sets, and set k's link 14 + k leads to g[14 + k], its plays. The play-calling functions
    // count groups from 1, so they take link + 1.
    support::PlaybookDesc b;
    for (int32_t f = 0; f < 12; f++) {
        support::BookFormation form;
        form.prefix = "F" + std::to_string(f);
        form.label = "L" + std::to_string(f);
        b.formations.push_back(form);
    }
    // The bound is inclusive: 301 plays are made so that number 300 exists.
    for (int32_t i = 0; i <= BIGPLAY; i++) {
        support::BookPlay p;
        p.name = "P" + std::to_string(i);
        p.script.word = static_cast<uint16_t>(i % 2 ? 0x2000 : 0x4000);
        b.plays.push_back(p);
    }
    std::vector<std::vector<support::BookGroupItem>> g(21);
    g[0] = {{0, 3}};
    for (uint8_t f = 0; f <= 10; f++)
        g[1].push_back({f, static_cast<uint16_t>(3 + f)});
    // The last family shares family 0's sets. The editor does not offer it, which is why it counts
    // 11 stock formations out of 12.
    g[1].push_back({11, 3});
    g[2] = {{0, 3}};
    for (uint8_t f = 0; f <= 10; f++)
        for (uint8_t k = 0; k < (f == 0 ? 7 : 6); k++)
            g[3 + f].push_back({k, static_cast<uint16_t>(14 + k)});
    for (uint16_t p = 0; p < 14; p++)
        g[14].push_back({0, p});
    for (uint8_t k = 1; k <= 6; k++)
        g[14 + k] = {{k, static_cast<uint16_t>(20 + k)}, {k, BIGPLAY}};
    b.groups = g;
    return b;
}

// Runs the editor on a small made-up book and one profile, with the log captured so that refusals
// can be counted. The editor's tree and state are globals, and tests read them directly after each
// call.
class Pbed : public ::testing::Test {
protected:
    // The order matters: the heap comes before the books that live on it, and the profile is
    // selected and the book loaded before PBED_begin(), which rebuilds the tree from both.
    void SetUp() override
    {
        support::heap_start(16 << 20, 4096);
        drive = std::make_unique<support::DataDrive>();
        GAME_state = {};
        GAME_teams[0] = {};
        GAME_teams[1] = {};
        HOST_logcapture(true);
        support::make_profiles({"ALICE"});
        PROF_select(0);
        PLAY_freebooks();
        support::install_books(book(), book());
        PLAY_waitbook(0);
        PBED_state = {};
        PBED_begin();
    }
    // The books and the drive are released before the heap is stopped, and the global tree is
    // cleared so that no lists carry over.
    void TearDown() override
    {
        HOST_logcapture(false);
        PBED_tree = {};
        PROF_resetstore();
        support::books_release();
        drive.reset();
        support::heap_stop(true);
    }
    // Set s of family f with plays placed, one after another.
    static void build(int32_t f, int32_t s, std::initializer_list<int32_t> plays)
    {
        // The plays are positions in the set's stock list, not play numbers: position 0 of set 3
        // is play 23. A failed ASSERT returns from this helper only, and the calling test goes on.
        ASSERT_TRUE(PBED_addpath(f, s)) << f << " " << s;
        PBED_openplace(f, s);
        for (int32_t p : plays) {
            const uint32_t entry = PBED_customplays(f, s);
            // While a set is open its last item is the open place, so count - 1 is where the next
            // play goes; filling it adds a new open place behind it.
            ASSERT_TRUE(PBED_putplay(f, s, p, PBED_tree.lists[entry].count - 1)) << p;
        }
        // Closing drops the open place, so only real plays remain in the list.
        PBED_closeplace(f, s);
    }
    // A list's items as {formation, link} pairs.
    static std::vector<std::pair<int, int>> items(uint32_t entry)
    {
        std::vector<std::pair<int, int>> out;
        for (uint32_t i = 0; i < PBED_tree.lists[entry].count; i++)
            out.push_back({PBED_tree.lists[entry].items[i].formation, PBED_tree.lists[entry].items[i].link});
        return out;
    }
    static size_t reports(const char* part)
    {
        // Taking the log also empties it, so a second call sees only lines written after the
        // first. A test that looks for two messages from one action has to take the log once and
        // search its own copy.
        size_t n = 0;
        for (const std::string& line : HOST_logtaken())
            n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    std::unique_ptr<support::DataDrive> drive;
};

using Items = std::vector<std::pair<int, int>>;

TEST_F(Pbed, TheLimitsRefuse)
{
    EXPECT_EQ(PBED_stockformations(), 11) << "all but the root's last";
    // A tenth formation.
    for (int32_t f = 0; f < 9; f++)
        ASSERT_TRUE(PBED_addpath(f, 1));
    // Formation 9 is in the stock book, so the refusal comes from the nine already held and not
    // from an unknown number.
    EXPECT_FALSE(PBED_addpath(9, 1));
    EXPECT_EQ(PBED_tree.lists[PBED_FORMATIONENTRY].count, 9);
    EXPECT_EQ(PBED_customformation(9), -1);
    // A seventh set.
    for (int32_t s = 0; s < 6; s++)
        ASSERT_TRUE(PBED_addpath(0, s));
    const uint16_t lists = PBED_tree.count;
    EXPECT_FALSE(PBED_addpath(0, 6));
    EXPECT_EQ(PBED_tree.count, lists) << "nothing was added";

    // A 63rd list.
    PBED_tree.count = PBED_LISTS;
    // The count is forced to the table's limit instead of filling it. Formation 1 exists but its
    // set 0 does not, so the call would need one more list.
    EXPECT_FALSE(PBED_addpath(1, 0));
    EXPECT_EQ(PBED_tree.count, PBED_LISTS);
}

TEST_F(Pbed, ASetHoldsTwelvePlays)
{
    ASSERT_TRUE(PBED_addpath(0, 0));
    PBED_openplace(0, 0);
    const uint32_t entry = PBED_customplays(0, 0);
    for (int32_t p = 0; p < 12; p++) {
        const uint16_t count = PBED_tree.lists[entry].count;
        EXPECT_EQ(PBED_tree.lists[entry].items[count - 1].link, PBED_OPEN) << "an open place before play " << p;
        // The twelfth play takes the open place and no new one follows, because the list is full
        // at twelve items.
        ASSERT_TRUE(PBED_putplay(0, 0, p, count - 1));
    }
    EXPECT_EQ(PBED_tree.lists[entry].count, 12);
    EXPECT_EQ(PBED_realplays(entry), 12u) << "no open place";
    // A thirteenth play only overwrites.
    EXPECT_FALSE(PBED_putplay(0, 0, 12, 12));
    // Position 11 is the last valid one. Set 0 has fourteen stock plays, so its position 13 exists
    // and is play 13.
    EXPECT_TRUE(PBED_putplay(0, 0, 13, 11));
    EXPECT_EQ(PBED_tree.lists[entry].count, 12);
    EXPECT_EQ(PBED_tree.lists[entry].items[11].link, 13);
    // Removing one brings the open place back.
    PBED_removeplay(0, 0, 4);
    EXPECT_EQ(PBED_tree.lists[entry].count, 12);
    EXPECT_EQ(PBED_realplays(entry), 11u);
    EXPECT_EQ(PBED_tree.lists[entry].items[11].link, PBED_OPEN);
    EXPECT_EQ(PBED_tree.lists[entry].items[4].link, 5) << "the later plays moved down";
}

TEST_F(Pbed, APlayPastOneByteIsRefused)
{
    // Set 1's stock list is play 21 and then play 300, so position 1 is the one that does not fit
    // in a stored byte.
    ASSERT_TRUE(PBED_addpath(1, 1));
    PBED_openplace(1, 1);
    HOST_logtaken();
    EXPECT_FALSE(PBED_putplay(1, 1, 1, 0)) << "play 300";
    EXPECT_EQ(reports("CANNOT BE STORED"), 1u);
    EXPECT_TRUE(PBED_putplay(1, 1, 0, 0)) << "play 21";
    EXPECT_EQ(items(PBED_customplays(1, 1)), (Items{{1, 21}, {1, PBED_OPEN}}));
}

TEST_F(Pbed, AnAdditionPastTheProfilesRoomIsRefused)
{
    // 49 nodes: the formation list and 48 lists after it.
    HOST_logtaken();
    int32_t added = 0;
    bool refused = false;
    // A formation with six sets takes seven lists: one of sets and six of plays. Six formations
    // make 42, and the seventh's set list and first five sets make 48, so the 42nd addition is the
    // one refused.
    for (int32_t f = 0; f < 9 && !refused; f++)
        for (int32_t s = 0; s < 6 && !refused; s++) {
            if (PBED_addpath(f, s))
                added++;
            else
                refused = true;
        }
    EXPECT_TRUE(refused);
    EXPECT_EQ(PBED_tree.count - PBED_tree.base + 1, 49) << added;
    EXPECT_GE(reports("NO ROOM"), 1u);
    EXPECT_TRUE(PBED_fits(PBED_tree));

    // The node table's room, and the entries' one-byte first index (which
    // comes before the entry table's 588).
    struct Case {
        uint16_t lists, items;
        bool fits;
    };
    // The first two rows test the node limit, 48 lists plus the formation list. In the others the
    // last list's first index decides: with 22 lists of twelve it is 21 * 12 = 252, which a byte
    // holds, and with 23 it is 22 * 12 = 264, which it does not.
    const Case cases[] = {{48, 0, true}, {49, 0, false}, {22, 12, true}, {23, 12, false}};
    for (const Case& c : cases) {
        PbedTree t;
        t.base = PBED_BASE;
        t.count = static_cast<uint16_t>(PBED_BASE + c.lists);
        for (uint32_t e = PBED_BASE + 1; e <= t.count; e++)
            t.lists[e].count = c.items;
        EXPECT_EQ(PBED_fits(t), c.fits) << c.lists << " lists of " << c.items;
    }
}

TEST_F(Pbed, DeletingAListLowersTheLaterLinks)
{
    build(0, 0, {0});
    build(1, 0, {1});
    build(0, 1, {0});
    // Entries: 4 family 0's sets, 5 its set 0's plays, 6 family 1's sets, 7
    // its plays, 8 family 0's set 1's plays.
    ASSERT_EQ(PBED_tree.count, 8);
    // A link is the target's entry number less one, so family 0's sets in entry 4 are linked as 3
    // and family 1's in entry 6 as 5.
    EXPECT_EQ(items(PBED_FORMATIONENTRY), (Items{{0, 3}, {1, 5}}));
    EXPECT_EQ(items(4), (Items{{0, 4}, {1, 7}}));
    // Entry 5 goes and entries 6, 7 and 8 become 5, 6 and 7. Group links past the removed list
    // drop by one, 5 to 4 and 7 to 6, while the 3 that points before it stays.
    PBED_deleteset(0, 0);
    EXPECT_EQ(PBED_tree.count, 7);
    EXPECT_EQ(items(PBED_FORMATIONENTRY), (Items{{0, 3}, {1, 4}}));
    EXPECT_EQ(items(4), (Items{{1, 6}}));
    EXPECT_EQ(items(5), (Items{{0, 5}}));
    EXPECT_EQ(items(7), (Items{{1, 21}})) << "play links are not groups";
    // Slot 1 shows the same tree.
    EXPECT_EQ(PLAY_groupcount(1, PBED_FORMATIONENTRY), 2u);
    // Entry 5 now holds family 1's sets, and its link 5 leads to the plays in entry 6.
    EXPECT_EQ(PLAY_groupitem(1, 5, 0).link, 5);

    // Deleting a formation's only set removes the formation.
    PBED_deleteset(1, 0);
    EXPECT_EQ(PBED_customformation(1), -1);
    EXPECT_EQ(items(PBED_FORMATIONENTRY), (Items{{0, 3}}));
    // Family 1's set list and play list both went, leaving entry 4 for family 0's sets and entry 5
    // for its set 1.
    EXPECT_EQ(PBED_tree.count, 5);
    // And deleting a formation takes its sets' lists.
    PBED_deleteformation(0);
    EXPECT_TRUE(PBED_empty());
    EXPECT_EQ(PBED_tree.lists[PBED_FORMATIONENTRY].count, 0);
}

TEST_F(Pbed, TheFocusStates)
{
    constexpr int32_t U = UI_UP, D = UI_DOWN, R = UI_RIGHT, E = UI_SELECT, X = UI_ESC, T = UI_BUTTON5;
    struct Case {
        const char* what;
        std::initializer_list<int32_t> codes;
        int32_t focus, formation, set;
        Items plays; // of the chosen set
    };
    // ENTER goes from formations to sets, to the stock plays, to the places; one more ENTER puts
    // the play down and returns to the stock. In "a play placed" RIGHT first moves to stock play
    // 1, so the set ends with play 1 and a new open place.
    const Case cases[] = {
        {"toggles", {T}, PBED_FOCUSFORMATIONSRED, 0, 0, {}},
        {"formations wrap", {U}, PBED_FOCUSFORMATIONS, 10, 0, {}},
        {"ENTER: the sets", {E}, PBED_FOCUSSETS, 0, 0, {}},
        {"ENTER on a set: its plays, one open place", {E, D, E}, PBED_FOCUSSTOCK, 0, 1, {{1, PBED_OPEN}}},
        {"ESC from an empty set removes it", {E, E, X}, PBED_FOCUSSETS, 0, 0, {}},
        {"a play placed", {E, E, R, E, E}, PBED_FOCUSSTOCK, 0, 0, {{0, 1}, {0, PBED_OPEN}}},
        {"ESC keeps the set without its open place", {E, E, E, E, X}, PBED_FOCUSSETS, 0, 0, {{0, 0}}},
        {"red places remove", {E, E, E, E, T, E}, PBED_FOCUSPLACERED, 0, 0, {{0, PBED_OPEN}}},
        {"red back to the stock", {E, E, T, T}, PBED_FOCUSSTOCK, 0, 0, {{0, PBED_OPEN}}},
        {"ESC from a place back to the stock", {E, E, E, X}, PBED_FOCUSSTOCK, 0, 0, {{0, PBED_OPEN}}},
    };
    for (const Case& c : cases) {
        // Nothing is stored in this test, so PBED_begin() gives an empty tree and each row starts
        // from the first formation.
        PBED_state = {};
        PBED_begin();
        for (int32_t code : c.codes)
            PBED_event(code);
        EXPECT_EQ(PBED_state.focus, c.focus) << c.what;
        EXPECT_EQ(PBED_state.formation, c.formation) << c.what;
        EXPECT_EQ(PBED_state.set, c.set) << c.what;
        const uint32_t entry = PBED_customplays(c.formation, c.set);
        // Entry 0 means that the set has no list, which is compared as an empty one.
        EXPECT_EQ(entry != 0 ? items(entry) : Items{}, c.plays) << c.what;
    }
}

TEST_F(Pbed, StoringAndEnteringAgainShowsTheSameTree)
{
    // Family 2 is begun, left for family 0 and then continued, so its second play list lies after
    // family 0's lists. This shows that the tables follow the order of adding and not the order of
    // families.
    build(2, 3, {0});
    build(0, 0, {5, 2, 9});
    build(2, 1, {0});
    PBED_store();
    EXPECT_EQ(PROF_customcount(), 6);
    EXPECT_EQ(PROF_current()->bytes[PROF_CUSTOMBASEAT], 2);
    EXPECT_EQ(PROF_customflag(), 1);
    // Node 0 the formations; then the lists in table order.
    const uint8_t nodes[] = {2, 0, 2, 2, 1, 4, 1, 5, 3, 6, 1, 9};
    // Each entry is a formation or set number and a link. A link to a list is its node plus the
    // base 2, so {0, 5} leads to node 3, family 0's sets; in a play list the link is the play
    // number, as in {3, 23}.
    const uint8_t entries[] = {2, 3, 0, 5, 3, 4, 1, 7, 3, 23, 0, 6, 0, 5, 0, 2, 0, 9, 1, 21};
    EXPECT_EQ(0, std::memcmp(PROF_customnodes(), nodes, sizeof nodes));
    EXPECT_EQ(0, std::memcmp(PROF_customentries(), entries, sizeof entries));

    PBED_begin();
    EXPECT_EQ(items(PBED_FORMATIONENTRY).size(), 2u);
    EXPECT_EQ(PBED_tree.lists[PBED_FORMATIONENTRY].items[0].formation, 2) << "in the same order";
    EXPECT_EQ(items(PBED_customplays(0, 0)), (Items{{0, 5}, {0, 2}, {0, 9}}));
    EXPECT_EQ(items(PBED_customplays(2, 3)), (Items{{3, 23}}));
    EXPECT_EQ(items(PBED_customplays(2, 1)), (Items{{1, 21}}));
    // Stored again and entered again: the same tree (the lists now in the
    // order the rebuild walked them).
    PBED_store();
    PBED_begin();
    EXPECT_EQ(items(PBED_customplays(0, 0)), (Items{{0, 5}, {0, 2}, {0, 9}}));
    EXPECT_EQ(items(PBED_FORMATIONENTRY).size(), 2u);
    // Set 0 was not chosen for formation 2. Set 1 was added after set 3, so its position is 1.
    EXPECT_EQ(PBED_customset(2, 0), -1);
    EXPECT_EQ(PBED_customset(2, 1), 1);
}

TEST_F(Pbed, WhatTheBookLacksIsDroppedAtTheRebuild)
{
    build(1, 2, {0});
    PBED_store();
    // Formation 1's entry names formation 11 (the last family's, never
    // offered), and the play a stock play the set lacks.
    uint8_t* entries = PROF_customentries();
    HOST_logtaken();
    entries[2 * 2 + 1] = 99; // the play
    PBED_begin();
    EXPECT_TRUE(PBED_empty()) << "the set lost its only play, and the formation its only set";
    EXPECT_EQ(reports("PLAY 99 DROPPED"), 1u);
    // Play 22 is put back so that the formation number is the only thing wrong in the second
    // rebuild.
    entries[2 * 2 + 1] = 22;
    entries[0] = 11;
    PBED_begin();
    EXPECT_TRUE(PBED_empty());
    EXPECT_EQ(reports("FORMATION 11 DROPPED"), 1u);
}

TEST_F(Pbed, AStoredListOfElevenFormationsKeepsNine)
{
    build(0, 0, {0});
    PBED_store();
    // Node 0 names formations 0-10, formation f's node 1 + f its set 0,
    // whose node 12 + f its play f (links are nodes + the base 2).
    uint8_t* nodes = PROF_customnodes();
    uint8_t* entries = PROF_customentries();
    constexpr uint8_t FORMATIONS = 11;
    nodes[0] = FORMATIONS;
    nodes[1] = 0;
    for (uint8_t f = 0; f < FORMATIONS; f++) {
        entries[2 * f] = f;
        entries[2 * f + 1] = static_cast<uint8_t>(2 + 1 + f);
        nodes[2 * (1 + f)] = 1;
        nodes[2 * (1 + f) + 1] = static_cast<uint8_t>(FORMATIONS + f);
        entries[2 * (FORMATIONS + f)] = 0;
        entries[2 * (FORMATIONS + f) + 1] = static_cast<uint8_t>(2 + 12 + f);
        nodes[2 * (12 + f)] = 1;
        nodes[2 * (12 + f) + 1] = static_cast<uint8_t>(2 * FORMATIONS + f);
        entries[2 * (2 * FORMATIONS + f)] = 0;
        entries[2 * (2 * FORMATIONS + f) + 1] = f;
    }
    // The count covers the formation node, eleven set lists and eleven play lists, 23 in all.
    PROF_setcustomcount(1 + 2 * FORMATIONS);
    HOST_logtaken();
    PBED_begin();
    const PbedList& formations = PBED_tree.lists[PBED_FORMATIONENTRY];
    ASSERT_EQ(formations.count, PBED_FORMATIONS);
    for (uint8_t f = 0; f < PBED_FORMATIONS; f++) {
        EXPECT_EQ(formations.items[f].formation, f);
        EXPECT_EQ(items(PBED_customplays(f, 0)), (Items{{0, f}})) << f;
    }
    // The two values joined by OR are 0 only if both are, so one check covers the whole item.
    for (uint32_t i = PBED_FORMATIONS; i < PBED_ITEMS; i++)
        EXPECT_EQ(formations.items[i].formation | formations.items[i].link, 0) << "nothing past the list: " << i;
    EXPECT_EQ(PBED_tree.count, PBED_BASE + 2 * PBED_FORMATIONS) << "a set list and a play list each";
    // The log is taken once because both messages are searched for and taking it empties it.
    const std::vector<std::string> log = HOST_logtaken();
    for (const char* dropped : {"FORMATION 9 DROPPED", "FORMATION 10 DROPPED"})
        EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                [&](const std::string& line) { return line.find(dropped) != std::string::npos; }),
                  1)
            << dropped;
}

TEST_F(Pbed, ThePromptLeavesTheProfileAsItWasUnlessUpdated)
{
    build(0, 0, {1});
    PBED_store();
    // The stored bytes are the yardstick: any difference after an answer means that the prompt
    // wrote to the profile.
    uint8_t kept[PROF_BYTES];
    std::memcpy(kept, PROF_current()->bytes, PROF_BYTES);
    struct Case {
        const char* what;
        bool empty;
        int32_t answer;
        bool leaves, stores;
    };
    // The answer is the button's position, and the buttons depend on the tree. An empty tree has
    // EXIT and CANCEL, so 1 stays; otherwise there are UPDATE, KEEP PREVIOUS and CANCEL, so 1
    // leaves without storing. ESC comes as -1.
    const Case cases[] = {
        {"EXIT on an empty tree", true, 0, true, false},  {"CANCEL on an empty tree", true, 1, false, false},
        {"ESC on an empty tree", true, -1, false, false}, {"UPDATE", false, 0, true, true},
        {"KEEP PREVIOUS", false, 1, true, false},         {"CANCEL", false, 2, false, false},
    };
    for (const Case& c : cases) {
        // UPDATE changes the profile, so each case starts from the kept bytes before the tree is
        // rebuilt from them.
        std::memcpy(PROF_current()->bytes, kept, PROF_BYTES);
        PBED_state = {};
        PBED_begin();
        // The stored tree holds formation 0 alone, so deleting it leaves nothing. The other branch
        // adds formation 3, so the tree differs from the stored one and an update shows in the
        // bytes.
        if (c.empty)
            PBED_deleteformation(0);
        else
            build(3, 0, {3});
        PBED_answer(c.answer);
        EXPECT_EQ(PBED_state.leaving, c.leaves) << c.what;
        EXPECT_EQ(std::memcmp(kept, PROF_current()->bytes, PROF_BYTES) != 0, c.stores) << c.what;
    }
}

TEST_F(Pbed, TheStoredTablesFilterTheBook)
{
    build(2, 3, {0});
    build(0, 0, {5, 2});
    PBED_store();
    // The editor's tree is cleared so that what follows can come only from the profile's stored
    // tables.
    PBED_tree = {};
    // A game with ALICE on team 0 reads the book through her tables.
    PLAY_freebooks();
    // The profile has to be tied to the team before the book is loaded again, since the filtering
    // happens as the book is read.
    GAME_teams[0].profileflags = 1;
    GAME_teams[0].profileslot = 0;
    support::books_release();
    support::books_setfolder(drive->folder());
    support::install_books(book(), book());
    PLAY_waitbook(0);
    std::vector<int> families;
    for (uint32_t i = 0; i < PLAY_groupcount(0, 2); i++)
        families.push_back(PLAY_groupitem(0, 2, i).formation);
    // Formation 2 was stored first, yet the families come out in the book's own order.
    EXPECT_EQ(families, (std::vector<int>{0, 2, 11})) << "the chosen families and the last";
    const GroupItem f0 = PLAY_groupitem(0, 2, 0);
    ASSERT_EQ(PLAY_groupcount(0, f0.link + 1u), 1u);
    const GroupItem set = PLAY_groupitem(0, f0.link + 1u, 0);
    ASSERT_EQ(PLAY_groupcount(0, set.link + 1u), 2u);
    // Within a set the player's order is kept: play 5 was placed before play 2 and comes first.
    EXPECT_EQ(PLAY_groupitem(0, set.link + 1u, 0).link, 5);
    EXPECT_EQ(PLAY_groupitem(0, set.link + 1u, 1).link, 2);
}

} // namespace
