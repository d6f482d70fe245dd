// The coin toss's panel on the top view: the text, the two option sets and
// the marker, the flipping coin and the wind indicator from "ctpix.dat", and
// the toss's own mode routine.
#include "game/cointoss.h"
#include "game/fieldmode.h"
#include "game/fieldtext.h"
#include "game/modes.h"
#include "game/playbyplay.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/display.h"
#include "graphics/flic.h"
#include "graphics/object.h"
#include "graphics/picture.h"
#include "graphics/prm.h"
#include "input/pointer.h"
#include "onfield/camera.h"
#include "onfield/phys.h"
#include "platform/app.h"
#include "platform/archive.h"
#include "platform/framestate.h"
#include "platform/report.h"
#include "platform/task.h"
#include "scene/anim.h"
#include "scene/figure.h"
#include "scene/frame.h"
#include "scene/stadium.h"
#include "scene/view.h"
#include "sound/speech.h"

#include <cstdio>
#include <cstring>

namespace {

// Puts the coin toss on the top layer and swaps its texts, options and pictures as the toss goes
// on. TOSS_open fills one static record, reached through TOSS_panel, and keeps the former picture
// archive and picture table for TOSS_close to give back. In between, the coin gives way to the
// wind indicator, and the winner's four options to the other captain's two. The prims made here
// share one string table: string 0 is the headline, strings 1 to 4 the option labels. The panel
// routines need TOSS_panel set, so they belong between TOSS_open and TOSS_close.
constexpr uint32_t CTPIXDIRECTORY = 1668;
constexpr uint16_t PRIM_PANEL = 544, PRIM_SETA = 552, PRIM_SETB = 560, PRIM_MARKER = 568;
constexpr int32_t PANELABOVE = -240;
constexpr int16_t OPTIONSRIGHT = 412;
constexpr int32_t RESULTTICKS = 105;
constexpr int32_t FLIPRATE = 400;
constexpr int32_t WINDSTILL = 138;
constexpr int32_t WINDFIRST = 122;
constexpr int32_t STRONGWIND = 332;
constexpr int16_t COINDEPTH = 4;
constexpr int32_t TOSS_POINTERCONTEXT = 3;

// Indexed by outcome, plus 2 for a dome, plus 4 for snow or 8 for rain, so the order of the
// entries matters.
constexpr int32_t COINS[12] = {82, 78, 73, 68, 98, 94, 90, 86, 117, 112, 107, 102};

// The panel while the toss runs.
TossPanel panelrecord;
ArchiveHandle ctpix = ARC_NONE;
ArchiveHandle formerpictures = ARC_NONE;
const PrmPictureTable* formerglobals = nullptr;
const char* strings[7];
PrmStringTable stringtable = {7, strings};
DisplayObject* emblems[2];
PrmPictureTable emblemtable = {2, emblems};

char names[2][32];

// Each team has its own buffer, so both names can stand in one line; a later call for the same
// team writes over its earlier text.
const char* teamname(int32_t team)
{
    MSG_teamname(team & 1, names[team & 1], sizeof names[0]);
    return names[team & 1];
}

// Null when there is no top layer or the prim is not found, so users of the panel's objects check
// for null first.
DisplayObject* prm(uint16_t prim)
{
    if (GAME_field.toplayer == nullptr || prmGetPrim(prim) == nullptr) return nullptr;
    PrmCreate create;
    create.prim = prim;
    create.strings = &stringtable;
    create.depth = 2;
    return OBJ_create(GAME_field.toplayer, PRM_TYPE, &create);
}

// The pointer is taken by reference and cleared, so a second discard does nothing. With a root
// layer the object is handed over to it instead of being destroyed here.
void discard(DisplayObject*& object)
{
    if (object == nullptr) return;
    OBJ_unlink(GAME_field.toplayer, object);
    if (OBJ_rootlayer != nullptr)
        OBJ_link(OBJ_rootlayer, object);
    else
        OBJ_destroyunlinked(object);
    object = nullptr;
}

void settext(const char* text)
{
    // Cut to the panel's line: a longer text loses its end.
    const size_t length = strnlen(text, sizeof TOSS_panel->line - 1);
    // Callers build the text in local buffers, while the string table keeps a pointer; the copy in
    // the record outlives them.
    std::memcpy(TOSS_panel->line, text, length);
    TOSS_panel->line[length] = 0;
    strings[0] = TOSS_panel->line;
    if (TOSS_panel->text != nullptr) prmRefresh(TOSS_panel->text);
}

// Keeps the pointers, not copies, so the labels must outlive the call, as the literals passed here
// do. Null leaves a slot without a label.
void setlabels(const char* a, const char* b, const char* c, const char* d)
{
    const char* labels[4] = {a, b, c, d};
    for (int32_t n = 0; n < 4; ++n)
        strings[1 + n] = TOSS_panel->labels[n] = labels[n];
    for (DisplayObject* set : {TOSS_panel->seta, TOSS_panel->setb})
        if (set != nullptr) prmRefresh(set);
}

void showset(DisplayObject* set, bool shown)
{
    if (set == nullptr) return;
    if (shown)
        OBJ_show(set);
    else
        OBJ_hide(set);
}

void movesets(int16_t x)
{
    for (DisplayObject* set : {TOSS_panel->seta, TOSS_panel->setb, TOSS_panel->marker})
        if (set != nullptr) prmSetScreenOffset(set, x, 0);
}

DisplayObject* picture(int32_t entry, bool animated)
{
    if (GAME_field.toplayer == nullptr || ctpix == ARC_NONE) return nullptr;
    PictureCreate create;
    create.picture = entry;
    create.depth = COINDEPTH;
    create.flags = animated ? PIC_ANIMATED : 0;
    DisplayObject* object = OBJ_create(GAME_field.toplayer, PIC_TYPE, &create);
    // A picture is made hidden and would stay so without this.
    if (object != nullptr) PIC_show(object);
    return object;
}

} // namespace

