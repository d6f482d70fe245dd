// The pre-game of a fresh game: the match-up and title boxes, the camera
// flying along three stored paths, the teams walking on along the sidelines
// and then to their kick-off spots, the announcer's opening sentence; the
// skip button cuts it short.
#include "game/eventqueue.h"
#include "game/fieldmode.h"
#include "game/fieldtext.h"
#include "game/lineup.h"
#include "game/officials.h"
#include "game/playbyplay.h"
#include "game/pregame.h"
#include "game/replay.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/display.h"
#include "graphics/object.h"
#include "graphics/prm.h"
#include "input/ctrl.h"
#include "onfield/actor.h"
#include "onfield/assign.h"
#include "onfield/ball.h"
#include "onfield/camera.h"
#include "onfield/markers.h"
#include "onfield/phys.h"
#include "onfield/play.h"
#include "platform/archive.h"
#include "platform/bytes.h"
#include "platform/rand.h"
#include "platform/report.h"
#include "platform/task.h"
#include "scene/stadium.h"
#include "sound/speech.h"

#include <cstdio>
#include <cstring>

namespace {

// Runs the pre-game as a chain of task steps, each removing itself and, up to step 5, adding the
// next. GAME_pregame resets the shared state in intro, builds the hidden boxes, starts the first
// camera path and sends the teams to their walk-on spots. Steps 2 and 4 each show a box, then
// change the path and the line-up; step 5 waits for the last path and hands over to the kick-off.
// In overtime GAME_pregame makes no boxes or paths and starts the kick-off itself. INTRO_release
// gives back what is still held.
constexpr uint16_t PRIM_TITLE = 288;
constexpr uint16_t PRIM_MATCHUP = 600;
constexpr int16_t TITLEDEPTH = 5;
constexpr uint32_t PATHS = 3;
constexpr uint32_t PLACEMENTBYTES = 24; // x, y, z, tilt, roll, turn as i32
constexpr uint32_t STEPBYTES = 4;
constexpr uint32_t MATCHUPTICKS = 300, FIRSTWAIT = 300, TITLEWAIT = 120, TITLETICKS = 300;
constexpr int32_t BALLREST = static_cast<int32_t>(0xFF660000); // x -9.625 yards
constexpr int32_t WALKONX = 432;                               // +27 yards in 1/16 yards
constexpr int32_t SIXTEENTH = 0x10000;                         // 1/16 yard in field units
constexpr uint8_t OP_WALKTO = 2, OP_FACEWAIT = 4;
constexpr int16_t OVERTIME = 5;
constexpr int32_t SKIPSETTLE = 25;

// 1/16 yards packed as the spot tables hold them (x low 12 bits, y bits 12-23).
constexpr uint32_t spot(int32_t x, int32_t y)
{
    // Negative values keep their low 12 bits as two's complement, so -2048 to 2047 fit: spot(-400,
    // -16) is 0xE70 | 0xFF0 << 12 = 0xFF0E70.
    return (static_cast<uint32_t>(x) & 0xFFF) | (static_cast<uint32_t>(y) & 0xFFF) << 12;
}

struct Intro {
    int32_t base = -1; // the first path entry, -1 none held
    uint32_t next;     // the path the camera follows
    // Stays set until the next GAME_pregame, so every later step ends on its first call.
    uint8_t skip;
    uint32_t mark; // game ticks at the last step
    DisplayObject* title;
    DisplayObject* matchup;
    uint8_t shown;
    // The picture table in use before the pre-game, put back when step 4 ends.
    const PrmPictureTable* formerpictures;
};
Intro intro;

const char* titlestrings[5];
PrmStringTable titletable = {5, titlestrings};
char names[2][32];
// Only the last two strings are filled, with the team names; the first four stay null.
const char* matchupstrings[6];
PrmStringTable matchuptable = {6, matchupstrings};
DisplayObject* bannerpictures[MSG_OVERLAYPICTURES];
PrmPictureTable bannertable = {MSG_OVERLAYPICTURES, bannerpictures};

bool buttondown(ControllerButtons mask)
{
    for (uint32_t slot = 0; slot < CTRL_slotcount && slot < CTRL_SLOTS; ++slot)
        if ((CTRL_slots[slot].state & mask) != 0) return true;
    return false;
}

// The skip button, the end of the path or overtime end a step early.
bool stepended()
{
    // Testing skip first lets the press act once, so later steps do not clear the speech queue
    // again.
    if (intro.skip == 0 && buttondown(INTRO_SKIPBUTTON)) {
        intro.skip = 1;
        SPCH_clearqueue();
        APP_report("INTRO skip\n");
    }
    return intro.skip != 0 || (CAM_main.flags2 & CAMF2_PATHEND) != 0 || GAME_state.period == OVERTIME;
}

bool waited(uint32_t ticks)
{
    return GAME_field.elapsed - intro.mark >= ticks;
}

void next(TaskRoutine routine, Task* task, uint32_t delay = 1)
{
    TASK_remove(task);
    TASK_add(routine, 10, delay);
    // The next step's wait counts from here.
    intro.mark = GAME_field.elapsed;
}

DisplayObject* titleprim(uint16_t prim, const PrmStringTable* strings)
{
    // Without the layer or the primitive there is no box; the steps test for null and go on
    // without it.
    if (GAME_field.overlaylayer == nullptr || prmGetPrim(prim) == nullptr) return nullptr;
    PrmCreate create;
    create.prim = prim;
    create.strings = strings;
    create.depth = TITLEDEPTH;
    DisplayObject* object = OBJ_create(GAME_field.overlaylayer, PRM_TYPE, &create);
    if (object != nullptr) OBJ_hide(object);
    return object;
}

void showcentred(DisplayObject* object)
{
    if (object == nullptr) return;
    // The boxes are laid out for 640 by 480: on an 800 by 600 display they move by 80 and 60.
    prmSetScreenOffset(object, static_cast<int16_t>((DISP_width() - 640) / 2),
                       static_cast<int16_t>((DISP_height() - 480) / 2));
    OBJ_show(object);
}

void destroy(DisplayObject*& object)
{
    if (object == nullptr) return;
    OBJ_destroy(GAME_field.overlaylayer, object);
    object = nullptr;
}

// The camera follows the path entry: a placement, then 4-byte steps.
void followpath(int32_t entry)
{
    const ArchiveHandle holding = GAME_field.holding;
    const uint32_t size = ARC_entrysize(holding, entry);
    // 28 bytes are the least: a placement of 24 and one step. The entry stays pinned on return,
    // because the camera is handed a pointer into it.
    const uint8_t* bytes = size >= PLACEMENTBYTES + STEPBYTES ? ARC_pinentry(holding, entry) : nullptr;
    if (bytes == nullptr) {
        // No path: the step waits on its time alone.
        APP_report("INTRO_step - NO CAMERA PATH %d\n", entry);
        // stepended takes this flag as the end of a path. Step 5 has no time limit, so without the
        // flag it could wait for ever.
        CAM_main.flags2 |= CAMF2_PATHEND;
        return;
    }
    int32_t placement[6];
    for (uint32_t n = 0; n < 6; ++n)
        placement[n] = static_cast<int32_t>(BYTES_le32(bytes + n * 4));
    CAM_setfixed(&CAM_main, placement);
    CAM_startpath(&CAM_main, bytes + PLACEMENTBYTES, (size - PLACEMENTBYTES) / STEPBYTES);
}

void releasepath(uint32_t index)
{
    if (intro.base < 0 || index >= PATHS) return;
    if (ARC_entrysize(GAME_field.holding, intro.base + static_cast<int32_t>(index)) != 0)
        ARC_release(GAME_field.holding, intro.base + static_cast<int32_t>(index));
}

void nextpath()
{
    // Steps 2 and 4 call this, which brings in the second and third paths; after a skip the camera
    // turns to the ball instead.
    releasepath(intro.next);
    ++intro.next;
    if (intro.skip != 0 || intro.next >= PATHS) {
        CAM_setview(&CAM_main, 0);
        CAM_settarget(&CAM_main, ONF_play.ball);
        return;
    }
    followpath(intro.base + static_cast<int32_t>(intro.next));
}

// Varies the x offsets of the entries from first by up to range 1/16 yards,
// outward: side 1 by +, side 0 by -, kept to 12 bits.
void vary(uint32_t pair, uint32_t first, uint32_t range)
{
    for (uint32_t n = first; n < 11; ++n) {
        uint32_t& s1 = GAME_walkonspots[pair][1][n];
        // Masking after the sum keeps a carry out of the y bits. With range 48, side 1 goes from
        // 432 to at most 479 and side 0 from -432 to at least -479.
        s1 = (s1 & ~0xFFFu) | ((s1 + RAND_range(range)) & 0xFFF);
        uint32_t& s0 = GAME_walkonspots[pair][0][n];
        s0 = (s0 & ~0xFFFu) | ((s0 - RAND_range(range)) & 0xFFF);
    }
}

void lineup(const uint32_t* side0, const uint32_t* side1)
{
    // Only the pointers are stored, so the tables have to outlive the line-up; both are set before
    // either side is queued.
    GAME_teams[0].spottable = side0;
    GAME_teams[1].spottable = side1;
    for (int32_t side = 0; side < 2; ++side) {
        LINEUP_queuelineup(side);
        ASGN_setupteam(side);
    }
}

void officialswalk()
{
    // The second official's last byte is the ball's x in quarter yards: at BALLREST, -154
    // sixteenths, the shift gives -39, stored as 217.
    const AssignmentEntry walks[4] = {
        {OP_WALKTO, {0, 0, 224}},
        {OP_WALKTO, {1, 224, static_cast<uint8_t>(ONF_play.ball ? ONF_play.ball->x >> 18 : 0)}},
        {OP_WALKTO, {0, 0, 100}},
        {OP_WALKTO, {0, 0, 156}},
    };
    const uint8_t waits[4] = {32, 64, 96, 32};
    // walks and waits hold four entries each, so OFFICIALS must not exceed 4.
    for (int32_t n = 0; n < OFFICIALS; ++n) {
        ActorRecord* official = RULE_officials.records[n];
        if (official == nullptr) continue;
        ASGN_clear(official);
        ASGN_append(official, &walks[n]);
        const AssignmentEntry face = {OP_FACEWAIT, {0, 10, waits[n]}};
        ASGN_append(official, &face);
    }
}

void restball()
{
    DisplayObject* ball = ONF_play.ball;
    if (ball == nullptr) return;
    ONF_play.carrier = nullptr;
    BALL_state.handholder = nullptr;
    ball->x = BALLREST;
    ball->y = 0;
    ball->z = 0;
    BODY_vx(ball) = BODY_vy(ball) = BODY_vz(ball) = 0;
    ONF_play.ballstate = BALL_DEAD;
}

} // namespace

