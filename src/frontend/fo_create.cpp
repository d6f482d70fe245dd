// A created player: the position templates and salary steps, the ratings
// drawn for a position, the key-rating sliders within the points total,
// the salary by rating tiers, and the save to a team or to free agency.
#include "frontend/detail.h"
#include "frontend/femode.h"
#include "frontend/frontoffice.h"
#include "frontend/menu.h"
#include "game/options.h"
#include "league/office.h"
#include "league/rosteredits.h"
#include "league/stats.h"
#include "platform/divide.h"
#include "platform/rand.h"

#include <cstdio>
#include <cstring>

namespace {

// These values index CreateWork's ratings and, added to PLAYER_RATINGS, the bytes of the player
// record. They count up from 2, so INJ is 18. The order matters: the loops from STR to INJ treat
// everything between as a scaled rating, and HND and OPTION have to stay after INJ because they
// are stored unscaled.
enum : uint8_t {
    STR = 2,
    AGI,
    SPD,
    ACC,
    AWR,
    CTH,
    CAR,
    THP,
    THA,
    KPW,
    KAC,
    BTK,
    TAK,
    IMP,
    PBK,
    RBK,
    INJ,
    HND,
    OPTION,
    SAL
};
// Marks an unused place in a template row. CREATE_rollratings skips such places, so a position can
// have fewer than CREATE_KEYS key ratings: four for LE, three for a kicker.
constexpr uint8_t FILL = CREATE_NOTKEY;
constexpr uint32_t STARTKEY = 40;

// STR and ACC ranges {low, high} by position when they are not key ratings.
struct Range {
    uint8_t low, high;
};
constexpr Range QBSTR = {40, 64}, QBACC = {40, 64}, HBSTR = {60, 84}, HBACC = {60, 89}, BACKSTR = {40, 64},
                BACKACC = {60, 89}, LINESTR = {80, 94}, LINEACC = {30, 54}, KICKSTR = {30, 59}, KICKACC = {30, 59},
                HEAVYSTR = {65, 89}, HEAVYACC = {55, 74};

// The tests on spans of positions rely on the order of the position values: TE to DT takes in the
// whole offensive line and the defensive line, LCB to SS the secondary. A position inserted inside
// a span takes that span's ranges.
void ranges(uint8_t position, Range* str, Range* acc)
{
    if (position == POS_QB) {
        *str = QBSTR, *acc = QBACC;
    } else if (position == POS_HB) {
        *str = HBSTR, *acc = HBACC;
    } else if (position == POS_WR || (position >= POS_LCB && position <= POS_SS)) {
        *str = BACKSTR, *acc = BACKACC;
    } else if (position >= POS_TE && position <= POS_DT) {
        *str = LINESTR, *acc = LINEACC;
    } else if (position == POS_K || position == POS_P) {
        *str = KICKSTR, *acc = KICKACC;
    } else {
        *str = HEAVYSTR, *acc = HEAVYACC; // the fullback and the linebackers
    }
}

// The points now spent on key ratings. Only the first work->keys entries of keyindex are read, so
// a position with three keys ignores the other places.
int32_t keysum(const CreateWork* work)
{
    int32_t sum = 0;
    for (uint32_t k = 0; k < work->keys; k++)
        sum += work->ratings[work->keyindex[k]];
    return sum;
}

// Answers from keyindex, so the keys of the position must be filled in before this is asked.
bool iskey(const CreateWork* work, uint32_t index)
{
    for (uint32_t k = 0; k < work->keys; k++)
        if (work->keyindex[k] == index) return true;
    return false;
}

// An out-of-range position counts as quarterback, which keeps the lookups in the template and
// salary tables within bounds and the stored record consistent with them.
uint8_t position(const CreateWork* work)
{
    return work->position < POS_COUNT ? work->position : uint8_t{POS_QB};
}

int32_t box(const char* a, const char* b, const char* c, const char* yes, const char* no = nullptr)
{
    return FE_detailbox(a, b, c, yes, no, 0);
}

// "CREATE ~A AT AN ANNUAL SALARY OF ~B?": true for SAVE AND EXIT.
bool asksave(const CreateWork* work, int32_t salary)
{
    char money[24];
    FE_moneytext(salary, money);
    const char* args[2] = {work->name, money};
    const char* texts[3] = {};
    MessageLines lines = {3, texts};
    TemplateArgs targs = {2, args};
    // The wrapped lines land in texts through lines; a line that is not needed stays null. They
    // must live until the box has been answered, so they are freed only after it.
    MENU_formatlines("CREATE ~A AT AN ANNUAL SALARY OF ~B?", &targs, &lines, 225, FE_state.fonts[0]);
    int32_t answer = box(texts[0], texts[1], texts[2], "SAVE AND EXIT", "CANCEL");
    MENU_freelines(&lines);
    // Only the first button gives 0; CANCEL, or leaving without a choice, means no save.
    return answer == 0;
}

} // namespace

