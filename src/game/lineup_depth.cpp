// The depth charts: which roster slot stands in each of the 11 slots of every
// formation, built from the books' formations (or the built-in rows) by the
// automatic choice, their reads and writes, the depth ranks and the automatic
// substitution of the current formation.
#include "game/lineup.h"
#include "game/lineupint.h"
#include "game/state.h"
#include "game/team.h"
#include "league/roster.h"
#include "plays/playbook.h"
#include "plays/records.h"

namespace {

// Keeps chart rows of 11 slot codes followed by 11 roster indexes, where index 11 + n names the
// player for code n. A build empties the players, writes the codes, then picks a man for one slot
// after another and ends with the depth ranks. Each pick reads who already stands in the row, so
// the filling order decides who is left for later slots. The substitution repeats the same pick on
// the current formation and weighs the answer against the man in the slot. The slot accessors find
// their row through one function that answers null for a bad side or formation.
constexpr uint32_t OFFENCEROWS = 50, DEFENCEROWS = 25;
constexpr uint32_t SLOTS = 11;
constexpr uint8_t QB = 0, HB = 1, FB = 2, WR = 3, TE = 4, LT = 5, LG = 6, C = 7, RG = 8, RT = 9;
constexpr uint8_t LE = 10, RE = 11, DT = 12, LOLB = 13, LILB = 14, RILB = 15, ROLB = 16;
constexpr uint8_t LCB = 17, RCB = 18, FS = 19, SS = 20, K = 21, P = 22, KR = 23, PR = 24;

// A slot code: the variant in the high 3 bits, the position in the low 5.
constexpr uint8_t code(uint8_t position, uint8_t variant = 0)
{
    // Three bits leave room for variants 0 to 7, five bits for positions 0 to 31. WR with variant
    // 2 becomes 2 * 32 + 3 = 67; 67 & 0x1F gives back 3 and 67 >> 5 gives 2.
    return static_cast<uint8_t>(variant << 5 | position);
}

// The rows used when no playbooks are loaded.
constexpr uint8_t BUILTIN_OFFENCE[8][SLOTS] = {
    {code(QB), code(HB), code(FB), code(WR), code(WR, 1), code(TE), code(LT), code(LG), code(C), code(RG), code(RT)},
    {code(QB), code(HB), code(FB), code(WR), code(WR, 1), code(WR, 2), code(LT), code(LG), code(C), code(RG), code(RT)},
    {code(QB), code(HB, 2), code(WR), code(WR, 1), code(WR, 2), code(WR, 3), code(LT), code(LG), code(C), code(RG),
     code(RT)},
    {code(QB), code(HB), code(FB), code(WR), code(TE), code(TE, 1), code(LT), code(LG), code(C), code(RG), code(RT)},
    {code(QB), code(HB, 1), code(FB), code(WR, 2), code(WR, 3), code(TE), code(LT), code(LG), code(C), code(RG),
     code(RT)},
    {code(P), code(WR, 4), code(WR, 5), code(FB, 1), code(TE, 1), code(TE, 2), code(LT), code(LG), code(C), code(RG),
     code(RT)},
    {code(QB, 1), code(K), code(WR, 4), code(WR, 5), code(TE, 2), code(FB, 1), code(LT), code(LG), code(C), code(RG),
     code(RT)},
    {code(KR), code(KR, 1), code(LOLB, 1), code(ROLB, 1), code(TE, 1), code(FB, 1), code(TE, 2), code(RILB),
     code(LG, 1), code(C, 1), code(LILB, 1)},
};
// A row may hold codes from either unit, as the FB and WR entries in the last two rows show: the
// pick matches roster positions and does not ask which unit the chart belongs to.
constexpr uint8_t BUILTIN_DEFENCE[6][SLOTS] = {
    {code(RE), code(DT), code(DT, 1), code(LE), code(ROLB), code(LILB), code(LOLB), code(RCB), code(FS), code(SS),
     code(LCB)},
    {code(RE), code(DT), code(LE), code(ROLB), code(RILB), code(LILB), code(LOLB), code(RCB), code(FS), code(SS),
     code(LCB)},
    {code(RE), code(DT), code(DT, 1), code(LE), code(LILB), code(LOLB), code(RCB), code(RCB, 1), code(FS), code(SS),
     code(LCB)},
    {code(RE), code(DT), code(DT, 1), code(LE), code(ROLB), code(RCB), code(RCB, 1), code(FS), code(SS), code(SS, 1),
     code(LCB)},
    {code(LILB, 1), code(DT, 1), code(FB, 1), code(FS, 1), code(RCB, 1), code(PR), code(SS), code(LCB, 1), code(LE),
     code(DT), code(RE)},
    {code(K), code(LCB, 1), code(WR, 5), code(LOLB, 1), code(FS, 1), code(LILB, 1), code(FB, 1), code(SS, 1),
     code(ROLB, 1), code(WR, 4), code(RCB, 1)},
};

// The substitutes for one position in order of preference. Entries past count are zero, which
// would read as QB, so loops must stop at count.
struct Backups {
    uint8_t count;
    uint8_t list[6];
};
// Indexed by position code. QB alone lists itself, which LINEUP_pickplayer has to allow for. The
// out-of-position test behind LINEUP_fieldrating reads the same lists, so a change here alters
// both who is picked and who loses speed and awareness.
constexpr Backups BACKUPS[25] = {
    {2, {QB, HB}},                         // QB
    {1, {FB}},                             // HB
    {1, {TE}},                             // FB
    {5, {TE, HB, FB, RCB, LCB}},           // WR
    {1, {FB}},                             // TE
    {4, {RT, LG, RG, C}},                  // LT
    {4, {RG, LT, RT, C}},                  // LG
    {4, {RG, LG, RT, LT}},                 // C
    {4, {LG, RT, LT, C}},                  // RG
    {4, {LT, RG, LG, C}},                  // RT
    {6, {RE, DT, ROLB, LILB, RILB, LOLB}}, // LE
    {6, {LE, DT, ROLB, LILB, RILB, LOLB}}, // RE
    {6, {RE, LE, ROLB, LILB, RILB, LOLB}}, // DT
    {3, {ROLB, LILB, RILB}},               // LOLB
    {3, {RILB, LOLB, ROLB}},               // LILB
    {3, {LILB, ROLB, LOLB}},               // RILB
    {3, {LILB, RILB, LOLB}},               // ROLB
    {4, {RCB, FS, SS, WR}},                // LCB
    {4, {LCB, FS, SS, WR}},                // RCB
    {4, {SS, LCB, RCB, WR}},               // FS
    {4, {FS, RCB, LCB, WR}},               // SS
    {1, {P}},                              // K
    {1, {K}},                              // P
    {1, {WR}},                             // KR
    {1, {WR}},                             // PR
};

// Attribute indexes counted from WGT.
constexpr int32_t SPD = 4, AWR = 6, CTH = 7, CAR = 8, THA = 10, KPW = 11, KAC = 12, TAK = 14, PBK = 16, RBK = 17;
// Indexed by position code, so the order must follow the constants above: entry 21, K, is KAC and
// entry 22, P, is KPW.
constexpr int32_t KEYATTRIBUTE[25] = {THA, CAR, CAR, CTH, RBK, PBK, RBK, RBK, RBK, PBK, TAK, TAK, TAK,
                                      TAK, TAK, TAK, TAK, SPD, SPD, AWR, AWR, KAC, KPW, SPD, SPD};
constexpr uint8_t TIRED = 25;   // too tired for a fresh pick
constexpr uint8_t WORNOUT = 41; // replaced by a fresh player of his position

// Defence 0 selects the offensive charts, any other value the defensive ones. The limits are the
// 50 and 25 rows of the arrays, not the formations in use, so a row past team.formations still
// gives a pointer.
uint8_t* row(int32_t side, int32_t defence, int32_t formation)
{
    if ((side != 0 && side != 1) || formation < 0) return nullptr;
    InGameTeam& team = GAME_teams[side];
    if (defence == 0) return formation < static_cast<int32_t>(OFFENCEROWS) ? team.offencecharts[formation] : nullptr;
    return formation < static_cast<int32_t>(DEFENCEROWS) ? team.defencecharts[formation] : nullptr;
}

bool fatigueon()
{
    return GAME_state.fatigueon == 1;
}

// What a scan of the roster needs to know of one chart slot.
struct Pick {
    int32_t side;
    const uint8_t* chart; // the formation's row
    int32_t slot;
    bool fresh; // the fatigue condition applies