// Our own pre-game line-ups in 1/16 yards from the ball spot and the line,
// each side in its own view: two walk-on pairs along the sidelines (their x
// set at the pre-game) and the kick-off pair: side 0 receives with two
// returners deep, side 1 kicks with the kicker behind the ball and ten
// covering players across the field.
uint32_t GAME_walkonspots[2][2][11] = {
    {{spot(0, -160), spot(0, -128), spot(0, -96), spot(0, -64), spot(0, -32), spot(0, 0), spot(0, 32), spot(0, 64),
      spot(0, 96), spot(0, 128), spot(0, 160)},
     {spot(0, -160), spot(0, -128), spot(0, -96), spot(0, -64), spot(0, -32), spot(0, 0), spot(0, 32), spot(0, 64),
      spot(0, 96), spot(0, 128), spot(0, 160)}},
    {{spot(0, -240), spot(0, -48), spot(0, -240), spot(0, -192), spot(0, -144), spot(0, -96), spot(0, -48), spot(0, 0),
      spot(0, 48), spot(0, 96), spot(0, 144)},
     {spot(0, -240), spot(0, -48), spot(0, -240), spot(0, -192), spot(0, -144), spot(0, -96), spot(0, -48), spot(0, 0),
      spot(0, 48), spot(0, 96), spot(0, 144)}},
};
// Side 0 stands in rows of five, three, one and two players, 12, 22, 32 and 40 yards back. Side 1
// has its kicker 6 yards back and the others 1 yard.
const uint32_t GAME_kickoffspots[2][11] = {
    {spot(-240, -192), spot(-120, -192), spot(0, -192), spot(120, -192), spot(240, -192), spot(-160, -352),
     spot(0, -352), spot(160, -352), spot(-80, -512), spot(80, -640), spot(-80, -640)},
    {spot(0, -96), spot(-400, -16), spot(-320, -16), spot(-240, -16), spot(-160, -16), spot(-80, -16), spot(80, -16),
     spot(160, -16), spot(240, -16), spot(320, -16), spot(400, -16)},
};

