// What the substitution screens change: AUTO and MANUAL, the reset, the
// global swap of two players of one position, one formation's slot
// replaced, and the formation groups the formation list shows.
#include "frontend/menu.h"
#include "game/injury.h"
#include "game/lineup.h"
#include "game/pause.h"
#include "game/state.h"
#include "game/subs.h"
#include "game/subsint.h"
#include "game/team.h"
#include "league/ranking.h"
#include "league/roster.h"
#include "platform/bytes.h"
#include "platform/report.h"
#include "plays/playbook.h"
#include "plays/records.h"

#include <utility>

#include <cstring>

namespace {

// Carries out the changes the substitution screens ask for and builds the lists they choose from.
// Changes of lineup source and the reset are bracketed by SUBS_holdbooks and SUBS_restorebooks,
// because rebuilding the charts can leave other books in the two playbook slots. Depth and
// candidate lists come from STAT_buildranking and pass through listof, which copies and frees
// them. In practice, source changes and global swaps are repeated for the other side.
constexpr int32_t SLOTS = 11;

bool practice()
{
    return GAME_state.practiceflag != 0;
}

// The books are held once around both sides and restored at the end. The side must already be 0 or
// 1, or 1 - side would not name the other team.
void setsource(int32_t side, int32_t source)
{
    const SubsHeldBooks held = SUBS_holdbooks();
    LINEUP_applyprofile(source, side);
    if (practice()) LINEUP_applyprofile(source, 1 - side);
    SUBS_restorebooks(held);
}

int32_t rows(int32_t side, int32_t defence)
{
    return GAME_teams[side & 1].formations[defence != 0 ? 1 : 0];
}

// Exchanges two players in the formations in use on one side of the ball. Each slot is read once
// and changed at most once, so a slot just given b is not turned back: slots holding 12 and 30 end
// as 30 and 12.
void swapin(int32_t side, int32_t defence, int32_t a, int32_t b)
{
    for (int32_t f = 0; f < rows(side, defence); ++f)
        for (int32_t slot = 0; slot < SLOTS; ++slot) {
            const int32_t p = LINEUP_slotplayer(side, defence, f, slot);
            if (p == a)
                LINEUP_setslotplayer(side, b, defence, f, slot);
            else if (p == b)
                LINEUP_setslotplayer(side, a, defence, f, slot);
        }
    // The ranks trade places as well, to keep depthrank in step with the charts. It is indexed by
    // roster slot, so a and b must be in range, which SUBS_swapglobal checks.
    uint8_t* rank = GAME_teams[side].depthrank;
    std::swap(rank[a], rank[b]);
}

// Takes over the ranking: the entries are copied to out and the list is freed, so the caller must
// not use it again. A null list counts as empty, and out needs room for list->count entries.
int32_t listof(RankingList* list, int32_t* out)
{
    if (list == nullptr) return 0;
    const int32_t n = list->count;
    for (int32_t i = 0; i < n; ++i)
        out[i] = list->items[i];
    STAT_freeranking(list);
    return n;
}

} // namespace

SubsHeldBooks SUBS_holdbooks()
{
    SubsHeldBooks held = {};
    held.active = PLAY_booksactive() != 0 ? 1 : 0;
    // With no books active the record stays zeroed, and SUBS_restorebooks then does nothing.
    if (held.active == 0) return held;
    for (int32_t slot = 0; slot < 2; ++slot) {
        held.entry[slot] = PLAY_bookentry(slot);
        held.id[slot] = PLAY_getbookid(slot);
    }
    return held;
}

void SUBS_restorebooks(const SubsHeldBooks& held)
{
    if (held.active == 0) return;
    for (int32_t slot = 0; slot < 2; ++slot) {
        if (held.entry[slot] < 0) continue;
        // A team's own book goes back with its replacement group lists.
        uint32_t groups = 0;
        // Ids 0 and 1 index GAME_teams. For slot 1 with id 0, the held entry is compared with team
        // 0's defencebook, and only on a match do its defencegroups go along; otherwise the book
        // is loaded with groups 0.
        if (held.id[slot] < 2) {
            const InGameTeam& team = GAME_teams[held.id[slot]];
            const uint32_t own = slot == 0 ? team.offencebook : team.defencebook;
            if (own == static_cast<uint32_t>(held.entry[slot]))
                groups = slot == 0 ? team.offencegroups : team.defencegroups;
        }
        PLAY_loadbook(slot, held.entry[slot], groups, held.id[slot]);
    }
}

// The pause menu's side while that menu is up, otherwise team 0.
int32_t SUBS_side()
{
    return PAUSE_state.menuup != 0 ? PAUSE_state.side & 1 : 0;
}

int32_t SUBS_isauto(int32_t side)
{
    return GAME_state.lineupsource[side & 1] == 1 ? 1 : 0;
}

void SUBS_setauto(int32_t side)
{
    setsource(side & 1, 1);
}

void SUBS_setmanual(int32_t side)
{
    setsource(side & 1, 0);
}

int32_t SUBS_resetall(int32_t side)
{
    MessageBoxSpec box;
    MENU_clearmessagebox(&box);
    box.lines[0] = "RESET ALL SUBSTITUTIONS?";
    box.buttons[0] = "YES";
    box.buttons[1] = "NO";
    box.flags = 1;
    // Button 0 is YES; any other answer returns before the charts are touched.
    if (MENU_messagebox(&box) != 0) return 0;
    const SubsHeldBooks held = SUBS_holdbooks();
    LINEUP_builddepthcharts(side & 1);
    SUBS_restorebooks(held);
    return 1;
}

