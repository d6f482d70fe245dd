// The four kinds of player season stat records: which statistics each kind
// holds in its twelve fields, which of them keep the season's best game, and
// the add and read routines of each kind.
#include "league/statrec.h"

#include "platform/bytes.h"

namespace {

constexpr int32_t STAT_FIELDS = 12;
constexpr int32_t STAT_UNUSED = -1;
constexpr int32_t STAT_EXTRA = 12; // kept in a byte of its own by kind 0

// How a season best compares a game's value with the record's.
enum class Best { none, signedfield, unsignedfield };

struct KindLayout {
    int8_t stats[STAT_FIELDS];
    int8_t best; // the statistic kept as a maximum, -1 for none
    Best compare;
};

constexpr KindLayout STAT_LAYOUTS[STAT_KINDS] = {
    {{11, 7, 5, 4, 3, 9, 6, 8, 10, -1, -1, -1}, -1, Best::none},
    {{9, 13, 15, 12, 11, 10, 14, 16, 17, 18, -1, -1}, -1, Best::none},
    {{21, 22, 19, 27, 28, 20, 23, 24, 25, 26, -1, -1}, 26, Best::signedfield},
    {{36, 37, 31, 30, 32, 33, 47, 29, 35, 34, 38, 39}, 47, Best::unsignedfield},
};

uint16_t gamestat(const uint8_t* gameline, int32_t stat)
{
    return BYTES_le16(gameline + 2 * stat);
}

// The kind 2 best compares two signed values; kind 3 compares the signed
// game value with the field read as unsigned.
bool better(Best compare, uint16_t game, uint16_t field)
{
    int32_t value = static_cast<int16_t>(game);
    if (compare == Best::signedfield) return value > static_cast<int16_t>(field);
    return value > static_cast<int32_t>(field);
}

template <int32_t Kind>
uint8_t* STAT_addkind(uint8_t* record, const uint8_t* gameline)
{
    const KindLayout& layout = STAT_LAYOUTS[Kind];
    record[STAT_GAMESAT] = static_cast<uint8_t>(record[STAT_GAMESAT] + gameline[0]);
    for (int32_t f = 0; f < STAT_FIELDS; f++) {
        int32_t stat = layout.stats[f];
        if (stat == STAT_UNUSED) continue;
        uint8_t* field = record + STAT_FIELDSAT + 2 * f;
        uint16_t game = gamestat(gameline, stat);
        if (stat == layout.best) {
            if (better(layout.compare, game, BYTES_le16(field))) BYTES_putle16(field, game);
        } else {
            BYTES_putle16(field, static_cast<uint16_t>(BYTES_le16(field) + game));
        }
    }
    if (Kind == 0) record[STAT_EXTRAAT] = static_cast<uint8_t>(record[STAT_EXTRAAT] + gamestat(gameline, STAT_EXTRA));
    return record;
}

template <int32_t Kind>
uint16_t STAT_getkind(const uint8_t* record, int32_t stat)
{
    if (stat == 0) return record[STAT_GAMESAT];
    if (Kind == 0 && stat == STAT_EXTRA) return record[STAT_EXTRAAT];
    for (int32_t f = 0; f < STAT_FIELDS; f++)
        if (STAT_LAYOUTS[Kind].stats[f] == stat) return BYTES_le16(record + STAT_FIELDSAT + 2 * f);
    return 0;
}

} // namespace

const StatAddGame STAT_addgames[STAT_KINDS] = {STAT_addkind<0>, STAT_addkind<1>, STAT_addkind<2>, STAT_addkind<3>};
const StatGetStat STAT_getstats[STAT_KINDS] = {STAT_getkind<0>, STAT_getkind<1>, STAT_getkind<2>, STAT_getkind<3>};

uint8_t* STAT_addgame(uint8_t* record, const uint8_t* gameline)
{
    uint16_t kind = BYTES_le16(record + STAT_KINDAT);
    return kind < STAT_KINDS ? STAT_addgames[kind](record, gameline) : record;
}

uint16_t STAT_getstat(const uint8_t* record, int32_t stat)
{
    uint16_t kind = BYTES_le16(record + STAT_KINDAT);
    return kind < STAT_KINDS ? STAT_getstats[kind](record, stat) : 0;
}