// Heads in a dome with rain is 0 + 2 + 8 = 10, which gives picture 107. Only the lowest bit of the
// outcome counts.
int32_t TOSS_coinpicture(int32_t outcome, bool dome, int32_t weather)
{
    int32_t index = (outcome & 1) + (dome ? 2 : 0);
    if (weather == WEATHER_SNOW) index += 4;
    if (weather == WEATHER_RAIN) index += 8;
    return COINS[index];
}

// Adding 255 centres each eighth on its direction, and the mask wraps negative angles: direction
// 100 with heading 4000 gives -3645, wrapped to 451, so eighth 0. The rate is handed back through
// the pointer, and 0 means a still picture.
int32_t TOSS_windpicture(int32_t direction, int32_t heading, int32_t speed, int32_t* rate)
{
    if (speed == 0) {
        *rate = 0;
        return WINDSTILL;
    }
    // Relative to the camera, as a 12-bit angle before it is cut to eighths.
    const int32_t eighth = ((direction - heading + 255) & 4095) / 512;
    // The strength starts again at STRONGWIND: speed 250 gives 2 and rate 100, while speed 400
    // leaves 68, so 0 and rate 300.
    const int32_t strength = (speed % STRONGWIND) / 110;
    *rate = strength == 0 ? 300 : strength == 1 ? 200 : 100;
    // Pictures 122 to 129 are the strong winds and 130 to 137 the lighter ones, one for each
    // eighth.
    return WINDFIRST + eighth + (speed < STRONGWIND ? 8 : 0);
}

