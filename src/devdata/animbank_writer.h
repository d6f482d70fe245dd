// Writes animation banks (entries of "sprites.dat"): the frame offsets, the
// 18-joint skeleton table, the clip table with each clip's variants, and the
// scripts; and the demo set's banks for the players (skeleton 0) and the
// officials (skeleton 1).
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace devdata {

constexpr uint32_t ANIMBANK_JOINTS = 18;

struct AnimJointSpec {
    uint16_t depth;  // nesting level, 0 for the root
    int32_t x, y, z; // offset from the parent joint, 16.16
};

// One pose: the root offset, 18 angle triples (12-bit) and the held-object
// records (i16 x, y, z, then three 5-bit angles in a u16).
struct AnimFrameSpec {
    int16_t root[3] = {};
    int16_t angles[ANIMBANK_JOINTS][3] = {};
    std::vector<std::array<uint16_t, 4>> held;
};

struct AnimVariantSpec {
    uint16_t script;
    uint8_t keys[4];
};

struct AnimClipSpec {
    uint16_t key;
    std::vector<AnimVariantSpec> variants;
};

struct AnimBankSpec {
    uint16_t skeleton = 0;
    std::array<AnimJointSpec, ANIMBANK_JOINTS> joints{};
    std::vector<AnimFrameSpec> frames;
    std::vector<AnimClipSpec> clips;
    std::vector<std::vector<int16_t>> scripts; // word 0 the header
};

// Offsets in a written bank, for tests that damage it.
struct AnimBankLayout {
    uint32_t frames = 0;  // first frame
    uint32_t joints = 0;  // skeleton table
    uint32_t clips = 0;   // clip table
    uint32_t scripts = 0; // script table
};

std::vector<uint8_t> make_animbank(const AnimBankSpec& bank, AnimBankLayout* layout = nullptr);

// Script words.
int16_t anim_header(uint8_t frametime, uint8_t group = 0);
int16_t anim_op(uint8_t opcode, uint8_t argument = 0);

// The demo skeleton: 18 joints in pre-order (feet 3 and 6, ball hand 15,
// head 17).
std::array<AnimJointSpec, ANIMBANK_JOINTS> demo_skeleton();
// The demo poses: 0 standing, 1 standing (breath), 2-5 running (each with a
// held-object record at the ball hand), 6-7 walking.
std::vector<AnimFrameSpec> demo_frames(bool held);

// The demo set's banks carry the demo skeleton and poses in body units: every
// offset and root position times this, so that the player figures' scale
// (about 1 / 116 of a field unit a unit) gives them their height.
constexpr int32_t DEMO_BODYUNIT = 512;

// The demo set's banks of "sprites.dat": entry index and bytes.
std::vector<std::pair<uint32_t, std::vector<uint8_t>>> demo_animbanks();

} // namespace devdata
