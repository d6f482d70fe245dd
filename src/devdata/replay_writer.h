// Writes a recorded play (the 94,804-byte recording buffer) and the replay
// file's "IRSV" content: a saved-game image followed by that buffer. The
// recording is written as the recorder lays it out: the header, one 16-byte
// record per frame, a keyframe every eighth frame and clamped deltas between.
#pragma once

#include <cstdint>
#include <vector>

namespace devdata {

constexpr uint32_t kReplayBufferBytes = 94804;
constexpr uint32_t kReplayFileBytes = 117902;
constexpr uint32_t kReplayFrames = 592;
constexpr uint32_t kReplayActors = 26; // 22 players, then 4 officials
constexpr uint16_t kReplayNoBank = 0xFFFF;

// One actor in one frame: sixteenths of a yard (12/12/8-bit range in a
// keyframe), a 12-bit heading, his pose and where his head looks.
struct ReplayActorPlace {
    int32_t x = 0, y = 0, z = 0;
    uint16_t heading = 0;
    // The pose reference (frame in bits 0-9, bank slot in bits 16-19) and
    // whether his last animation step left his heading alone (turn-idle).
    uint32_t pose = 0;
    bool turnidle = false;
    // A player's look-at target, kept in keyframes: 0-21 a player, 22 the
    // ball, 31 none.
    uint8_t lookat = 31;
};

struct ReplayFrameDesc {
    uint8_t ticks = 2; // 4 bits
    ReplayActorPlace actors[kReplayActors];
    int32_t ballx = 0, bally = 0, ballz = 0; // sixteenths of a yard
    bool ballvisible = true;
    uint8_t carrier = 3; // bits 0-1 the team (3 nobody), bits 2-5 the slot
    // The player (team x 11 + slot) under each controller's cursor, then
    // under the carrier's; 31 none.  The controller number whose colour the
    // carrier's cursor takes.
    uint8_t cursors[9] = {31, 31, 31, 31, 31, 31, 31, 31, 31};
    uint8_t cursorcolour = 0;
    // Engaged players: team 0's row place, then team 1's (5 bits each; both
    // 31, all ten bits set, for none).
    uint8_t pair[2] = {31, 31};
};

struct ReplayDesc {
    uint32_t starttick = 0;
    uint16_t offence = 0, mirrored = 0;
    int32_t line = 0, firstdown = 0; // 12.20 yards
    uint16_t players[22] = {};       // roster slots, 0xFFFF empty
    uint16_t banks[4] = {kReplayNoBank, kReplayNoBank, kReplayNoBank, kReplayNoBank};
    std::vector<ReplayFrameDesc> frames; // at most 591: the ring never wraps
};

std::vector<uint8_t> write_replaybuffer(const ReplayDesc& desc);
// The "IRSV" content: the saved-game image (23,098 bytes) then the buffer.
std::vector<uint8_t> write_replayfile(const std::vector<uint8_t>& savedgame, const ReplayDesc& desc);

} // namespace devdata
