// The custom playbook's tree: list records and list indexes over the stock
// tree of the offensive book, rebuilt from and stored into the current
// profile's node and entry tables, and installed in playbook slot 1 as a
// view with a group-list table of its own.
#include "platform/bytes.h"
#include "platform/report.h"
#include "plays/pbeditor.h"
#include "plays/profile.h"
#include "plays/records.h"

#include <algorithm>
#include <cstring>

// Keeps the custom tree as numbered lists that refer to each other by group number, where group g
// is list entry g + 1: the formation list at entry 2 links to set lists, and those link to play
// lists. PBED_begin turns the profile's bytes into this form, the editing calls change it and
// PBED_store writes it back. Those calls take stock formation and set indexes and look up the
// custom position afresh, because deletions renumber the entries. Additions of formations, sets or
// plays run on a snapshot that returns when the result does not fit. PBED_install then serialises
// the lists again for slot 1.
PbedTree PBED_tree;

namespace {

constexpr uint32_t ROOTLIST = 2; // group 1
constexpr uint32_t MAXSTOREDPLAY = 256;

// The serialised table: the 260-byte head, then every list in full.
uint8_t table[PBED_TABLEBYTES + (PBED_LISTS + 1) * (4 + 4 * PBED_ITEMS)];

// An entry above 62 is clamped to the last record, so access stays inside the array but would hit
// the wrong list; check with validentry first.
PbedList& list(uint32_t entry)
{
    return PBED_tree.lists[std::min<uint32_t>(entry, PBED_LISTS)];
}

// Entry 0 is refused, which lets the lookups below return 0 for "none".
bool validentry(uint32_t entry)
{
    return entry >= 1 && entry <= PBED_tree.count;
}

// A new empty list at the end of the table; 0 when the table is full.
uint32_t newlist()
{
    // Three entries are taken from the start, so 59 lists can be added. Nine formations with six
    // sets each would need 9 + 54 = 63, so this limit can be met before the ones on formations and
    // sets, and callers have to handle 0.
    if (PBED_tree.count >= PBED_LISTS) return 0;
    PBED_tree.count++;
    list(PBED_tree.count) = {};
    return PBED_tree.count;
}

// Moves the later items down one place, keeping their order. The list that a removed item links to
// is left alone; the caller has to drop it.
void removeitem(PbedList& l, uint32_t i)
{
    if (i >= l.count) return;
    for (uint32_t k = i; k + 1 < l.count; k++)
        l.items[k] = l.items[k + 1];
    l.count--;
}

int32_t find(const PbedList& l, uint8_t formation)
{
    for (uint32_t i = 0; i < l.count; i++)
        if (l.items[i].formation == formation) return static_cast<int32_t>(i);
    return -1;
}

// The entry of the set list of custom formation item i.
uint32_t setsof(uint32_t i)
{
    const PbedList& formations = list(PBED_FORMATIONENTRY);
    // Also catches a "not found" index of -1, which is a huge number once cast to unsigned.
    if (i >= formations.count) return 0;
    // A link holds the group, one less than the entry: link 3 names entry 4.
    const uint32_t entry = formations.items[i].link + 1u;
    return validentry(entry) ? entry : 0;
}

// ---- the rebuild ------------------------------------------------------------------------------

struct Stored {
    const uint8_t* nodes;
    const uint8_t* entries;
    uint32_t count;
    // The group number that stands for node 0. With base 2, a stored link of 5 names node 3.
    uint32_t base;
    // Nodes already read. Two links to the same node would otherwise fill two lists from it.
    bool used[PROF_NODES];
};

// The items of stored node n, or false when there is no such node.
bool node(Stored& st, int32_t n, uint32_t* first, uint32_t* items)
{
    // Negative numbers come from stored links below the base. On failure the outputs are not
    // written, so callers start them at zero.
    if (n < 0 || static_cast<uint32_t>(n) >= st.count || static_cast<uint32_t>(n) >= PROF_NODES || st.used[n])
        return false;
    // The item count is then cut so that first + items stays within the entry table; a first index
    // at or past its end leaves no items.
    st.used[n] = true;
    *items = st.nodes[2 * n];
    *first = st.nodes[2 * n + 1];
    *items = std::min<uint32_t>(*items, PROF_ENTRIES - std::min<uint32_t>(*first, PROF_ENTRIES));
    return true;
}

// Compares the low 13 bits of the stock link, the part that holds the play index, with the stored
// byte.
bool stockplayin(int32_t f, int32_t s, uint8_t play)
{
    for (int32_t p = 0; p < PBED_stockplays(f, s); p++)
        if ((PBED_stockplay(f, s, p).link & 0x1FFF) == play) return true;
    return false;
}

int32_t stockformationof(uint8_t formation)
{
    for (int32_t f = 0; f < PBED_stockformations(); f++)
        if (PBED_stockformation(f).formation == formation) return f;
    return -1;
}

int32_t stocksetof(int32_t f, uint8_t formation)
{
    for (int32_t s = 0; s < PBED_stocksets(f); s++)
        if (PBED_stockset(f, s).formation == formation) return s;
    return -1;
}

// Fills the play list at entry from stored node n, in stored order. A play is taken over only if
// stock set s of formation f still offers it and the list holds fewer than 12. Open places are not
// part of the stored form, so a rebuilt list ends with its last real play.
void rebuildplays(Stored& st, int32_t f, int32_t s, int32_t n, uint32_t entry)
{
    uint32_t first = 0, items = 0;
    if (!node(st, n, &first, &items)) return;
    PbedList& plays = list(entry);
    for (uint32_t i = 0; i < items; i++) {
        const uint8_t formation = st.entries[2 * (first + i)], play = st.entries[2 * (first + i) + 1];
        if (plays.count >= PBED_PLAYS || !stockplayin(f, s, play)) {
            APP_report("PBED_begin - PLAY %u DROPPED\n", play);
            continue;
        }
        plays.items[plays.count++] = {0, formation, play};
    }
}

// Fills the set list at entry from stored node n and rebuilds the plays of each set it accepts.
// Sets are matched by formation byte, so a second item with the same byte is dropped: find would
// reach only the first.
void rebuildsets(Stored& st, int32_t f, int32_t n, uint32_t entry)
{
    uint32_t first = 0, items = 0;
    if (!node(st, n, &first, &items)) return;
    for (uint32_t i = 0; i < items; i++) {
        const uint8_t formation = st.entries[2 * (first + i)], link = st.entries[2 * (first + i) + 1];
        const int32_t s = stocksetof(f, formation);
        PbedList& sets = list(entry);
        if (s < 0 || find(sets, formation) >= 0 || sets.count >= PBED_SETS) {
            APP_report("PBED_begin - SET %u DROPPED\n", formation);
            continue;
        }
        const uint32_t plays = newlist();
        // With the table full no later set could get a list either, so the loop ends instead of
        // trying the rest.
        if (plays == 0) break;
        sets.items[sets.count++] = {PBED_stockset(f, s).formation, formation, static_cast<uint16_t>(plays - 1)};
        rebuildplays(st, f, s, static_cast<int32_t>(link) - static_cast<int32_t>(st.base), plays);
    }
}

} // namespace

