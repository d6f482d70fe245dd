// The officials' figures and what the rules ask of them: set-up and the
// per-frame callback, the ball sent for and set down, the signals, the flag
// and the players moved off a spot.
#include "game/officials.h"

#include "game/clock.h"
#include "game/eventqueue.h"
#include "game/injury.h"
#include "game/penalty.h"
#include "game/present.h"
#include "game/rules.h"
#include "game/state.h"
#include "graphics/picture.h"
#include "graphics/sprite.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/camera.h"
#include "onfield/coll.h"
#include "onfield/kick.h"
#include "onfield/penaltykind.h"
#include "onfield/phys.h"
#include "onfield/play.h"
#include "platform/archive.h"
#include "platform/build.h"
#include "platform/bytes.h"
#include "platform/framestate.h"
#include "platform/rand.h"
#include "scene/figure.h"
#include "scene/uniform.h"
#include "sound/crowd.h"

#include <cstring>

// Builds the officials' actor records and figures and steers them by putting entries on their
// assignment queues. RULE_setupofficials makes the row, RULE_officialframe runs each figure per
// frame, and RULE_officials holds what the calls share: the records, the ball's holder, the
// pending signal and the flag's thrower. RULE_sendofficialtoball picks who fetches the ball and
// RULE_officialplaceball ends the errand by spotting it. RULE_throwflag notes a signal that
// RULE_announceflag later has the referee give. Set-up without a layer makes records but no
// figures, so a null figure is an ordinary case throughout.
OfficialsState RULE_officials = {};

