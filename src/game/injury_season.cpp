// The season's injury list "SINJ": loaded with a season and checked entry by
// entry, the look-ups by player, a game's injuries in and out of it, and the
// weekly step.
#include "game/injuryint.h"

#include "frontend/saveslot.h"
#include "game/playbyplay.h"
#include "game/team.h"
#include "league/roster.h"
#include "league/stats.h"
#include "platform/bytes.h"
#include "platform/report.h"
#include "platform/save.h"

#include <cstring>

namespace {

// Keeps the season's injury list as the raw bytes of its save chunk: a 16-bit count, then four
// bytes an entry, packed from the front. The look-ups and the weekly step decode entries straight
// from that block, so it is written out as it stands. A load fills and repairs it; a save also
// empties it, so the list must be loaded again before further use. Entries are copied into the
// in-game lists at a game's set-up, and new injuries are merged back afterwards.
constexpr char TAG[] = "SINJ";
constexpr uint8_t STATEMASK = 0xE0;
constexpr uint8_t COUNTMASK = 0x1F;

uint8_t block[INJ_CHUNKSIZE] = {};
bool loaded = false;

uint32_t count()
{
    return BYTES_le16(block);
}

void setcount(uint32_t n)
{
    BYTES_putle16(block, static_cast<uint16_t>(n));
}

// The index is not checked and must be below 120; entry 2 starts at byte 2 + 4 * 2 = 10.
InjuryEntry entryat(uint32_t i)
{
    const uint8_t* at = block + 2 + 4 * i;
    return {BYTES_le16(at), at[2], at[3]};
}

void putentry(uint32_t i, InjuryEntry e)
{
    uint8_t* at = block + 2 + 4 * i;
    BYTES_putle16(at, e.key);
    at[2] = e.id;
    at[3] = e.status;
}

// Takes entry i out, closing the gap; the freed tail is zero again.
void removeentry(uint32_t i)
{
    // i must be below the count, or n - i - 1 would wrap to a huge length.
    const uint32_t n = count();
    std::memmove(block + 2 + 4 * i, block + 2 + 4 * (i + 1), 4 * (n - i - 1));
    std::memset(block + 2 + 4 * (n - 1), 0, 4);
    setcount(n - 1);
}

int32_t findkey(uint16_t key)
{
    for (uint32_t i = 0; i < count(); ++i)
        if (entryat(i).key == key) return static_cast<int32_t>(i);
    return -1;
}

// Appends an entry; a full list refuses it with a report.
void append(InjuryEntry e)
{
    const uint32_t n = count();
    if (n >= INJ_SEASONMAX) {
        APP_report("INJ_season - LIST FULL, PLAYER %u NOT ADDED\n", e.key);
        return;
    }
    putentry(n, e);
    setcount(n + 1);
}

bool knownstatus(uint8_t status)
{
    // Hurt and out for the season must match as whole bytes, while quarters and weeks take any
    // count: 0x43 passes, 0x61 and the healed 0x80 do not.
    const uint8_t state = status & STATEMASK;
    return status == INJ_HURT || status == INJ_SEASON || state == INJ_QUARTERS || state == INJ_WEEKS;
}

// Outside data: a count above the list's room is cut to it, and every entry
// with an unknown id, status or player is dropped, each with a report.
void repair()
{
    uint32_t n = count();
    if (n > INJ_SEASONMAX) {
        APP_report("INJ_loadseason - COUNT %u CUT TO %u\n", n, INJ_SEASONMAX);
        n = INJ_SEASONMAX;
        setcount(n);
    }
    // Without a roster file there is nothing to check the keys against, so they all pass.
    const bool checkkeys = ROSTER_fileheader() != nullptr;
    const int32_t held = checkkeys ? STAT_holdkeytables() : 0;
    for (uint32_t i = 0; i < count();) {
        const InjuryEntry e = entryat(i);
        const bool keyknown = !checkkeys || ROSTER_slotofplayer(e.key) != KEYMAP_NOTEAM;
        if (e.id < INJ_KINDS && knownstatus(e.status) && keyknown) {
            ++i;
            continue;
        }
        APP_report("INJ_loadseason - ENTRY %u (PLAYER %u, INJURY %u, STATUS %u) DROPPED\n", i, e.key, e.id, e.status);
        // i stays put, because the next entry has moved into this place.
        removeentry(i);
    }
    std::memset(block + 2 + 4 * count(), 0, INJ_CHUNKSIZE - 2 - 4 * count());
    STAT_releasekeytables(held);
}

} // namespace

