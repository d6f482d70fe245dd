// The checked readers of formation, play and play-set records.
#include "plays/records.h"

namespace {
// Shifts bit 11 up to the sign bit and back down, which copies it through the upper bits: 0x7FF
// gives 2047, 0x800 gives -2048 and 0xFFF gives -1.
int16_t signed12(uint32_t value)
{
    return static_cast<int16_t>(static_cast<int32_t>((value & 0xFFF) << 20) >> 20);
}
} // namespace

FormationSpot PLAY_unpackspot(uint32_t word)
{
    return {signed12(word), signed12(word >> 12)};
}

FormationSpot PLAY_formationspot(ByteSpan formation, uint32_t slot, bool setb)
{
    // Eleven spots of 4 bytes fill each set, so slot 11 of set A would already read at 28 + 44 =
    // 72, the first spot of set B.
    if (slot >= 11) return {0, 0};
    return PLAY_unpackspot(BYTES_le32(formation, (setb ? FORMATION_SPOTSB : FORMATION_SPOTSA) + 4 * slot));
}

uint8_t PLAY_formationkind(ByteSpan formation)
{
    return BYTES_u8(formation, FORMATION_KIND);
}

uint8_t PLAY_formationballslot(ByteSpan formation)
{
    return BYTES_u8(formation, FORMATION_BALLSLOT);
}

uint8_t PLAY_formationcontrolled(ByteSpan formation)
{
    return BYTES_u8(formation, FORMATION_CONTROLLED);
}

uint8_t PLAY_formationid(ByteSpan formation, uint32_t slot)
{
    return slot < 11 ? BYTES_u8(formation, FORMATION_IDS + slot) : 0;
}

uint16_t PLAY_playword(ByteSpan play)
{
    return BYTES_le16(play, PLAYREC_WORD);
}

bool PLAY_isscripted(ByteSpan play)
{
    return BYTES_fits(play, PLAYREC_FLAGS, 1) && (play.data[PLAYREC_FLAGS] & 0x80) != 0;
}

uint8_t PLAY_receiver(ByteSpan play, uint32_t place)
{
    return place < 5 ? BYTES_u8(play, PLAYREC_RECEIVERS + place) : 0;
}

uint16_t PLAY_playsetcount(ByteSpan set)
{
    uint16_t count = BYTES_le16(set, 0);
    // The items follow a 4-byte head at 4 bytes each, so a count of 3 needs 16 bytes; a shorter
    // record counts as empty, not as the items that do fit.
    return BYTES_fits(set, 4, size_t{count} * 4) ? count : 0;
}

PlaySetItem PLAY_playsetitem(ByteSpan set, uint32_t index)
{
    if (index >= PLAY_playsetcount(set)) return {0, 0};
    return {BYTES_le16(set, 4 + 4 * index), BYTES_u8(set, 6 + 4 * index)};
}