// ---- the stock tree ---------------------------------------------------------------------------

int32_t PBED_stockformations()
{
    // The clamp covers an empty root list, where the count less one would be -1.
    return std::max(0, static_cast<int32_t>(PLAY_groupcount(0, ROOTLIST)) - 1);
}

GroupItem PBED_stockformation(int32_t f)
{
    if (f < 0 || f >= PBED_stockformations()) return {};
    return PLAY_groupitem(0, ROOTLIST, static_cast<uint32_t>(f));
}

int32_t PBED_stocksets(int32_t f)
{
    if (f < 0 || f >= PBED_stockformations()) return 0;
    return static_cast<int32_t>(PLAY_groupcount(0, PBED_stockformation(f).link + 1u));
}

// The range check goes through PBED_stocksets, which gives 0 for a bad f. One test on s therefore
// rejects a bad formation too, and the play calls below build on this in the same way.
GroupItem PBED_stockset(int32_t f, int32_t s)
{
    if (s < 0 || s >= PBED_stocksets(f)) return {};
    return PLAY_groupitem(0, PBED_stockformation(f).link + 1u, static_cast<uint32_t>(s));
}

int32_t PBED_stockplays(int32_t f, int32_t s)
{
    if (s < 0 || s >= PBED_stocksets(f)) return 0;
    return static_cast<int32_t>(PLAY_groupcount(0, PBED_stockset(f, s).link + 1u));
}

