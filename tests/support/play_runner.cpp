// The play rig: record writers, set-up as game start, placement, the snap as
// game flow's and frames in the game frame's order.
#include "support/play_runner.h"

#include "game/eventqueue.h"
#include "game/penalty.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/display.h"
#include "graphics/object.h"
#include "graphics/palette.h"
#include "host/clock.h"
#include "input/ctrl.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/camera.h"
#include "onfield/carry.h"
#include "onfield/coll.h"
#include "onfield/launch.h"
#include "onfield/line.h"
#include "onfield/markers.h"
#include "onfield/mirror.h"
#include "onfield/play.h"
#include "onfield/steer.h"
#include "onfield/usercontrol.h"
#include "platform/archive.h"
#include "platform/bytes.h"
#include "platform/framestate.h"
#include "platform/rand.h"
#include "scene/anim.h"
#include "scene/view.h"
#include "sound/crowd.h"
#include "support/anim_banks.h"
#include "support/heap_fixture.h"

#include <cstring>

namespace support {

namespace {

constexpr ViewportInit SCREEN = {640, 480, 16, 7, 56, 72, 600, 3};
constexpr uint32_t SETTLE_FRAMES = 1000;
constexpr uint64_t FNV_OFFSET = 1469598103934665603ull;
constexpr uint64_t FNV_PRIME = 1099511628211ull;

struct Digest {
    uint64_t value = FNV_OFFSET;
    void add(uint32_t word)
    {
        for (int i = 0; i < 4; ++i) {
            value ^= (word >> (8 * i)) & 0xFF;
            value *= FNV_PRIME;
        }
    }
};

// The game's controllers as the controller selection leaves them, and at
// the play's start their players.
void setupcontrollers(const RunConfig& config, DisplayLayer* layer)
{
    USER_reset();
    std::memset(GAME_state.activecontrollers, USER_NONE, sizeof GAME_state.activecontrollers);
    std::memset(GAME_state.controllerside, 0, sizeof GAME_state.controllerside);
    std::memset(ACT_controlled, 0, sizeof ACT_controlled);
    if (config.controllers.empty()) return;
    uint32_t index = 0;
    for (const ControllerSetup& c : config.controllers) {
        if (c.slot >= USER_CONTROLLERS || index >= USER_CONTROLLERS) continue;
        GAME_state.activecontrollers[index++] = c.slot;
        GAME_state.controllerside[c.slot] = c.team;
        USER_state.layouts[c.slot] = c.layout;
        if (!config.hostinput) {
            if (CTRL_slotcount <= c.slot) CTRL_slotcount = static_cast<uint16_t>(c.slot + 1);
            CTRL_slots[c.slot].kind = CTRL_KINDKEYBOARD;
            CTRL_slots[c.slot].state = 0;
        }
    }
    USER_setonebuttonflags();
    for (const ControllerSetup& c : config.controllers)
        if (c.onebutton)
            if (uint8_t* flag = USER_controllerflag(c.slot)) *flag = 1;
    USER_markhumanteams();
    if (USER_markers.cursors[0] == nullptr) {
        // As game start: "holding.dat" open while the markers are made (and
        // the labels' pinned fonts kept).
        if (ARC_findbyname("holding.dat") == ARC_NONE) ARC_open("holding.dat", 1080);
        USER_createmarkers(layer);
        USER_createlabels();
    }
    USER_cursorcolours();
    USER_showindicators();
    USER_assigncontrollers(GAME_play.offence);
    USER_assigncontrollers(GAME_play.defence);
}

// The post-play pause as the play sequence counts it; the rig holds it at 1
// where the next play would be set up.
void postplay(uint16_t ticks)
{
    if (GAME_play.postplaytimer == 0) return;
    int32_t left = GAME_play.postplaytimer - ticks;
    GAME_play.postplaytimer = static_cast<int16_t>(left < 1 ? 1 : left);
}

// The whistle as the rules blow it: the delay runs down, then the whistle is
// logged once and the ball is dead.
void whistle(uint16_t ticks)
{
    if (GAME_play.whistledelay == 0) return;
    GAME_play.whistledelay = static_cast<int16_t>(GAME_play.whistledelay - ticks);
    if (GAME_play.whistledelay >= 1) return;
    GAME_play.whistledelay = 0;
    if ((GAME_play.flags & PLAY_BALLLIVE) == 0) return;
    PLOG_staging = {};
    PLOG_staging.code = PLOG_WHISTLE;
    PLOG_add();
    GAME_play.flags &= ~PLAY_BALLLIVE;
    BLOCK_reset();
    // The dead-ball spot the resolution keeps (where the players gather).
    if (ONF_play.ball != nullptr) {
        GAME_play.deadballx = ONF_play.ball->x;
        GAME_play.deadbally = ONF_play.ball->y;
    }
}

// The flipped play as game flow's set-up leaves it (a stand-in): the
// offence's commands mirrored, the defence's pairs by its play kind.
void flipplays(const RunConfig& config)
{
    for (int32_t slot = 0; slot < 11; ++slot)
        if (ActorRecord* actor = ACT_lookup(GAME_play.offence, slot))
            for (AssignmentEntry& entry : actor->queue) {
                if (entry.opcode == ASGN_IDLE) break;
                ASGN_flipoffensecommand(&entry);
            }
    // The defensive play's kind: the low 3 bits of its byte 2.
    ASGN_flipdefencepairs(config.plays[1].word & 7);
}

void setratings(ActorRecord* actor, uint8_t r)
{
    actor->weight = actor->height = actor->strength = actor->agility = r;
    actor->speed = actor->acceleration = r;
    actor->awareness = actor->catching = actor->carrying = actor->throwpower = actor->throwaccuracy = r;
    actor->kickpower = actor->kickaccuracy = actor->breaktackle = actor->tackling = actor->impactrating = r;
    actor->passblocking = actor->runblocking = actor->injury = r;
}

} // namespace

void script_orders(const PlayScript& play, std::vector<AssignmentEntry> (&orders)[11])
{
    for (uint32_t slot = 0; slot < 11; ++slot) {
        orders[slot].clear();
        for (const std::vector<uint8_t>& command : play.slots[slot]) {
            if (command.empty() || command[0] == 0) break;
            AssignmentEntry entry = {command[0], {0, 0, 0}};
            for (size_t i = 1; i < command.size() && i <= 3; ++i)
                entry.args[i - 1] = command[i];
            orders[slot].push_back(entry);
        }
    }
}

FieldVector spot_position(const Situation& situation, const FormationLayout& layout, uint32_t slot, bool defence)
{
    int32_t dx = layout.spots[slot].x * 0x10000;
    int32_t dy = layout.spots[slot].y * 0x10000;
    if (defence) return {situation.ballspotx - dx, situation.line - dy};
    return {situation.ballspotx + dx, situation.line + dy};
}

PlayRig::PlayRig(bool ownheap) : heap(ownheap)
{
    if (heap) heap_start(16 << 20, 4096);
    if (heap) banks = std::make_unique<AnimBanks>();
    PAL_init(); // the labels' and markers' palettes
    VIEW_init(&SCREEN);
    OBJ_settypetable(&OBJ_gametypetable);
    layer = OBJ_createlayer(0, 0, nullptr);
    view = VIEW_create(4, 11);
    if (view != nullptr) VIEW_setdisplaylayer(view, layer);
    GAME_mainview = view;
    COLL_createpool(COLL_RECORDS);
    ACT_createall(22, layer);
    // The ball after the players, as game start creates it.
    BALL_create(layer, nullptr);
    // The main camera on the main view, as game set-up registers it.
    CAM_clearslots();
    CAM_resethelmet();
    CAM_main = {};
    CAM_main.viewport = view;
    CAM_register(&CAM_main);
    if (view != nullptr) VIEW_setcallback(view, CAM_frame, &CAM_main);
    // The planner's count runs on from play to play, like the game's: a new
    // field starts it where a fresh process does, whatever ran before.
    STEER_resetplan();
}

PlayRig::~PlayRig()
{
    USER_freemarkers();
    CAM_detach(&CAM_main);
    CAM_clearslots();
    CAM_resethelmet();
    ACT_freeall();
    COLL_destroypool();
    ONF_play.ball = nullptr;
    GAME_mainview = nullptr;
    OBJ_shutdown();
    PAL_shutdown();
    VIEW_shutdown();
    // The sides' plays point into the books: forgotten with them, so a game
    // started in the same process reads no freed play.
    for (InGameTeam& team : GAME_teams)
        team.currentplay = {};
    // The play record as a fresh process has it: the set-up marks both
    // sides' plays as the computer's (choicestate), which nothing in a game
    // sets or clears, so a game started later in the process would line its
    // players up and time its snaps by it.
    GAME_play = {};
    banks.reset(); // the playbooks and their archive go with the drive
    if (heap) heap_stop(true);
}

const std::filesystem::path& PlayRig::folder() const
{
    return banks->folder();
}

void PlayRig::setup(const RunConfig& config)
{
    const Situation& s = config.situation;
    RAND_setseed(config.seed);
    MSG_resetqueue();
    GAME_state = {};
    GAME_state.kind = 8;
    GAME_state.period = s.period;
    GAME_state.timeleft = s.timeleft;
    GAME_state.quarterlength = s.quarterlength;
    GAME_state.playclock = s.playclock;
    GAME_state.weather = s.weather;
    GAME_state.style = s.style;
    GAME_state.skill = s.skill;
    GAME_state.fatigueon = 1;
    GAME_play = {};
    GAME_play.offence = s.offence;
    GAME_play.defence = static_cast<int16_t>(1 - s.offence);
    GAME_play.down = s.down;
    GAME_play.line = s.line;
    GAME_play.ballspotx = s.ballspotx;
    GAME_play.flags = s.humanflags & (PLAY_HUMANOFFENCE | PLAY_HUMANDEFENCE);
    if (config.kickplay) GAME_play.flags |= PLAY_KICKPLAY;
    if (config.freekick) GAME_play.flags |= PLAY_FREEKICK;
    if (config.meteropen) GAME_play.flags |= PLAY_KICKMETER;
    GAME_play.choicestate[0] = GAME_play.choicestate[1] = 1;
    PEN_clear();
    PEN_defaultlevels();
    for (auto [kind, level] : config.penaltylevels)
        PEN_setlevel(kind, level);
    // The crowd as game start leaves it: it hears the hits of the live ball,
    // and its hit sounds draw from the generator.
    CROWD_state = {};
    CROWD_reset();
    CROWD_init();
    ONF_resetplay();
    CARRY_clearprogress();
    PLOG_clear(0);
    if (DisplayObject* ball = ONF_play.ball) {
        DisplayObject* shadow = BALL_state.shadow;
        BALL_state = {};
        BALL_state.shadow = shadow;
        BALL_state.postcatch = -1;
        ball->x = s.ballspotx;
        ball->y = s.line;
        ball->z = 0;
        BODY_vx(ball) = BODY_vy(ball) = BODY_vz(ball) = 0;
    }

    if (config.booksinstalled) {
        // The books as the caller installed them.
    } else if (config.books != nullptr) {
        install_books(config.books[0], config.books[1]);
    } else {
        install_books(book_of({config.formations[0]}, {config.plays[0]}),
                      book_of({config.formations[1]}, {config.plays[1]}));
    }
    int16_t sides[2] = {GAME_play.offence, GAME_play.defence};
    for (int book = 0; book < 2; ++book) {
        InGameTeam& team = GAME_teams[sides[book]];
        team = {};
        team.currentplay = PLAY_getplay(book, config.playindex[book]);
        team.currentformation = config.formationindex[book];
        team.playindex = config.playindex[book];
        for (uint16_t slot = 0; slot < 11; ++slot)
            team.fieldroster[slot] = slot;
        for (uint32_t slot = 0; slot < 11; ++slot) {
            ActorRecord* actor = ACT_lookup(sides[book], static_cast<int32_t>(slot));
            if (actor == nullptr) continue;
            // A fresh record behind the same figure, team and slot.
            ActorRecord kept = *actor;
            std::memset(actor, 0, sizeof *actor);
            actor->next = kept.next;
            actor->prev = kept.prev;
            actor->figure = kept.figure;
            actor->team = kept.team;
            actor->slot = kept.slot;
            actor->crossingx = ACT_NOCROSSING;
            BODY_setword(actor->figure, BODY_PLAYERWORD | (BODY_word(actor->figure) & BODY_INCOLLISIONLIST));
            setratings(actor, s.rating);
            actor->role = config.formations[book].ids[slot];
            actor->ownposition = actor->role;
            FieldVector at = spot_position(s, config.formations[book], slot, book == 1);
            DisplayObject* figure = actor->figure;
            // The figure starts its animation afresh: the ball sits in his
            // hand, so a pose carried over from the last play would move it.
            ANIM_initcharacter(figure);
            figure->x = at.x;
            figure->y = at.y;
            figure->z = 0;
            BODY_vx(figure) = BODY_vy(figure) = BODY_vz(figure) = 0;
            ACT_setfacing(actor, book == 1 ? 2048 : 0);
            ASGN_spots[sides[book]][slot][0] = static_cast<int16_t>(at.x >> 16);
            ASGN_spots[sides[book]][slot][1] = static_cast<int16_t>(at.y >> 16);
        }
    }
    ACT_resetforplay();
    BLOCK_reset();
    // The camera behind the ball in the user's view, at rest.
    if (view != nullptr) VIEW_clearflipped(view);
    CAM_settarget(&CAM_main, ONF_play.ball);
    CAM_main.viewport = view;
    CAM_setview(&CAM_main, config.view);
    CAM_setcue(0);
    CAM_snap(&CAM_main);
    ASGN_clearall(ACT_listhead);
    ASGN_setpace(1);
    ASGN_setupteam(GAME_play.offence);
    ASGN_setupteam(GAME_play.defence);
    if (config.flipped) ONF_play.analysis.flipped = 1;
    setupcontrollers(config, layer);
    if (config.settle) {
        VIEW_frameticks = 1;
        for (uint32_t i = 0; i < SETTLE_FRAMES; ++i)
            for (ActorRecord* actor = ACT_listhead; actor != nullptr; actor = actor->next)
                ACT_frame(actor->figure);
    }
}

void PlayRig::snap(const RunConfig& config)
{
    const FormationLayout& offence = config.formations[0];
    GAME_play.flags &= ~PLAY_PRESNAP;
    GAME_play.flags |= PLAY_BALLLIVE;
    CROWD_snap();
    PLOG_clear(0);
    PLOG_staging = {};
    PLOG_staging.code = PLOG_SNAP;
    PLOG_staging.actor = ACT_lookup(GAME_play.offence, offence.ballslot < 11 ? offence.ballslot : 0);
    PLOG_staging.y = static_cast<int16_t>(GAME_play.line >> 20);
    PLOG_add();
    // Game flow's crowd reaction to a scrimmage snap, before the re-plan.
    if (config.snapreaction && (GAME_play.flags & PLAY_KICKPLAY) == 0) CROWD_playreaction(7);
    ACT_fatigueatsnap();
    // The rig's orders stand in for the plays' scripts, so the re-plan does
    // not load the scripts: every player is held as if in a sequence through
    // it, then started as it would have started him.
    bool held[2][11] = {};
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t slot = 0; slot < 11; ++slot)
            if (ActorRecord* actor = ACT_lookup(side, slot)) {
                held[side][slot] = (actor->flags & ACTF_SEQUENCE) != 0;
                actor->flags |= ACTF_SEQUENCE;
            }
    ASGN_replanall();
    for (ActorRecord* actor = ACT_listhead; actor != nullptr; actor = actor->next) {
        if (actor->team > 1 || actor->slot > 10 || held[actor->team][actor->slot]) continue;
        actor->flags &= static_cast<uint8_t>(~ACTF_SEQUENCE);
        ASGN_start(actor);
    }
    ASGN_choosedeep();
    int16_t sides[2] = {GAME_play.offence, GAME_play.defence};
    for (int book = 0; book < 2; ++book)
        for (int32_t slot = 0; slot < 11; ++slot) {
            const std::vector<AssignmentEntry>& orders = config.orders[book][slot];
            ActorRecord* actor = ACT_lookup(sides[book], slot);
            if (orders.empty() || actor == nullptr) continue;
            ASGN_clear(actor);
            for (const AssignmentEntry& entry : orders)
                ASGN_append(actor, &entry);
        }
    if (config.flipped) flipplays(config);
    // The snap's cue: a punt, another kick, a kick-off or a scrimmage play.
    if (ASGN_playhasopcode(GAME_play.offence, 32) != 0)
        CAM_setcue(7);
    else if (ASGN_playhasopcode(GAME_play.offence, 33) != 0)
        CAM_setcue(8);
    else if (GAME_play.down == -1)
        CAM_setcue(4);
    else
        CAM_setcue(2);
    if (config.ballslot >= 0 && config.ballslot < 11)
        if (ActorRecord* holder = ACT_lookup(GAME_play.offence, config.ballslot)) BALL_give(holder);
    GAME_play.flags |= config.callflags;
    if (config.hole >= 0) BLOCK_state.hole = static_cast<uint8_t>(config.hole);
    // The long snap from the snapper to the ball's receiver.
    if (config.snapslot >= 0 && config.snapslot < 11)
        if (ActorRecord* receiver = ACT_lookup(GAME_play.offence, config.snapslot)) LAUNCH_snap(receiver);
    meteropen = config.meteropen;
    meterpending = config.meterwords;
    meterwords[0] = config.meteraccuracy;
    meterwords[1] = config.meterpower;
}

