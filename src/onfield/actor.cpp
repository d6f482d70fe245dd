// The actor pool and lists, creation of the 22 players with their figures,
// the per-play reset, animation requests and the facing helpers.
#include "onfield/actor.h"

#include "game/replay.h"
#include "game/rules.h"
#include "game/state.h"
#include "game/team.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/blocking.h"
#include "onfield/coll.h"
#include "onfield/play.h"
#include "onfield/user.h"
#include "platform/heap.h"
#include "platform/report.h"
#include "scene/figure.h"
#include "scene/model.h"
#include "scene/pair.h"
#include "scene/view.h"

#include <cstring>
#include <numbers>

// Owns the players' records and the ways to reach them. ACT_createall takes records from one pool
// and enters each in a linked list, a team and slot table and a creation-order array, and ties it
// to a figure whose callback is ACT_frame. ACT_freeall destroys the pool and empties those
// indexes. Animation requests are only noted in shared globals until a start function plays them,
// and the facing helpers hide how each figure type stores its angle. Two initialisers at start-up
// hand these functions to the animation and pair code through hook tables.
ActorRecord* ACT_listhead = nullptr;
// ACT_createall fills at most the first 11 places of a row; the others stay null, so callers of
// ACT_lookup must expect null.
ActorRecord* ACT_slots[2][22] = {};
ActorRecord* ACT_controlled[8] = {};
uint16_t ACT_count = 0;
ActorRecord* ACT_updating = nullptr;
AnimContext ACT_animcontext = {};
int32_t ACT_requestedkey = 0;
uint8_t ACT_sidehidden[2] = {};
OnfieldPlay ONF_play = {};

namespace {

constexpr uint16_t FIGURE_MASS = 150;
constexpr int32_t FIGURE_GRAVITY = 0x2000;
constexpr int32_t FIGURE_STOPSPEED = 0x1800;
constexpr uint32_t CHARACTER_TYPE = 7;
constexpr uint32_t PLAYERS_FIGURESET = 0;

Pool* pool = nullptr;
ActorRecord* byindex[22] = {}; // creation order: the actor references

// What the animation selectors read of an actor: its figure's x, whether it
// is the focus actor (the replay's while the replay is in control, else the
// carrier or the last carrier), the spare byte and its team and roster slot.
void animview(ActorRecord* actor, AnimActorView* out)
{
    out->x = actor->figure != nullptr ? actor->figure->x : 0;
    const ActorRecord* focus = REPLAY_isactive() != 0        ? REPLAY_focusactor()
                               : ONF_play.carrier != nullptr ? ONF_play.carrier
                                                             : ONF_play.lastcarrier;
    out->focus = focus == actor ? 1 : 0;
    out->flagbyte = actor->spare;
    out->team = actor->team;
    // Slots from 11 up have no entry in the field roster and report -1.
    out->roster = actor->slot < 11 ? GAME_teams[actor->team & 1].fieldroster[actor->slot] : -1;
}

void animsetkey(ActorRecord* actor, const uint8_t key[4])
{
    std::memcpy(actor->variantkey, key, 4);
}

// The constant exists so that its initialiser runs at start-up. The braces assign by position, so
// the two functions must keep the order of the hook members.
[[maybe_unused]] const bool animhooked = [] {
    ANIM_actorhooks = {animview, animsetkey};
    return true;
}();

AnimContext freshcontext(ActorRecord* actor)
{
    return {actor, 0, {-1, -1, -1, -1}};
}

// Starts a key through the selector; started is ANIM_play's 1.
int32_t startthrough(ActorRecord* actor, int32_t key, const AnimContext* context, bool keep)
{
    DisplayObject* figure = actor->figure;
    // A locked figure is left wholly untouched: its markers, current key and busy bit all survive
    // the refusal.
    if (BODY_has(figure, BODY_ANIMLOCK)) return 1;
    // Markers left by the old clip would otherwise be taken for moments of the new one, as code
    // such as the celebration polls them.
    BODY_clear(figure, BODY_MARKERS);
    AnimContext copy = context != nullptr ? *context : freshcontext(actor);
    // Overrides the caller's actor, so a context built for one player can be passed on for
    // another.
    copy.actor = actor;
    if (ANIM_play(figure, key, &copy) == 0) return 3;
    // Recorded only after a successful start, so with result 3 the key still names the earlier
    // clip.
    actor->currentanim = key;
    // With the busy bit cleared, standing() is free to replace the clip at once instead of waiting
    // for its end.
    if (keep) BODY_clear(figure, BODY_CLIPBUSY);
    return 0;
}

bool flipped()
{
    return GAME_mainview != nullptr && VIEW_isflipped(GAME_mainview) != 0;
}

} // namespace

