// Replay playback: the frame pair for the playback position, the frames
// rebuilt and blended onto the players, officials and ball, and what the rest
// of the game asks of the viewer.
#include "game/replay.h"
#include "game/replayint.h"

#include "game/officials.h"
#include "game/records/state.h"
#include "graphics/display.h"
#include "onfield/actor.h"
#include "onfield/ball.h"
#include "onfield/markers.h"
#include "onfield/records/actor.h"
#include "onfield/records/play.h"
#include "platform/build.h"
#include "platform/report.h"
#include "scene/anim.h"
#include "scene/hooks.h"
#include "scene/model.h"
#include "scene/view.h"

#include <algorithm>
#include <cstdint>

namespace {

ActorRecord* recordedactor(int32_t index)
{
    if (index < REPLAY_PLAYERS) return ACT_lookup(index / 11, index % 11);
    return RULE_officials.records[index - REPLAY_PLAYERS];
}

int32_t lerp(int32_t a, int32_t b, int32_t fraction)
{
    return a + static_cast<int32_t>(int64_t{b - a} * fraction / 256);
}

// The view's sign: the scene holds the recording negated when it is mirrored.
int32_t viewsign()
{
    return GAME_mainview != nullptr && VIEW_isflipped(GAME_mainview) != 0 ? -1 : 1;
}

// The actor's two poses and the blend between them: the step runs from this
// frame's pose (blend 0) to the next one's (4096) as the timing table
// measures it, or as the step runs without a table.  An actor whose last step
// turned shows his next pose throughout.
void poseactor(CharacterAnimState* anim, int32_t index, const ReplayActorSample& now, const ReplayActorSample& next,
               int32_t b)
{
    const uint8_t* timing = REPLAY_g.timing;
    ANIM_setprevpose(anim, timing != nullptr && next.turnidle == 0 ? next.pose : now.pose);
    ANIM_setpose(anim, next.pose);
    ANIM_setblend(anim, timing != nullptr ? RPB_timedblend(timing, index, b) : static_cast<uint16_t>(b * 16));
}

void placeactor(int32_t index, const ReplayActorSample& now, const ReplayActorSample& next, int32_t b, int32_t sign)
{
    const int32_t x = lerp(now.x, next.x, b), y = lerp(now.y, next.y, b), z = lerp(now.z, next.z, b);
    REPLAY_cam.actorx[index] = x * (RPC_YARD / 16);
    REPLAY_cam.actory[index] = y * (RPC_YARD / 16);
    ActorRecord* actor = recordedactor(index);
    if (actor == nullptr || actor->figure == nullptr) return;
    DisplayObject* figure = actor->figure;
    figure->x = sign * x * 65536;
    figure->y = sign * y * 65536;
    figure->z = z * 65536;
    CharacterAnimState* anim = RPB_anim(figure);
    if (anim == nullptr) return;
    const int32_t heading = RPB_blendangle(now.heading, next.heading, b);
    ANIM_setheading(anim, (heading + (sign < 0 ? 2048 : 0)) & 0xFFF);
    poseactor(anim, index, now, next, b);
}

// Step 4's head: the player's look-at target of the next frame (31 none,
// 22 the ball, 0-21 that player).  A new target takes the head until a frame
// names another; the same target keeps its chain.
void applyhead(ActorRecord* actor, uint8_t lookat)
{
    constexpr int16_t UNTILCHANGED = 0x7FFF;
    DisplayObject* target = nullptr;
    if (lookat == REPLAY_LOOKBALL) {
        target = ONF_play.ball;
    } else if (lookat < REPLAY_PLAYERS) {
        const ActorRecord* other = recordedactor(lookat);
        target = other != nullptr ? other->figure : nullptr;
    }
    if (target == nullptr || target == actor->figure) {
        ANIM_lookatdetach(&actor->lookat, actor->figure);
        return;
    }
    if (ANIM_lookattarget(&actor->lookat) != target)
        ANIM_lookatfor(&actor->lookat, actor->figure, target, UNTILCHANGED);
}

// The frame's pair drawn together again, every other player's figure apart.
// Indices outside the row mean no pair (reported once for the replay shown).
void applypair(const ReplaySample& frame)
{
    static uint32_t reportedstart = UINT32_MAX;
    if (BUILD_variant.setpartner == nullptr || BUILD_variant.linkfigures == nullptr) return;
    for (int32_t i = 0; i < REPLAY_PLAYERS; ++i)
        if (ActorRecord* actor = recordedactor(i); actor != nullptr && actor->figure != nullptr)
            BUILD_variant.setpartner(actor->figure, nullptr);
    if (!frame.paired) return;
    if (frame.pair[0] > 10 || frame.pair[1] > 10) {
        const uint32_t start = BYTES_le32(REPLAY_g.buffer + RPB_STARTTICK);
        if (start != reportedstart)
            APP_report("REPLAY_applyframe - BAD PAIR %u %u\n", unsigned{frame.pair[0]}, unsigned{frame.pair[1]});
        reportedstart = start;
        return;
    }
    const ActorRecord* lead = ACT_lookup(0, frame.pair[0]);
    const ActorRecord* partner = ACT_lookup(1, frame.pair[1]);
    if (lead != nullptr && partner != nullptr && lead->figure != nullptr && partner->figure != nullptr)
        BUILD_variant.linkfigures(lead->figure, partner->figure);
}

// The controllers' cursors of the frame: each entry's player carries the
// cursor of its number, an entry of 31 (or of an official) none; the
// carrier's cursor only while somebody carries the ball, in the colour of
// the recorded controller number.  The viewer's loop draws them.
void applycursors(const ReplaySample& frame)
{
    UserMarkers& m = USER_markers;
    for (uint32_t c = 0; c < USER_CURSORS; ++c) {
        const uint8_t entry = frame.cursors[c];
        const bool shown = entry < REPLAY_PLAYERS && (c != USER_CARRIERCURSOR || frame.carrier != REPLAY_NOCARRIER);
        m.cursorids[c] = shown ? entry : USER_NOLABEL;
    }
    if (m.carriercolour != frame.cursorcolour) USER_cursorcolour(frame.cursorcolour);
}

} // namespace