uint64_t PlayRig::frame(uint16_t ticks)
{
    VIEW_frameticks = ticks;
    // The game frame's order: the controllers' on-field masks, the coverage
    // planner, the ball following its holder, the post-play pause, the scene
    // layer's callbacks (the assignments with the humans' input checks), the
    // whistle, line play's matching and engagements, the carrier's forward
    // progress, the players' animations, then the markers.
    USER_pollfield();
    // The kick meter's words, as the meter leaves them at the end of the approach.
    if (meterpending && ONF_play.kicker != nullptr && ONF_play.kicker->scratch[1] != 0) {
        meterpending = false;
        GAME_play.flags |= PLAY_KICKMETERINUSE;
        ONF_play.kicker->scratch[2] = meterwords[0];
        ONF_play.kicker->scratch[3] = meterwords[1];
    }
    if (meteropen && ONF_play.kicker != nullptr) GAME_play.flags |= PLAY_KICKMETERINUSE;
    ASGN_coverplan();
    BALL_followholder();
    CROWD_update();
    postplay(ticks);
    OBJ_runcallbacks(layer);
    whistle(ticks);
    BLOCK_match();
    BLOCK_frame();
    CARRY_trackprogress();
    ANIM_update(layer, ticks);
    USER_updatemarkers();
    // The main view's camera callback, run as the render would, without drawing.
    if (view != nullptr && view->camera != nullptr) view->camera(view);
    Digest digest;
    for (ActorRecord* actor = ACT_listhead; actor != nullptr; actor = actor->next) {
        const DisplayObject* figure = actor->figure;
        for (int32_t word : {figure->x, figure->y, figure->z, figure->motion[0], figure->motion[1], figure->motion[2],
                             actor->currentanim, ACT_getfacing(actor)})
            digest.add(static_cast<uint32_t>(word));
        digest.add(actor->flags | actor->flags2 << 8 | static_cast<uint32_t>(actor->freeticks) << 16);
        for (const AssignmentEntry& entry : actor->queue)
            digest.add(BYTES_le32(&entry.opcode));
    }
    digest.add(PSTAT_eventcount());
    digest.add(GAME_play.flags);
    return digest.value;
}