void TOSS_open()
{
    MOUSE_pushcontext(0, TOSS_POINTERCONTEXT);
    GAME_state.tosskicker = GAME_state.tossend = 0;
    MSG_hidelayer();
    panelrecord = {};
    // Set before settext and setlabels, which write through it.
    TOSS_panel = &panelrecord;
    TOSS_panel->offset = PANELABOVE;
    TOSS_panel->call = 255;
    char line[64];
    std::snprintf(line, sizeof line, "%s %s %s", teamname(1), "CAPTAIN CALL IT", "IN THE AIR");
    // No prim exists yet, so this only fills the string table that the prims are then created
    // with.
    settext(line);
    setlabels("HEADS", "TAILS", nullptr, nullptr);
    prmSetGlobalStrings(&stringtable);
    for (int32_t team = 0; team < 2; ++team)
        emblems[team] = GAME_teams[team].pictures[0];
    formerglobals = prmSetGlobalPictures(&emblemtable);
    // Read before the new archive is opened, so that TOSS_close can set it again.
    formerpictures = PIC_getarchive();
    ctpix = PIC_openarchive(0, "ctpix.dat", CTPIXDIRECTORY);
    if (ctpix != ARC_NONE) PIC_setarchive(ctpix);
    TOSS_panel->text = prm(PRIM_PANEL);
    TOSS_panel->seta = prm(PRIM_SETA);
    TOSS_panel->setb = prm(PRIM_SETB);
    TOSS_panel->marker = prm(PRIM_MARKER);
    TOSS_placepanel();
    for (DisplayObject* hidden : {TOSS_panel->seta, TOSS_panel->setb, TOSS_panel->marker})
        showset(hidden, false);
    // With two options the choice counts from 4, so 4 is the first and 5 the second.
    TOSS_panel->option = 4;
    TOSS_clock = 0;
    TOSS_inputon = 1;
}

void TOSS_placepanel()
{
    if (TOSS_panel->text != nullptr) prmSetScreenOffset(TOSS_panel->text, 0, static_cast<int16_t>(TOSS_panel->offset));
}

void TOSS_startflip()
{
    const bool dome = (SCENE_stadiumrow()->flags & STADIUM_NOPRECIP) != 0;
    // The outcome must be settled by now, since it picks which flip is played.
    TOSS_panel->coin = picture(TOSS_coinpicture(TOSS_panel->outcome, dome, GAME_state.weather), true);
    if (TOSS_panel->coin != nullptr) PIC_startanimation(TOSS_panel->coin, FLIPRATE);
}

// Gives -1 when there is no coin or no running player, which can't be mistaken for frame 0.
int32_t TOSS_flipframe()
{
    DisplayObject* coin = TOSS_panel->coin;
    if (coin == nullptr || PIC_instance(coin) == nullptr || PIC_instance(coin)->player == nullptr) return -1;
    return PIC_instance(coin)->player->frame;
}

void TOSS_showresult()
{
    TossPanel& p = *TOSS_panel;
    const char* side = p.outcome == 0 ? "HEADS" : "TAILS";
    char line[32];
    // Winner 1 reads "HEADS IT IS", winner 0 "ITS HEADS".
    std::snprintf(line, sizeof line, p.winner == 1 ? "%s IT IS" : "ITS %s", side);
    settext(line);
    p.deadline = TOSS_clock + RESULTTICKS;
}

void TOSS_openchoice()
{
    TossPanel& p = *TOSS_panel;
    // The field is used again for the wind indicator, so the coin has to go first; TOSS_close then
    // discards whichever is there.
    discard(p.coin);
    p.optionsright = p.winner == 0 ? 1 : 0;
    movesets(p.optionsright != 0 ? OPTIONSRIGHT : 0);
    int32_t rate = 0;
    const int32_t wind = TOSS_windpicture(PHYS_winddirection, CAM_main.heading, PHYS_windspeed, &rate);
    p.coin = picture(wind, rate != 0);
    if (p.coin != nullptr && rate != 0) PIC_startanimation(p.coin, rate);
    char line[64];
    std::snprintf(line, sizeof line, "%s %s", teamname(p.winner), "CHOOSE");
    settext(line);
    setlabels("<< DEFEND", "RECEIVE", "KICK", "DEFEND >>");
    showset(p.seta, true);
    showset(p.setb, true);
    showset(p.marker, true);
    // With four options the choice counts from 0, so the marker starts on "RECEIVE".
    p.option = 1;
}