namespace {

constexpr int32_t YARD = 0x100000;
constexpr uint32_t CHARACTER_TYPE = 7;
constexpr uint16_t FIGURE_MASS = 150;
constexpr int32_t FIGURE_GRAVITY = 0x2000;
constexpr int32_t FIGURE_STOPSPEED = 0x1800;
constexpr int32_t FLAGSPEED = YARD / 32; // per tick, each axis
constexpr int32_t FLAGFALL = YARD / 512; // per tick, per tick
// The quarterback specials (kneel, spike, step back), by their first argument.
constexpr int32_t QBSPECIAL = 42;
// The order in which pending signal requests give way to new ones.
constexpr int16_t PRIORITIES[4] = {5, 2, 6, 11};

// The penalty flag: one further sprite of the marker set.
constexpr uint16_t FLAGSPRITE = 272;
// The sprite sets of the row's sprite figures: the markers' (selector 1, the
// flag) and the sideline figures' (selector 2), each at the entry of the
// sprite archive its selector names.
constexpr int32_t SPRITESELECTORS[] = {FLAGSPRITE >> 8, OFFANIM_SIDELINESTAND >> 8};

// RULE_officials.records and the prev and next links point into this array, so set-up and teardown
// clear it together with that state.
ActorRecord storage[OFFICIALFIGURES];

bool practice()
{
    return GAME_state.kind == GAMEKIND_PRACTICE;
}

uint8_t front(const ActorRecord* actor)
{
    return actor->queue[0].opcode;
}

// Lower is stronger: 5 ranks 0, 2 ranks 1, 6 ranks 2 and 11 ranks 3. A priority outside the table
// ranks 4, behind them all.
int32_t rank(int32_t priority)
{
    for (int32_t i = 0; i < 4; ++i)
        if (PRIORITIES[i] == priority) return i;
    return 4;
}

// An official's animation; a figure without the clip still counts it as
// shown, so the pre-snap checks that read the animation never wait on it.
int32_t officialanim(ActorRecord* actor, int32_t key)
{
    if (actor->figure == nullptr) {
        actor->currentanim = key;
        return 0;
    }
    // Only a result of exactly 1 is handed back, with currentanim left alone here. Any other
    // result records the key and gives 0, the same as for an actor without a figure.
    const int32_t started = ACT_startanim(actor, key, nullptr);
    if (started == 1) return 1;
    actor->currentanim = key;
    return 0;
}

void dress(ActorRecord* actor, int32_t index, uint8_t number)
{
    DisplayObject* figure = actor->figure;
    if (figure == nullptr) return;
    UniformLook look = {nullptr, 0, static_cast<uint8_t>(index == 0 ? 2 : 3), 72, number, 0};
    UNI_dressplayer(figure, &look);
}

// Looks only at the officials that have a figure, so the sideline figures are not candidates. On
// equal distances the lower index stays. Null means nobody qualified; callers ask first for a
// standing official and then, on null, for any.
ActorRecord* nearestto(int32_t x, int32_t y, bool standingonly, bool skipreferee)
{
    ActorRecord* best = nullptr;
    int32_t bestdistance = 0;
    for (int32_t i = 0; i < OFFICIALS; ++i) {
        ActorRecord* official = RULE_officials.records[i];
        if (official == nullptr || official->figure == nullptr) continue;
        if (i == 0 && skipreferee) continue;
        if (standingonly && RULE_officialstanding(official) == 0) continue;
        const int32_t d = RULE_officialdistance(official->figure->x - x, official->figure->y - y);
        if (best == nullptr || d < bestdistance) {
            best = official;
            bestdistance = d;
        }
    }
    return best;
}

void sendto(ActorRecord* official, uint8_t opcode)
{
    const AssignmentEntry entry = {opcode, {0, 0, 0}};
    // A standing official takes the new entry at once, in front of his OFF_STAND. A busy one gets
    // it behind the entry he is on, which is not cut short.
    if (RULE_officialstanding(official) != 0)
        ASGN_pushfront(official, &entry);
    else
        ASGN_insertnext(official, &entry);
}

DisplayObject* spritefigure(DisplayLayer* layer, uint16_t animation, int32_t size)
{
    FigureCreate record = {};
    record.set = SPR_setforid(animation);
    // No set means no figure, which is why registersets runs before any sprite figure is made.
    if (record.set == nullptr) return nullptr;
    record.selector = animation;
    record.animation = animation;
    record.cachewidth = record.cacheheight = 32;
    record.size = 256;
    DisplayObject* object = OBJ_create(layer, SPR_UPRIGHT, &record);
    if (object == nullptr) return nullptr;
    // A size of 0 leaves the scale as created; the flag is made that way.
    if (size != 0) {
        FIG_setwidthscale(object, size);
        FIG_setheightscale(object, size);
    }
    // Made hidden: RULE_releaseflag shows the flag when it is thrown, and sidelinefigure shows its
    // own figure outside practice.
    OBJ_hide(object);
    return object;
}

// The row's sprite ids resolve through the set registers: the set-up
// stores the sets its sprite figures are made from.
void registersets()
{
    if (SPR_archive == ARC_NONE) return;
    // A register that is already filled is kept, so a set loaded earlier is neither loaded again
    // nor replaced.
    for (int32_t selector : SPRITESELECTORS)
        if (SPR_registers[selector] == nullptr) SPR_registers[selector] = SPR_loadset(selector);
}

// The sideline figures' palette from the in-game picture archive, made in a
// slot of the figure palette table; slot 0 (the create records' own) when
// the entry is missing or short.
uint8_t sidelinepalette()
{
    const ArchiveHandle archive = PIC_getarchive();
    if (archive == ARC_NONE || ARC_entrysize(archive, OFFICIALS_PALETTEENTRY) < OFFICIALS_PALETTEBYTES) return 0;
    const uint8_t* bytes = ARC_getentry(archive, OFFICIALS_PALETTEENTRY);
    if (bytes == nullptr) return 0;
    // The colours are copied out, two little-endian bytes each, before the entry is released;
    // bytes is not read after that.
    uint16_t colours[OFFICIALS_PALETTEBYTES / 2];
    for (uint32_t c = 0; c < OFFICIALS_PALETTEBYTES / 2; ++c)
        colours[c] = BYTES_le16(bytes + 2 * c);
    ARC_release(archive, OFFICIALS_PALETTEENTRY);
    return static_cast<uint8_t>(FIG_addpalette(OFFICIALS_PALETTEBYTES / 2, colours));
}

// The palette is set before the build's figure flags: pigskinsw turns the
// frames into game-palette indices through it.
DisplayObject* sidelinefigure(DisplayLayer* layer, ActorRecord* actor, uint8_t palette)
{
    DisplayObject* figure = spritefigure(layer, OFFANIM_SIDELINESTAND, BUILD_variant.sidelinescale);
    if (figure == nullptr) return nullptr;
    FIG_setpalette(figure, palette);
    if (BUILD_variant.sidelineflags != 0) FIG_setflags(figure, BUILD_variant.sidelineflags);
    SPR_setanimation(figure, OFFANIM_SIDELINESTAND);
    figure->user = actor;
    figure->callback = RULE_officialframe;
    if (!practice()) OBJ_show(figure);
    return figure;
}

} // namespace