GroupItem PBED_stockplay(int32_t f, int32_t s, int32_t p)
{
    if (p < 0 || p >= PBED_stockplays(f, s)) return {};
    return PLAY_groupitem(0, PBED_stockset(f, s).link + 1u, static_cast<uint32_t>(p));
}

// ---- the custom tree ----------------------------------------------------------------------------

void PBED_begin()
{
    PBED_tree = {};
    const ByteSpan book = PLAY_getbook(0);
    // A book shorter than its header leaves the header bytes at zero.
    if (book.size >= PLAYBOOK_HEADERBYTES) std::memcpy(PBED_tree.header, book.data, PLAYBOOK_HEADERBYTES);
    // Entries 1 to 3 exist from the start as empty lists. New lists begin at entry 4, which is
    // node 1 of the stored form.
    PBED_tree.count = PBED_BASE;
    PBED_tree.base = PBED_BASE;
    const uint32_t n = PROF_current() ? PROF_customcount() : 0;
    if (n > 0) {
        Stored st = {PROF_customnodes(),
                     PROF_customentries(),
                     std::min<uint32_t>(n, PROF_NODES),
                     PROF_current()->bytes[PROF_CUSTOMBASEAT],
                     {}};
        uint32_t first = 0, items = 0;
        // The result can be ignored: if node 0 is refused, items stays 0 and the loop does not
        // run.
        node(st, 0, &first, &items);
        for (uint32_t i = 0; i < items; i++) {
            const uint8_t formation = st.entries[2 * (first + i)], link = st.entries[2 * (first + i) + 1];
            const int32_t f = stockformationof(formation);
            PbedList& formations = list(PBED_FORMATIONENTRY);
            if (f < 0 || find(formations, formation) >= 0 || formations.count >= PBED_FORMATIONS) {
                APP_report("PBED_begin - FORMATION %u DROPPED\n", formation);
                continue;
            }
            const uint32_t sets = newlist();
            // The formation item is written after its set list exists, so a full table leaves no
            // item with a dangling link.
            if (sets == 0) break;
            formations.items[formations.count++] = {PBED_stockformation(f).formation, formation,
                                                    static_cast<uint16_t>(sets - 1)};
            rebuildsets(st, f, static_cast<int32_t>(link) - static_cast<int32_t>(st.base), sets);
        }
        // Sets and formations left without plays are not kept.
        for (int32_t f = PBED_stockformations() - 1; f >= 0; f--)
            for (int32_t s = PBED_stocksets(f) - 1; s >= 0; s--)
                if (PBED_customset(f, s) >= 0 && PBED_realplays(PBED_customplays(f, s)) == 0) PBED_deleteset(f, s);
        // PBED_deleteset already takes a formation along with its last set, so this pass is for
        // formations that got no set in the rebuild. If an item's link names no valid entry,
        // setsof gives 0 and list 0, which stays empty, so that formation goes as well.
        for (int32_t f = PBED_stockformations() - 1; f >= 0; f--) {
            const int32_t i = PBED_customformation(f);
            if (i >= 0 && list(setsof(static_cast<uint32_t>(i))).count == 0) PBED_deleteformation(f);
        }
    }
    PBED_install();
}

int32_t PBED_customformation(int32_t f)
{
    if (f < 0 || f >= PBED_stockformations()) return -1;
    return find(list(PBED_FORMATIONENTRY), PBED_stockformation(f).formation);
}

int32_t PBED_customset(int32_t f, int32_t s)
{
    const int32_t i = PBED_customformation(f);
    const uint32_t sets = i >= 0 ? setsof(static_cast<uint32_t>(i)) : 0;
    if (sets == 0 || s < 0 || s >= PBED_stocksets(f)) return -1;
    return find(list(sets), PBED_stockset(f, s).formation);
}

// Finds the set item first and then follows its link. The entry returned holds only until the next
// deletion, which may move the list.
uint32_t PBED_customplays(int32_t f, int32_t s)
{
    const int32_t j = PBED_customset(f, s);
    if (j < 0) return 0;
    const uint32_t sets = setsof(static_cast<uint32_t>(PBED_customformation(f)));
    const uint32_t entry = list(sets).items[j].link + 1u;
    return validentry(entry) ? entry : 0;
}