RunResult PlayRig::run(const RunConfig& config)
{
    setup(config);
    snap(config);
    return play(config);
}

RunResult PlayRig::play(const RunConfig& config)
{
    RunResult result;
    Digest all;
    uint32_t after = 0;
    bool ended = false;
    while (result.ticks < config.maxticks) {
        uint16_t ticks = config.frameticks.empty() ? 1 : config.frameticks[result.frames % config.frameticks.size()];
        if (ticks < 1) ticks = 1;
        if (ticks > 15) ticks = 15;
        if (!config.masks.empty()) CTRL_slots[0].state = config.masks[result.frames % config.masks.size()];
        for (const MaskStep& step : config.script)
            if (step.frame == result.frames && step.slot < CTRL_slotcount) CTRL_setbuttons(step.slot, step.mask);
        if (config.hostinput) {
            DISP_gameticks += ticks;
            HOST_clockadvance(10u * ticks);
            CTRL_pollpressed();
        }
        uint64_t value = frame(ticks);
        if (config.afterframe) config.afterframe(result.frames, ticks);
        result.framedigests.push_back(value);
        all.add(static_cast<uint32_t>(value));
        all.add(static_cast<uint32_t>(value >> 32));
        result.ticks += ticks;
        ++result.frames;
        if (!ended && (GAME_play.whistledelay != 0 || GAME_play.postplaytimer != 0)) ended = true;
        if (ended) {
            after += ticks;
            if (after >= config.ticksafterend) break;
        }
    }
    result.end = ended ? RunEnd::PLAYENDED : RunEnd::TICKLIMIT;
    result.digest = all.value;
    for (uint32_t i = 0; i < PSTAT_eventcount(); ++i)
        result.log.push_back(*PLOG_get(i));
    uint32_t n = 0;
    for (ActorRecord* actor = ACT_listhead; actor != nullptr && n < 22; actor = actor->next, ++n)
        result.finals[n] = {actor->figure->x,   actor->figure->y, actor->figure->z,
                            actor->currentanim, actor->queue[0],  actor->flags};
    return result;
}

} // namespace support
