// The sideline marks of the chain crew and the first-down line, the
// measurement of the chains with its skip, and the injury cart's drive.
#include "game/officials.h"

#include "game/clock.h"
#include "game/eventqueue.h"
#include "game/postplay.h"
#include "game/records/setup.h"
#include "game/rules.h"
#include "game/state.h"
#include "graphics/object.h"
#include "input/ctrl.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/camera.h"
#include "onfield/figure.h"
#include "onfield/phys.h"
#include "onfield/play.h"
#include "onfield/records/figure.h"
#include "onfield/user.h"
#include "platform/build.h"
#include "platform/framestate.h"
#include "scene/model.h"
#include "scene/stadium.h"
#include "scene/view.h"
#include "sound/speech.h"

#include <algorithm>
#include <cstdint>

InjuryCart RULE_cart = {};

namespace {

constexpr int32_t YARD = 0x100000;
constexpr int32_t SKIPFIRST = 300, SKIPLAST = 2000;
constexpr uint32_t SKIPIGNORED = 0x3FFCu; // state bits 2-13
constexpr int32_t CARTWAIT = 121;
// The injury report's last ticks once the cart has gone (its panels leave
// at 15).
constexpr int32_t CARTREPORTTICKS = 15;
constexpr int32_t CARTSPEED = YARD / 8; // per tick
constexpr int32_t CARTHEADING = 3072;
constexpr int32_t CARTRIDE = 54;       // the player's animation on the cart
constexpr int32_t LINESCALE = 8 << 16; // the stadium's

DisplayObject* createmodel(uint32_t entry, int32_t scale)
{
    const ArchiveHandle models = GAME_conditions.modelarchive;
    if (SCENE_layer == nullptr || models == ARC_NONE) return nullptr;
    const ModelCreate record = {0, 0, nullptr, entry, models};
    DisplayObject* model = OBJ_create(SCENE_layer, MODEL_TYPE, &record);
    if (model == nullptr) return nullptr;
    MODEL_setscale(model, scale, scale, scale);
    return model;
}

void removemodel(DisplayObject*& model)
{
    if (model != nullptr && SCENE_layer != nullptr) OBJ_destroy(SCENE_layer, model);
    model = nullptr;
}

bool flipped()
{
    return GAME_mainview != nullptr && VIEW_isflipped(GAME_mainview) != 0;
}

} // namespace

void RULE_placemarkers()
{
    SidelineMarks& m = RULE_officials.marks;
    int32_t marker = GAME_play.firstdown;
    const int32_t line = GAME_play.line;
    if (GAME_state.kind == GAMEKIND_PRACTICE) {
        const int32_t bally = ONF_play.ball != nullptr ? ONF_play.ball->y : line;
        marker = static_cast<int32_t>(std::min<int64_t>(int64_t{bally} + 10 * YARD, 50 * YARD));
    }
    const int32_t sign = flipped() ? -1 : 1;
    const int32_t xs[4] = {-26 * YARD - 3 * YARD / 4, 26 * YARD + 3 * YARD / 4, -26 * YARD, -26 * YARD - 3 * YARD / 4};
    // Taken wide: the spots may come from a file.
    const auto back = static_cast<int32_t>(std::max<int64_t>(int64_t{marker} - 10 * YARD, INT32_MIN));
    const int32_t ys[4] = {marker, marker, line, back};
    for (int32_t i = 0; i < 4; ++i) {
        m.x[i] = sign * xs[i];
        m.y[i] = ys[i];
    }
    m.linex = sign * (-25 * YARD - 3 * YARD / 10);
    m.liney = marker;
    m.farhalf = line > 25 * YARD || line < -25 * YARD ? 1 : 0;
    if (DisplayObject* model = RULE_officials.line) {
        model->x = m.linex;
        model->y = m.liney;
        MODEL_setlayer(model, m.farhalf != 0 ? OFFICIALS_LINEFAR : OFFICIALS_LINENEAR);
    }
}

void RULE_removemodels()
{
    removemodel(RULE_cart.node);
    removemodel(RULE_officials.line);
}

void RULE_createline()
{
    RULE_officials.line = createmodel(OFFICIALS_LINEMODEL, LINESCALE);
    if (RULE_officials.line != nullptr) OBJ_show(RULE_officials.line);
}