// ---- set-up ---------------------------------------------------------------------------------

void RULE_drawofficialnumbers(uint8_t out[OFFICIALS])
{
    int32_t number = static_cast<int32_t>(RAND_range(30));
    out[0] = static_cast<uint8_t>(number);
    for (int32_t i = 1; i < OFFICIALS; ++i) {
        // Each step adds at least 1, so the numbers rise and no two officials share one. Draws of
        // 12, 0 and 7 give 12, 13 and 21.
        number += 1 + static_cast<int32_t>(RAND_range(20));
        out[i] = static_cast<uint8_t>(number);
    }
}

void RULE_setupofficials(DisplayLayer* layer)
{
    OfficialsState& o = RULE_officials;
    // Starts from nothing, so no holder, flag or pending signal is carried over from an earlier
    // set-up.
    o = {};
    std::memset(storage, 0, sizeof storage);
    RULE_drawofficialnumbers(o.numbers);
    // The sets and the palette come before the loop, because the sideline figures made in it need
    // both. The one palette serves them all, and the flag too when the build asks for it.
    if (layer != nullptr) registersets();
    const uint8_t palette = layer != nullptr ? sidelinepalette() : 0;
    for (int32_t i = 0; i < OFFICIALFIGURES; ++i) {
        ActorRecord* actor = &storage[i];
        o.records[i] = actor;
        actor->team = OFFICIALTEAM;
        actor->slot = static_cast<uint8_t>(i);
        actor->crossingx = ACT_NOCROSSING;
        actor->injury = 255;
        // Links the row in index order. The first record's prev and the last one's next stay null
        // here.
        if (i > 0) {
            actor->prev = &storage[i - 1];
            storage[i - 1].next = actor;
        }
        // The sideline figures have no live entry of their own: their index folds to 0, which just
        // writes 128 there again.
        o.live[i < OFFICIALS ? i : 0] = 128;
        if (i < OFFICIALS && layer != nullptr) {
            const uint32_t set = 0;
            DisplayObject* figure = OBJ_create(layer, CHARACTER_TYPE, &set);
            actor->figure = figure;
            if (figure != nullptr) {
                BODY_setword(figure, BODY_PLAYERWORD);
                figure->x = figure->y = figure->z = 0;
                BODY_vx(figure) = BODY_vy(figure) = BODY_vz(figure) = 0;
                BODY_mass(figure) = FIGURE_MASS;
                BODY_gravity(figure) = FIGURE_GRAVITY;
                BODY_stopspeed(figure) = FIGURE_STOPSPEED;
                figure->user = actor;
                figure->callback = RULE_officialframe;
                dress(actor, i, o.numbers[i]);
                // The record from COLL_add may be null, so the kind is set only when there is one.
                if (CollisionRecord* record = COLL_add(figure)) record->kind = COLL_OFFICIAL;
                COLL_setshape(figure, &COLL_PLAYERSHAPE);
                if (practice()) BODY_clear(figure, BODY_VISIBLE);
            }
        }
        if (i >= OFFICIALS && layer != nullptr) actor->figure = sidelinefigure(layer, actor, palette);
        const AssignmentEntry entry = {static_cast<uint8_t>(i < OFFICIALS ? OFF_STAND : OFF_SIDELINE), {0, 0, 0}};
        // The queue is emptied and given a single resting entry, so front() reads OFF_STAND or
        // OFF_SIDELINE from the start and the officials count as standing.
        ASGN_clear(actor);
        ASGN_replace(actor, &entry);
        officialanim(actor, i < OFFICIALS ? OFFANIM_STAND : OFFANIM_SIDELINESTAND);
    }
    if (layer != nullptr) o.flag = spritefigure(layer, FLAGSPRITE, 0);
    if (o.flag != nullptr) {
        o.flag->callback = RULE_flagframe;
        if (BUILD_variant.flagpalette) FIG_setpalette(o.flag, palette);
        BODY_gravity(o.flag) = FIGURE_GRAVITY;
    }
    RULE_createline();
    // The sideline positions are read from o.marks only after this call; the reset at the top had
    // cleared them to zero.
    RULE_placemarkers();
    for (int32_t i = OFFICIALS; i < OFFICIALFIGURES; ++i) {
        DisplayObject* figure = o.records[i]->figure;
        if (figure == nullptr) continue;
        figure->x = o.marks.x[i - OFFICIALS];
        figure->y = o.marks.y[i - OFFICIALS];
    }
    // The sideline figures stand at their marks facing the field.
    for (int32_t i = OFFICIALS; i < OFFICIALFIGURES; ++i) {
        ActorRecord* actor = o.records[i];
        // The side is told by the mark: one left of -25 yards gets 1024, any other 3072.
        actor->desiredheading = static_cast<int16_t>(o.marks.x[i - OFFICIALS] < -25 * YARD ? 1024 : 3072);
    }
}

