// The instant replay's recorder: the buffer's life, the header at the snap,
// one frame every two game ticks taken from the live scene, and the
// animation banks noted at the whistle.
#include "game/replay.h"
#include "game/replayint.h"

#include "game/officials.h"
#include "game/records/state.h"
#include "game/records/team.h"
#include "graphics/display.h"
#include "onfield/actor.h"
#include "onfield/ball.h"
#include "onfield/markers.h"
#include "onfield/records/actor.h"
#include "onfield/records/play.h"
#include "platform/build.h"
#include "platform/framestate.h"
#include "scene/anim.h"
#include "scene/view.h"

#include <algorithm>
#include <cstring>

// Turns the moving scene into frames in the replay buffer. REPLAY_init points REPLAY_g at the
// static blocks, REPLAY_startrecording writes the header, REPLAY_recordframe counts view ticks and
// samples the scene when enough have passed, and REPLAY_stoprecording notes the animation slots
// and marks the replay available. REPLAY_g carries the state between these calls, and without a
// buffer nothing is written. Positions and headings are stored as in an unmirrored view, so the
// playback can apply whatever mirroring its own view has.
ReplayGlobals REPLAY_g;

namespace {

bool mirrored()
{
    return GAME_mainview != nullptr && VIEW_isflipped(GAME_mainview) != 0;
}

// Players come first, eleven to a team, then the officials: index 13 is team 1, slot 2. The index
// is not checked, so callers keep it from 0 to REPLAY_ACTORS - 1.
ActorRecord* recordedactor(int32_t index)
{
    if (index < REPLAY_PLAYERS) return ACT_lookup(index / 11, index % 11);
    return RULE_officials.records[index - REPLAY_PLAYERS];
}

// The recorded index of an actor, or 31.
uint8_t indexof(const ActorRecord* actor)
{
    // Null is turned away first, since an empty place in the row also looks up as null and would
    // match.
    if (actor == nullptr) return REPLAY_NOACTOR;
    for (int32_t i = 0; i < REPLAY_ACTORS; ++i)
        if (recordedactor(i) == actor) return static_cast<uint8_t>(i);
    return REPLAY_NOACTOR;
}

// The first of team 0's players, in row order, whose figure has a partner in
// team 1's row: at most one pair a frame.
void samplepair(ReplaySample& out)
{
    // Without this hook the sample keeps the unpaired state it was cleared to.
    if (BUILD_variant.getpartner == nullptr) return;
    for (int32_t i = 0; i < 11; ++i) {
        const ActorRecord* actor = ACT_lookup(0, i);
        if (actor == nullptr || actor->figure == nullptr) continue;
        const int32_t partner = RPB_playerindex(BUILD_variant.getpartner(actor->figure));
        // Drops both -1 (no partner) and a teammate. Index 15 passes and is stored as slot 4 of
        // team 1.
        if (partner < 11) continue;
        out.paired = true;
        out.pair[0] = static_cast<uint8_t>(i);
        out.pair[1] = static_cast<uint8_t>(partner - 11);
        return;
    }
}

uint8_t lookatof(const ActorRecord* actor)
{
    const DisplayObject* target = actor->lookat.target;
    if (target == nullptr) return REPLAY_NOACTOR;
    if (target == ONF_play.ball) return REPLAY_LOOKBALL;
    for (int32_t i = 0; i < REPLAY_PLAYERS; ++i) {
        const ActorRecord* other = recordedactor(i);
        if (other != nullptr && other->figure == target) return static_cast<uint8_t>(i);
    }
    // A target that is neither the ball nor a player's figure, such as an official's, is recorded
    // as the ball.
    return REPLAY_LOOKBALL;
}

// The buffer and the playback frames are the program's own blocks, so no
// heap's reset between games can leave them dangling; a null pointer says
// that none is in use.
uint8_t bufferblock[REPLAY_BUFFERBYTES];
// The playback decodes the frame at its position into the first block and the following frame into
// the second, then blends the two.
uint8_t decodeblocks[3][RPD_BYTES];
uint8_t timingblock[REPLAY_ACTORS * 4];

} // namespace