uint32_t PBED_realplays(uint32_t entry)
{
    if (!validentry(entry)) return 0;
    const PbedList& plays = list(entry);
    uint32_t n = 0;
    for (uint32_t i = 0; i < plays.count; i++)
        if (plays.items[i].link != PBED_OPEN && plays.items[i].link != PBED_DASH) n++;
    return n;
}

// Callers remove the item that links to this list first, since a link equal to the dropped group
// is not changed here. Dropping entry 5 (group 4) moves entry 6 down to 5, and a link of 5 becomes
// 4. Play lists are not walked, as their links are play indexes. The table of slot 1 is not
// rebuilt; that is left to the caller.
void PBED_droplist(uint32_t entry)
{
    if (!validentry(entry)) return;
    for (uint32_t e = entry; e < PBED_tree.count; e++)
        list(e) = list(e + 1);
    list(PBED_tree.count) = {};
    PBED_tree.count--;
    const uint16_t group = static_cast<uint16_t>(entry - 1);
    PbedList& formations = list(PBED_FORMATIONENTRY);
    for (uint32_t i = 0; i < formations.count; i++) {
        // The formation's own link has to be lowered before setsof reads it, because the set lists
        // have already moved.
        if (formations.items[i].link > group) formations.items[i].link--;
        if (const uint32_t sets = setsof(i))
            for (uint32_t k = 0; k < list(sets).count; k++)
                if (list(sets).items[k].link > group) list(sets).items[k].link--;
    }
}

bool PBED_fits(const PbedTree& tree)
{
    const uint32_t nodes = tree.count - tree.base + 1u;
    // With count below base the subtraction wraps, so that case is tested as well. A fresh tree
    // has 3 - 3 + 1 = 1 node.
    if (tree.count < tree.base || nodes > PROF_NODES) return false;
    uint32_t written = 0;
    for (uint32_t n = 0; n < nodes; n++) {
        // Node 0 is the formation list and node n is entry base + n, the same order in which
        // PBED_store writes them. Entry 3 itself is not stored.
        const uint32_t entry = n == 0 ? PBED_FORMATIONENTRY : tree.base + n;
        // Each node keeps the index of its first entry in one byte, so a node may start at 255 at
        // the latest, even an empty one.
        if (written > 0xFF) return false;
        for (uint32_t i = 0; i < tree.lists[entry].count; i++)
            if (tree.lists[entry].items[i].link != PBED_OPEN) written++;
    }
    return written <= PROF_ENTRIES;
}

namespace {

// Runs a change on the tree and keeps it only when the stored form still
// fits the profile's tables.
template <typename Change>
bool tryfit(Change change)
{
    // There is one shared snapshot, so a change must not call tryfit itself.
    static PbedTree before;
    before = PBED_tree;
    // A change may fail halfway, for instance with the formation added but no list left for the
    // plays. Restoring here undoes that part, and slot 1 needs no new table because none was
    // installed.
    if (!change()) {
        PBED_tree = before;
        return false;
    }
    if (!PBED_fits(PBED_tree)) {
        APP_report("PBED - NO ROOM IN THE PROFILE'S TABLES\n");
        PBED_tree = before;
        return false;
    }
    return true;
}

} // namespace

bool PBED_addpath(int32_t f, int32_t s)
{
    if (s < 0 || s >= PBED_stocksets(f)) return false;
    // A path that exists already passes through unchanged and counts as success. A new set gets an
    // empty play list without an open place; PBED_openplace adds that.
    const bool changed = tryfit([&] {
        int32_t i = PBED_customformation(f);
        if (i < 0) {
            PbedList& formations = list(PBED_FORMATIONENTRY);
            if (formations.count >= PBED_FORMATIONS) return false;
            const uint32_t sets = newlist();
            if (sets == 0) return false;
            const GroupItem stock = PBED_stockformation(f);
            formations.items[formations.count] = {stock.formation, stock.formation, static_cast<uint16_t>(sets - 1)};
            i = static_cast<int32_t>(formations.count++);
        }
        if (PBED_customset(f, s) < 0) {
            const uint32_t sets = setsof(static_cast<uint32_t>(i));
            if (list(sets).count >= PBED_SETS) return false;
            const uint32_t plays = newlist();
            if (plays == 0) return false;
            const GroupItem stock = PBED_stockset(f, s);
            PbedList& l = list(sets);
            l.items[l.count++] = {stock.formation, stock.formation, static_cast<uint16_t>(plays - 1)};
        }
        return true;
    });
    if (changed) PBED_install();
    return changed;
}