void RULE_freeofficials()
{
    // Both calls run while the records and their pointers still stand; the two lines after them
    // wipe these.
    RULE_cartreset();
    RULE_removemodels();
    RULE_officials = {};
    std::memset(storage, 0, sizeof storage);
}

// Covers the whole row, sideline figures included. Null comes back for an index outside it, and
// also before set-up or after RULE_freeofficials, when the records are cleared.
ActorRecord* RULE_official(int32_t index)
{
    if (index < 0 || index >= OFFICIALFIGURES) return nullptr;
    return RULE_officials.records[index];
}

int32_t RULE_officialstanding(const ActorRecord* official)
{
    return official != nullptr && front(official) == OFF_STAND ? 1 : 0;
}

int32_t RULE_officialdistance(int32_t dx, int32_t dy)
{
    dx = dx < 0 ? -dx : dx;
    dy = dy < 0 ? -dy : dy;
    // An estimate without a square root: the longer leg plus half the shorter. Legs of 3 and 4
    // yards give 5.5 where the true distance is 5, so radii compared with it are approximate on
    // the diagonal.
    return dx > dy ? dx + dy / 2 : dy + dx / 2;
}

void RULE_officialframe(DisplayObject* node)
{
    ActorRecord* actor = ACT_offigure(node);
    if (actor == nullptr) return;
    const int32_t ticks = VIEW_frameticks;
    // A contact puts him back where this frame found him, as it does a
    // player: the place must be this frame's, else he jumps to wherever the
    // record last held (the field's middle, where he was made).
    actor->framestartx = node->x;
    actor->framestarty = node->y;
    // The order matters: the assignment acts first, the movement then uses the velocity it leaves,
    // and the collision test sees the figure at its new place.
    ASGN_frame(actor);
    PHYS_integrate(node, ticks);
    if (BODY_has(node, BODY_INCOLLISIONLIST)) COLL_test(node);
    DisplayObject* ball = ONF_play.ball;
    if (ball == nullptr) return;
    const bool walking = BODY_vx(node) != 0 || BODY_vy(node) != 0;
    // An official who is still moving while on OFF_STAND turns to the ball. On any other entry his
    // facing is left to that entry.
    if (walking && actor->slot < OFFICIALS && front(actor) == OFF_STAND)
        ACT_setfacing(actor, PHYS_vectorangle({ball->x - node->x, ball->y - node->y}));
    // Done after his own movement, so the ball sits at this frame's place and not one frame
    // behind. With its velocity at zero it does not fly off when he lets go.
    if (RULE_officials.holder == actor) {
        ball->x = node->x;
        ball->y = node->y;
        // Carried low: a ball at hand height would glance off him as a loose one does.
        ball->z = 0;
        BODY_vx(ball) = BODY_vy(ball) = BODY_vz(ball) = 0;
    }
}

void RULE_officialslive(int32_t live)
{
    for (int32_t i = 0; i < OFFICIALS; ++i) {
        ActorRecord* official = RULE_officials.records[i];
        if (official == nullptr) continue;
        // Zero puts back the 128 given at set-up. The value is set even for an official without a
        // figure; only the flag bit below needs one.
        RULE_officials.live[i] = live != 0 ? -32 : 128;
        if (official->figure == nullptr) continue;
        if (live != 0)
            official->figure->flags |= 0x02;
        else
            official->figure->flags &= static_cast<uint8_t>(~0x02);
    }
}