void RULE_markersettle()
{
    for (int32_t i = OFFICIALS; i < OFFICIALFIGURES; ++i) {
        ActorRecord* figure = RULE_officials.records[i];
        if (figure == nullptr || figure->currentanim == OFFANIM_SIDELINESTAND) continue;
        const AssignmentEntry entry = {OFF_SIDELINE, {0, 0, 0}};
        ASGN_replace(figure, &entry);
    }
}

void RULE_measure()
{
    OfficialsState& o = RULE_officials;
    o.measureframes = 0;
    o.measurer = nullptr;
    bool anyone = false;
    for (int32_t i = 0; i < OFFICIALS; ++i)
        anyone = anyone || (o.records[i] != nullptr && o.records[i]->figure != nullptr);
    o.measurestate = 1;
    // Nobody on the field to bring the chains: the result stands at once.
    if (!anyone) RULE_endmeasure();
}

void RULE_endmeasure()
{
    OfficialsState& o = RULE_officials;
    o.measurestate = 0;
    o.measureframes = 0;
    o.measurer = nullptr;
    RULE_result.measuring = 0;
    RULE_placemarkers();
    MSG_releasemeasurehold();
    RULE_announceresult();
    // A ball set aside for the chains goes back to its spot, which the
    // result has just made the next play's.
    if (o.ballaside != 0) {
        o.ballaside = 0;
        RULE_officialplaceball();
    }
    RULE_requestsignal(0, 0);
}

void RULE_setballaside(int32_t x, int32_t y)
{
    RULE_officials.holder = nullptr;
    RULE_officials.ballaside = 1;
    ONF_play.ballstate = BALL_ATLINE;
    DisplayObject* ball = ONF_play.ball;
    if (ball == nullptr) return;
    ONF_play.carrier = nullptr;
    BALL_state.handholder = nullptr;
    ball->x = x;
    ball->y = y;
    ball->z = 0;
    BODY_vx(ball) = BODY_vy(ball) = BODY_vz(ball) = 0;
}

void RULE_measurestep()
{
    OfficialsState& o = RULE_officials;
    if (o.measurestate == 0) return;
    ++o.measureframes;
    if (o.measureframes < SKIPFIRST || o.measureframes > SKIPLAST) return;
    for (uint32_t slot = 0; slot < CTRL_SLOTS; ++slot) {
        if ((CTRL_slots[slot].state & ~SKIPIGNORED) == 0) continue;
        RULE_endmeasure();
        return;
    }
}

// ---- the injury cart ----------------------------------------------------------------------

int32_t RULE_injurycart(int32_t mode, ActorRecord* injured)
{
    if (mode != 1) {
        RULE_cartreset();
        return 1;
    }
    InjuryCart& c = RULE_cart;
    DisplayObject* node = c.node;
    c = {};
    // The cart's node drives it: made once, hidden until it is shown at the
    // side line and again when the cart has left.
    if (node == nullptr) node = createmodel(OFFICIALS_CARTMODEL, BUILD_variant.cartscale);
    if (node != nullptr) {
        OBJ_hide(node);
        node->callback = RULE_cartframe;
    }
    c.node = node;
    c.player = injured;
    c.state = 0;
    // The player is the cart's now, and the commentary stops for it.
    if (injured != nullptr) USER_releasecontrol(injured);
    SPCH_stop();
    if (injured != nullptr && injured->figure != nullptr) {
        c.x = 32 * YARD;
        c.y = injured->figure->y - 2 * YARD;
    }
    return 1;
}

void RULE_cartreset()
{
    InjuryCart& c = RULE_cart;
    if (c.node != nullptr) OBJ_hide(c.node);
    c.player = nullptr;
    c.state = 8;
    c.wait = 0;
    c.released = 0;
}