void PBED_deleteformation(int32_t f)
{
    const int32_t i = PBED_customformation(f);
    if (i < 0) return;
    // Room for the set list and up to six play lists. They are collected before anything is
    // removed, while the links still lead to them.
    uint32_t entries[PBED_SETS + 1] = {};
    uint32_t n = 0;
    const uint32_t sets = setsof(static_cast<uint32_t>(i));
    if (sets != 0) {
        entries[n++] = sets;
        for (uint32_t k = 0; k < list(sets).count && n <= PBED_SETS; k++) {
            const uint32_t plays = list(sets).items[k].link + 1u;
            if (validentry(plays)) entries[n++] = plays;
        }
    }
    removeitem(list(PBED_FORMATIONENTRY), static_cast<uint32_t>(i));
    // Highest entry first: dropping a list renumbers those above it, so the lower entries still
    // waiting keep their numbers. Dropping 4 before 6 would turn 6 into 5.
    std::sort(entries, entries + n, [](uint32_t a, uint32_t b) { return a > b; });
    for (uint32_t k = 0; k < n; k++)
        if (k == 0 || entries[k] != entries[k - 1]) PBED_droplist(entries[k]);
    PBED_install();
}

void PBED_deleteset(int32_t f, int32_t s)
{
    const int32_t j = PBED_customset(f, s);
    if (j < 0) return;
    // Looked up before the set item goes, since the item holds the only link to the play list.
    const uint32_t plays = PBED_customplays(f, s);
    const uint32_t sets = setsof(static_cast<uint32_t>(PBED_customformation(f)));
    removeitem(list(sets), static_cast<uint32_t>(j));
    PBED_droplist(plays);
    // A formation without sets goes too.
    const uint32_t left = setsof(static_cast<uint32_t>(PBED_customformation(f)));
    // The set list is looked up again above because dropping the play list may have moved it.
    if (left != 0 && list(left).count == 0) PBED_deleteformation(f);
    PBED_install();
}

bool PBED_putplay(int32_t f, int32_t s, int32_t p, int32_t place)
{
    const uint32_t entry = PBED_customplays(f, s);
    if (entry == 0 || p < 0 || p >= PBED_stockplays(f, s) || place < 0) return false;
    const GroupItem stock = PBED_stockplay(f, s, p);
    // The stored form keeps a play's index in one byte.
    if ((stock.link & 0x1FFF) >= MAXSTOREDPLAY) {
        APP_report("PBED_putplay - PLAY %u CANNOT BE STORED\n", stock.link & 0x1FFF);
        return false;
    }
    const bool changed = tryfit([&] {
        PbedList& plays = list(entry);
        const PbedItem item = {0, stock.formation, static_cast<uint16_t>(stock.link & 0x1FFF)};
        const uint32_t at = static_cast<uint32_t>(place);
        // A place that holds a real play is overwritten and the list keeps its length.
        if (at < plays.count && plays.items[at].link != PBED_OPEN && plays.items[at].link != PBED_DASH) {
            plays.items[at] = item;
            return true;
        }
        // Other places, even ones past the end, fill the last item, which has to be open or a
        // dash. With three plays and an open place, place 3 takes the play and a new open place
        // follows at index 4. An empty list is refused.
        if (plays.count == 0 || plays.count >= PBED_ITEMS) return false;
        const PbedItem& last = plays.items[plays.count - 1];
        if (last.link != PBED_OPEN && last.link != PBED_DASH) return false;
        plays.items[plays.count - 1] = item;
        // Filling the twelfth item adds no open place, so the list is then full.
        if (plays.count < PBED_PLAYS) plays.items[plays.count++] = {0, stock.formation, PBED_OPEN};
        return true;
    });
    if (changed) PBED_install();
    return changed;
}