// ---- the ball -------------------------------------------------------------------------------

int32_t RULE_officialbusy()
{
    // Busy lasts from the errand's start until the ball is down: someone holds it, is on his way
    // to it, or is placing it with scratch[0] still below 2. RULE_sendofficialtoball relies on
    // this to keep a second official from being sent, so it can be called repeatedly.
    if (RULE_officials.holder != nullptr) return 1;
    for (int32_t i = 0; i < OFFICIALS; ++i) {
        const ActorRecord* official = RULE_officials.records[i];
        if (official == nullptr) continue;
        const uint8_t op = front(official);
        if (op == OFF_TOBALL || op == OFF_PRACTICE) return 1;
        if ((op == OFF_PLACEBALL || op == OFF_PRACTICEPLACE) && official->scratch[0] < 2) return 1;
    }
    return 0;
}

void RULE_sendofficialtoball()
{
    if (RULE_officialbusy() != 0) return;
    DisplayObject* ball = ONF_play.ball;
    // A ball still held after the play is dropped where its holder stands.
    ActorRecord* carrier = ONF_play.carrier;
    // A carrier whose front opcode is 37 keeps the ball, except in practice, where it is taken
    // from him too.
    if (ball != nullptr && carrier != nullptr && (front(carrier) != 37 || practice())) {
        // The carrier and the hand holder are cleared together, so neither still claims the ball
        // once it lies dead.
        ONF_play.carrier = nullptr;
        BALL_state.handholder = nullptr;
        if (carrier->figure != nullptr) {
            ball->x = carrier->figure->x;
            ball->y = carrier->figure->y;
        }
        ball->z = 0;
        BODY_vx(ball) = BODY_vy(ball) = BODY_vz(ball) = 0;
        ONF_play.ballstate = BALL_DEAD;
    }
    ActorRecord* official = nullptr;
    if (ball != nullptr) {
        // With a penalty pending the referee is left out of the search, since he is the one who
        // announces the flag.
        const bool skipreferee = PEN_pending() != 0;
        official = nearestto(ball->x, ball->y, true, skipreferee);
        if (official == nullptr) official = nearestto(ball->x, ball->y, false, skipreferee);
    }
    if (official == nullptr) {
        // Nobody on the field to carry it: the ball is spotted at once.
        if (RULE_result.measuring != 0) RULE_endmeasure();
        RULE_officials.holder = nullptr;
        BALL_placeatspot();
        RULE_ballspotted();
        return;
    }
    const bool editing = practice() && GAME_state.practiceeditor != 0;
    sendto(official, editing ? OFF_PRACTICE : OFF_TOBALL);
}

void RULE_officialplaceball()
{
    RULE_officials.holder = nullptr;
    BALL_placeatspot();
    // During a measurement the ball is put down but not yet reported as spotted.
    if (RULE_result.measuring == 0) RULE_ballspotted();
    const int32_t offence = GAME_play.offence;
    // The down is tested first, so at -1 the cue is 4 whatever the play. Otherwise a script with
    // opcode 33, the place kick, gives 7 and the rest give 8. The meter is prepared only for a
    // human offence.
    if (GAME_play.down == -1) {
        CAM_setcue(4);
    } else if (offence >= 0 && offence <= 1 && ASGN_playhasopcode(offence, 33) != 0) {
        CAM_setcue(7);
        if ((GAME_play.flags & PLAY_HUMANOFFENCE) != 0) KICK_prepare();
    } else {
        CAM_setcue(8);
        // A punt is a kick too: its meter comes up once the ball is down,
        // as the place kick's does, when the call came before the spot.
        if (offence >= 0 && offence <= 1 && (GAME_play.flags & PLAY_HUMANOFFENCE) != 0 &&
            ASGN_playhasopcode(offence, 32) != 0)
            KICK_prepare();
    }
    RULE_placemarkers();
}

