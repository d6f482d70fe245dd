/*
 * Lays a recorded play out in one zeroed buffer of fixed size, where each kind of data has its own
 * region and is stored by offset instead of appended. Every frame gets a packed record for cursors
 * and ball, a carrier byte, and a facing and a place for each actor. Places are whole in keyframes
 * and differences from the frame before in the others, so frames are handled in order. The file
 * form puts a saved-game image of fixed length in front of the buffer.
 */
#include "devdata/replay_writer.h"

#include <algorithm>
#include <stdexcept>

namespace devdata {

namespace {

constexpr uint32_t HEADER_PLAYERS = 20;
// The regions from here on adjoin exactly, so changing one size moves all later offsets. For
// example, 64 + 592 records of 16 bytes = 9536, where the 74 keyframes of 208 bytes begin, and
// these end at 24928.
constexpr uint32_t FRAMERECORDS = 64;
constexpr uint32_t KEYFRAMES = 9536;
constexpr uint32_t DELTAS = 24928;
constexpr uint32_t KEYFACINGS = 78800;
constexpr uint32_t DELTAFACINGS = 80724;
constexpr uint32_t CARRIERS = 94192;
constexpr uint32_t BANKSLOTS = 94784;
constexpr uint32_t PLAYERS = 22;
constexpr uint32_t SAVEDGAMEBYTES = 23098;

// A little-endian word of the buffer, built up field by field.
class Word {
public:
    // Fields fill the word from bit 0 upwards, and their widths must not add up to more than 32.
    // Masking keeps negative values in two's complement: -1 in 6 bits is 63.
    Word& field(int32_t value, uint32_t bits)
    {
        // Shifting a 32-bit value by 32 is undefined, so the full width has its own case.
        const uint32_t mask = bits >= 32 ? ~0u : (1u << bits) - 1;
        value_ |= (static_cast<uint32_t>(value) & mask) << at_;
        at_ += bits;
        return *this;
    }
    void store(std::vector<uint8_t>& out, uint32_t offset) const
    {
        for (uint32_t i = 0; i < 4; ++i)
            out.at(offset + i) = static_cast<uint8_t>(value_ >> (8 * i));
    }

private:
    uint32_t value_ = 0;
    uint32_t at_ = 0;
};

void store16(std::vector<uint8_t>& out, uint32_t offset, uint32_t value)
{
    out.at(offset) = static_cast<uint8_t>(value);
    out.at(offset + 1) = static_cast<uint8_t>(value >> 8);
}

void storerecord(std::vector<uint8_t>& out, uint32_t frame, const ReplayFrameDesc& f)
{
    const uint32_t at = FRAMERECORDS + frame * 16;
    Word()
        .field(f.cursors[0], 5)
        .field(f.cursors[1], 5)
        .field(f.cursors[2], 5)
        .field(f.cursors[3], 5)
        .field(f.bally, 12)
        .store(out, at);
    Word()
        .field(f.cursors[4], 5)
        .field(f.cursors[5], 5)
        .field(f.cursors[6], 5)
        .field(f.cursors[7], 5)
        .field(f.cursors[8], 5)
        .field(f.ticks, 4)
        .store(out, at + 4);
    // The nine zero bits put the visibility flag at bit 30.
    Word().field(f.ballx, 11).field(f.ballz, 10).field(0, 9).field(f.ballvisible ? 1 : 0, 1).store(out, at + 8);
    // The cursor colour, both ball angles 0, then the pair (all ten bits set
    // for none).
    Word().field(f.cursorcolour, 4).field(0, 18).field(f.pair[0], 5).field(f.pair[1], 5).store(out, at + 12);
    out.at(CARRIERS + frame) = f.carrier;
}

int32_t clamp(int32_t v, int32_t lo, int32_t hi)
{
    return std::min(std::max(v, lo), hi);
}

} // namespace

std::vector<uint8_t> write_replaybuffer(const ReplayDesc& desc)
{
    if (desc.frames.size() >= kReplayFrames) throw std::invalid_argument("a recording holds at most 591 frames");
    std::vector<uint8_t> out(kReplayBufferBytes, 0);
    Word().field(static_cast<int32_t>(desc.starttick), 32).store(out, 0);
    store16(out, 4, desc.offence);
    store16(out, 6, desc.mirrored);
    store16(out, 10, static_cast<uint32_t>(desc.frames.size())); // the window starts at 0
    Word().field(desc.line, 32).store(out, 12);
    Word().field(desc.firstdown, 32).store(out, 16);
    for (uint32_t i = 0; i < PLAYERS; ++i)
        store16(out, HEADER_PLAYERS + 2 * i, desc.players[i]);
    // Null just for frame 0, which is a keyframe and does not read it.
    const ReplayFrameDesc* previous = nullptr;
    for (uint32_t f = 0; f < desc.frames.size(); ++f) {
        const ReplayFrameDesc& frame = desc.frames[f];
        storerecord(out, f, frame);
        const bool key = f % 8 == 0;
        // Keyframes and deltas are numbered separately. Frame 7 is delta 6, frame 8 is keyframe 1
        // and frame 9 is delta 9 - 1 - 1 = 7, so the delta region has no gaps.
        const uint32_t facings =
            key ? KEYFACINGS + f / 8 * kReplayActors : DELTAFACINGS + (f - f / 8 - 1) * kReplayActors;
        for (uint32_t a = 0; a < kReplayActors; ++a) {
            const ReplayActorPlace& p = frame.actors[a];
            // Reduces the 12-bit heading to one byte: 4095 becomes 255.
            out.at(facings + a) = static_cast<uint8_t>((p.heading & 0xFFF) / 16);
            if (key) {
                const uint32_t at = KEYFRAMES + f / 8 * 208 + a * 8;
                Word().field(p.x, 12).field(p.y, 12).field(p.z, 8).store(out, at);
                // Bits 0-9 take the pose frame, bit 10 the turn-idle flag and bits 11-14 the bank
                // slot. Pose 0x20005 with the flag set gives 0x1405.
                store16(out, at + 4, (p.pose & 0x3FF) | (p.turnidle ? 1u : 0u) << 10 | ((p.pose >> 16) & 0xF) << 11);
                // The officials, actors 22-25, have no look-at target, and their byte stays 0.
                if (a < PLAYERS) out.at(at + 6) = static_cast<uint8_t>(p.lookat & 0x1F);
                continue;
            }
            // A delta from the true previous place, clamped to its width.
            const ReplayActorPlace& was = previous->actors[a];
            // The six fields fill all 32 bits. A move of 40 in x is stored as 31, and the missing
            // 9 is not carried into later deltas, so summed deltas stay short until the next
            // keyframe.
            Word()
                .field(clamp(p.x - was.x, -32, 31), 6)
                .field(clamp(p.y - was.y, -32, 31), 6)
                .field(clamp(p.z - was.z, -16, 15), 5)
                .field(static_cast<int32_t>(p.pose & 0x3FF), 10)
                .field(p.turnidle ? 1 : 0, 1)
                .field(static_cast<int32_t>((p.pose >> 16) & 0xF), 4)
                .store(out, DELTAS + (f - f / 8 - 1) * 104 + a * 4);
        }
        previous = &frame;
    }
    // Bank entries are five bytes apart; the three bytes after each slot number stay 0.
    for (uint32_t s = 0; s < 4; ++s)
        store16(out, BANKSLOTS + s * 5, desc.banks[s]);
    return out;
}

std::vector<uint8_t> write_replayfile(const std::vector<uint8_t>& savedgame, const ReplayDesc& desc)
{
    // A longer image is cut and a shorter one padded with zeros, so the buffer starts at byte
    // 23098 whatever the input.
    std::vector<uint8_t> file(savedgame.begin(),
                              savedgame.begin() + std::min<size_t>(savedgame.size(), SAVEDGAMEBYTES));
    file.resize(SAVEDGAMEBYTES, 0);
    const std::vector<uint8_t> buffer = write_replaybuffer(desc);
    file.insert(file.end(), buffer.begin(), buffer.end());
    return file;
}

} // namespace devdata