void TOSS_applychoice()
{
    TossPanel& p = *TOSS_panel;
    TOSS_choicewords(p.option, p.winner);
    // The other captain chooses now, so the options change sides.
    p.optionsright = p.optionsright != 0 ? 0 : 1;
    movesets(p.optionsright != 0 ? OPTIONSRIGHT : 0);
    char line[64];
    // A kicker of -1 means the winner took an end zone, which leaves the kick to the other team;
    // otherwise the end zone is left.
    if (GAME_state.tosskicker != -1) {
        std::snprintf(line, sizeof line, "%s %s %s", teamname(1 - p.winner), "CHOOSE END ZONE", "TO DEFEND");
        setlabels("<< DEFEND", "DEFEND >>", nullptr, nullptr);
    } else {
        std::snprintf(line, sizeof line, "%s %s", teamname(1 - p.winner), "CHOOSE KICK OR RECEIVE");
        setlabels("RECEIVE", "KICK", nullptr, nullptr);
    }
    settext(line);
    // Two labels fit in the first set, and the second has nothing to show.
    showset(p.setb, false);
    p.option = 4;
}

void TOSS_highlight(bool fouroptions)
{
    TossPanel& p = *TOSS_panel;
    if (p.seta == nullptr) return;
    const int32_t slots = fouroptions ? 4 : 2;
    const int32_t lit = fouroptions ? p.option : p.option - 4;
    for (int32_t n = 0; n < slots; ++n) {
        DisplayObject* set = n < 2 ? p.seta : p.setb;
        if (set == nullptr) continue;
        // The prim's slots count from 1, so label n, which is string 1 + n, sits in slot 2 + n.
        prmSetSlotColour(set, 2 + n, n == lit ? 1 : 0);
    }
    // A choice outside the options lights no label and leaves the marker where it was.
    if (p.marker == nullptr || lit < 0 || lit >= slots) return;
    DisplayObject* litset = lit < 2 || !fouroptions ? p.seta : p.setb;
    int16_t x = 0, y = 0;
    // Both countings meet at sub-prim 21 + lit: option 1 of four and option 5 of two both give 22.
    const int32_t sub = fouroptions ? p.option + 21 : p.option + 17;
    if (SubPrim* target = prmGetSubPrim(PRM_instance(litset), sub)) {
        x = static_cast<int16_t>(target->x);
        y = static_cast<int16_t>(target->y);
    }
    prmSetScreenOffset(p.marker, x, y);
}

void TOSS_hideoptions()
{
    for (DisplayObject* set : {TOSS_panel->seta, TOSS_panel->setb, TOSS_panel->marker})
        showset(set, false);
}

void TOSS_close()
{
    MOUSE_popcontext(TOSS_POINTERCONTEXT);
    // The objects go while TOSS_panel still points at the record that holds them; it is cleared
    // further down.
    for (DisplayObject** object :
         {&TOSS_panel->text, &TOSS_panel->seta, &TOSS_panel->setb, &TOSS_panel->marker, &TOSS_panel->coin})
        discard(*object);
    if (ctpix != ARC_NONE) {
        // PIC_closearchive takes no handle, so the toss's archive is made the current one before
        // the close.
        PIC_setarchive(ctpix);
        PIC_closearchive();
    }
    PIC_setarchive(formerpictures);
    ctpix = ARC_NONE;
    prmSetGlobalPictures(formerglobals);
    prmSetGlobalStrings(nullptr);
    TOSS_panel = nullptr;
    MSG_showlayer();
}

void TOSS_refereeflip()
{
    // The referee's part of the toss is his coin-toss animation group, requested
    // with the pre-game; the toss itself waits on nothing from it.
}

intptr_t TOSS_frame(int32_t slots)
{
    // Taken at the start, so the figures move by the ticks as they stood before this frame is
    // drawn.
    const int32_t ticks = VIEW_frameticks;
    SPCH_update();
    GAME_idleupdate(0);
    OBJ_runcallbacks(GAME_field.scenelayer);
    if (SCENE_figurelayer != nullptr) ANIM_update(SCENE_figurelayer, ticks);
    VIEW_renderframe();
    TASK_tick();
    TOSS_step();
    // Tested after TOSS_step, so a change made there already counts in this frame.
    if (TOSS_inputon != 0) TOSS_input(slots);
    return 0;
}