// Sends actors within radius yards of the point to a place beside it, on the side they are already
// on. The radius is in whole yards but the steps are in quarter yards: with xstep 8, an actor one
// yard to the left is sent to x - 2 yards. One exactly on the point goes to the positive side on
// both axes.
void RULE_moveaway(int32_t x, int32_t y, int32_t xstep, int32_t ystep, int32_t radius, const ActorRecord* spared)
{
    for (ActorRecord* actor = ACT_listhead; actor != nullptr; actor = actor->next) {
        // Besides the spared actor, one whose front opcode is 3 stays where he is.
        if (actor == spared || actor->figure == nullptr || front(actor) == 3) continue;
        const int32_t dx = actor->figure->x - x, dy = actor->figure->y - y;
        if (RULE_officialdistance(dx, dy) >= radius * YARD) continue;
        const int32_t tx = x + (dx < 0 ? -xstep : xstep) * (YARD / 4);
        const int32_t ty = y + (dy < 0 ? -ystep : ystep) * (YARD / 4);
        AssignmentEntry walk = {};
        ASGN_makegoto(actor, &walk, tx, ty);
        // In a sequence the walk waits behind the current entry; otherwise it starts at once.
        if ((actor->flags & ACTF_SEQUENCE) != 0)
            ASGN_insertnext(actor, &walk);
        else
            ASGN_pushfront(actor, &walk);
    }
}

// ---- signals and the flag ---------------------------------------------------------------------

void RULE_signalofficials(int32_t animation)
{
    // A signal given directly drops the pending request, which would otherwise still be waiting
    // afterwards.
    RULE_officials.signal = RULE_officials.priority = 0;
    for (int32_t i = 0; i < OFFICIALS; ++i) {
        ActorRecord* official = RULE_officials.records[i];
        // Officials busy with something else, such as fetching the ball, are passed over and not
        // interrupted.
        if (official == nullptr || RULE_officialstanding(official) == 0) continue;
        if (officialanim(official, animation) != 0) {
            const AssignmentEntry entry = {OFF_SIGNAL, {0, 0, 0}};
            ASGN_pushfront(official, &entry);
        }
    }
}

int32_t RULE_requestsignal(int32_t animation, int32_t priority)
{
    OfficialsState& o = RULE_officials;
    // Two zeros withdraw whatever is pending, and this counts as accepted.
    if (animation == 0 && priority == 0) {
        o.signal = o.priority = 0;
        return 1;
    }
    // An equal rank does not replace. With priority 6 pending (rank 2), another 6 or an 11 is
    // refused with 0, while a 2 (rank 1) takes its place.
    if (o.signal != 0 && rank(priority) >= rank(o.priority)) return 0;
    o.signal = static_cast<int16_t>(animation);
    o.priority = static_cast<int16_t>(priority);
    return 1;
}

void RULE_signal(int32_t signal)
{
    // Signal 31 goes in at the strongest priority, so it replaces a waiting 30, and 30 in turn
    // replaces the signals sent with 6.
    const int32_t priority = signal == 31 ? 5 : signal == 30 ? 2 : 6;
    RULE_requestsignal(signal, priority);
}

void RULE_kickerset()
{
    // Priority 11 is the weakest in the table: any request from RULE_signal replaces this one, and
    // it displaces none of those.
    RULE_requestsignal(29, 11);
}

void RULE_throwflag(int32_t signal)
{
    if (practice()) return;
    const PendingPenalty* pending = PEN_pendingrecord();
    // Kind 0 stands in when nothing is pending or the kind is out of range, so the table lookup
    // below stays within its bounds.
    const int32_t kind = pending != nullptr && pending->kind < PENALTY_KINDS ? pending->kind : 0;
    ActorRecord* thrower = RULE_official(PEN_kinds[kind].official & 3);
    DisplayObject* at = thrower != nullptr ? thrower->figure : nullptr;
    // The official named by the penalty kind throws only if he has a figure and is standing.
    // Otherwise the search starts from his place, or from the ball if he has no figure, and takes
    // the nearest standing official, then the nearest busy one.
    if (thrower == nullptr || at == nullptr || RULE_officialstanding(thrower) == 0) {
        DisplayObject* ball = ONF_play.ball;
        const int32_t x = at != nullptr ? at->x : ball != nullptr ? ball->x : 0;
        const int32_t y = at != nullptr ? at->y : ball != nullptr ? ball->y : 0;
        ActorRecord* standing = nearestto(x, y, true, false);
        thrower = standing != nullptr ? standing : nearestto(x, y, false, false);
    }
    if (thrower == nullptr) return;
    // Kept for RULE_announceflag, which does nothing while this is 0.
    RULE_officials.flagsignal = static_cast<int16_t>(signal);
    RULE_officials.flagthrower = thrower;
    officialanim(thrower, OFFANIM_THROWFLAG);
    // The first argument is 1 here, where the other signal entries in these functions carry 0.
    const AssignmentEntry entry = {OFF_SIGNAL, {1, 0, 0}};
    if (RULE_officialstanding(thrower) != 0)
        ASGN_pushfront(thrower, &entry);
    else
        ASGN_insertnext(thrower, &entry);
}

