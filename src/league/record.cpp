// The single-game records: "AREC" of the current save (or of the settings
// image, the one layout that has it), its built-in defaults
// and its checked reads (holder texts by their 13 bytes, team bytes against
// the roster's team count).
#include "league/record.h"

#include "frontend/filekinds.h"
#include "frontend/saveslot.h"
#include "league/roster.h"
#include "platform/bytes.h"
#include "platform/save.h"

#include <cstring>

namespace {

struct DefaultRecord {
    uint16_t value;
    uint16_t key;
    uint8_t team;
};

constexpr DefaultRecord DEFAULTS[RECORD_COUNT] = {
    {76, 474, 10}, {62, 807, 17},  {48, 163, 3}, {50, 117, 2}, {65, 446, 9}, {72, 1078, 22}, {374, 613, 13},
    {216, 142, 3}, {165, 616, 13}, {3, 681, 14}, {4, 626, 13}, {5, 973, 20}, {9, 490, 10},   {89, 613, 13}};

// Only the settings layout has the chunk: a current slot without it (or
// none, as at start-up) means the settings image's.
int16_t recordslot()
{
    if (FE_saveslot >= 0 && SAVE_chunkdata(RECORD_TAG, FE_saveslot) != nullptr) return FE_saveslot;
    return FE_saveslots[FE_KIND_SETTINGS];
}

} // namespace

void RECORD_resetalltime()
{
    int16_t slot = recordslot();
    uint8_t* data = SAVE_chunkdata(RECORD_TAG, slot);
    if (data == nullptr) return;
    std::memset(data, 0, RECORD_CHUNKBYTES);
    for (uint32_t i = 0; i < RECORD_COUNT; i++) {
        std::memcpy(data + RECORD_HOLDERSAT + i * RECORD_HOLDERBYTES, "CPU", 4);
        BYTES_putle16(data + RECORD_VALUESAT + 2 * i, DEFAULTS[i].value);
        BYTES_putle16(data + RECORD_KEYSAT + 2 * i, DEFAULTS[i].key);
        data[RECORD_TEAMSAT + i] = DEFAULTS[i].team;
    }
    SAVE_sealchunk(RECORD_TAG, slot);
}

uint8_t* RECORD_mapalltime()
{
    return SAVE_chunkdata(RECORD_TAG, recordslot());
}

void RECORD_holder(uint32_t index, char* out)
{
    const uint8_t* mapped = RECORD_mapalltime();
    out[0] = 0;
    if (mapped == nullptr || index >= RECORD_COUNT) return;
    std::memcpy(out, mapped + RECORD_HOLDERSAT + index * RECORD_HOLDERBYTES, RECORD_HOLDERBYTES);
    out[RECORD_HOLDERBYTES] = 0;
}

uint16_t RECORD_value(uint32_t index)
{
    const uint8_t* mapped = RECORD_mapalltime();
    return mapped != nullptr && index < RECORD_COUNT ? BYTES_le16(mapped + RECORD_VALUESAT + 2 * index) : 0;
}

uint16_t RECORD_key(uint32_t index)
{
    const uint8_t* mapped = RECORD_mapalltime();
    return mapped != nullptr && index < RECORD_COUNT ? BYTES_le16(mapped + RECORD_KEYSAT + 2 * index) : 0;
}

uint8_t RECORD_team(uint32_t index)
{
    const uint8_t* mapped = RECORD_mapalltime();
    if (mapped == nullptr || index >= RECORD_COUNT) return RECORD_NOTEAM;
    uint8_t team = mapped[RECORD_TEAMSAT + index];
    return team < ROSTER_teamcount() ? team : RECORD_NOTEAM;
}

void RECORD_set(uint32_t index, uint16_t value, uint16_t key, uint8_t team, const char* holder)
{
    const int16_t slot = recordslot();
    uint8_t* data = SAVE_chunkdata(RECORD_TAG, slot);
    if (data == nullptr || index >= RECORD_COUNT) return;
    uint8_t* name = data + RECORD_HOLDERSAT + index * RECORD_HOLDERBYTES;
    std::memset(name, 0, RECORD_HOLDERBYTES);
    if (holder != nullptr) std::memcpy(name, holder, strnlen(holder, RECORD_HOLDERBYTES));
    BYTES_putle16(data + RECORD_VALUESAT + 2 * index, value);
    BYTES_putle16(data + RECORD_KEYSAT + 2 * index, key);
    data[RECORD_TEAMSAT + index] = team;
    SAVE_sealchunk(RECORD_TAG, slot);
}