// Null for a figure that is no character or has no instance, so callers test the result before
// they touch a pose or heading.
CharacterAnimState* RPB_anim(DisplayObject* figure)
{
    constexpr uint16_t CHARACTER = 7;
    if (figure == nullptr || figure->type != CHARACTER || figure->instance == nullptr) return nullptr;
    return ANIM_characterstate(figure);
}

// Finds the player by comparing figure pointers. An official's figure gives -1, as null does.
int32_t RPB_playerindex(const DisplayObject* figure)
{
    if (figure == nullptr) return -1;
    for (int32_t i = 0; i < REPLAY_PLAYERS; ++i) {
        const ActorRecord* actor = recordedactor(i);
        if (actor != nullptr && actor->figure == figure) return i;
    }
    return -1;
}

void REPLAY_samplescene(ReplaySample& out)
{
    // Cleared first, so an actor without a figure records zeros and, from the loop below, no
    // look-at target.
    out = {};
    const int32_t sign = mirrored() ? -1 : 1;
    for (int32_t i = 0; i < REPLAY_ACTORS; ++i) {
        ReplayActorSample& a = out.actors[i];
        a.lookat = REPLAY_NOACTOR;
        const ActorRecord* actor = recordedactor(i);
        if (actor == nullptr || actor->figure == nullptr) continue;
        DisplayObject* figure = actor->figure;
        // Positions are 16.16 fixed point and only the whole part is kept, rounded down before the
        // sign is applied: -2.5 becomes -3, which a mirrored view records as 3.
        a.x = sign * (figure->x >> 16);
        a.y = sign * (figure->y >> 16);
        a.z = figure->z >> 16;
        if (const CharacterAnimState* anim = RPB_anim(figure)) {
            a.pose = ANIM_getpose(anim);
            a.turnidle = static_cast<uint8_t>(ANIM_isturnidle(anim) != 0);
            // A full turn is 4096, so mirroring adds half a turn and wraps: 3000 becomes 5048,
            // then 952.
            a.heading = static_cast<uint16_t>((ANIM_getheading(anim) + (sign < 0 ? 2048 : 0)) & 0xFFF);
        }
        if (i < REPLAY_PLAYERS) a.lookat = lookatof(actor);
    }
    if (const DisplayObject* ball = ONF_play.ball) {
        out.ballx = sign * (ball->x >> 16);
        out.bally = sign * (ball->y >> 16);
        out.ballz = ball->z >> 16;
        out.ballvisible = static_cast<uint8_t>(ball->flags & 1);
    }
    for (int32_t k = 0; k < 3; ++k)
        out.ballangles[k] = static_cast<uint16_t>(BALL_state.angles[k] & 0xFFF);
    for (int32_t c = 0; c < 8; ++c)
        out.cursors[c] = indexof(ACT_controlled[c]);
    const ActorRecord* carrier = ONF_play.carrier;
    // The ninth entry is the carrier's cursor, after the eight controllers' own.
    out.cursors[8] = indexof(carrier);
    out.cursorcolour = static_cast<uint8_t>(USER_markers.carriercolour & 0xF);
    // The team sits in the low two bits and the slot above them: team 1, slot 5 gives 1 | 20 = 21.
    // The playback unpacks it with & 3 and >> 2, so both sides must change together.
    out.carrier = carrier != nullptr && carrier->team < 2 && carrier->slot < 11
                      ? static_cast<uint8_t>(carrier->team | carrier->slot << 2)
                      : REPLAY_NOCARRIER;
    samplepair(out);
}

void REPLAY_init()
{
    // Clears the flags of an earlier replay before the blocks are handed out again.
    REPLAY_free();
    // Zero-filled, so the bits the recorder never writes read 0.
    std::memset(bufferblock, 0, sizeof bufferblock);
    std::memset(decodeblocks, 0, sizeof decodeblocks);
    std::memset(timingblock, 0, sizeof timingblock);
    REPLAY_g.buffer = bufferblock;
    for (int32_t d = 0; d < 3; ++d)
        REPLAY_g.decoded[d] = decodeblocks[d];
    REPLAY_g.timing = timingblock;
}