// clang-format off
const CreateTemplate CREATE_positiontemplates[POS_COUNT][CREATE_KEYS] = {
    {{AGI, 69}, {SPD, 75}, {AWR, 99}, {THP, 99}, {THA, 99}},  // QB
    {{AGI, 99}, {SPD, 95}, {CTH, 75}, {CAR, 97}, {BTK, 99}},  // HB
    {{AGI, 79}, {SPD, 80}, {CAR, 80}, {BTK, 64}, {RBK, 80}},  // FB
    {{AGI, 99}, {SPD, 99}, {AWR, 99}, {CTH, 99}, {CAR, 75}},  // WR
    {{AGI, 75}, {SPD, 80}, {AWR, 98}, {CTH, 87}, {RBK, 69}},  // TE
    {{AGI, 71}, {SPD, 78}, {AWR, 99}, {PBK, 99}, {RBK, 99}},  // LT
    {{AGI, 71}, {SPD, 78}, {AWR, 99}, {PBK, 99}, {RBK, 99}},  // LG
    {{AGI, 71}, {SPD, 78}, {AWR, 99}, {PBK, 99}, {RBK, 99}},  // C
    {{AGI, 71}, {SPD, 78}, {AWR, 99}, {PBK, 99}, {RBK, 99}},  // RG
    {{AGI, 71}, {SPD, 78}, {AWR, 99}, {PBK, 99}, {RBK, 99}},  // RT
    {{AGI, 87}, {SPD, 80}, {AWR, 95}, {TAK, 99}, {FILL, 0}},  // LE
    {{AGI, 87}, {SPD, 80}, {AWR, 95}, {TAK, 99}, {FILL, 0}},  // RE
    {{AGI, 87}, {SPD, 80}, {AWR, 95}, {TAK, 99}, {FILL, 0}},  // DT
    {{AGI, 94}, {SPD, 94}, {AWR, 99}, {CTH, 67}, {TAK, 99}},  // LOLB
    {{AGI, 94}, {SPD, 94}, {AWR, 99}, {CTH, 67}, {TAK, 99}},  // LILB
    {{AGI, 94}, {SPD, 94}, {AWR, 99}, {CTH, 67}, {TAK, 99}},  // RILB
    {{AGI, 94}, {SPD, 94}, {AWR, 99}, {CTH, 67}, {TAK, 99}},  // ROLB
    {{AGI, 93}, {SPD, 99}, {AWR, 99}, {CTH, 89}, {TAK, 86}},  // LCB
    {{AGI, 93}, {SPD, 99}, {AWR, 99}, {CTH, 89}, {TAK, 86}},  // RCB
    {{AGI, 87}, {SPD, 92}, {AWR, 97}, {CTH, 71}, {TAK, 98}},  // FS
    {{AGI, 87}, {SPD, 92}, {AWR, 97}, {CTH, 71}, {TAK, 98}},  // SS
    {{AWR, 95}, {KPW, 97}, {KAC, 96}, {FILL, 0}, {FILL, 0}},  // K
    {{AWR, 95}, {KPW, 99}, {KAC, 98}, {FILL, 0}, {FILL, 0}},  // P
};

// One row per position, one column per rating tier from 0 to 3. CREATE_salary adds one step for
// each key to a base of 1, so a quarterback with all five keys at their maximum costs 1 + 5 * 15 =
// 76.
const uint8_t CREATE_salarysteps[POS_COUNT][4] = {
    {1, 4, 6, 15}, {1, 6, 9, 16}, {1, 4, 11, 14}, {1, 3, 9, 15}, {1, 2, 8, 12},                  // QB HB FB WR TE
    {1, 2, 8, 11}, {1, 2, 8, 11}, {1, 2, 8, 11}, {1, 2, 8, 11}, {1, 2, 8, 11},                   // the line
    {1, 2, 8, 11}, {1, 2, 8, 11}, {1, 2, 8, 11},                                                 // LE RE DT
    {1, 3, 10, 11}, {1, 3, 10, 11}, {1, 3, 10, 11}, {1, 3, 10, 11},                              // linebackers
    {1, 3, 9, 11}, {1, 3, 9, 11}, {1, 2, 8, 11}, {1, 2, 8, 11}, {1, 1, 4, 8}, {1, 1, 4, 8},      // LCB RCB FS SS K P
};
// clang-format on