    // He may take the slot: in no other slot of the row, available, fresh enough.
    bool eligible(int32_t player) const
    {
        // The slot being filled is left out of the test, so its present player can be picked
        // again, which LINEUP_autosubstitute takes as no change. The row is read live: a man just
        // put in another slot is already barred.
        for (int32_t s = 0; s < static_cast<int32_t>(SLOTS); ++s)
            if (s != slot && chart[SLOTS + s] == player) return false;
        if (!LINEUP_available(side, player)) return false;
        // With fatigue switched off the stored value is ignored. Otherwise 24 passes and 25 does
        // not.
        return !fresh || !fatigueon() || GAME_teams[side].game[player].fatigue < TIRED;
    }
    // Step 1's scan for one position, counting matches on from count.
    int32_t scan(int32_t position, int32_t variant, int32_t& count) const
    {
        // A match is counted even when he is not eligible, so the variant skips men by roster
        // order, not by fitness. For variant 1 the first match makes count 1 and is passed over;
        // the second makes it 2 and is taken if eligible, else the next eligible match is. The
        // caller's count stays advanced for its next scan.
        for (int32_t player = 0; player < static_cast<int32_t>(TEAM_ROSTER); ++player) {
            if (!LINEUP_used(side, player) || !LINEUP_fits(GAME_teams[side].players[player][PLAYER_POSITION], position))
                continue;
            if (++count > variant && eligible(player)) return player;
        }
        return -1;
    }
    // The eligible player best in the position's key attribute.
    int32_t best(int32_t position) const
    {
        // Searches the whole roster, whatever a man's own position. Ratings are bytes, so even a 0
        // beats the starting -1; a tie keeps the lower roster index, and -1 comes back when nobody
        // is eligible.
        int32_t attribute = LINEUP_keyattribute(position), found = -1, top = -1;
        for (int32_t player = 0; player < static_cast<int32_t>(TEAM_ROSTER); ++player) {
            if (!LINEUP_used(side, player) || !eligible(player)) continue;
            int32_t rating = GAME_teams[side].players[player][PLAYER_RATINGS + attribute];
            if (rating > top) top = rating, found = player;
        }
        return found;
    }
};

// Returner slots go first because a returner is a flagged man who also has an ordinary position:
// where PR stands in slot 5, an earlier slot could otherwise take him and bar him from it. The
// second pass fills whatever is still empty. The codes must be written and the players cleared
// beforehand, and the row must exist, as the pointer is not tested.
void fillrow(int32_t side, int32_t defence, int32_t formation)
{
    uint8_t* chart = row(side, defence, formation);
    uint8_t returner = defence == 0 ? KR : PR;
    for (int32_t slot = 0; slot < static_cast<int32_t>(SLOTS); ++slot)
        if ((chart[slot] & 0x1F) == returner)
            LINEUP_setslotplayer(side, LINEUP_pickplayer(side, defence, formation, slot), defence, formation, slot);
    for (int32_t slot = 0; slot < static_cast<int32_t>(SLOTS); ++slot)
        if (chart[SLOTS + slot] == LINEUP_EMPTY)
            LINEUP_setslotplayer(side, LINEUP_pickplayer(side, defence, formation, slot), defence, formation, slot);
}

// The slot codes of a book's formation: position & 0x1F and variant per slot.
void bookcodes(int32_t book, int32_t formation, uint8_t* chart)
{
    // Each slot has two bytes, position then variant. The masks cut both to their field's width,
    // so a position byte of 0x23 counts as 3 and does not disturb the variant bits.
    ByteSpan roles = PLAY_formationroles(book, formation);
    for (uint32_t slot = 0; slot < SLOTS; ++slot)
        chart[slot] = code(static_cast<uint8_t>(BYTES_u8(roles, 2 * slot) & 0x1F),
                           static_cast<uint8_t>(BYTES_u8(roles, 2 * slot + 1) & 7));
}

// Ranks start as roster order within a position, 0 being the first man. Roster entries not in use
// keep the rank they had.
void rankdepth(int32_t side)
{
    InGameTeam& team = GAME_teams[side];
    auto position = [&](int32_t player) { return team.players[player][PLAYER_POSITION] & PLAYER_POSITIONMASK; };
    uint8_t counts[64] = {};
    for (int32_t player = 0; player < static_cast<int32_t>(TEAM_ROSTER); ++player)
        if (LINEUP_used(side, player)) team.depthrank[player] = counts[position(player)]++;
    // Unavailable men move behind the rest of their position one at a time, and those who stood
    // behind them close up. With A, B, C ranked 0, 1, 2 and A and B out, moving A gives B 0, C 1,
    // A 2; moving B then gives C 0, A 1, B 2.
    for (int32_t player = 0; player < static_cast<int32_t>(TEAM_ROSTER); ++player) {
        if (!LINEUP_used(side, player) || LINEUP_available(side, player)) continue;
        uint8_t rank = team.depthrank[player];
        for (int32_t other = 0; other < static_cast<int32_t>(TEAM_ROSTER); ++other)
            if (other != player && LINEUP_used(side, other) && position(other) == position(player) &&
                team.depthrank[other] > rank)
                --team.depthrank[other];
        team.depthrank[player] = static_cast<uint8_t>(counts[position(player)] - 1);
    }
}

} // namespace

