// The overall rating of a player by position, and the team rating bars.
#include "league/rating.h"
#include "game/lineup.h"
#include "game/team.h"
#include "league/roster.h"

namespace {

// Values are byte offsets into the 54-byte player record, counting up from STR at 17 to RBK at 32,
// so inserting or reordering a name shifts the ones after it.
enum Attr : uint32_t { STR = 17, AGI, SPD, ACC, AWR, CTH, CAR, THP, THA, KPW, KAC, BTK, TAK, IMP, PBK, RBK };
constexpr uint32_t WEIGHTPOUNDS = 145;
constexpr uint32_t BARMAX = 77;

// A weighted mean whose divisor equals the sum of its weights, 11 for a quarterback, so byte
// attributes give a result within 0-255.
int32_t rawaverage(const uint8_t* r)
{
    auto a = [r](Attr at) { return static_cast<int32_t>(r[at]); };
    uint32_t position = r[PLAYER_POSITION] & PLAYER_POSITIONMASK;
    switch (position) {
    case POS_QB:
        return (a(STR) + a(ACC) + a(AGI) + a(SPD) + 2 * a(AWR) + a(BTK) + 2 * a(THP) + 2 * a(THA)) / 11;
    case POS_HB:
        return (a(STR) + a(ACC) + a(AGI) + a(SPD) + a(AWR) + a(BTK) + a(CTH) + a(CAR)) / 8;
    case POS_FB:
        return (a(STR) + a(ACC) + a(AGI) + a(SPD) + a(CTH) + a(CAR) + 2 * a(AWR) + a(BTK) + 2 * a(PBK) + 2 * a(RBK)) /
               13;
    case POS_WR:
        return (a(STR) + a(ACC) + a(AGI) + a(SPD) + a(AWR) + a(BTK) + 2 * a(CTH)) / 8;
    case POS_TE:
        return (a(STR) + a(ACC) + a(AGI) + a(SPD) + a(AWR) + a(BTK) + 2 * a(CTH) + 2 * a(RBK)) / 10;
    default:
        break;
    }
    // From here the tests rely on the order of the position codes, each taking what the one before
    // left over. Codes past POS_SS, even those above POS_P, end at the kicking formula.
    if (position <= POS_RT)
        return (a(ACC) + 2 * a(AGI) + a(SPD) + 2 * a(AWR) + 2 * a(STR) + 2 * a(PBK) + 2 * a(RBK)) / 12;
    if (position <= POS_DT) return (a(ACC) + a(AGI) + a(SPD) + 2 * a(STR) + 2 * a(AWR) + 2 * a(TAK)) / 9;
    if (position <= POS_ROLB) return (a(ACC) + a(AGI) + a(SPD) + a(CTH) + 2 * a(STR) + 2 * a(AWR) + 2 * a(TAK)) / 10;
    if (position <= POS_SS) return (a(STR) + a(ACC) + a(AGI) + a(SPD) + a(TAK) + a(CTH) + 2 * a(AWR)) / 8;
    return (2 * a(KPW) + 2 * a(KAC) + a(AWR)) / 5;
}

} // namespace

uint16_t ROSTER_scalerating(uint32_t position, int32_t raw)
{
    int32_t low = 128, high = 216;
    // ROSTER_overallrating masks the returner bits off before calling, so this window serves only
    // callers that pass them.
    if (position & (PLAYER_PUNTRETURNER | PLAYER_KICKRETURNER))
        low = 128, high = 216;
    else if (position == POS_QB)
        low = 128, high = 224;
    else if (position == POS_HB || position == POS_WR)
        low = 144, high = 224;
    else if (position == POS_FB || position == POS_TE)
        low = 128, high = 196;
    else if (position <= POS_RT)
        low = 148, high = 200;
    else if (position <= POS_DT)
        low = 132, high = 212;
    else if (position <= POS_ROLB)
        low = 128, high = 200;
    else if (position <= POS_SS)
        low = 132, high = 208;
    else if (position <= POS_P)
        low = 168, high = 224;
    // 16-bit arithmetic with a truncating division, as the tables were made.
    int32_t scaled = static_cast<int16_t>(static_cast<int16_t>((raw - low) * 128) / (high - low) + 128);
    // The window's low end maps to 128 and its high end to 256, cut to 255. A quarterback's raw
    // 176 gives 48 * 128 / 96 + 128 = 192. A raw value of 0-255 keeps the product within 16 bits.
    return static_cast<uint16_t>(scaled < 0 ? 0 : scaled > 255 ? 255 : scaled);
}

uint16_t ROSTER_overallrating(const uint8_t* records, uint32_t slot, uint32_t index)
{
    const uint8_t* r = records + ROSTER_PLAYERBYTES * slot;
    // The sum can reach 400, more than a byte holds, hence the 16-bit result.
    if (index == 0) return static_cast<uint16_t>(r[PLAYER_RATINGS] + WEIGHTPOUNDS);
    if (index < 23) return r[PLAYER_RATINGS + index];
    if (index != 255) return 0;
    return ROSTER_scalerating(r[PLAYER_POSITION] & PLAYER_POSITIONMASK, rawaverage(r));
}

uint16_t ROSTER_ratingwithimportance(const uint8_t* records, uint32_t slot, uint32_t index)
{
    uint16_t rating = ROSTER_overallrating(records, slot, index);
    if (index != 255) return rating;
    // An overall of 200 with IMP 120 gives (1400 + 120) / 8 = 190. Other indexes returned above
    // without this weighting.
    return static_cast<uint16_t>((7 * rating + records[ROSTER_PLAYERBYTES * slot + IMP]) / 8);
}

uint32_t TEAM_ratingbar(int32_t side, int32_t kind)
{
    const uint8_t* records = GAME_teams[side & 1].players[0];
    int32_t offence = LINEUP_offenserating(records);
    int32_t defence = LINEUP_defenserating(records, 0);
    int32_t special = LINEUP_specialteamsrating(records);
    int32_t rating = 0;
    switch (kind) {
    case 0: {
        int32_t sum = 3 * offence + 3 * defence + special;
        // Rounds to the nearest whole: 80, 75 and 71 sum to 536, which is 76 remainder 4 and
        // becomes 77.
        rating = sum / 7 + (sum % 7 > 3 ? 1 : 0);
        break;
    }
    case 1:
        rating = offence;
        break;
    case 2:
        rating = defence;
        break;
    case 3:
        rating = special;
        break;
    default:
        return 0;
    }
    // Negative ratings become 0 before the unsigned multiplication, where they would otherwise
    // wrap and could show as a full bar. A rating of 65 gives 50, and from 101 on the bar is full.
    uint32_t bar = static_cast<uint32_t>(rating < 0 ? 0 : rating) * 10 / 13;
    return bar > BARMAX ? BARMAX : bar;
}

// The edge that stays put must be set beforehand, since the other is computed from it: right 100
// and length 77 put left at 23.
void TEAM_setbarlength(BarRect* bar, int32_t length, int32_t fromright)
{
    if (!bar) return;
    if (fromright)
        bar->left = bar->right - length;
    else
        bar->right = bar->left + length;
}