void ONF_resetplay()
{
    // The ball outlives the play; it is the one field carried across the wipe.
    DisplayObject* ball = ONF_play.ball;
    ONF_play = {};
    ONF_play.ball = ball;
    ASGN_motion = {-1, 0, 0};
    // No catch yet: the post-catch wait is off (0 would stop every carrier).
    BALL_state.postcatch = -1;
}

void ACT_createall(uint32_t count, DisplayLayer* parent)
{
    // byindex has 22 places, so a larger count would write past it.
    if (count > 22) {
        APP_report("ACT_createall - %u ACTORS ASKED, 22 KEPT\n", count);
        count = 22;
    }
    pool = MEM_poolcreate(0, count, sizeof(ActorRecord));
    ACT_listhead = nullptr;
    ACT_count = static_cast<uint16_t>(count);
    std::memset(ACT_controlled, 0, sizeof ACT_controlled);
    std::memset(ACT_slots, 0, sizeof ACT_slots);
    std::memset(byindex, 0, sizeof byindex);
    ActorRecord* tail = nullptr;
    uint32_t made = 0;
    for (uint8_t team = 0; team < 2; ++team) {
        // Halving rounds down: a count of 21 makes 10 players a side.
        for (uint8_t slot = 0; slot < count / 2; ++slot) {
            auto* actor = pool != nullptr ? static_cast<ActorRecord*>(MEM_pooltake(pool)) : nullptr;
            if (actor == nullptr) {
                APP_report("ACT_createall - NO ACTOR RECORD\n");
                return;
            }
            std::memset(actor, 0, sizeof *actor);
            actor->prev = tail;
            if (tail != nullptr)
                tail->next = actor;
            else
                ACT_listhead = actor;
            tail = actor;
            // Team 0 comes first, so with 22 players slot 3 of team 1 gets reference 14.
            byindex[made++] = actor;
            ACT_slots[team][slot] = actor;
            // The record was just zeroed, but 0 is a real x on the field, so "no crossing" needs
            // its own value.
            actor->crossingx = ACT_NOCROSSING;
            actor->team = team;
            actor->slot = slot;
            DisplayObject* figure = OBJ_create(parent, CHARACTER_TYPE, &PLAYERS_FIGURESET);
            actor->figure = figure;
            if (figure != nullptr) {
                BODY_setword(figure, BODY_PLAYERWORD);
                figure->x = figure->y = figure->z = 0;
                BODY_vx(figure) = BODY_vy(figure) = BODY_vz(figure) = 0;
                BODY_bonus(figure) = 0;
                BODY_mass(figure) = FIGURE_MASS;
                BODY_gravity(figure) = FIGURE_GRAVITY;
                BODY_stopspeed(figure) = FIGURE_STOPSPEED;
                figure->callback = ACT_frame;
                // The way back from figure to record: ACT_offigure reads this word, and ACT_frame
                // depends on it.
                figure->user = actor;
                CollisionRecord* record = COLL_add(figure);
                if (record != nullptr) record->kind = 0;
                COLL_setshape(figure, &COLL_PLAYERSHAPE);
            }
            ANIM_lookatclear(&actor->lookat);
        }
    }
    // Needs the finished list, as it is handed the head to work from.
    ASGN_clearall(ACT_listhead);
    PAIR_init();
}