void REPLAY_seek()
{
    if (REPLAY_g.buffer == nullptr) return;
    REPLAY_g.seek = RPB_seek(REPLAY_g.buffer, REPLAY_g.position);
    REPLAY_g.position = REPLAY_g.seek.position;
}

void REPLAY_decodeframe(int32_t frame, uint8_t* out)
{
    if (REPLAY_g.buffer != nullptr && out != nullptr) RPB_decode(REPLAY_g.buffer, frame, out);
}

void REPLAY_applyframe()
{
    ReplayGlobals& g = REPLAY_g;
    if (g.buffer == nullptr || g.decoded[0] == nullptr || g.decoded[1] == nullptr) return;
    REPLAY_seek();
    RPB_decode(g.buffer, g.seek.current, g.decoded[0]);
    RPB_decode(g.buffer, g.seek.next, g.decoded[1]);
    if (g.timing != nullptr) RPB_posetiming(g.buffer, g.seek, g.timing);
    const int32_t b = g.seek.fraction, sign = viewsign();
    for (int32_t a = 0; a < REPLAY_ACTORS; ++a) {
        const ReplayActorSample next = RPD_actor(g.decoded[1], a);
        placeactor(a, RPD_actor(g.decoded[0], a), next, b, sign);
        if (ActorRecord* player = a < REPLAY_PLAYERS ? recordedactor(a) : nullptr;
            player != nullptr && player->figure != nullptr)
            applyhead(player, next.lookat);
    }
    ReplaySample now{}, next{};
    RPD_frame(g.decoded[0], now);
    RPD_frame(g.decoded[1], next);
    applypair(now);
    applycursors(next);
    // A carried ball takes the next frame unblended; a loose one is blended.
    const bool carried = next.carrier != REPLAY_NOCARRIER;
    const int32_t bx = carried ? next.ballx : lerp(now.ballx, next.ballx, b);
    const int32_t by = carried ? next.bally : lerp(now.bally, next.bally, b);
    const int32_t bz = carried ? next.ballz : lerp(now.ballz, next.ballz, b);
    REPLAY_cam.ballx = bx * (RPC_YARD / 16);
    REPLAY_cam.bally = by * (RPC_YARD / 16);
    if (DisplayObject* ball = ONF_play.ball) {
        ball->x = sign * bx * 65536;
        ball->y = sign * by * 65536;
        ball->z = bz * 65536;
        for (int32_t k = 0; k < 3; ++k)
            BALL_state.angles[k] = static_cast<int16_t>(
                carried ? next.ballangles[k] : RPB_blendangle(now.ballangles[k], next.ballangles[k], b));
        if (ball->instance != nullptr)
            MODEL_setangles(ball, static_cast<int16_t>(BALL_state.angles[0] & 0xFFF),
                            static_cast<int16_t>(BALL_state.angles[1] & 0xFFF),
                            static_cast<int16_t>(BALL_state.angles[2] & 0xFFF));
        // A carried ball sits in its carrier's hand.
        if (carried) {
            const ActorRecord* carrier = ACT_lookup(next.carrier & 3, next.carrier >> 2);
            if (carrier != nullptr && carrier->figure != nullptr) BALL_placeinhand(carrier->figure);
        }
        if (carried || next.ballvisible != 0)
            ball->flags |= OBJ_VISIBLE;
        else
            ball->flags &= static_cast<uint8_t>(~OBJ_VISIBLE);
    }
    // Step 7: the players' heads turn toward their targets.
    for (int32_t a = 0; a < REPLAY_PLAYERS; ++a)
        if (ActorRecord* player = recordedactor(a); player != nullptr && player->figure != nullptr)
            ANIM_lookatupdate(&player->lookat, player->figure);
}

int32_t REPLAY_isactive()
{
    return REPLAY_g.active;
}

ActorRecord* REPLAY_focusactor()
{
    if (REPLAY_g.decoded[1] == nullptr || REPLAY_g.mode == 0) return nullptr;
    ReplaySample next{};
    RPD_frame(REPLAY_g.decoded[1], next);
    if (next.carrier == REPLAY_NOCARRIER) return nullptr;
    return ACT_lookup(next.carrier & 3, next.carrier >> 2);
}

uint32_t REPLAY_isviewing()
{
    return REPLAY_g.mode;
}

int32_t REPLAY_viewertick()
{
    if (REPLAY_g.mode == 0 || REPLAY_g.buffer == nullptr) return -1;
    // The file's start tick may lie anywhere: the sum is taken wide and held
    // to the tick's range.
    const int64_t tick =
        int64_t{static_cast<int32_t>(BYTES_le32(REPLAY_g.buffer + RPB_STARTTICK))} + REPLAY_g.position / 256;
    return static_cast<int32_t>(std::clamp<int64_t>(tick, INT32_MIN, INT32_MAX));
}

namespace {

// The field marks hide what the replay viewer has not reached.
[[maybe_unused]] const bool scenehookset = [] {
    SCENE_hooks.replayviewing = REPLAY_isviewing;
    SCENE_hooks.replaytick = REPLAY_viewertick;
    return true;
}();

} // namespace