int32_t SUBS_depthlist(int32_t side, int32_t position, int32_t* out)
{
    RankingExtra extra;
    extra.code = position;
    const int32_t n =
        listof(STAT_buildranking(RANK_ONETEAM | RANK_POSITION | RANK_DEPTH, SUBS_ROSTER, {}, side & 1, extra), out);
    // A roster slot without a player reads as a quarterback of depth 0: only
    // the team's players are listed.
    int32_t kept = 0;
    // Squeezes the list in place, which works because kept never runs ahead of i: 4, 9, 12 with no
    // key for 9 becomes 4, 12 and the result is 2.
    for (int32_t i = 0; i < n; ++i)
        if (out[i] >= 0 && out[i] < SUBS_ROSTER && GAME_teams[side & 1].keys[out[i]] != ROSTER_NOKEY)
            out[kept++] = out[i];
    return kept;
}

int32_t SUBS_swapglobal(int32_t side, int32_t defence, int32_t out, int32_t in)
{
    side &= 1;
    if (out < 0 || out >= SUBS_ROSTER || in < 0 || in >= SUBS_ROSTER || out == in) return 0;
    // Both players have to be able to play, the one leaving as well as the one coming in;
    // otherwise the message is shown and nothing changes.
    if (INJ_canplay(side, out) == 0 || INJ_canplay(side, in) == 0) {
        MessageBoxSpec box;
        MENU_clearmessagebox(&box);
        box.lines[0] = "INJURED PLAYERS CANNOT BE SWAPPED.";
        box.buttons[0] = "OK";
        MENU_messagebox(&box);
        return 0;
    }
    swapin(side, defence, out, in);
    if (practice()) swapin(1 - side, defence, out, in);
    APP_report("SUBS SWAP %d %s %d %d\n", side, defence != 0 ? "defence" : "offence", out, in);
    return 1;
}

int32_t SUBS_candidates(int32_t side, int32_t defence, int32_t formation, int32_t slot, int32_t* out)
{
    side &= 1;
    // Marks the players already in the formation, including the one in the slot being filled, so
    // that a replacement cannot put anyone in twice.
    uint8_t excluded[SUBS_ROSTER] = {};
    for (int32_t s = 0; s < SLOTS; ++s) {
        const int32_t p = LINEUP_slotplayer(side, defence, formation, s);
        if (p >= 0 && p < SUBS_ROSTER) excluded[p] = 1;
    }
    RankingExtra extra;
    extra.code = LINEUP_slotposition(side, defence, formation, slot);
    extra.excluded = excluded;
    // Roster order: the builder keeps equal values in the order it met them.
    const uint32_t flags = RANK_ONETEAM | RANK_CANPLAY | RANK_POSITIONFIT | RANK_EXCLUDE;
    RankingList* list = STAT_buildranking(flags, SUBS_ROSTER, {}, side, extra);
    if (list != nullptr) {
        // Entries without a position are squeezed out of the ranking itself, and the lowered count
        // makes listof copy only those kept.
        int32_t kept = 0;
        for (int32_t i = 0; i < list->count; ++i)
            if (LINEUP_playerposition(side, list->items[i]) != PLAYER_NOPOSITION) list->items[kept++] = list->items[i];
        list->count = static_cast<int16_t>(kept);
    }
    return listof(list, out);
}

// The player is taken as given, so callers pass one that SUBS_candidates listed for the same slot.
void SUBS_replaceslot(int32_t side, int32_t defence, int32_t formation, int32_t slot, int32_t player)
{
    LINEUP_setslotplayer(side & 1, player, defence, formation, slot);
}

// Groups the formations by the first byte of their records, in order of first appearance, then
// drops unwanted groups and closes the gaps. The book must already be loaded.
void SUBS_buildformations(int32_t defence, SubsFormationList* list)
{
    std::memset(list, 0, sizeof *list);
    // 0 is a possible group number, so free rows are marked -1 instead of keeping the zero from
    // memset.
    for (SubsGroup& g : list->groups)
        g.id = -1;
    const int32_t book = defence != 0 ? 1 : 0;
    const int32_t count = PLAY_formationcount(book);
    // The last formation record is not one a player lines up in.
    for (int32_t f = 0; f + 1 < count; ++f) {
        const char* name = PLAY_formationprefix(book, f);
        const int32_t group = BYTES_u8(PLAY_getformation(book, f), 0);
        int32_t row = 0;
        // Stopping at list->count means a new group. Group bytes 2, 2, 5, 2 for formations 0 to 3
        // give one row with 0, 1, 3 and a second with 2.
        while (row < list->count && list->groups[row].id != group)
            ++row;
        if (row == list->count) {
            // When the table is full a new group is passed over, but later formations of listed
            // groups are still added.
            if (list->count == SUBS_GROUPS) continue;
            SubsGroup& g = list->groups[list->count++];
            g.id = static_cast<int16_t>(group);
            g.name = name;
        }
        SubsGroup& g = list->groups[row];
        if (g.count < SUBS_GROUPFORMATIONS) g.formations[g.count++] = static_cast<int16_t>(f);
    }
    int32_t kept = 0;
    for (int32_t row = 0; row < list->count; ++row) {
        SubsGroup g = list->groups[row];
        const char* name = g.name != nullptr ? g.name : "";
        if (book == 0 && std::strcmp(name, "GOAL LINE") == 0) continue;
        // Offence groups all offer a choice of formation; on defence just these two names do.
        g.choices = book == 0 || std::strcmp(name, "KICK OFF") == 0 || std::strcmp(name, "SPECIAL") == 0 ? 1 : 0;
        list->groups[kept++] = g;
    }
    // Closing the gaps leaves old copies behind the kept rows, so they are reset to free.
    for (int32_t row = kept; row < SUBS_GROUPS; ++row)
        list->groups[row] = {-1, 0, 0, {}, nullptr};
    list->count = kept;
}