// Releases no memory, as the blocks are static. It only drops the pointers and flags, and
// recording stays off until REPLAY_init runs again.
void REPLAY_free()
{
    REPLAY_g.buffer = nullptr;
    for (uint8_t*& d : REPLAY_g.decoded)
        d = nullptr;
    REPLAY_g.timing = nullptr;
    REPLAY_g.recording = REPLAY_g.available = 0;
    REPLAY_g.mode = 0;
    REPLAY_g.active = REPLAY_g.highlight = 0;
}

void REPLAY_startrecording()
{
    if (REPLAY_g.buffer == nullptr) return;
    REPLAY_g.recording = 1;
    // The header below overwrites the previous replay, so that one stops being available at once.
    REPLAY_g.available = 0;
    REPLAY_g.watched = 0;
    const int32_t flip = mirrored() ? 1 : 0;
    uint16_t players[REPLAY_PLAYERS];
    for (int32_t i = 0; i < REPLAY_PLAYERS; ++i)
        players[i] = GAME_teams[i / 11].fieldroster[i % 11];
    // The line and the first down take the same sign as the sampled positions, so they agree with
    // the frames.
    const int32_t sign = flip != 0 ? -1 : 1;
    RPB_writeheader(REPLAY_g.buffer, DISP_gameticks, GAME_play.offence, flip, sign * GAME_play.line,
                    sign * GAME_play.firstdown, players);
    REPLAY_g.recorder.accumulator = 0;
    REPLAY_g.recorder.unrecorded = 0;
}

void REPLAY_recordframe()
{
    if (REPLAY_g.buffer == nullptr || REPLAY_g.recording != 1) return;
    ReplayRecorder& rec = REPLAY_g.recorder;
    const int32_t ticks = static_cast<int32_t>(VIEW_frameticks);
    rec.accumulator += ticks;
    if (rec.accumulator < 2) {
        rec.unrecorded = ticks;
        return;
    }
    // At most one tick is carried over. A view of 5 ticks leaves 3, held to 1, so a slow view
    // writes one frame and does not try to catch up with several.
    rec.accumulator = std::min(rec.accumulator - 2, 1);
    ReplaySample sample;
    REPLAY_samplescene(sample);
    // The frame is given the ticks of this view plus those of a view skipped just before it: at
    // one tick a view, 1 + 1 = 2.
    RPB_writeframe(REPLAY_g.buffer, rec, sample, ticks + rec.unrecorded);
    rec.unrecorded = 0;
}

void REPLAY_stoprecording()
{
    if (REPLAY_g.buffer != nullptr && REPLAY_g.recording == 1) {
        // Only a recording that was running becomes available; a stop without one leaves the flag
        // as it was.
        REPLAY_g.available = 1;
        for (int32_t s = 0; s < REPLAY_ANIMSLOTS; ++s) {
            // Five bytes a slot: bank, category, then users in the last byte. Slot 3 starts 15
            // bytes in. RPV_loadbanks reads the same layout.
            uint8_t* p = REPLAY_g.buffer + RPB_ANIMSLOTS + s * 5;
            const AnimSlot* slot =
                ANIM_slots != nullptr && static_cast<uint32_t>(s) < ANIM_slotcount ? &ANIM_slots[s] : nullptr;
            // A slot the game does not have is written as ANIM_NOBANK, which makes RPV_loadbanks
            // leave that slot alone.
            BYTES_putle16(p, slot != nullptr ? slot->bank : ANIM_NOBANK);
            BYTES_putle16(p + 2, slot != nullptr ? slot->category : 0);
            p[4] = slot != nullptr ? slot->users : 0;
        }
    }
    REPLAY_g.recording = 0;
}

// Clears only the flag: the buffer keeps its bytes and a running recording goes on.
void REPLAY_discard()
{
    REPLAY_g.available = 0;
}

int32_t REPLAY_isavailable()
{
    return REPLAY_g.available;
}

uint8_t* REPLAY_buffer()
{
    return REPLAY_g.buffer;
}

int32_t REPLAY_watched()
{
    return REPLAY_g.watched;
}
