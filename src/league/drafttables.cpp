// The draft's fixed tables: nicknames, position groups, strategy weights and
// list columns, and the record's field look-ups.
#include "league/draft.h"
#include "platform/bytes.h"

namespace {

// Holds the constant tables the draft reads and small accessors over the league record's bytes.
// Names, ids and seeds are read at fixed offsets in DRAFT_record, and a team index of DRAFT_TEAMS
// or more gives null or 0 instead of a read outside the field. The league slot look-up is built on
// the team count and the ids, so a record with an unusable count has no teams in it.
const char* const LONGNAMES[DRAFT_NICKNAMES] = {
    "BANDITS", "BLUES",   "BRUINS",  "BULLDOGS", "COLONIALS", "DODGERS", "FLYERS", "GENERALS", "INDIANS",
    "KINGS",   "PIRATES", "RANGERS", "SHARKS",   "STARS",     "TIGERS",  "TITANS", "WILDCATS", "YELLOW JACKETS"};
constexpr const char* SHORTLAST = "JACKETS";

constexpr uint32_t OL = 51118;

} // namespace

const DraftGroup DRAFT_groups[DRAFT_GROUPS] = {
    {"QB", 1, 2},  {"HB", 1, 2},   {"FB", 1, 2},   {"WR", 2, 4},   {"TE", 1, 3},   {"LT", 1, 2},
    {"LG", 1, 2},  {"C", 1, 2},    {"RG", 1, 2},   {"RT", 1, 2},   {"LE", 1, 2},   {"RE", 1, 2},
    {"DT", 2, 3},  {"LOLB", 1, 2}, {"LILB", 1, 2}, {"RILB", 1, 2}, {"ROLB", 1, 2}, {"LCB", 1, 2},
    {"RCB", 1, 2}, {"FS", 1, 2},   {"SS", 1, 2},   {"K", 1, 1},    {"P", 1, 1}};

// Rows are strategies and columns follow the order of DRAFT_groups, so a group moved there must
// move in each row here too. The five OL entries fall on columns 5 to 9, LT to RT.
const uint32_t DRAFT_weights[DRAFT_STRATEGIES][DRAFT_GROUPS] = {
    {65536, 62259, 47185, 49152, 44564, OL,    OL,    OL,    OL,    OL,    60948, 60948,
     60948, 55050, 55050, 55050, 55050, 57016, 57016, 57016, 57016, 32768, 26214},
    {65536, 62259, 60293, 55705, 54394, OL,    OL,    OL,    OL,    OL,    53739, 53739,
     53084, 51773, 51773, 51773, 51773, 52428, 52428, 52428, 52428, 32768, 26214},
    {62259, 62259, 47185, 49152, 44564, OL,    OL,    OL,    OL,    OL,    60948, 60948,
     60948, 55705, 55705, 55705, 55705, 57016, 57016, 57671, 57016, 32768, 26214},
};

const DraftColumn DRAFT_columns[DRAFT_COLUMNS] = {{"OVR", 255}, {"STR", 2},  {"AGI", 3},  {"SPD", 4},  {"ACC", 5},
                                                  {"AWR", 6},   {"CTH", 7},  {"CAR", 8},  {"THP", 9},  {"THA", 10},
                                                  {"KPW", 11},  {"KAC", 12}, {"BTK", 13}, {"TAK", 14}, {"IMP", 15},
                                                  {"PBK", 16},  {"RBK", 17}, {"INJ", 18}};

const char* DRAFT_nickname(uint32_t nickname, bool longform)
{
    if (nickname >= DRAFT_NICKNAMES) return "";
    // Index 17 alone has a second form: YELLOW JACKETS is 14 characters, more than the 11 a record
    // name field holds.
    if (!longform && nickname == DRAFT_NICKNAMES - 1) return SHORTLAST;
    return LONGNAMES[nickname];
}

uint32_t DRAFT_teamcount()
{
    uint32_t n = DRAFT_record[DRAFT_COUNTAT];
    // Another count byte reads as 0, so loops bounded by this result do nothing.
    return n == 4 || n == 8 || n == 16 ? n : 0;
}

uint8_t* DRAFT_name(uint32_t team)
{
    return team < DRAFT_TEAMS ? DRAFT_record + DRAFT_NAMESAT + DRAFT_NAMEBYTES * team : nullptr;
}

uint16_t DRAFT_teamid(uint32_t team)
{
    return team < DRAFT_TEAMS ? BYTES_le16(DRAFT_record + DRAFT_IDSAT + 2 * team) : 0;
}

uint16_t DRAFT_seed(uint32_t i)
{
    return i < DRAFT_TEAMS ? BYTES_le16(DRAFT_record + DRAFT_SEEDSAT + 2 * i) : 0;
}

void DRAFT_setseed(uint32_t i, uint16_t slot)
{
    if (i < DRAFT_TEAMS) BYTES_putle16(DRAFT_record + DRAFT_SEEDSAT + 2 * i, slot);
}

uint32_t DRAFT_leagueslot(uint32_t team)
{
    uint32_t n = DRAFT_teamcount();
    // The result packs the id's low byte above the slot: id 110 in slot 3 gives 110 * 256 + 3 =
    // 28163. The slot stays below 16, so no match can be mistaken for the 0xFF of a failed search.
    for (uint32_t i = 0; i < n; i++)
        if (DRAFT_teamid(i) == team) return (team & 0xFF) << 8 | i;
    return 0xFF;
}

const uint8_t* FANT_entry(uint32_t i)
{
    return DRAFT_name(i);
}
