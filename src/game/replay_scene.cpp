// The live scene a replay moves, kept before playback and given back after
// it: the players' and officials' nodes and animation states, the ball, its
// carrier, the controllers' players and cursors, the view's mirroring, the
// lineups and the field markers.
#include "game/replay.h"
#include "game/replayint.h"

#include "game/officials.h"
#include "game/records/state.h"
#include "game/records/team.h"
#include "onfield/actor.h"
#include "onfield/ball.h"
#include "onfield/markers.h"
#include "onfield/records/actor.h"
#include "onfield/records/play.h"
#include "platform/build.h"
#include "scene/anim.h"
#include "scene/model.h"
#include "scene/view.h"

namespace {

// Holds one copy of the live scene while a playback writes over the players, officials, ball and
// cursors. REPLAY_savescene fills the static `kept` and raises its flag; REPLAY_restorescene
// writes the values back and lowers it, so the two are called as a pair around the playback.
// Actors are matched by recorded index on the way back, and anything without a figure at either
// end is skipped.
struct KeptActor {
    // False when the actor had no figure at the save; the other fields then mean nothing and the
    // restore passes him by.
    bool present;
    int32_t x, y, z;
    uint8_t flags;
    CharacterAnimState anim;
    // Says whether `anim` was filled, since a figure can lack a character state.
    bool hasanim;
    LookAtState lookat;
    int32_t partner; // the recorded index of the figure's partner, or -1
};

// Mostly plain values. The carrier and controlled players are pointers to records owned elsewhere,
// so those records must outlive the playback.
struct KeptScene {
    bool kept;
    KeptActor actors[REPLAY_ACTORS];
    bool ball;
    int32_t ballx, bally, ballz;
    uint8_t ballflags;
    int16_t ballangles[3];
    ActorRecord* carrier;
    ActorRecord* controlled[8];
    uint8_t carriercolour;
    uint8_t cursorids[USER_CURSORS];
    bool mirrored;
    uint16_t fieldroster[2][11];
    SidelineMarks marks;
};

KeptScene kept;

// The recorder's numbering: 21 is team 1, slot 10, and 22 the first official.
ActorRecord* recordedactor(int32_t index)
{
    if (index < REPLAY_PLAYERS) return ACT_lookup(index / 11, index % 11);
    return RULE_officials.records[index - REPLAY_PLAYERS];
}

} // namespace

void REPLAY_savescene()
{
    // The first copy stands until it is restored. A second save during the playback would
    // otherwise keep the replay's positions as the live ones.
    if (kept.kept) return;
    kept = {};
    kept.kept = true;
    for (int32_t i = 0; i < REPLAY_ACTORS; ++i) {
        const ActorRecord* actor = recordedactor(i);
        KeptActor& k = kept.actors[i];
        if (actor == nullptr || actor->figure == nullptr) continue;
        k.present = true;
        k.x = actor->figure->x;
        k.y = actor->figure->y;
        k.z = actor->figure->z;
        k.flags = actor->figure->flags;
        k.lookat = actor->lookat;
        // Kept as an index rather than a figure pointer, so the restore looks up the partner's
        // present figure. Officials get -1.
        k.partner = BUILD_variant.getpartner != nullptr && i < REPLAY_PLAYERS
                        ? RPB_playerindex(BUILD_variant.getpartner(actor->figure))
                        : -1;
        // The whole state is copied by value, so pose, blend and heading come back together.
        if (const CharacterAnimState* anim = RPB_anim(actor->figure)) {
            k.anim = *anim;
            k.hasanim = true;
        }
    }
    if (const DisplayObject* ball = ONF_play.ball) {
        kept.ball = true;
        kept.ballx = ball->x;
        kept.bally = ball->y;
        kept.ballz = ball->z;
        kept.ballflags = ball->flags;
    }
    // The angles live in BALL_state, apart from the ball's object, so they are kept even when
    // there is no ball.
    for (int32_t k = 0; k < 3; ++k)
        kept.ballangles[k] = BALL_state.angles[k];
    kept.carrier = ONF_play.carrier;
    for (int32_t c = 0; c < 8; ++c)
        kept.controlled[c] = ACT_controlled[c];
    kept.carriercolour = USER_markers.carriercolour;
    for (uint32_t c = 0; c < USER_CURSORS; ++c)
        kept.cursorids[c] = USER_markers.cursorids[c];
    kept.mirrored = GAME_mainview != nullptr && VIEW_isflipped(GAME_mainview) != 0;
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t s = 0; s < 11; ++s)
            kept.fieldroster[side][s] = GAME_teams[side].fieldroster[s];
}

