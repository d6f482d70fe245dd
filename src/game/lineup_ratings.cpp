// The team ratings 0-100 shown by the front end and read by the quick
// simulator: each a weighted mean of the overall ratings of the first
// players of the counted positions, on a side's 55 player records.
#include "game/lineup.h"
#include "league/rating.h"
#include "league/roster.h"

namespace {

// How many of a position count and their weights, first in roster order first.
struct Counted {
    uint8_t position;
    uint8_t count;
    uint8_t weights[3];
};
constexpr Counted OFFENCE[] = {{POS_QB, 1, {6}}, {POS_HB, 1, {6}}, {POS_FB, 1, {2}}, {POS_WR, 3, {3, 3, 1}},
                               {POS_TE, 1, {2}}, {POS_LT, 1, {1}}, {POS_LG, 1, {1}}, {POS_C, 1, {1}},
                               {POS_RG, 1, {1}}, {POS_RT, 1, {1}}};
constexpr Counted DEFENCE[] = {{POS_LE, 1, {1}},   {POS_RE, 1, {1}},   {POS_DT, 2, {1, 1}}, {POS_LOLB, 1, {1}},
                               {POS_LILB, 1, {1}}, {POS_RILB, 1, {1}}, {POS_ROLB, 1, {1}},  {POS_LCB, 1, {1}},
                               {POS_RCB, 1, {1}},  {POS_FS, 1, {1}},   {POS_SS, 1, {1}}};

uint8_t positionof(const uint8_t* records, uint32_t slot)
{
    return records[ROSTER_PLAYERBYTES * slot + PLAYER_POSITION];
}

// A weighted sum and the weights behind it.
struct Mean {
    int32_t sum = 0, weights = 0;
    void add(int32_t rating, int32_t weight)
    {
        sum += rating * weight;
        weights += weight;
    }
    // (2 x mean - 204) x 100 / 256, within 0-100.
    int32_t rating() const
    {
        if (weights == 0) return 0;
        int32_t value = (2 * (sum / weights) - 204) * 100 / 256;
        return value < 0 ? 0 : value > 100 ? 100 : value;
    }
};

void addcounted(const uint8_t* records, const Counted& counted, uint8_t count, Mean& mean)
{
    uint8_t seen = 0;
    for (uint32_t slot = 0; slot < ROSTER_SLOTS && seen < count; ++slot) {
        uint8_t position = positionof(records, slot);
        if (position == PLAYER_NOPOSITION || (position & PLAYER_POSITIONMASK) != counted.position) continue;
        mean.add(ROSTER_overallrating(records, slot, ROSTER_OVERALL), counted.weights[seen]);
        ++seen;
    }
}

// The score of a kick or punt returner: his return attributes scaled by the
// returners' window.
int32_t returnerscore(const uint8_t* record)
{
    auto a = [record](uint32_t at) { return static_cast<int32_t>(record[at]); };
    constexpr uint32_t AGI = 18, SPD = 19, ACC = 20, AWR = 21, CTH = 22, CAR = 23, BTK = 28;
    int32_t raw = (a(AGI) + a(ACC) + a(CTH) + a(AWR) + a(BTK) + 2 * a(CAR) + 2 * a(SPD)) / 9;
    return ROSTER_scalerating(record[PLAYER_POSITION] & (PLAYER_PUNTRETURNER | PLAYER_KICKRETURNER), raw);
}

} // namespace

int32_t LINEUP_overallpercent(const uint8_t* record)
{
    int32_t percent = ROSTER_overallrating(record, 0, ROSTER_OVERALL) * 100 / 256;
    return percent < 0 ? 0 : percent > 100 ? 100 : percent;
}

int32_t LINEUP_offenserating(const uint8_t* records)
{
    Mean mean;
    for (const Counted& counted : OFFENCE)
        addcounted(records, counted, counted.count, mean);
    return mean.rating();
}

int32_t LINEUP_defenserating(const uint8_t* records, int32_t threefour)
{
    Mean mean;
    for (const Counted& counted : DEFENCE) {
        if (threefour == 0 && counted.position == POS_RILB) continue;
        uint8_t count = threefour != 0 && counted.position == POS_DT ? 1 : counted.count;
        addcounted(records, counted, count, mean);
    }
    return mean.rating();
}

int32_t LINEUP_specialteamsrating(const uint8_t* records)
{
    Mean mean;
    for (uint32_t slot = 0; slot < ROSTER_SLOTS; ++slot) {
        uint8_t position = positionof(records, slot);
        if (position == PLAYER_NOPOSITION) continue;
        uint8_t code = position & PLAYER_POSITIONMASK;
        if (code == POS_K || code == POS_P) mean.add(ROSTER_overallrating(records, slot, ROSTER_OVERALL), 1);
        if ((position & (PLAYER_PUNTRETURNER | PLAYER_KICKRETURNER)) != 0)
            mean.add(returnerscore(records + ROSTER_PLAYERBYTES * slot), 1);
    }
    return mean.rating();
}

int32_t LINEUP_teamrating(const uint8_t* records, int32_t threefour)
{
    int32_t sum = 3 * LINEUP_offenserating(records) + 3 * LINEUP_defenserating(records, threefour) +
                  LINEUP_specialteamsrating(records);
    return sum / 7 + (sum % 7 >= 4 ? 1 : 0);
}