void GAME_pregame()
{
    PlayState& play = GAME_play;
    const bool overtime = GAME_state.period == OVERTIME;
    if (overtime) {
        REPLAY_free();
        MSG_freeportrait();
        CAM_setcue(0);
        USER_hideindicators(0);
    }
    MSG_sethold(1);
    // The kick-off table has side 0 receiving, so the sides are swapped when side 1 has the
    // offence.
    if (play.offence == 1) LINEUP_swapsides();
    play.sideplaystate[0] = play.sideplaystate[1] = 2;
    play.down = -1;
    play.flags = PLAY_KICKOFFHOLD;
    // Drops the box pointers and the path base without freeing anything, so INTRO_release has to
    // run before another pre-game.
    intro = {};
    GAME_forgetrecap();

    if (!overtime) {
        for (uint32_t n = 0; n + 1 < MSG_OVERLAYPICTURES; ++n)
            bannerpictures[n] = MSG_overlay.pictures[n];
        intro.formerpictures = prmSetGlobalPictures(&bannertable);
        GAME_settitle();
        GAME_pregameweather();
        titlestrings[0] = " ";
        titlestrings[1] = GAME_titletext;
        titlestrings[2] = GAME_temperaturetext;
        titlestrings[3] = GAME_windtext;
        titlestrings[4] = GAME_conditiontext;
        for (int32_t team = 0; team < 2; ++team) {
            MSG_teamname(team, names[team], sizeof names[team]);
            matchupstrings[4 + team] = names[team];
        }
        intro.title = titleprim(PRIM_TITLE, &titletable);
        intro.matchup = titleprim(PRIM_MATCHUP, &matchuptable);
        APP_report("TITLE %s %s %s %s\n", GAME_titletext, GAME_temperaturetext, GAME_windtext, GAME_conditiontext);
        intro.mark = GAME_field.elapsed;
        // Picks one of three sets of three successive entries, starting 0, 3 or 6 past the base;
        // stadiums 36, 76 and 116 then take the first set whatever was drawn.
        int32_t base = INTRO_PATHBASE + 3 * static_cast<int32_t>(RAND_range(3));
        if (GAME_state.stadium % 40 == 36) base = INTRO_PATHBASE;
        intro.base = base;
        intro.next = 0;
        followpath(base);
        CAM_cutmode(&CAM_main, 0, 10, 0);
    } else {
        MSG_hidebanner();
        GAME_kickoffstart();
    }

    play.ballspotx = 0;
    play.line = 0;
    PHYS_setbounds(-752, 752, -1184, 1184);

    // vary changes the spots in place, so x is set afresh here, or one game's offsets would add to
    // the next's. The first two entries of pair 1 keep their x, which is why step 2 varies that
    // pair from entry 2.
    for (uint32_t pair = 0; pair < 2; ++pair)
        for (uint32_t n = pair == 0 ? 0 : 2; n < 11; ++n) {
            uint32_t& s1 = GAME_walkonspots[pair][1][n];
            uint32_t& s0 = GAME_walkonspots[pair][0][n];
            s1 = (s1 & ~0xFFFu) | WALKONX;
            s0 = (s0 & ~0xFFFu) | (static_cast<uint32_t>(-WALKONX) & 0xFFF);
        }
    if (!overtime) vary(0, 0, 48);
    if (overtime)
        lineup(GAME_kickoffspots[0], GAME_kickoffspots[1]);
    else
        lineup(GAME_walkonspots[0][0], GAME_walkonspots[0][1]);
    // Comes before the officials, since one of their walks takes the ball's x.
    restball();
    officialswalk();
    ASGN_setpace(0);
}