void REPLAY_restorescene()
{
    if (!kept.kept) return;
    for (int32_t i = 0; i < REPLAY_ACTORS; ++i) {
        ActorRecord* actor = recordedactor(i);
        const KeptActor& k = kept.actors[i];
        if (!k.present || actor == nullptr || actor->figure == nullptr) continue;
        actor->figure->x = k.x;
        actor->figure->y = k.y;
        actor->figure->z = k.z;
        actor->figure->flags = k.flags;
        // An unchanged chain pointer means the head's chain was not replaced, and the kept state
        // can simply be copied back.
        if (actor->lookat.chain != k.lookat.chain) {
            // The playback turned the head (its chains took the place of the
            // one kept, which is gone): its chain goes, and the kept target
            // comes back on one of its own.
            ANIM_lookatdetach(&actor->lookat, actor->figure);
            if (k.lookat.chain != nullptr)
                ANIM_lookatfor(&actor->lookat, actor->figure, k.lookat.target, k.lookat.remaining);
            // The copy below would bring back the old chain's pointer, so the chain the actor has
            // now is set aside and put in again after it.
            LookAtChain* chain = actor->lookat.chain;
            actor->lookat = k.lookat;
            actor->lookat.chain = chain;
        } else {
            actor->lookat = k.lookat;
        }
        // Runs for each player with a figure, and a null partner undoes a pair that the playback
        // linked.
        if (BUILD_variant.setpartner != nullptr && i < REPLAY_PLAYERS) {
            const ActorRecord* partner = k.partner >= 0 ? recordedactor(k.partner) : nullptr;
            BUILD_variant.setpartner(actor->figure, partner != nullptr ? partner->figure : nullptr);
        }
        // Comes after the look-at and partner calls, so the kept state has the last word over
        // anything they change in it.
        if (CharacterAnimState* anim = RPB_anim(actor->figure); anim != nullptr && k.hasanim) *anim = k.anim;
    }
    if (DisplayObject* ball = ONF_play.ball; ball != nullptr && kept.ball) {
        ball->x = kept.ballx;
        ball->y = kept.bally;
        ball->z = kept.ballz;
        ball->flags = kept.ballflags;
    }
    for (int32_t k = 0; k < 3; ++k)
        BALL_state.angles[k] = kept.ballangles[k];
    // The model is turned as well as BALL_state. The mask brings each angle into 0-4095, so -1
    // becomes 4095.
    if (DisplayObject* ball = ONF_play.ball; ball != nullptr && ball->instance != nullptr)
        MODEL_setangles(ball, static_cast<int16_t>(kept.ballangles[0] & 0xFFF),
                        static_cast<int16_t>(kept.ballangles[1] & 0xFFF),
                        static_cast<int16_t>(kept.ballangles[2] & 0xFFF));
    ONF_play.carrier = kept.carrier;
    for (int32_t c = 0; c < 8; ++c)
        ACT_controlled[c] = kept.controlled[c];
    // The carrier's cursor in its colour again, the cursors on the players
    // they were on.
    if (USER_markers.carriercolour != kept.carriercolour) USER_cursorcolour(kept.carriercolour);
    for (uint32_t c = 0; c < USER_CURSORS; ++c)
        USER_markers.cursorids[c] = kept.cursorids[c];
    if (GAME_mainview != nullptr && kept.mirrored && VIEW_isflipped(GAME_mainview) == 0) VIEW_setflipped(GAME_mainview);
    // REPLAY_startrecording copies these rosters into the next header, so they must be the running
    // game's again.
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t s = 0; s < 11; ++s)
            GAME_teams[side].fieldroster[s] = kept.fieldroster[side][s];
    // Lets the next save take a fresh copy and makes a repeated restore do nothing.
    kept.kept = false;
}