// An unknown position gives null together with a count of 0, so a loop bounded by the count does
// not touch the pointer.
const uint8_t* LINEUP_backuplist(int32_t position, uint32_t* count)
{
    if (position < 0 || position >= 25) {
        *count = 0;
        return nullptr;
    }
    *count = BACKUPS[position].count;
    return BACKUPS[position].list;
}

int32_t LINEUP_keyattribute(int32_t position)
{
    return position >= 0 && position < 25 ? KEYATTRIBUTE[position] : SPD;
}

// KR and PR are tested as flag bits in the position byte, not as positions, so one man can fit
// both a return slot and the slot of his own position.
bool LINEUP_fits(uint8_t byte, int32_t position)
{
    if (position == KR) return (byte & PLAYER_KICKRETURNER) != 0;
    if (position == PR) return (byte & PLAYER_PUNTRETURNER) != 0;
    return (byte & PLAYER_POSITIONMASK) == position;
}

// Empties the player half of every row, in use or not, and leaves the codes alone. Filling depends
// on it: fillrow passes over slots that hold somebody, and a leftover player would be barred from
// the rest of his row.
void LINEUP_clearcharts(int32_t side)
{
    InGameTeam& team = GAME_teams[side & 1];
    for (auto& chart : team.offencecharts)
        for (uint32_t slot = 0; slot < SLOTS; ++slot)
            chart[SLOTS + slot] = LINEUP_EMPTY;
    for (auto& chart : team.defencecharts)
        for (uint32_t slot = 0; slot < SLOTS; ++slot)
            chart[SLOTS + slot] = LINEUP_EMPTY;
    for (uint8_t& rank : team.depthrank)
        rank = 0;
}

