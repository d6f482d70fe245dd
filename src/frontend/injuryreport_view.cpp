// INJURYreport's texts: an injury's words and its duration.
#include "frontend/recordsview.h"
#include "game/penalty.h"
#include "league/roster.h"

#include <cstdio>

namespace {

// The duration byte holds the kind in its top three bits and a count in the low five. For example
// 0x43 gives kind 2 and count 3, which reads "3 WEEKS".
constexpr uint8_t KINDQUARTERS = 1, KINDWEEKS = 2, KINDSEASON = 3, KINDUNKNOWN = 7;
const char* const BODYPARTS[VIEW_NOBODYPART] = {"ANKLE", "ARM",  "BACK", "ELBOW", "FOOT",    "HAND",
                                                "HIP",   "KNEE", "LEG",  "RIBS",  "SHOULDER"};
// An injury still being looked at: the phrase follows the injury's id, so
// one injury reads the same on every visit.
const char* const PHRASES[3] = {"LOOKING AT HIS ", "EXAMINING HIS ", "X-RAYING HIS "};
// Indexed by the masked position code of the player record, so the order here must follow those
// codes.
const char* const POSITIONNAMES[POS_COUNT] = {"QB",   "HB",  "FB",  "WR", "TE", "LT",   "LG",   "C",
                                              "RG",   "RT",  "LE",  "RE", "DT", "LOLB", "LILB", "RILB",
                                              "ROLB", "LCB", "RCB", "FS", "SS", "K",    "P"};
constexpr int32_t FIELDPART = 0, FIELDID = 1, FIELDKEY = 3, FIELDSTATUS = 4;

// Stands in for VIEW_injuryname until another routine is set; its null makes VIEW_injurytext write
// an empty string.
const char* noname(int32_t)
{
    return nullptr;
}

} // namespace

void VIEW_injurytext(const InjuryView& injury, char* out, size_t size)
{
    if (size == 0) return;
    out[0] = 0;
    // With the duration still unknown, the text names the body part under examination and leaves
    // the injury's name out. A body part out of range leaves the text empty.
    if (injury.duration >> 5 == KINDUNKNOWN) {
        if (injury.bodypart < 0 || injury.bodypart >= VIEW_NOBODYPART) return;
        // A negative id would give a negative remainder and index before the table, so it takes
        // phrase 0. Id 7 gives 7 % 3 = 1, "EXAMINING HIS ".
        int32_t phrase = injury.id < 0 ? 0 : injury.id % 3;
        std::snprintf(out, size, "%s%s", PHRASES[phrase], BODYPARTS[injury.bodypart]);
        return;
    }
    std::snprintf(out, size, "%s", injury.name != nullptr ? injury.name : "");
}

void VIEW_injuryduration(uint8_t duration, char* out, size_t size)
{
    if (size == 0) return;
    int32_t count = duration & 0x1F;
    switch (duration >> 5) {
    case KINDQUARTERS:
        std::snprintf(out, size, "%d QUARTER%s", static_cast<int>(count), count == 1 ? "" : "S");
        break;
    case KINDWEEKS:
        std::snprintf(out, size, "%d WEEK%s", static_cast<int>(count), count == 1 ? "" : "S");
        break;
    case KINDSEASON:
        std::snprintf(out, size, "SEASON");
        break;
    case KINDUNKNOWN:
        std::snprintf(out, size, "TBA");
        break;
    default:
        std::snprintf(out, size, " ");
        break;
    }
}

// Both lookups go through pointers that can be replaced; they are called without a null test, so
// each must hold a routine.
int32_t (*VIEW_injuryfield)(int32_t team, int32_t n, int32_t field) = INJ_getinjury;
const char* (*VIEW_injuryname)(int32_t id) = noname;

// Packs the usable entries to the front of out, which must have room for VIEW_INJURYROWS rows, and
// returns how many were written.
int32_t VIEW_injuryrows(int32_t team, InjuryRow* out)
{
    int32_t count = 0;
    for (int32_t n = 0; n < VIEW_INJURYROWS; n++) {
        int32_t part = VIEW_injuryfield(team, n, FIELDPART);
        // An entry without a valid body part is skipped rather than ending the search, so later
        // entries still count.
        if (part < 0 || part >= VIEW_NOBODYPART) continue;
        int32_t key = VIEW_injuryfield(team, n, FIELDKEY);
        // Only a key of the roster file names a player whose record we read.
        if (key < 0 || key > 0xFFFF || !VIEW_keynamesplayer(static_cast<uint16_t>(key)) || (key & ROSTER_CREATEDKEY))
            continue;
        InjuryRow& row = out[count++];
        row.key = static_cast<uint16_t>(key);
        row.injury.bodypart = part;
        row.injury.id = VIEW_injuryfield(team, n, FIELDID);
        row.injury.name = VIEW_injuryname(row.injury.id);
        row.injury.duration = static_cast<uint8_t>(VIEW_injuryfield(team, n, FIELDSTATUS));
    }
    return count;
}

void VIEW_injurycell(const InjuryRow* rows, int32_t count, int32_t row, int32_t column, char* out, size_t size)
{
    if (size == 0) return;
    out[0] = 0;
    // An empty report still has one row with one column, which carries the notice; other cells
    // stay blank.
    if (count == 0) {
        if (row == 0 && column == 0) std::snprintf(out, size, "%s", VIEW_NOINJURIES);
        return;
    }
    if (row < 0 || row >= count) return;
    const InjuryRow& r = rows[row];
    const PlayerRecord* player = ROSTER_getplayer(r.key);
    switch (column) {
    case 0: {
        char name[PLAYER_NAMEBYTES + 1] = "";
        if (player) ROSTER_playername(player, name);
        std::snprintf(out, size, "%s", name);
        break;
    }
    case 1:
        VIEW_injurytext(r.injury, out, size);
        break;
    case 2: {
        // Without a player record the code becomes POS_COUNT, which fails the range test below and
        // leaves the cell empty.
        uint8_t code = player ? player->bytes[PLAYER_POSITION] & PLAYER_POSITIONMASK : POS_COUNT;
        std::snprintf(out, size, "%s", code < POS_COUNT ? POSITIONNAMES[code] : "");
        break;
    }
    case 3:
        VIEW_injuryduration(r.injury.duration, out, size);
        break;
    default:
        break;
    }
}