void ACT_freeall()
{
    if (pool != nullptr) MEM_pooldestroy(pool);
    pool = nullptr;
    ACT_listhead = nullptr;
    ACT_count = 0;
    std::memset(ACT_slots, 0, sizeof ACT_slots);
    std::memset(byindex, 0, sizeof byindex);
    PAIR_free();
}

ActorRecord* ACT_lookup(int32_t row, int32_t index)
{
    // Rows 0 and 1 are the teams and row 2 the officials; an index outside 0 to 21 in a team row
    // gives null.
    if ((row == 0 || row == 1) && index >= 0 && index < 22) return ACT_slots[row][index];
    if (row == 2) return RULE_official(index);
    return nullptr;
}

int32_t ACT_ref(const ActorRecord* actor)
{
    // A linear search; null and records not created here, such as officials, yield ACT_NOREF.
    for (int32_t i = 0; i < 22 && actor != nullptr; ++i)
        if (byindex[i] == actor) return i;
    return ACT_NOREF;
}

ActorRecord* ACT_fromref(int32_t ref)
{
    return ref >= 0 && ref < 22 ? byindex[ref] : nullptr;
}

ActorRecord* ACT_offigure(const DisplayObject* figure)
{
    // The cast is unchecked, so the figure passed must be one whose user word holds an actor or
    // null.
    return figure != nullptr ? static_cast<ActorRecord*>(figure->user) : nullptr;
}

void ACT_resetforplay()
{
    // The last play's kicker is no kicker of this one: the kick meter, the
    // camera and the pursuit read it until this play's kick starts.
    ONF_play.kicker = nullptr;
    for (ActorRecord* actor = ACT_listhead; actor != nullptr; actor = actor->next) {
        DisplayObject* figure = actor->figure;
        BODY_clear(figure, BODY_DOWN);
        actor->flags2 &= ~(ACTF2_REACTION | ACTF2_ENDEDPLAY | ACTF2_CARRIER | ACTF2_LEFTPOCKET | ACTF2_FAKED);
        // Hidden players are not made to collide again; their other values are still reset.
        if (BODY_has(figure, BODY_VISIBLE)) {
            BODY_set(figure, BODY_COLLIDES);
            COLL_setshape(figure, &COLL_PLAYERSHAPE);
        }
        actor->reachbottom = 8;
        actor->reachtop = 37;
        actor->spare = 0;
        BODY_bonus(figure) = 0;
        actor->impact = 0;
        actor->tacklecooldown = 0;
        ANIM_lookatdetach(&actor->lookat, figure);
    }
}

// ---- animation requests --------------------------------------------------------------

AnimContext* ACT_requestanim(ActorRecord* actor, int32_t key)
{
    // Nothing plays yet. There is one request for all actors, so the next call overwrites it, and
    // the returned context is for the caller to fill before the start.
    ACT_requestedkey = key;
    ACT_animcontext = freshcontext(actor);
    return &ACT_animcontext;
}

int32_t ACT_startanim(ActorRecord* actor, int32_t key, const AnimContext* context)
{
    return startthrough(actor, key, context, false);
}

int32_t ACT_startanimkeep(ActorRecord* actor, int32_t key, const AnimContext* context)
{
    return startthrough(actor, key, context, true);
}

// Plays the key without a context and so without the variant parameters. Its result runs opposite
// to ACT_startanim: 1 means set, 0 means the figure is locked.
int32_t ACT_setanimdirect(ActorRecord* actor, int32_t key)
{
    DisplayObject* figure = actor->figure;
    if (BODY_has(figure, BODY_ANIMLOCK)) return 0;
    BODY_clear(figure, BODY_MARKERS);
    actor->currentanim = key;
    ANIM_playdirect(figure, key);
    BODY_clear(figure, BODY_CLIPBUSY);
    return 1;
}