void RULE_releaseflag(ActorRecord* official)
{
    DisplayObject* flag = RULE_officials.flag;
    if (flag == nullptr || official == nullptr || official->figure == nullptr) return;
    flag->x = official->figure->x;
    flag->y = official->figure->y;
    // The flag leaves from one yard up and rises at first, drifting towards greater x and smaller
    // y.
    flag->z = YARD;
    BODY_vx(flag) = FLAGSPEED;
    BODY_vy(flag) = -FLAGSPEED;
    BODY_vz(flag) = FLAGSPEED;
    OBJ_show(flag);
}

void RULE_flagframe(DisplayObject* flag)
{
    // All three at zero means the flag lies still. In flight the sideways speed stays nonzero, so
    // the moment at the top when the vertical speed is 0 does not stop it.
    if (BODY_vx(flag) == 0 && BODY_vy(flag) == 0 && BODY_vz(flag) == 0) return;
    const int32_t ticks = VIEW_frameticks;
    flag->x += BODY_vx(flag) * ticks;
    flag->y += BODY_vy(flag) * ticks;
    flag->z += BODY_vz(flag) * ticks;
    // The fall is taken off after the move. At one tick a frame the speed of YARD / 32 is used up
    // after 16 ticks, and the flag, thrown from one yard, lands on tick 53, about 1.7 yards along
    // each axis.
    BODY_vz(flag) -= FLAGFALL * ticks;
    if (flag->z <= 0) {
        flag->z = 0;
        BODY_vx(flag) = BODY_vy(flag) = BODY_vz(flag) = 0;
    }
}

void RULE_announceflag()
{
    ActorRecord* referee = RULE_official(0);
    if (RULE_officials.flagsignal == 0 || referee == nullptr) return;
    // On nonzero the signal stays noted, so a later call tries again. Only after a 0 do the
    // camera, the facing and the clearing of flagsignal follow, which makes the announcement
    // happen once.
    if (officialanim(referee, OFFANIM_ANNOUNCE) != 0) return;
    if (referee->figure != nullptr) {
        INJ_startcamera(referee, 2);
        // He turns by the half of the field he is on, with the same two headings the sideline
        // figures use.
        ACT_setfacing(referee, referee->figure->x < 0 ? 1024 : 3072);
    }
    RULE_officials.flagsignal = 0;
    const AssignmentEntry entry = {OFF_SIGNAL, {0, 0, 0}};
    ASGN_pushfront(referee, &entry);
}

void RULE_crowdafterplay()
{
    const int32_t offence = GAME_play.offence;
    if (offence < 0 || offence > 1) return;
    // The quarterback's kneel (the special with argument 0) in any script.
    bool kneel = false;
    for (int32_t slot = 0; slot < 11 && !kneel; ++slot) {
        // A fresh entry for each slot, so arguments left from another player's script cannot pass
        // for a kneel. A result of 0 is taken as found, and the loop ends at the first kneel.
        AssignmentEntry entry = {};
        kneel = ASGN_findscriptcmd(offence, slot, QBSPECIAL, 0, &entry) == 0 && entry.args[0] == 0;
    }
    if (!kneel) return;
    // A kneel with a result and no first down cues the crowd for the offence's side, whichever it
    // is. In the other cases only side 0, the home team, gets a cue.
    if (RULE_result.result != 0 && (RULE_result.flags & RESOLVE_FIRSTDOWN) == 0)
        RULE_crowdcueforside(offence);
    else if (offence == 0)
        RULE_crowdcue(RULE_CUEPLAY);
}