void INJ_clearseason()
{
    std::memset(block, 0, sizeof block);
}

void INJ_loadseason()
{
    // Cleared first, so that bytes the read leaves alone count as an empty list.
    INJ_clearseason();
    SAVE_readchunk(TAG, block, FE_saveslot, INJ_CHUNKSIZE);
    loaded = true;
    repair();
}

void INJ_saveseason()
{
    if (!loaded) return;
    SAVE_writechunk(TAG, block, FE_saveslot);
    INJ_clearseason();
    loaded = false;
}

int32_t INJ_seasonloaded()
{
    return loaded ? 1 : 0;
}

int32_t INJ_getseasoninjury(int32_t key, int32_t field)
{
    // The range is checked before the cast, or key 65537 would be looked up as 1.
    if (!loaded || key < 0 || key > 0xFFFF) return INJ_NONE;
    const int32_t i = findkey(static_cast<uint16_t>(key));
    return i < 0 ? INJ_NONE : INJ_entryfield(entryat(static_cast<uint32_t>(i)), field);
}

// Counts n down over the team's live entries in list order: n = 1 passes the first and answers
// from the second.
int32_t INJ_seasonnth(int32_t team, int32_t n, int32_t field)
{
    const int32_t held = STAT_holdkeytables();
    int32_t result = INJ_NONE;
    for (uint32_t i = 0; i < count() && result == INJ_NONE; ++i) {
        const InjuryEntry e = entryat(i);
        if (!INJ_live(e) || ROSTER_teamofplayer(e.key) != team) continue;
        if (n-- == 0) result = INJ_entryfield(e, field);
    }
    STAT_releasekeytables(held);
    return result;
}

void INJ_loadgameinjuries()
{
    MSG_injurynotereset();
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t n = 0; n < static_cast<int32_t>(INJ_PERSIDE); ++n)
            INJ_setgameentry(side, n, {INJ_FREEKEY, 0, 0});
    if (!loaded) return;
    ROSTER_buildkeymaps();
    uint32_t used[2] = {};
    for (uint32_t i = 0; i < count(); ++i) {
        const InjuryEntry e = entryat(i);
        const uint8_t team = ROSTER_teamofplayer(e.key);
        for (int32_t side = 0; side < 2; ++side) {
            // A side with four entries takes no more; the rest stay in the season's list only.
            if (team == KEYMAP_NOTEAM || team != GAME_teams[side].info[0] || used[side] >= INJ_PERSIDE) continue;
            INJ_setgameentry(side, static_cast<int32_t>(used[side]++), e);
            break;
        }
    }
    ROSTER_freekeymaps();
}

void INJ_mergegameinjuries()
{
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t n = 0; n < static_cast<int32_t>(INJ_PERSIDE); ++n) {
            InjuryEntry e = INJ_gameentry(side, n);
            if (e.key == INJ_FREEKEY) continue;
            // Decided first, since the draw may give quarters, which the next line drops: they do
            // not outlast the game.
            if (e.status == INJ_HURT) e.status = INJ_drawlength(e.id);
            if ((e.status & STATEMASK) == INJ_QUARTERS) e = {INJ_FREEKEY, 0, 0};
            INJ_setgameentry(side, n, e);
            // Players copied in from the season's list are still in it, so the key check keeps
            // them from being listed twice.
            if (loaded && INJ_live(e) && findkey(e.key) < 0) append(e);
        }
}

void INJ_advanceweek()
{
    if (!loaded) return;
    for (uint32_t i = 0; i < count();) {
        InjuryEntry e = entryat(i);
        const uint8_t state = e.status & STATEMASK;
        if (state == INJ_WEEKS) {
            const uint8_t weeks = e.status & COUNTMASK;
            // 0x43 becomes 0x42, while 0x41 heals; stopping at 1 keeps the subtraction out of the
            // state bits.
            e.status = weeks <= 1 ? INJ_HEALED : static_cast<uint8_t>(e.status - 1);
        } else if (e.status == INJ_HURT) {
            e.status = INJ_drawlength(e.id);
        }
        if ((e.status & STATEMASK) == INJ_QUARTERS || e.status == INJ_HEALED) {
            removeentry(i);
            continue;
        }
        putentry(i++, e);
    }
}
