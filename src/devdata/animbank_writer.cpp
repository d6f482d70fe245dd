#include "devdata/animbank_writer.h"

#include <cstddef>

namespace devdata {

namespace {

constexpr uint32_t HEADERBYTES = 20;
constexpr uint32_t JOINTBYTES = 16;
constexpr uint32_t CLIPBYTES = 12;
constexpr uint32_t VARIANTBYTES = 8;

void put16(std::vector<uint8_t>& out, uint32_t at, uint32_t value)
{
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void put32(std::vector<uint8_t>& out, uint32_t at, uint32_t value)
{
    put16(out, at, value);
    put16(out, at + 2, value >> 16);
}

uint32_t grow(std::vector<uint8_t>& out, std::size_t bytes)
{
    const auto at = static_cast<uint32_t>(out.size());
    out.resize(out.size() + bytes);
    return at;
}

} // namespace

int16_t anim_header(uint8_t frametime, uint8_t group)
{
    return static_cast<int16_t>(frametime | group << 8);
}

int16_t anim_op(uint8_t opcode, uint8_t argument)
{
    return static_cast<int16_t>(static_cast<uint16_t>(opcode << 8 | argument));
}

std::vector<uint8_t> make_animbank(const AnimBankSpec& bank, AnimBankLayout* layout)
{
    std::vector<uint8_t> out(HEADERBYTES + 4 * bank.frames.size());
    put16(out, 4, static_cast<uint32_t>(bank.frames.size()));
    put16(out, 6, bank.skeleton);
    AnimBankLayout where;
    where.frames = static_cast<uint32_t>(out.size());
    for (std::size_t f = 0; f < bank.frames.size(); ++f) {
        const AnimFrameSpec& frame = bank.frames[f];
        const uint32_t at = grow(out, 4 + 8 * frame.held.size() + 6 + 6 * ANIMBANK_JOINTS);
        put32(out, HEADERBYTES + 4 * static_cast<uint32_t>(f), at);
        put16(out, at, static_cast<uint32_t>(frame.held.size()));
        uint32_t p = at + 4;
        for (const auto& held : frame.held)
            for (uint16_t word : held) {
                put16(out, p, word);
                p += 2;
            }
        for (int16_t word : frame.root) {
            put16(out, p, static_cast<uint16_t>(word));
            p += 2;
        }
        for (const auto& triple : frame.angles)
            for (int16_t word : triple) {
                put16(out, p, static_cast<uint16_t>(word));
                p += 2;
            }
    }
    where.joints = grow(out, JOINTBYTES * ANIMBANK_JOINTS);
    put32(out, 16, where.joints);
    for (uint32_t j = 0; j < ANIMBANK_JOINTS; ++j) {
        const AnimJointSpec& joint = bank.joints[j];
        const uint32_t at = where.joints + JOINTBYTES * j;
        put16(out, at + 2, joint.depth);
        put32(out, at + 4, static_cast<uint32_t>(joint.x));
        put32(out, at + 8, static_cast<uint32_t>(joint.y));
        put32(out, at + 12, static_cast<uint32_t>(joint.z));
    }
    where.clips = grow(out, 4 + CLIPBYTES * bank.clips.size());
    put32(out, 8, where.clips);
    put32(out, where.clips, static_cast<uint32_t>(bank.clips.size()));
    for (std::size_t c = 0; c < bank.clips.size(); ++c) {
        const AnimClipSpec& clip = bank.clips[c];
        const uint32_t entry = where.clips + 4 + CLIPBYTES * static_cast<uint32_t>(c);
        put16(out, entry, clip.key);
        const uint32_t list = grow(out, 4);
        put32(out, entry + 4, list);
        const uint32_t variants = grow(out, 4 + VARIANTBYTES * clip.variants.size());
        put32(out, entry + 8, variants);
        put32(out, variants, static_cast<uint32_t>(clip.variants.size()));
        for (std::size_t v = 0; v < clip.variants.size(); ++v) {
            const uint32_t at = variants + 4 + VARIANTBYTES * static_cast<uint32_t>(v);
            put16(out, at, clip.variants[v].script);
            for (int k = 0; k < 4; ++k)
                out[at + 4 + k] = clip.variants[v].keys[k];
        }
    }
    where.scripts = grow(out, 4 + 4 * bank.scripts.size());
    put32(out, 12, where.scripts);
    put32(out, where.scripts, static_cast<uint32_t>(bank.scripts.size()));
    for (std::size_t s = 0; s < bank.scripts.size(); ++s) {
        const uint32_t at = grow(out, 2 * bank.scripts[s].size());
        put32(out, where.scripts + 4 + 4 * static_cast<uint32_t>(s), at);
        for (std::size_t w = 0; w < bank.scripts[s].size(); ++w)
            put16(out, at + 2 * static_cast<uint32_t>(w), static_cast<uint16_t>(bank.scripts[s][w]));
    }
    if (layout != nullptr) *layout = where;
    return out;
}

std::array<AnimJointSpec, ANIMBANK_JOINTS> demo_skeleton()
{
    constexpr int32_t U = 1 << 16;
    return {{
        {0, 0, 0, 0},          // 0 hips
        {1, -2 * U, 0, 0},     // 1 left thigh
        {2, 0, -8 * U, 0},     // 2 left shin
        {3, 0, -8 * U, 0},     // 3 left foot
        {1, 2 * U, 0, 0},      // 4 right thigh
        {2, 0, -8 * U, 0},     // 5 right shin
        {3, 0, -8 * U, 0},     // 6 right foot
        {1, 0, 4 * U, 0},      // 7 spine
        {2, 0, 4 * U, 0},      // 8 chest
        {3, -3 * U, 2 * U, 0}, // 9 left shoulder
        {4, -U, 0, 0},         // 10 left upper arm
        {5, 0, -5 * U, 0},     // 11 left forearm
        {6, 0, -4 * U, 0},     // 12 left hand
        {3, 3 * U, 2 * U, 0},  // 13 right shoulder
        {4, U, -5 * U, 0},     // 14 right arm
        {5, 0, -4 * U, 0},     // 15 ball hand
        {3, 0, 3 * U, 0},      // 16 neck
        {4, 0, 2 * U, 0},      // 17 head
    }};
}

std::vector<AnimFrameSpec> demo_frames(bool held)
{
    std::vector<AnimFrameSpec> frames(8);
    for (AnimFrameSpec& frame : frames)
        frame.root[1] = 16;
    frames[1].angles[8][0] = 20;
    static const int16_t RUN[4] = {300, 0, -300, 0};
    for (int k = 0; k < 4; ++k) {
        AnimFrameSpec& frame = frames[2 + k];
        frame.angles[1][0] = RUN[k];
        frame.angles[4][0] = static_cast<int16_t>(-RUN[k]);
        frame.angles[2][0] = static_cast<int16_t>(RUN[k] < 0 ? 200 : 60);
        frame.angles[5][0] = static_cast<int16_t>(RUN[k] > 0 ? 200 : 60);
        frame.angles[10][0] = static_cast<int16_t>(-RUN[k]);
        frame.angles[7][0] = 80;
        if (held) frame.held.push_back({0, 0, 40, static_cast<uint16_t>(4 | 8 << 5 | 16 << 10)});
    }
    for (int k = 0; k < 2; ++k) {
        AnimFrameSpec& frame = frames[6 + k];
        const int16_t swing = static_cast<int16_t>(k == 0 ? 150 : -150);
        frame.angles[1][0] = swing;
        frame.angles[4][0] = static_cast<int16_t>(-swing);
        frame.angles[10][0] = static_cast<int16_t>(-swing);
        frame.angles[14][0] = swing;
    }
    return frames;
}

namespace {

constexpr uint8_t RESTART = 0x81;
constexpr uint8_t FLAG = 0x82;
constexpr uint8_t END = 0xBF;
constexpr uint8_t EVENT = 0x86;
constexpr uint8_t FLAGGROUND = 0x8C;
// The catch's poses last this long (sixteenths of a game tick).
constexpr uint8_t CATCHFRAME = 160;
// The catch scripts follow the common ones: 4 + 8 steps.
constexpr uint16_t DEMO_CATCHSCRIPTS = 12;

// The scripts every demo bank carries: 0 stand, 1 run, 2 walk, 3 hold a
// standing pose, 4-11 a step marked with its direction (the figure's heading
// stays the game's).
std::vector<std::vector<int16_t>> demo_scripts()
{
    std::vector<std::vector<int16_t>> scripts = {
        {anim_header(64), 0, 1, anim_op(RESTART)},
        {anim_header(24, 1), 2, 3, 4, 5, anim_op(RESTART)},
        {anim_header(32, 1), 6, 7, anim_op(RESTART)},
        {anim_header(32), 0, anim_op(END)},
    };
    for (uint8_t d = 0; d < 8; ++d)
        scripts.push_back({anim_header(24), anim_op(EVENT, d), 6, 7, anim_op(END)});
    return scripts;
}

AnimBankSpec demo_bank(uint16_t skeleton, std::vector<AnimClipSpec> clips)
{
    AnimBankSpec bank;
    bank.skeleton = skeleton;
    bank.joints = demo_skeleton();
    for (AnimJointSpec& joint : bank.joints) {
        joint.x *= DEMO_BODYUNIT;
        joint.y *= DEMO_BODYUNIT;
        joint.z *= DEMO_BODYUNIT;
    }
    bank.frames = demo_frames(skeleton == 0);
    for (AnimFrameSpec& frame : bank.frames) {
        for (int16_t& r : frame.root)
            r = static_cast<int16_t>(r * DEMO_BODYUNIT);
        // The ball a hand's width from the hand.
        for (auto& held : frame.held)
            for (int k = 0; k < 3; ++k)
                held[k] = static_cast<uint16_t>(static_cast<int16_t>(held[k]) * (DEMO_BODYUNIT / 16));
    }
    bank.clips = std::move(clips);
    bank.scripts = demo_scripts();
    return bank;
}

// The kicks: the punt (35) and the place kick (30) swing the right leg from
// a wind-up through the ball, their contact (marker 0) as the foot comes
// through a tick after the approach, and hold the follow-through; a refused
// kick (45) holds a standing pose. The wind-up pose keeps the ball in the
// hand for the punter's drop.
void addkicks(AnimBankSpec& bank)
{
    const auto windup = static_cast<uint16_t>(bank.frames.size());
    AnimFrameSpec back;
    back.root[1] = 16 * DEMO_BODYUNIT;
    back.angles[4][0] = -500; // the kicking thigh drawn back, the knee bent
    back.angles[5][0] = 500;
    back.angles[1][0] = 100;
    back.angles[10][0] = 300; // the arms out for balance
    back.angles[14][0] = -200;
    back.held.push_back({0, 0, static_cast<uint16_t>(40 * DEMO_BODYUNIT / 16), 4 | 8 << 5 | 16 << 10});
    AnimFrameSpec through;
    through.root[1] = 16 * DEMO_BODYUNIT;
    through.angles[4][0] = 700; // the leg straight and high through the ball
    through.angles[1][0] = -100;
    through.angles[10][0] = -300;
    through.angles[14][0] = 300;
    bank.frames.push_back(back);
    bank.frames.push_back(through);
    const auto kick = static_cast<uint16_t>(bank.scripts.size());
    bank.scripts.push_back({anim_header(16), static_cast<int16_t>(windup), anim_op(FLAG, 0),
                            static_cast<int16_t>(windup + 1), static_cast<int16_t>(windup + 1), anim_op(END)});
    for (uint16_t key : {30, 35})
        bank.clips.push_back({key, {{kick, {0, 0, 0, 0}}}});
    bank.clips.push_back({45, {{3, {0, 0, 0, 0}}}});
}

AnimClipSpec pairclip(uint16_t key, uint8_t first)
{
    return {key, {{3, {first, 0, 0, 0}}, {0, {static_cast<uint8_t>(first + 1), 0, 0, 0}}}};
}

} // namespace

std::vector<std::pair<uint32_t, std::vector<uint8_t>>> demo_animbanks()
{
    // The catch (key 4) by catch kind, style and direction: a reach held long
    // enough that a diving receiver is still in the air when the ball comes.
    AnimClipSpec catches{4, {}};
    for (uint8_t mode : {uint8_t{0}, uint8_t{3}})
        for (uint8_t d = 0; d < 8; ++d)
            catches.variants.push_back({static_cast<uint16_t>(DEMO_CATCHSCRIPTS + d), {0, mode, d, 0}});
    const AnimBankSpec stand =
        demo_bank(0, {
                         {54, {{0, {0, 0, 0, 0}}, {0, {1, 0, 0, 1}}, {3, {0, 1, 1, 2}}, {3, {0, 2, 2, 3}}}},
                         {47, {{1, {0, 0, 0, 0}}, {1, {1, 0, 0, 0}}}},
                         {0, {{3, {0, 0, 0, 0}}, {0, {1, 0, 0, 0}}}},
                     });
    AnimBankSpec steps = demo_bank(0, {{3, {{4, {0, 0, 0, 0}}, {2, {1, 0, 0, 0}}}}, catches});
    for (uint8_t d = 0; d < 8; ++d)
        steps.scripts.push_back({anim_header(CATCHFRAME), anim_op(EVENT, d), 6, 7, anim_op(END)});
    AnimBankSpec ready =
        demo_bank(0, {
                         {7, {{3, {0, 0, 0, 0}}}},
                         {31, {{3, {0, 0, 0, 0}}}},
                         {25, {{3, {0, 0, 0, 0}}, {0, {1, 0, 0, 0}}}},
                         {27, {{3, {0, 0, 0, 0}}, {3, {0, 2, 0, 0}}, {0, {1, 1, 0, 0}}, {0, {1, 3, 0, 0}}}},
                     });
    // The falls reach the ground (the ground-contact flag) between their two
    // poses; getting up holds a standing pose.
    const auto fall = static_cast<uint16_t>(ready.scripts.size());
    ready.scripts.push_back({anim_header(32), 0, anim_op(FLAGGROUND), 1, anim_op(END)});
    for (uint16_t key = 17; key <= 24; ++key)
        ready.clips.push_back({key, {{fall, {0, 0, 0, 0}}}});
    for (uint16_t key : {14, 15})
        ready.clips.push_back({key, {{3, {0, 0, 0, 0}}}});
    const AnimBankSpec carry = demo_bank(0, {{40, {{3, {0, 0, 0, 0}}}}, {50, {{3, {0, 0, 0, 0}}}}});
    // The throws and the exchanges raise their event (marker 0) between
    // their two poses.
    AnimBankSpec plays = demo_bank(0, {{52, {{2, {0, 0, 0, 0}}}}, {56, {{3, {0, 0, 0, 0}}}}});
    const auto release = static_cast<uint16_t>(plays.scripts.size());
    plays.scripts.push_back({anim_header(24), 6, anim_op(FLAG, 0), 7, anim_op(END)});
    for (uint16_t key : {38, 41, 42, 43})
        plays.clips.push_back({key, {{release, {0, 0, 0, 0}}}});
    addkicks(plays);
    const AnimBankSpec pairs = demo_bank(0, {pairclip(61, 0), pairclip(62, 0)});
    // The officials' bank: besides its first two clips, the steps aside,
    // signals, pick-ups, walks, stands and throws the officials play (1-5, 7,
    // 8, 10, 12) and the signals 29-31 and 34-43, each a standing pose held
    // once.
    auto officials = demo_bank(1, {{0, {{0, {0, 0, 0, 0}}}}, {1, {{2, {0, 0, 0, 0}}}}});
    for (uint16_t key : {2, 3, 4, 5, 7, 8, 10, 12, 29, 30, 31, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43})
        officials.clips.push_back({key, {{3, {0, 0, 0, 0}}}});
    // The idle groups: each an idle animation (key 59) that holds a standing
    // pose once and ends.
    const std::vector<uint8_t> idle = make_animbank(demo_bank(0, {{59, {{3, {0, 0, 0, 0}}}}}));
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> banks = {
        {0, make_animbank(steps)},
        {4, make_animbank(ready)},
        {5, make_animbank(stand)},
        {8, make_animbank(carry)},
        {9, make_animbank(plays)},
        {15, make_animbank(officials)},
        {16, make_animbank(pairs)},
        {17, make_animbank(carry)},
        {18, make_animbank(plays)},
        {19, make_animbank(pairs)},
        {20, make_animbank(demo_bank(0, {pairclip(61, 2)}))},
        {21, make_animbank(demo_bank(0, {pairclip(62, 2)}))},
        {22, make_animbank(demo_bank(0, {{56, {{0, {1, 0, 0, 0}}}}}))},
    };
    for (uint32_t entry : {53u, 54u, 55u, 56u, 57u, 58u, 59u, 60u, 61u, 62u, 64u})
        banks.push_back({entry, idle});
    return banks;
}

} // namespace devdata