void LINEUP_builddepthcharts(int32_t side)
{
    side &= 1;
    LINEUP_clearcharts(side);
    InGameTeam& team = GAME_teams[side];
    if (PLAY_booksactive() != 0) {
        // The teams' books are loaded before anything is asked of them, since the count and role
        // calls name a book, 0 for offence or 1 for defence, but no side.
        PLAY_loadteamoffense(side);
        PLAY_loadteamdefense(side);
        uint32_t offence = PLAY_formationcount(0), defence = PLAY_formationcount(1);
        // A book with more formations than the charts have rows is cut to 50 or 25, which keeps
        // the loops below inside the arrays.
        team.formations[0] = static_cast<uint8_t>(offence < OFFENCEROWS ? offence : OFFENCEROWS);
        team.formations[1] = static_cast<uint8_t>(defence < DEFENCEROWS ? defence : DEFENCEROWS);
        for (int32_t f = 0; f < team.formations[0]; ++f)
            bookcodes(0, f, team.offencecharts[f]);
        for (int32_t f = 0; f < team.formations[1]; ++f)
            bookcodes(1, f, team.defencecharts[f]);
        LINEUP_reload[side] = 0;
    } else {
        // These counts and the loop limits below must match the sizes of the two built-in tables.
        team.formations[0] = 8;
        team.formations[1] = 6;
        for (uint32_t f = 0; f < 8; ++f)
            for (uint32_t slot = 0; slot < SLOTS; ++slot)
                team.offencecharts[f][slot] = BUILTIN_OFFENCE[f][slot];
        for (uint32_t f = 0; f < 6; ++f)
            for (uint32_t slot = 0; slot < SLOTS; ++slot)
                team.defencecharts[f][slot] = BUILTIN_DEFENCE[f][slot];
    }
    for (int32_t f = 0; f < team.formations[0]; ++f)
        fillrow(side, 0, f);
    for (int32_t f = 0; f < team.formations[1]; ++f)
        fillrow(side, 1, f);
    rankdepth(side);
}