void INTRO_step1(Task* task)
{
    if (!stepended() && !waited(FIRSTWAIT)) return;
    APP_report("INTRO step 1\n");
    next(INTRO_step2, task);
}

void INTRO_step2(Task* task)
{
    // shown lets the box be put up once, although the step runs again until its time is up.
    if (intro.shown == 0) {
        intro.shown = 1;
        APP_report("INTRO step 2 matchup\n");
        showcentred(intro.matchup);
    }
    if (!stepended() && !waited(MATCHUPTICKS)) return;
    if (intro.matchup != nullptr) OBJ_hide(intro.matchup);
    intro.shown = 0;
    next(INTRO_step3, task);
    nextpath();
    vary(1, 2, 64);
    lineup(GAME_walkonspots[1][0], GAME_walkonspots[1][1]);
}

void INTRO_step3(Task* task)
{
    if (!stepended() && !waited(TITLEWAIT)) return;
    APP_report("INTRO step 3\n");
    next(INTRO_step4, task);
}

void INTRO_step4(Task* task)
{
    if (intro.shown == 0) {
        intro.shown = 1;
        APP_report("INTRO step 4 title\n");
        showcentred(intro.title);
    }
    if (!stepended() && !waited(TITLETICKS)) return;
    if (intro.title != nullptr) OBJ_hide(intro.title);
    intro.shown = 0;
    prmSetGlobalPictures(intro.formerpictures);
    next(INTRO_step5, task, 0);
    nextpath();
    lineup(GAME_kickoffspots[0], GAME_kickoffspots[1]);
}

