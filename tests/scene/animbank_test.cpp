// The bank cache: fixed-slot requests, resident loads, the check of a bank
// when its slot becomes ready, variant lists and the selectors.
#include "scene/anim_fixture.h"

#include "game/state.h"
#include "game/team.h"

#include <array>
#include <cstring>

namespace {

using animtest::AnimTest;
using animtest::Character;

// Drives the bank cache from a test archive: fixed slots 0 to 3 are filled by requests, and
// resident banks take the slots from 4 on. A requested bank is read in the background, so the
// tests wait for the reads, and it becomes ready only when a later query checks it. Ready banks
// then supply the variant lists from which the selectors choose. The slots, the game clock that
// stamps them, the random seed and the play state are global, so tests set what they depend on and
// put the play state back.
class AnimBanks : public AnimTest {};

// The four fixed slots (categories 0x09, 0x08, 0x08, 0x36) as a case sets
// them, then one request.
TEST_F(AnimBanks, RequestPicksTheFixedSlot)
{
    // What a fixed slot holds before the request; category and buffer size stay as open() set
    // them.
    struct Slot {
        uint16_t bank;
        uint8_t state;
        int32_t counter;
        uint8_t users;
        uint32_t stamp;
    };
    constexpr Slot EMPTY = {ANIM_NOBANK, SLOT_EMPTY, 0, 0, 0};
    struct Case {
        const char* name;
        Slot slots[4];
        uint32_t bank, mask;
        uint32_t result;
        uint32_t stamp; // of the result slot afterwards
    };
    // A slot qualifies when its category shares a bit with the mask, so 0x08 takes 0x09 and 0x08
    // but not 0x36. Slots with users, or still loading with a read counter of 0, are passed over,
    // and the smallest stamp among the rest wins. A bank already held by a fixed slot is found
    // first, without regard to the mask.
    const Case cases[] = {
        {"a hit only refreshes the stamp, whatever the mask",
         {EMPTY, {5, SLOT_READY, 0, 0, 3}, EMPTY, EMPTY},
         5,
         0x36,
         1,
         100},
        {"a hit while loading", {{5, SLOT_LOADING, 0, 0, 3}, EMPTY, EMPTY, EMPTY}, 5, 0x08, 0, 100},
        {"mask 0x08 takes category 0x09 too, first on equal stamps", {EMPTY, EMPTY, EMPTY, EMPTY}, 5, 0x08, 0, 100},
        {"mask 0x01 only the first", {EMPTY, EMPTY, EMPTY, EMPTY}, 5, 0x01, 0, 100},
        {"mask 0x36 only the fourth", {EMPTY, EMPTY, EMPTY, EMPTY}, 9, 0x36, 3, 100},
        {"smallest stamp wins",
         {{4, SLOT_READY, 0, 0, 7}, {8, SLOT_READY, 0, 0, 2}, {9, SLOT_READY, 0, 0, 5}, EMPTY},
         5,
         0x08,
         1,
         100},
        {"a slot with users is no candidate",
         {{4, SLOT_READY, 0, 1, 7}, {8, SLOT_READY, 0, 2, 2}, {9, SLOT_READY, 0, 0, 5}, EMPTY},
         5,
         0x08,
         2,
         100},
        {"a loading slot waits for its read counter",
         {{4, SLOT_LOADING, 0, 0, 1}, {8, SLOT_LOADING, 1, 0, 2}, {9, SLOT_READY, 0, 0, 5}, EMPTY},
         5,
         0x08,
         1,
         100},
        {"every fixed slot in use gives 255",
         {{4, SLOT_READY, 0, 1, 1}, {8, SLOT_READY, 0, 1, 2}, {9, SLOT_READY, 0, 1, 5}, {15, SLOT_READY, 0, 1, 5}},
         5,
         0x08,
         255,
         0},
        {"an empty entry is never read", {EMPTY, EMPTY, EMPTY, EMPTY}, 40, 0x08, 255, 0},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The request of the case before may still be reading in the background; finishing it late
        // would change the slot fields set below.
        ARC_waitreads(0);
        for (uint32_t s = 0; s < 4; ++s) {
            AnimSlot& slot = ANIM_slots[s];
            slot.bank = c.slots[s].bank;
            slot.state = c.slots[s].state;
            slot.readcounter = c.slots[s].counter;
            slot.users = c.slots[s].users;
            slot.stamp = c.slots[s].stamp;
        }
        // Later than the preset stamps, so a refreshed stamp can be told from an old one.
        DISP_gameticks = 100;
        const uint32_t result = ANIM_request(c.bank, c.mask);
        EXPECT_EQ(result, c.result);
        // 255 means that no slot was given and must not be used as an index.
        if (result == 255) continue;
        EXPECT_EQ(ANIM_slots[result].stamp, c.stamp);
        EXPECT_EQ(ANIM_slots[result].bank, c.bank);
    }
    ARC_waitreads(0);
}

// A request empties every slot that held the winner's old bank, reads the
// new one in the background, and the first query makes it ready.
TEST_F(AnimBanks, RequestedBankBecomesReadyAtTheFirstQuery)
{
    open();
    // The request below stamps slot 0 with this time, which leaves slot 1 as the older choice when
    // bank 5 is requested.
    DISP_gameticks = 50;
    ASSERT_EQ(ANIM_loadresident(5), 4u);
    EXPECT_EQ(ANIM_slots[4].state, SLOT_READY);
    EXPECT_EQ(ANIM_request(4, 0x08), 0u);
    ARC_waitreads(0);
    // A finished read only raises the counter; the slot stays in the loading state until a query
    // checks the bank.
    EXPECT_EQ(ANIM_slots[0].state, SLOT_LOADING);
    EXPECT_EQ(ANIM_slots[0].readcounter, 1);
    Character c;
    ANIM_variants(&c.object, 7);
    EXPECT_EQ(ANIM_slots[0].state, SLOT_READY);
    EXPECT_EQ(ANIM_variantlist->count, 1);
    uint16_t bank = 0;
    uint16_t mask = 0;
    ANIM_slotinfo(0, &bank, &mask);
    EXPECT_EQ(bank, 4);
    EXPECT_EQ(mask, 0x09);
    EXPECT_EQ(ANIM_fixedslots(), 4u);
    // The least recently used slot takes the next bank; the resident copy stays.
    EXPECT_EQ(ANIM_request(4, 0x01), 0u);
    // Bank 5 is already resident in slot 4, yet that is no hit: requests look for a bank among the
    // fixed slots only, so a second copy is loaded.
    EXPECT_EQ(ANIM_request(5, 0x08), 1u);
    ARC_waitreads(0);
    EXPECT_EQ(ANIM_slots[4].bank, 5);
}

TEST_F(AnimBanks, SetupLoadsTheResidentBanks)
{
    writearchive();
    ANIM_setup();
    const uint16_t expected[] = {5, 0, 4, 15, 8, 9, 16, 20, 21, 22};
    for (uint32_t i = 0; i < 10; ++i)
        EXPECT_EQ(ANIM_slots[4 + i].bank, expected[i]) << i;
    // Residents need no wait or query: they are ready as soon as ANIM_setup returns.
    for (uint32_t s = 4; s < 14; ++s)
        EXPECT_EQ(ANIM_slots[s].state, SLOT_READY) << s;
    EXPECT_EQ(ANIM_loadresident(17), 14u);
    EXPECT_EQ(ANIM_loadresident(18), 15u);
    // The result 16 is one past the last slot, so a caller has to compare it with the slot count
    // before indexing.
    EXPECT_EQ(ANIM_loadresident(19), 16u); // no dynamic slot left: the slot count
    EXPECT_TRUE(reports().empty());
    // Every new character starts standing on bank 5.
    Character c;
    ANIM_initcharacter(&c.object);
    EXPECT_EQ(c.state().slot, 4);
    EXPECT_EQ(c.state().key, 54);
    EXPECT_EQ(c.state().frame, 0);
    // A single newly started character counts as two users of its slot.
    EXPECT_EQ(ANIM_slotusers(4), 2);
}

TEST_F(AnimBanks, LoadIntoRefusesABankLargerThanTheSlot)
{
    devdata::AnimBankSpec big = animtest::scriptbank({{devdata::anim_header(16), 0, devdata::anim_op(0xBF)}});
    // The added frames push the bank past the 4000 bytes of slot 3 while it still fits the 15000
    // of slot 1.
    big.frames.resize(40);
    entries[30] = devdata::make_animbank(big);
    // Makes sure the bank really is too large, since otherwise the refusal below would be tested
    // with a bank that fits.
    ASSERT_GT(entries[30].size(), 4000u);
    open();
    ANIM_loadinto(3, 30);
    EXPECT_EQ(ANIM_slots[3].state, SLOT_EMPTY);
    EXPECT_EQ(ANIM_slots[3].bank, ANIM_NOBANK);
    EXPECT_EQ(reports(), (std::vector<std::string>{"ANIM_loadinto - BANK 30 DOES NOT FIT\n"}));
    ANIM_loadinto(1, 30);
    ARC_waitreads(0);
    // The argument packs the slot in the upper 16 bits and the frame in the lower ones, here frame
    // 2 of slot 1. Asking for a pose is also a query, so it makes the loaded slot ready.
    EXPECT_EQ(ANIM_makepose(1u << 16 | 2), 1u << 16 | 2);
    EXPECT_EQ(ANIM_slots[1].state, SLOT_READY);
}

TEST_F(AnimBanks, VariantListKeepsTheFirstThirty)
{
    devdata::AnimBankSpec big = animtest::scriptbank({{devdata::anim_header(16), 0, devdata::anim_op(0xBF)}});
    big.clips[0].variants.clear();
    // The first key byte numbers the variants, and two banks with 20 each offer 40 for a list of
    // 30.
    for (uint8_t v = 0; v < 20; ++v)
        big.clips[0].variants.push_back({0, {v, 0, 0, 0}});
    entries[30] = devdata::make_animbank(big);
    entries[31] = entries[30];
    open();
    ANIM_loadresident(30);
    ANIM_loadresident(31);
    Character c;
    const AnimVariantList* list = ANIM_variants(&c.object, 1);
    ASSERT_EQ(list->count, 30);
    EXPECT_EQ(list->items[19].slot, 4);
    // Slots are gathered in rising order: the first 20 items come from slot 4 and the last 10 from
    // slot 5, so item 29 is that bank's variant 9.
    EXPECT_EQ(list->items[20].slot, 5);
    EXPECT_EQ(list->items[29].index, 9);
    uint32_t slot = 0;
    uint32_t variant = 0;
    // Turns a place in the list into a slot and the variant's number within its bank: 25 - 20 = 5.
    ANIM_variantslot(25, &slot, &variant);
    EXPECT_EQ(slot, 5u);
    EXPECT_EQ(variant, 5u);
    // Another skeleton sees none.
    c.state().skeleton = 1;
    EXPECT_EQ(ANIM_variants(&c.object, 1)->count, 0);
}

// Banks whose counts or offsets point past the entry are refused when their
// slot would become ready.
TEST_F(AnimBanks, HostileBanksAreRefused)
{
    // Records where the parts of the good bank lie, so each case can overwrite exactly one field.
    devdata::AnimBankLayout layout;
    const std::vector<uint8_t> good =
        devdata::make_animbank(animtest::scriptbank({{devdata::anim_header(16), 0, devdata::anim_op(0xBF)}}), &layout);
    struct Case {
        const char* name;
        uint32_t at;
        uint32_t value;
        int bytes;
    };
    // The first clip record follows the table's 4-byte count; its list offset is at byte 4 and its
    // variant offset at byte 8.
    const uint32_t clip = layout.clips + 4;
    const uint32_t variants = BYTES_le32(good.data() + clip + 8);
    // Each case breaks a single count, offset or index in an otherwise good bank. The offsets of
    // size - 2 begin inside the entry but leave only two bytes there, so testing the start alone
    // would let them through.
    const Case cases[] = {
        {"frame count past the entry", 4, 0xFFFF, 2},
        {"frame offset past the entry", layout.frames - 4, 0xFFFFFF00u, 4},
        {"held records past the entry", layout.frames, 0xFFFF, 2},
        {"clip table past the entry", 8, 0x7FFFFFFF, 4},
        {"clip count past the entry", layout.clips, 0x10000000, 4},
        {"script table past the entry", 12, static_cast<uint32_t>(good.size()) - 2, 4},
        {"script offset past the entry", layout.scripts + 4, static_cast<uint32_t>(good.size()), 4},
        {"skeleton table cut", 16, static_cast<uint32_t>(good.size()) - 100, 4},
        {"variant count past the entry", variants, 0xFFFFFFFF, 4},
        {"script index past the table", variants + 4, 7, 2},
        {"clip list past the entry", clip + 4, static_cast<uint32_t>(good.size()) - 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bad = good;
        // Writes the value low byte first, over as many bytes as the field has.
        for (int i = 0; i < c.bytes; ++i)
            bad[c.at + i] = static_cast<uint8_t>(c.value >> (8 * i));
        entries[30] = bad;
        open();
        // The slot number comes back even for a refused bank; the refusal shows only in the slot's
        // state and its missing buffer.
        EXPECT_EQ(ANIM_loadresident(30), 4u);
        EXPECT_EQ(ANIM_slots[4].state, SLOT_EMPTY);
        EXPECT_EQ(ANIM_slots[4].buffer, nullptr);
        EXPECT_EQ(reports(), (std::vector<std::string>{"ANIM_fixbank - BAD BANK\n"}));
        // With no usable bank in the cache, starting, updating and playing a character must still
        // return, and play reports 0.
        Character ch;
        ANIM_initcharacter(&ch.object);
        ANIM_update(nullptr, 1);
        EXPECT_EQ(ANIM_play(&ch.object, 1, nullptr), 0);
        // The next case opens the cache again, so this one has to be closed first.
        ANIM_closebank();
    }
    // A truncated entry.
    entries[30] = std::vector<uint8_t>(good.begin(), good.begin() + 12);
    // Twelve bytes end before the script and skeleton table offsets at bytes 12 and 16, so even
    // the header is cut.
    open();
    ANIM_loadresident(30);
    EXPECT_EQ(ANIM_slots[4].state, SLOT_EMPTY);
}

// ---- selectors ---------------------------------------------------------------------------

struct Picked {
    // Start value that no test uses as a key, so bytes written by the hook stand out.
    uint8_t key[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    AnimActorView view = {0, 0, 0, 0, -1};
};
// The hooks are lambdas without captures and cannot reach the fixture, so they go through this
// pointer. It must be set before a selector or ANIM_play runs them.
Picked* picked = nullptr;

// Gives each selector test a single resident bank whose clip 1 has the variants the test lists; a
// selector's result is the place in that list. The actor hooks read the test's view and store the
// chosen key in pick.
class AnimSelectors : public AnimTest {
protected:
    // One bank with clip 1 whose variants carry the given key bytes.
    void variants(const std::vector<std::array<uint8_t, 4>>& keys)
    {
        devdata::AnimBankSpec bank = animtest::scriptbank({{devdata::anim_header(16), 0, devdata::anim_op(0xBF)}});
        bank.clips[0].variants.clear();
        for (const auto& k : keys)
            bank.clips[0].variants.push_back({0, {k[0], k[1], k[2], k[3]}});
        entries[30] = devdata::make_animbank(bank);
        open();
        ANIM_loadresident(30);
        list = ANIM_variants(&c.object, 1);
        picked = &pick;
        ANIM_actorhooks = {[](ActorRecord*, AnimActorView* out) { *out = picked->view; },
                           [](ActorRecord*, const uint8_t key[4]) { std::memcpy(picked->key, key, 4); }};
    }
    AnimContext context(int16_t a, int16_t b, int16_t cc, int16_t d)
    {
        // The address only stands in for an actor: the hooks ignore their actor argument and use
        // picked instead. In the parameters, -1 means that no particular value is wanted.
        return {reinterpret_cast<ActorRecord*>(&pick), 0, {a, b, cc, d}};
    }
    Character c;
    const AnimVariantList* list = nullptr;
    Picked pick;
};

TEST_F(AnimSelectors, BestVariantScoresAndBreaksTiesWithTheGenerator)
{
    variants({{0, 0, 0, 0}, {1, 2, 0, 0}, {1, 2, 3, 0}, {1, 2, 3, 0}, {9, 9, 9, 9}});
    // The one tie (variants 2 and 3) draws once.
    AnimContext ctx = {};
    for (uint32_t seed : {1u, 2u, 3u, 12345u}) {
        RAND_setseed(seed);
        const bool third = RAND_range(100) < 50;
        // The draw is made once to learn its outcome, then the seed is set again so the selector
        // meets the same number. A selector that drew more or less often, or earlier, would fall
        // out of step.
        RAND_setseed(seed);
        ctx = context(1, 2, 3, -1);
        EXPECT_EQ(ANIM_selectdefault(list, &ctx), third ? 3 : 2) << seed;
    }
    // The chosen variant's key bytes land in the actor.
    ctx = context(9, -1, -1, -1);
    // Only the last variant starts with 9, so no tie arises and its four bytes must reach the
    // actor through the hook.
    ASSERT_EQ(ANIM_play(&c.object, 1, &ctx), 1);
    EXPECT_EQ(std::vector<uint8_t>(pick.key, pick.key + 4), (std::vector<uint8_t>{9, 9, 9, 9}));
    EXPECT_EQ(c.state().key, 1);
    // Unknown key: nothing started.
    EXPECT_EQ(ANIM_play(&c.object, 2, &ctx), 0);
}

// A match on the first byte outweighs closeness on the second: wanted 1, 7 takes {1, 0} although
// {0, 5} is nearer to 7. With equal first bytes the nearest second byte wins, so 0, 9 takes 5.
TEST_F(AnimSelectors, SideSelectorWeighsTheSecondByte)
{
    variants({{0, 0, 0, 0}, {0, 2, 0, 0}, {0, 5, 0, 0}, {1, 0, 0, 0}});
    struct Case {
        int16_t first, second;
        int32_t expected;
    };
    for (Case k : {Case{0, 9, 2}, Case{0, 0, 0}, Case{1, 7, 3}, Case{0, 2, 1}}) {
        AnimContext ctx = context(k.first, k.second, -1, -1);
        EXPECT_EQ(ANIM_selectside(list, &ctx), k.expected) << k.first << " " << k.second;
    }
}

TEST_F(AnimSelectors, PastFocusAndZeroSetTheFirstWantedValue)
{
    variants({{0, 0, 0, 0}, {1, 0, 0, 0}});
    GAME_play.ballspotx = 1000;
    pick.view.x = 1001;
    // The selector writes its own first wanted value into the context, so a new one is built
    // before each call.
    AnimContext ctx = context(-1, -1, -1, -1);
    EXPECT_EQ(ANIM_selectpast(list, &ctx), 1);
    // Being level with the ball spot does not count as past it; x has to be greater.
    pick.view.x = 1000;
    ctx = context(-1, -1, -1, -1);
    EXPECT_EQ(ANIM_selectpast(list, &ctx), 0);
    pick.view.focus = 1;
    ctx = context(-1, -1, -1, -1);
    EXPECT_EQ(ANIM_selectfocus(list, &ctx), 1);
    ctx = context(-1, -1, -1, -1);
    EXPECT_EQ(ANIM_selectzero(list, &ctx), 0);
    EXPECT_EQ(ctx.params[0], 0);
    GAME_play.ballspotx = 0;
}

TEST_F(AnimSelectors, WeightedSelectorReadsTheGameSituation)
{
    variants({{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 1, 1}, {1, 2, 3, 2}, {0, 1, 2, 3}});
    const int16_t down = GAME_play.down;
    const uint32_t flags = GAME_play.flags;
    pick.view.focus = 1;
    pick.view.team = 1;
    pick.view.roster = 4;
    // The view's team 1 and roster 4 lead to this entry, whose dirt is the v of the cases below.
    GAME_teams[1].game[4].dirt = 40;
    struct Case {
        int16_t down;
        uint32_t flags;
        uint8_t flagbyte;
        int32_t expected;
    };
    // No down: v = 0, so key byte 2 = 0 scores: 1 (13 + 2) beats the rest.
    // A down with v = 40 and the flag clear: 3 (10 + 3 + 2 for v > 33).
    // The flag set: 2 (10 + 3 + 2 for v >= 20).
    // A non-zero flag byte: key byte 2 must be 0: 1.
    for (Case k : {Case{0, 0, 0, 1}, Case{2, 0, 0, 3}, Case{2, 0x4000, 0, 2}, Case{2, 0, 1, 1}}) {
        GAME_play.down = k.down;
        GAME_play.flags = k.flags;
        pick.view.flagbyte = k.flagbyte;
        AnimContext ctx = context(-1, -1, -1, -1);
        EXPECT_EQ(ANIM_selectweighted(list, &ctx), k.expected) << k.down << " " << k.flags;
    }
    GAME_play.down = down;
    GAME_play.flags = flags;
    GAME_teams[1].game[4].dirt = 0;
}

// Both variants score the same and differ only in the last byte. One draw from 0 to 79 decides:
// below 30 takes the variant with 2, and 30 or more the one with 0.
TEST_F(AnimSelectors, WeightedTiesDrawByTheLastByte)
{
    variants({{0, 0, 0, 0}, {0, 0, 0, 2}});
    for (uint32_t seed : {5u, 6u, 7u, 8u}) {
        RAND_setseed(seed);
        const bool second = static_cast<int32_t>(RAND_range(80)) < 30;
        RAND_setseed(seed);
        AnimContext ctx = context(-1, -1, -1, -1);
        EXPECT_EQ(ANIM_selectweighted(list, &ctx), second ? 1 : 0) << seed;
    }
}

// The key bytes are first value, mode and direction. First value and mode have to match, and the
// direction then decides by distance around a circle of eight: for wanted 7 in mode 3, direction 0
// is 1 away, 5 is 2 away and 4 is 3 away, so variant 6 wins.
TEST_F(AnimSelectors, DirectionSelectorTakesTheClosestDirection)
{
    variants({{0, 0, 0, 0},
              {0, 0, 3, 0},
              {0, 0, 9, 0},
              {3, 2, 5, 0},
              {0, 3, 4, 0},
              {1, 1, 2, 0},
              {0, 3, 0, 0},
              {0, 3, 5, 0}});
    struct Case {
        const char* name;
        int16_t first, mode, direction;
        int32_t expected;
        int16_t firstafter, modeafter;
    };
    const Case cases[] = {
        {"codes outside 0-7 count as 7", 0, 0, -1, 2, 0, 0},
        {"direction 1 is closest to 0", 0, 0, 1, 0, 0, 0},
        {"7 and 0 are at distance 1", 0, 3, 7, 6, 0, 3},
        {"mode 1 finds its own", 1, 1, 2, 5, 1, 1},
        {"mode 1 falls back to mode 2; a first value of 2 is not retried", 2, 1, 5, -1, 2, 2},
        {"mode 2 retries first values 0, then 3", 1, 2, 5, 3, 3, 2},
        {"modes above 3", 0, 4, 0, -1, 0, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        AnimContext ctx = context(k.first, k.mode, k.direction, -1);
        EXPECT_EQ(ANIM_selectdirection(list, &ctx), k.expected);
        // Fallbacks are written back into the context, so a caller sees the values that were tried
        // last: 1, 2, 5 ends with a first value of 3, where {3, 2, 5} was found.
        EXPECT_EQ(ctx.params[0], k.firstafter);
        EXPECT_EQ(ctx.params[1], k.modeafter);
    }
    // Direction 5: 3 and 9 (as 7) are both at distance 2; the later one
    // replaces the earlier unless the draw is above 59.
    for (uint32_t seed : {10u, 11u, 12u, 13u}) {
        RAND_setseed(seed);
        const bool later = !(RAND_range(100) > 59);
        RAND_setseed(seed);
        AnimContext ctx = context(0, 0, 5, -1);
        EXPECT_EQ(ANIM_selectdirection(list, &ctx), later ? 2 : 1) << seed;
    }
}

} // namespace