int32_t LINEUP_slotposition(int32_t side, int32_t defence, int32_t formation, int32_t slot)
{
    const uint8_t* chart = row(side, defence, formation);
    return chart != nullptr && slot >= 0 && slot < static_cast<int32_t>(SLOTS) ? chart[slot] & 0x1F : LINEUP_EMPTY;
}

// A slot that does not exist gives 0, which is also a valid variant; LINEUP_slotposition answers
// LINEUP_EMPTY in that case and tells the two apart.
int32_t LINEUP_slotvariant(int32_t side, int32_t defence, int32_t formation, int32_t slot)
{
    const uint8_t* chart = row(side, defence, formation);
    return chart != nullptr && slot >= 0 && slot < static_cast<int32_t>(SLOTS) ? chart[slot] >> 5 : 0;
}

int32_t LINEUP_slotplayer(int32_t side, int32_t defence, int32_t formation, int32_t slot)
{
    const uint8_t* chart = row(side, defence, formation);
    return chart != nullptr && slot >= 0 && slot < static_cast<int32_t>(SLOTS) ? chart[SLOTS + slot] : LINEUP_EMPTY;
}

// A player index outside the roster empties the slot, and a bad row or slot is ignored. Whether he
// already stands elsewhere in the row is not checked here; the pick sees to that.
void LINEUP_setslotplayer(int32_t side, int32_t player, int32_t defence, int32_t formation, int32_t slot)
{
    uint8_t* chart = row(side, defence, formation);
    if (chart == nullptr || slot < 0 || slot >= static_cast<int32_t>(SLOTS)) return;
    chart[SLOTS + slot] =
        player >= 0 && player < static_cast<int32_t>(TEAM_ROSTER) ? static_cast<uint8_t>(player) : LINEUP_EMPTY;
}

// The first slot with this position and variant decides. If it is empty the answer is -1, the same
// as for no such slot, and later slots are not tried.
int32_t LINEUP_findslotplayer(int32_t side, int32_t defence, int32_t formation, int32_t position, int32_t variant)
{
    const uint8_t* chart = row(side, defence, formation);
    if (chart == nullptr) return -1;
    for (uint32_t slot = 0; slot < SLOTS; ++slot)
        if ((chart[slot] & 0x1F) == position && chart[slot] >> 5 == variant)
            return chart[SLOTS + slot] == LINEUP_EMPTY ? -1 : chart[SLOTS + slot];
    return -1;
}

int32_t LINEUP_slotofplayer(int32_t side, int32_t player, int32_t defence, int32_t formation)
{
    const uint8_t* chart = row(side, defence, formation);
    if (chart == nullptr) return -1;
    for (int32_t slot = 0; slot < static_cast<int32_t>(SLOTS); ++slot)
        if (chart[SLOTS + slot] == player) return slot;
    return -1;
}