void CREATE_begin(CreateWork* work)
{
    *work = CreateWork{};
    // This only sets the starting values and leaves keys at 0. Until CREATE_rollratings runs,
    // CREATE_slide refuses each move and CREATE_salary gives 1.
    std::snprintf(work->name, sizeof work->name, "A");
    work->team = CREATE_FREEAGENT;
    work->position = POS_QB;
    work->jersey = ROSTER_nextvalidnumber(POS_QB, 1, 1);
    work->hand = 1;
    work->option = 1;
    work->height = 72;
    work->weight = 200;
}

// Sets up the keys, ratings and points for the current position, and must run again when the
// position changes, since nothing else here fills keyindex and keymax. The keys are collected
// first because iskey reads them, and their starting values are written after the random ones.
void CREATE_rollratings(CreateWork* work)
{
    uint8_t pos = position(work);
    work->keys = 0;
    for (const CreateTemplate& entry : CREATE_positiontemplates[pos]) {
        if (entry.index & CREATE_NOTKEY) continue;
        work->keyindex[work->keys] = entry.index;
        work->keymax[work->keys++] = entry.maximum;
    }
    for (uint32_t index = STR; index <= INJ; index++) {
        if (iskey(work, index)) continue;
        // AWR is a key for nearly all positions; this higher base applies to it only for HB and
        // FB, whose templates leave it out.
        bool high = index == AWR || index == IMP || index == INJ;
        work->ratings[index] = static_cast<uint8_t>(RAND_range(30) + (high ? 50 : 10));
    }
    Range str, acc;
    ranges(pos, &str, &acc);
    // These two draws replace the general ones made in the loop above. No template uses STR or ACC
    // as a key, so no slider value is lost.
    work->ratings[STR] = static_cast<uint8_t>(str.low + RAND_range(str.high - str.low));
    work->ratings[ACC] = static_cast<uint8_t>(acc.low + RAND_range(acc.high - acc.low));
    int32_t c = 0;
    for (uint32_t k = 0; k < work->keys; k++) {
        work->ratings[work->keyindex[k]] = STARTKEY;
        c += work->keymax[k];
    }
    // The total is the sum of the maxima less 15 percent, plus a random part of that share. For a
    // quarterback the maxima add up to 441 and the share is 66, so the total is 375 plus the draw;
    // 200 points are already spent on five keys at 40, which leaves 175 plus the draw.
    int32_t share = c * 15 / 100;
    work->total = c - share + static_cast<int32_t>(RAND_range(static_cast<uint32_t>(share)));
    work->left = work->total - static_cast<int32_t>(STARTKEY * work->keys);
}

// Moves one key rating by a single point and returns 1, or returns 0 with nothing changed when the
// move is refused. A rating never goes below 1 by sliding down, and going up needs both a free
// point and room under the key's maximum.
int32_t CREATE_slide(CreateWork* work, uint32_t key, int32_t direction)
{
    if (key >= work->keys) return 0;
    // A reference into ratings, so the step below is already counted when keysum runs.
    uint8_t& rating = work->ratings[work->keyindex[key]];
    if (direction < 0) {
        if (rating <= 1) return 0;
        rating--;
    } else {
        if (work->left <= 0 || rating >= work->keymax[key]) return 0;
        rating++;
    }
    // The free points are worked out afresh from the total instead of being stepped along with the
    // rating, so the two cannot drift apart.
    work->left = work->total - keysum(work);
    // Any overspending is taken back from the rating just moved: with left at -2 it drops by two
    // and left becomes 0.
    if (work->left < 0) {
        rating = static_cast<uint8_t>(rating + work->left);
        work->left = 0;
    }
    return 1;
}

int32_t CREATE_salary(const CreateWork* work)
{
    const uint8_t* steps = CREATE_salarysteps[position(work)];
    int32_t salary = 1;
    for (uint32_t k = 0; k < work->keys; k++) {
        // The tier is the rating divided by a third of the key's maximum. With a maximum of 99 a
        // third is 33, so 40 gives tier 1, 66 tier 2 and 99 tier 3. A freshly rolled quarterback
        // has all keys in tier 1 and costs 1 + 5 * 4 = 21. A maximum under 3 would make the
        // divisor zero.
        int32_t tier = DIV_sdiv(work->ratings[work->keyindex[k]], work->keymax[k] / 3);
        // The clamp keeps the index inside the four steps. The maxima in the templates reach
        // exactly tier 3.
        salary += steps[tier < 0 ? 0 : tier > 3 ? 3 : tier];
    }
    return salary;
}