int32_t ACT_isset(const ActorRecord* actor)
{
    int32_t key = actor->currentanim;
    return key == 8 || key == 46 || key == ANIMKEY_STAND ? 1 : 0;
}

// ---- facing ----------------------------------------------------------------------------

int32_t ACT_nodefacing(const DisplayObject* figure)
{
    switch (figure->type) {
    case 6:
        return FIG_getheading(figure) & 0xFFF;
    case 7:
        return ANIM_getheading(ANIM_characterstate(const_cast<DisplayObject*>(figure))) & 0xFFF;
    case 8: {
        int16_t pitch, yaw, roll;
        MODEL_getangles(const_cast<DisplayObject*>(figure), &pitch, &yaw, &roll);
        // Angles run 4096 to the turn. Models sit a quarter turn off, and a flipped view adds half
        // a turn: yaw 0 reads as 1024, or as 3072 when flipped.
        return (yaw + (flipped() ? 3072 : 1024)) & 0xFFF;
    }
    default:
        return 0;
    }
}

void ACT_setnodefacing(DisplayObject* figure, int32_t angle)
{
    switch (figure->type) {
    case 6:
        FIG_setheading(figure, angle & 0xFFF);
        break;
    case 7:
        ANIM_setheading(ANIM_characterstate(figure), angle);
        break;
    case 8: {
        int16_t pitch, yaw, roll;
        // Pitch and roll are read first so that they can be written back unchanged.
        MODEL_getangles(figure, &pitch, &yaw, &roll);
        int32_t turned = angle - 1024;
        // Toggling bit 11 is a half turn, which undoes the one the getter adds: angle 1024 flipped
        // is stored as 2048 and reads back as 1024. Change both functions together.
        if (flipped()) turned ^= 0x800;
        MODEL_setangles(figure, pitch, static_cast<int16_t>(turned & 0xFFF), roll);
        break;
    }
    default:
        break;
    }
}

int32_t ACT_getfacing(const ActorRecord* actor)
{
    return ACT_nodefacing(actor->figure);
}

int32_t ACT_facingoctant(const ActorRecord* actor)
{
    // Adding half an octant rounds to the nearest, and the mask wraps the top: 3900 becomes 4156,
    // then 8, then octant 0.
    return ((ACT_getfacing(actor) + 256) >> 9) & 7;
}

void ACT_setfacing(ActorRecord* actor, int32_t angle)
{
    ACT_setnodefacing(actor->figure, angle);
}

float ACT_camerafacing(const ActorRecord* actor)
{
    int32_t yaw = 0;
    if (GAME_mainview != nullptr) {
        uint16_t angles[3];
        VIEW_getangles(GAME_mainview, angles);
        yaw = angles[2];
    }
    // The mask folds negative differences into one turn. With camera yaw 0, facing 1024 gives 0
    // radians and facing 0 gives a quarter turn.
    int32_t turn = (1024 - (ACT_getfacing(actor) - yaw)) & 0xFFF;
    return static_cast<float>(turn) * 2.0f * std::numbers::pi_v<float> / 4096.0f;
}

namespace {

// The pairs of engaged players are run by the actors: they find, turn and start them here.
[[maybe_unused]] const bool scenehookset = [] {
    PAIR_hooks.lookup = ACT_lookup;
    PAIR_hooks.ref = ACT_ref;
    PAIR_hooks.fromref = ACT_fromref;
    PAIR_hooks.startanim = ACT_startanim;
    PAIR_hooks.getfacing = ACT_getfacing;
    PAIR_hooks.setfacing = ACT_setfacing;
    PAIR_hooks.clear = ASGN_clear;
    PAIR_hooks.replace = ASGN_replace;
    PAIR_hooks.setchoices = ASGN_setchoices;
    PAIR_hooks.drawchoice = ASGN_drawchoice;
    PAIR_hooks.rumble = USER_rumble;
    PAIR_hooks.soiluniform = ACT_soiluniform;
    PAIR_hooks.addfatigue = ACT_addfatigue;
    return true;
}();

} // namespace