void INTRO_step5(Task* task)
{
    // No time limit here: only the path's end, a skip or overtime lets the step go on.
    if (!stepended()) return;
    TASK_remove(task);
    APP_report("INTRO step 5%s\n", intro.skip != 0 ? " skipped" : "");
    if (intro.skip != 0) {
        // Everybody on his kick-off spot at once.
        for (int32_t side = 0; side < 2; ++side)
            for (int32_t slot = 0; slot < 11; ++slot) {
                ActorRecord* actor = ACT_lookup(side, slot);
                if (actor == nullptr || actor->figure == nullptr) continue;
                // A skip still runs each step up to here, so step 4 has already set the kick-off
                // line-up. A spot of -192 sixteenths puts the figure 12 yards back.
                actor->figure->x = ASGN_spots[side][slot][0] * SIXTEENTH;
                actor->figure->y = ASGN_spots[side][slot][1] * SIXTEENTH;
            }
        for (int32_t step = 0; step < SKIPSETTLE; ++step)
            for (ActorRecord* actor = ACT_listhead; actor != nullptr; actor = actor->next)
                ACT_frame(actor->figure);
    }
    GAME_kickoffstart();
}

// Null in overtime, when the box could not be made, and after INTRO_release.
DisplayObject* INTRO_titlebox()
{
    return intro.title;
}

void INTRO_release()
{
    // Starts at the current path, as nextpath has released those before it.
    for (uint32_t n = intro.next; n < PATHS; ++n)
        releasepath(n);
    intro.base = -1;
    destroy(intro.title);
    destroy(intro.matchup);
}

void GAME_announcepregame()
{
    const int16_t kind = GAME_state.kind;
    if (kind != 2 && kind != 4 && kind != 12) return;
    // The three blocks of 40 stadium numbers share one set of rows: 34, 74 and 114 all give row
    // 34.
    int32_t row = GAME_state.stadium;
    if (row >= 80)
        row -= 80;
    else if (row >= 40)
        row -= 40;
    // Lets through rows 31, 32, 34, 35, 38 and 39 only.
    if (row < 31 || row > 39 || row == 33 || row == 36 || row == 37) return;
    if (RAND_range(100) >= 50) return;
    SPCH_phrasebegin();
    SPCH_phraseadd(775);
    SPCH_phraseadd(2089 + static_cast<int32_t>(RAND_range(2)));
    SPCH_phraseend();
    SPCH_queuesentence(5);
}
