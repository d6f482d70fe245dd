// Inside the animation: the checked view over a slot's bank.
#pragma once

#include "platform/bytes.h"
#include "scene/anim.h"

#include <cstdint>

// Offsets of a bank's header.
constexpr uint32_t BANK_FRAMES = 4;
constexpr uint32_t BANK_SKELETON = 6;
constexpr uint32_t BANK_CLIPS = 8;
constexpr uint32_t BANK_SCRIPTS = 12;
constexpr uint32_t BANK_JOINTS = 16;
constexpr uint32_t BANK_FRAMETABLE = 20;

// A bank in a slot; every read is checked against its size and answers 0
// outside it.  Banks are checked once when their slot becomes ready, so the
// reads of a ready slot stay inside.
struct BankView {
    const uint8_t* p = nullptr;
    uint32_t size = 0;
    bool has(uint32_t at, uint32_t bytes) const { return at <= size && bytes <= size - at; }
    uint16_t u16(uint32_t at) const { return has(at, 2) ? BYTES_le16(p + at) : 0; }
    int16_t s16(uint32_t at) const { return static_cast<int16_t>(u16(at)); }
    uint32_t u32(uint32_t at) const { return has(at, 4) ? BYTES_le32(p + at) : 0; }
};

bool anim_slotready(uint32_t slot);
BankView anim_bank(uint32_t slot);
// The offset of the clip entry of a key in a ready slot's bank, 0 when none.
uint32_t anim_findclip(uint32_t slot, uint32_t key);
// The words a script may read: from its offset to the end of the bank.
uint32_t anim_scriptwords(const BankView& bank, uint32_t script);
// Moves a user from one slot to another (either may be ANIM_NOSLOT).
void anim_moveuser(uint16_t from, uint16_t to);
bool anim_posevalid(uint16_t slot, uint16_t frame);
// Empties the event queue.
void anim_clearevents();
// The selector of a key for a skeleton.
AnimSelector anim_selector(uint16_t skeleton, uint32_t key);