void PBED_removeplay(int32_t f, int32_t s, int32_t place)
{
    const uint32_t entry = PBED_customplays(f, s);
    if (entry == 0 || place < 0) return;
    PbedList& plays = list(entry);
    const uint32_t at = static_cast<uint32_t>(place);
    if (at >= plays.count || plays.items[at].link == PBED_OPEN || plays.items[at].link == PBED_DASH) return;
    // True when the list has no open place or dash left. Removing a play from such a list has to
    // give an open place back: 12 plays become 11 and one open place.
    const bool full = PBED_realplays(entry) == plays.count;
    // Read before the removal, which moves the next item into this position.
    const uint8_t formation = plays.items[at].formation;
    removeitem(plays, at);
    if (full) plays.items[plays.count++] = {0, formation, PBED_OPEN};
    PBED_install();
}

void PBED_openplace(int32_t f, int32_t s)
{
    const uint32_t entry = PBED_customplays(f, s);
    if (entry == 0) return;
    PbedList& plays = list(entry);
    if (plays.count > 0 && plays.items[plays.count - 1].link == PBED_OPEN) return;
    if (plays.count < PBED_PLAYS) plays.items[plays.count++] = {0, PBED_stockset(f, s).formation, PBED_OPEN};
    PBED_install();
}

void PBED_closeplace(int32_t f, int32_t s)
{
    const uint32_t entry = PBED_customplays(f, s);
    if (entry == 0) return;
    PbedList& plays = list(entry);
    if (plays.count > 0 && plays.items[plays.count - 1].link == PBED_OPEN) plays.count--;
    // A set whose last item was the open place has nothing left to keep, and PBED_deleteset may
    // take the formation with it.
    if (plays.count == 0) PBED_deleteset(f, s);
    PBED_install();
}

void PBED_store()
{
    if (!PROF_current()) return;
    // The writes below have no bounds checks of their own and narrow counts and indexes to bytes,
    // so they depend on this test.
    if (!PBED_fits(PBED_tree)) {
        APP_report("PBED_store - THE CUSTOM PLAYBOOK DOES NOT FIT THE PROFILE\n");
        return;
    }
    const uint32_t n = PBED_tree.count - PBED_tree.base + 1u;
    uint8_t* nodes = PROF_customnodes();
    uint8_t* entries = PROF_customentries();
    uint32_t written = 0;
    for (uint32_t i = 0; i < n; i++) {
        const PbedList& l = list(i == 0 ? PBED_FORMATIONENTRY : PBED_tree.base + i);
        const uint32_t first = written;
        for (uint32_t k = 0; k < l.count; k++) {
            // Open places exist only while editing. PBED_fits leaves them out of its count too, so
            // both agree on the space needed.
            if (l.items[k].link == PBED_OPEN) continue;
            entries[2 * written] = l.items[k].formation;
            entries[2 * written + 1] = static_cast<uint8_t>(l.items[k].link);
            written++;
        }
        nodes[2 * i] = static_cast<uint8_t>(written - first);
        nodes[2 * i + 1] = static_cast<uint8_t>(first);
    }
    PROF_setcustomcount(static_cast<uint8_t>(n));
    // Links are stored as group numbers, so the base is one too: entry 4 has link 3, and 3 - 2
    // gives node 1 again in the rebuild.
    PROF_setcustombase(static_cast<uint8_t>(PBED_tree.base - 1));
    PROF_setcustomflag(1);
}

void PBED_install()
{
    // Clears what a longer earlier tree left behind, both in the offsets and in the unused room of
    // each list.
    std::memset(table, 0, sizeof table);
    const uint32_t entries = PBED_tree.count + 1u;
    BYTES_putle16(table, PBED_tree.count);
    uint32_t at = PBED_TABLEBYTES;
    // Entry 0, the audibles, is an empty list.
    for (uint32_t e = 0; e < entries; e++) {
        BYTES_putle32(table + 4 + 4 * e, at);
        const PbedList& l = e == 0 ? PbedList{} : list(e);
        BYTES_putle16(table + at, l.count);
        for (uint32_t i = 0; i < l.count; i++) {
            uint8_t* item = table + at + 4 + 4 * i;
            item[0] = l.items[i].copied;
            item[1] = l.items[i].formation;
            BYTES_putle16(item + 2, l.items[i].link);
        }
        // Each record takes its full room of 4 + 4 * 13 = 56 bytes whatever its count, so entry 2
        // starts at 260 + 2 * 56 = 372.
        at += 4 + 4 * PBED_ITEMS;
    }
    PLAY_viewbook(1, 0);
    PLAY_setgrouptable(1, {table, sizeof table});
}