// One step of the cart's drive; the node may be absent (the model is not in
// the archive): the states still follow each other.
void RULE_cartframe(DisplayObject*)
{
    InjuryCart& c = RULE_cart;
    if (c.node != nullptr && BUILD_variant.cartpalette != nullptr) BUILD_variant.cartpalette(c.node);
    const int32_t ticks = VIEW_frameticks;
    ActorRecord* player = c.player;
    if (c.state != 8 && (player == nullptr || player->figure == nullptr)) {
        RULE_cartreset();
        return;
    }
    switch (c.state) {
    case 0:
        // The driver turns to face across the field, the way he drives in.
        c.heading = CARTHEADING;
        if (c.node != nullptr) MODEL_setangles(c.node, 0, static_cast<int16_t>(c.heading), 0);
        c.state = 1;
        break;
    case 1:
        if ((GAME_play.flags & PLAY_BALLLIVE) != 0 || c.released == 0) break;
        c.x = 32 * YARD;
        c.y = player->figure->y - 2 * YARD;
        if (c.node != nullptr) OBJ_show(c.node);
        CAM_focuson(14, player->figure, 0);
        c.state = 2;
        break;
    case 2: {
        const int32_t dx = player->figure->x - c.x;
        if (dx > -YARD && dx < YARD) {
            c.state = 3;
            c.wait = CARTWAIT;
        } else {
            c.x += dx < 0 ? -CARTSPEED * ticks : CARTSPEED * ticks;
        }
        break;
    }
    case 3:
        c.wait -= ticks;
        if (c.wait >= 0) break;
        {
            const AssignmentEntry ride = {7, {0, 0, 0}};
            ASGN_clear(player);
            ASGN_replace(player, &ride);
            // Out of play: nobody runs into him on the cart.
            BODY_clear(player->figure, BODY_COLLIDES);
        }
        c.state = 4;
        c.wait = CARTWAIT;
        break;
    case 4:
        c.wait -= ticks;
        if (c.wait >= 0) break;
        // The camera takes the player again as the cart pulls away.
        CAM_focuson(14, player->figure, 0);
        c.state = 5;
        break;
    case 5:
        c.x -= CARTSPEED * ticks;
        if (c.x >= -25 * YARD) break;
        if (ACT_startanim(player, CARTRIDE, nullptr) != 1) player->currentanim = CARTRIDE;
        c.state = 6;
        break;
    case 6:
        c.x -= CARTSPEED * ticks;
        player->figure->x = c.x + YARD / 4;
        player->figure->y = c.y;
        if (c.x < -32 * YARD) {
            CAM_setcue(2);
            c.state = 7;
        }
        break;
    case 7:
        if (c.released == 0) break;
        // The injury report waits for the cart with no time of its own: its
        // last 15 ticks run now, and then the queue goes on.
        if (MSG_messagetimer() == 0) MSG_setmessagetimer(CARTREPORTTICKS);
        // Hidden, not removed: this runs in the node's own callback, inside
        // the layer's walk; the node goes with the officials at the teardown.
        if (c.node != nullptr) OBJ_hide(c.node);
        c.state = 8;
        break;
    default:
        break;
    }
    if (c.node != nullptr) {
        c.node->x = c.x;
        c.node->y = c.y;
    }
}

void RULE_hidecart()
{
    if (RULE_cart.player != nullptr && RULE_cart.player->figure != nullptr) OBJ_hide(RULE_cart.player->figure);
    if (RULE_cart.node != nullptr) OBJ_hide(RULE_cart.node);
}

void RULE_showcart()
{
    if (RULE_cart.player != nullptr && RULE_cart.player->figure != nullptr) OBJ_show(RULE_cart.player->figure);
    if (RULE_cart.node != nullptr && RULE_cart.state > 1 && RULE_cart.state < 8) OBJ_show(RULE_cart.node);
}

namespace {
InjuryCart savedcart = {};
} // namespace

// The cart taken down for the pause menu: kept where it is, hidden, and
// both cameras given this program's shot cue when one was out.
void RULE_savecart()
{
    savedcart = RULE_cart;
    if (RULE_cart.node == nullptr) return;
    OBJ_hide(RULE_cart.node);
    if (RULE_cart.state < 8) CAM_setcue(BUILD_variant.cartremovecue);
}

void RULE_restorecart()
{
    DisplayObject* node = RULE_cart.node;
    RULE_cart = savedcart;
    RULE_cart.node = node;
    if (node != nullptr) {
        node->x = RULE_cart.x;
        node->y = RULE_cart.y;
        if (RULE_cart.state > 1 && RULE_cart.state < 8) OBJ_show(node);
    }
}