void CREATE_buildrecord(const CreateWork* work, PlayerRecord* out)
{
    // Clearing first means that fields not set below are zero and that a short name is followed by
    // zero bytes.
    std::memset(out->bytes, 0, ROSTER_PLAYERBYTES);
    // The name field is fixed-width: a name of its full width has no end byte.
    std::memcpy(out->bytes + PLAYER_NAME, work->name, strnlen(work->name, PLAYER_NAMEBYTES));
    out->bytes[PLAYER_JERSEY] = work->jersey;
    out->bytes[PLAYER_POSITION] = position(work);
    // The record holds the weight as an offset from CREATE_MINWEIGHT in one byte; a lower weight
    // is raised to the minimum so that the offset cannot wrap round.
    int32_t weight = work->weight < CREATE_MINWEIGHT ? CREATE_MINWEIGHT : work->weight;
    out->bytes[PLAYER_WGT] = static_cast<uint8_t>(weight - CREATE_MINWEIGHT);
    out->bytes[PLAYER_HGT] = work->height;
    out->bytes[PLAYER_RATINGS + HND] = work->hand;
    out->bytes[PLAYER_RATINGS + OPTION] = work->option;
    // Ratings are stretched to the record's byte scale and never stored as 0: 0 becomes 1, 40
    // becomes 102 and 99 becomes 251.
    for (uint32_t index = STR; index <= INJ; index++)
        out->bytes[PLAYER_RATINGS + index] = static_cast<uint8_t>(work->ratings[index] * 253 / 100 + 1);
    // The dearest possible player is a halfback at 1 + 5 * 16 = 81, so the salary fits the byte.
    out->bytes[PLAYER_SAL] = static_cast<uint8_t>(CREATE_salary(work));
}

// Tells whether there is room for the new player, with a box when there is not. The team test
// looks at side 0 and not at work->team, so the chosen team has to be loaded there first.
int32_t CREATE_canstart(const CreateWork* work)
{
    if (work->team == CREATE_FREEAGENT) {
        if (ROSTER_freeagentcount() < EDITS_FREEAGENTCOUNT) return 1;
        box("THE FREE AGENT LIST IS", "FULL.  SELECT ANOTHER", "TEAM OR DELETE A PLAYER.", "OK");
        return 0;
    }
    if (ROSTER_teamsize(0) < ROSTER_SLOTS) return 1;
    box("SELECTED TEAM ROSTER IS", "FULL.  SELECT ANOTHER", "TEAM OR RELEASE A PLAYER.", "OK");
    return 0;
}

// Returns 1 once the player has a place, 0 on a refusal, a cancel or a failure. The cap and the
// question come before ROSTER_addcreated, so turning back at those points leaves the rosters as
// they were. As in CREATE_canstart, the payroll and the signing use side 0.
int32_t CREATE_save(CreateWork* work)
{
    PlayerRecord record;
    CREATE_buildrecord(work, &record);
    int32_t salary = record.bytes[PLAYER_SAL];
    bool team = work->team != CREATE_FREEAGENT;
    if (team && GAME_options.salarycap && OFFICE_payroll(0) + salary >= OFFICE_SALARYCAP) {
        box("SALARY CAP EXCEEDED, CANNOT", "SIGN PLAYER.", nullptr, "OK");
        return 0;
    }
    if (!asksave(work, salary)) return 0;
    // Both placements need a key, so the record is added first. A key of 0 means it could not be
    // added.
    uint16_t key = ROSTER_addcreated(&record);
    if (team) {
        if (key && ROSTER_signplayer(0, key, 0)) return 1;
    } else if (key && ROSTER_addfreeagent(key)) {
        if (uint8_t* chunk = STAT_leaguemode() == STATMODE_SEASON ? STAT_chunk() : nullptr) {
            // The count is read after the player was added, so count - 1 is the new last place. It
            // is cleared so that the newcomer does not start with what an earlier free agent left
            // there.
            STAT_clearplace(chunk, STAT_FREEAGENTRECORD + ROSTER_freeagentcount() - 1, position(work));
            STAT_seal();
        }
        return 1;
    }
    // The record was added but found no place, so it is removed again and no created player is
    // left without a team or a free agent entry.
    if (key) ROSTER_deletecreated(key);
    box("CANNOT ADD PLAYER,", "FREE AGENT LIST IS", "FULL.", "OK");
    return 0;
}