// Widens the search step by step: the position itself, its backups, then the best fresh man by key
// attribute, and last the position and the best man again with fatigue ignored. Tired players are
// thus used before a slot is left empty, but unavailable ones and those elsewhere in the row are
// not. Changes nothing; the caller stores the result.
int32_t LINEUP_pickplayer(int32_t side, int32_t defence, int32_t formation, int32_t slot)
{
    const uint8_t* chart = row(side, defence, formation);
    if (chart == nullptr || slot < 0 || slot >= static_cast<int32_t>(SLOTS)) return LINEUP_NOPLAYER;
    int32_t position = chart[slot] & 0x1F, variant = chart[slot] >> 5;
    Pick pick = {side, chart, slot, true};
    int32_t count = 0;
    int32_t found = pick.scan(position, variant, count);
    if (found >= 0) return found;
    uint32_t backups = 0;
    const uint8_t* list = LINEUP_backuplist(position, &backups);
    // The count runs on from the first scan. For WR variant 4 with three receivers it stands at 3,
    // so the first TE makes 4 and is skipped, and the second makes 5 and may be taken. A return
    // slot with no flagged man starts at 0 and, with 4 wanted, begins with the fifth receiver.
    int32_t wanted = position == KR || position == PR ? 4 : variant;
    for (uint32_t i = 0; i < backups; ++i) {
        // Scanning QB again with the count running on would accept the very man the variant was
        // meant to skip. With one QB and variant 1, the count is 1 and the first HB makes it 2, so
        // he is the one considered.
        if (i == 0 && list[0] == position && variant > 0) continue;
        if ((found = pick.scan(list[i], wanted, count)) >= 0) return found;
    }
    if ((found = pick.best(position)) >= 0) return found;
    // The count restarts because the position is scanned afresh, this time with tired men allowed.
    pick.fresh = false;
    count = 0;
    if ((found = pick.scan(position, variant, count)) >= 0) return found;
    if ((found = pick.best(position)) >= 0) return found;
    return LINEUP_NOPLAYER;
}

// Acts only for a side whose lineupsource is 1. Slots are settled in order and each change is in
// the row before the next pick, so a man moved into one slot is barred from those after it.
void LINEUP_autosubstitute(int32_t side)
{
    side &= 1;
    if (GAME_state.lineupsource[side] != 1) return;
    InGameTeam& team = GAME_teams[side];
    int32_t defence = side == GAME_play.defence ? 1 : 0;
    int32_t formation = team.currentformation;
    if (row(side, defence, formation) == nullptr) return;
    auto position = [&](int32_t player) {
        return player < static_cast<int32_t>(TEAM_ROSTER) ? team.players[player][PLAYER_POSITION] & PLAYER_POSITIONMASK
                                                          : PLAYER_NOPOSITION;
    };
    for (int32_t slot = 0; slot < static_cast<int32_t>(SLOTS); ++slot) {
        int32_t wanted = LINEUP_slotposition(side, defence, formation, slot);
        // Return slots keep the player they have.
        if (wanted >= KR) continue;
        int32_t fresh = LINEUP_pickplayer(side, defence, formation, slot);
        int32_t old = LINEUP_slotplayer(side, defence, formation, slot);
        if (fresh == LINEUP_NOPLAYER || fresh == old) continue;
        int32_t n = position(fresh), o = position(old);
        // A man of the wanted position replaces one of another position or fills an empty slot.
        // Between men of the same position the lower roster index wins, or the old man goes at
        // fatigue 41. If HB 5 has fatigue 30, the pick offers HB 9, but 5 stays; at 41 he is
        // replaced, and below 25 he is offered again and returns, since 5 < 9. The gap between 25
        // and 41 stops players from swapping back and forth.
        bool take =
            (n != o && n == wanted) ||
            (n == o && (fresh < old || (old < static_cast<int32_t>(TEAM_ROSTER) && team.game[old].fatigue >= WORNOUT)));
        if (take) LINEUP_setslotplayer(side, fresh, defence, formation, slot);
    }
}
