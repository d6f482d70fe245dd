// The front-end mode: one pass builds the views, layers, fonts, archives,
// shared screen pictures, backdrop and helmets, runs the screen machine on
// the main menu (or the save-and-exit screen), tears everything down,
// applies the game options and leaves the next mode in the mode slot.
#include "frontend/femode.h"

#include "frontend/ctrlselect.h"
#include "frontend/detail.h"
#include "frontend/fantasy.h"
#include "frontend/frontend.h"
#include "frontend/helpers.h"
#include "frontend/mainmenu.h"
#include "frontend/menu.h"
#include "frontend/menuanim.h"
#include "frontend/profilescreens.h"
#include "frontend/saveslot.h"
#include "frontend/screen.h"
#include "frontend/screenpics.h"
#include "frontend/toolkit.h"
#include "frontend/tour.h"
#include "frontend/usersettings.h"
#include "frontend/week.h"
#include "game/options.h"
#include "game/quit.h"
#include "game/replay.h"
#include "game/savedgame.h"
#include "game/setup.h"
#include "game/start.h"
#include "game/state.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/object.h"
#include "graphics/objtypes.h"
#include "graphics/picture.h"
#include "graphics/portrait.h"
#include "graphics/prm.h"
#include "input/ctrl.h"
#include "input/pointer.h"
#include "league/fantasy.h"
#include "league/roster.h"
#include "league/rosteredits.h"
#include "league/season.h"
#include "league/seasonuser.h"
#include "league/stats.h"
#include "league/tour.h"
#include "platform/app.h"
#include "platform/build.h"
#include "platform/heap.h"
#include "platform/loadscreen.h"
#include "platform/mode.h"
#include "platform/rand.h"
#include "platform/report.h"
#include "platform/task.h"
#include "plays/profile.h"
#include "scene/febg.h"
#include "scene/frame.h"
#include "scene/hooks.h"
#include "scene/view.h"
#include "sound/fx.h"

#include <cstdio>
#include <cstring>

FrontEnd FE_state = {};
FrontEndViews FE_viewports = {};
GameOptionsBackup FE_backup = {300, 0, 0};
int16_t FE_stage = 0;
int16_t FE_selectstage = 0;
uint8_t FE_teamorder[FE_TEAMORDER] = {};
char FE_hometeamline[128] = {};
char FE_stadiumtext[64] = {};

namespace {

constexpr ViewportInit FE_VIEWS = {640, 480, 16, 7, 56, 72, 600, 3};
constexpr uint16_t VIEWAPRIORITY = 4, VIEWALOG2 = 5;
constexpr uint16_t VIEWBPRIORITY = 10, VIEWBLOG2 = 4;
constexpr uint32_t PIXDIRECTORY = 2124;
constexpr uint32_t FONTDIRECTORY = 48;
constexpr uint32_t HELMETDIRECTORY = 4812;
constexpr uint32_t IGDIRECTORY = 1704;
constexpr uint32_t HOLDINGDIRECTORY = 1080;
constexpr uint32_t SOUNDDIRECTORY = 204;
constexpr int32_t FRONTENDSOUNDSET = 1;
constexpr int32_t PRIMENTRY = 59;
constexpr int32_t HELMETSOURCE = 9;
constexpr uint16_t HELMETSOURCEFLAGS = 4;
constexpr int32_t HELMETTEAMS[] = {3, 19};
constexpr int32_t PINNED[] = {63, 61};
constexpr int32_t PINNEDLATER = 19;
constexpr uint16_t TEXTFONTFLAG = 8;
constexpr uint32_t EXTRASLOTS = 80;
constexpr uint32_t WORKBYTES = 2048;
constexpr uint32_t EVENTS = 20;
constexpr uint32_t FIRSTOWNSLOT = 34;
[[maybe_unused]] constexpr uint16_t SCREENSIZEFONT = 3;
constexpr int16_t KIND_FRESH = 0;
constexpr int16_t KIND_SEASONMENU = 2;
constexpr int16_t KIND_TOURNAMENTMENU = 3;
constexpr int16_t KIND_MENUGAME = 8;
constexpr int16_t KIND_REPLAYSHOWN = 9; // a replay file loaded from its file screen
constexpr int16_t KIND_SAVEANDEXIT = 10;
constexpr uint32_t HOMETEAMBYTES = 111;
constexpr uint32_t CITYAT = 64, NAMEAT = 43, STADIUMAT = 98;

void step()
{
    LOAD_step();
}

// The helmet source, the helmets of the two demo teams and the table.
void loadhelmets()
{
    FrontEnd& fe = FE_state;
    PIC_setarchive(fe.helmets);
    PictureCreate source;
    source.picture = HELMETSOURCE;
    source.flags = HELMETSOURCEFLAGS;
    fe.helmetsource = OBJ_createunlinked(PIC_TYPE, &source);
    MEM_flushdeferred();
    step();
    ArchiveHandle sub = ARC_opensub(fe.helmets, 0);
    PIC_setarchive(sub);
    fe.helmettable = static_cast<DisplayObject**>(MEM_allocorfail(0, FE_HELMETS * sizeof(DisplayObject*), "FE_mode"));
    std::memset(fe.helmettable, 0, FE_HELMETS * sizeof(DisplayObject*));
    for (int32_t team : HELMETTEAMS) {
        PictureCreate create;
        create.picture = team;
        DisplayObject* helmet = OBJ_createunlinked(PIC_TYPE, &create);
        if (helmet) PIC_show(helmet);
        fe.helmettable[team] = helmet;
    }
    step();
    ARC_close(sub);
    MEM_flushdeferred();
    if (fe.helmetsource) OBJ_link(OBJ_rootlayer, fe.helmetsource);
    PIC_setarchive(fe.pictures);
    MEM_flushdeferred();
    ARC_pinentry(fe.pictures, PINNEDLATER);
}

// Steps 1-11: everything the screens stand on.
void build()
{
    FrontEnd& fe = FE_state;
    GAME_clearsavedgame();
    if (!BUILD_variant.loadaftertable) LOAD_start();
    if (GAME_setup.kind != KIND_FRESH) TASK_removeall();
    FEBG_reset();

    VIEW_init(&FE_VIEWS);
    VIEW_setbackground(&VIEW_root, 0, 0, 0);
    fe.viewa = VIEW_create(VIEWAPRIORITY, VIEWALOG2);
    VIEW_setposition(fe.viewa, 0, 0);
    VIEW_setsize(fe.viewa, DISP_width(), DISP_height());
    if (!BUILD_variant.loadaftertable) step();

    OBJ_settypetable(&OBJ_fetypetable);
    if (BUILD_variant.loadaftertable) {
        // The table's switch has set 640 x 480 x 16: the loading screen is
        // drawn in that mode.
        VIEW_setsize(&VIEW_root, 640, 480);
        VIEW_clearmark(&VIEW_root);
        LOAD_start();
    }
    SND_start("snddata.dat", SOUNDDIRECTORY);
    SND_loadset(FRONTENDSOUNDSET);
    fe.layer1 = OBJ_createlayer(0, PIC_TYPE, nullptr);
    fe.layer2 = OBJ_createlayer(0, PIC_TYPE, nullptr);
    fe.pictures = PIC_openarchive(0, "pix01.dat", PIXDIRECTORY);
    FONT_openarchive(0, 0, 0, "fonts01.dat", FONTDIRECTORY);
    step();

    VIEW_setdisplaylayer(fe.viewa, fe.layer1);
    fe.viewb = VIEW_create(VIEWBPRIORITY, VIEWBLOG2);
    VIEW_setposition(fe.viewb, 0, 0);
    VIEW_setsize(fe.viewb, 640, 480);
    VIEW_activate(fe.viewb);
    VIEW_setdisplaylayer(fe.viewb, fe.layer2);
    FE_viewports.main = fe.viewa;
    FE_viewports.second = fe.viewb;
    step();
    PROF_clearslots();
    step();

    int32_t f3 = FONT_load(3), f1 = FONT_load(1), f2 = FONT_load(2);
    fe.fonts[0] = f1;
    fe.fonts[1] = f2;
    fe.fonts[2] = f3;
    prmSetTextFonts(f2, f3, f1, f3);
    FONT_setflags(f3, TEXTFONTFLAG);
    FONT_setflags(f1, TEXTFONTFLAG);
    MEM_flushdeferred();
    step();

    PIC_openstpix();
    fe.helmets = ARC_open("helmets.dat", HELMETDIRECTORY);
    fe.ig = ARC_open("ig.dat", IGDIRECTORY);
    FE_viewports.helmets = fe.helmets;
    for (int32_t entry : PINNED)
        ARC_pinentry(fe.pictures, entry);
    loadhelmets();

    VIEW_setscenemode(2);
    step();
    GAME_state.nextweather = 0;
    GAME_state.nextnight = 0;
    GAME_state.userside[0] = 255;
    PIC_setarchive(fe.helmets);
    ROSTER_open();
    PIC_setarchive(fe.pictures);

    fe.holding = ARC_open("holding.dat", HOLDINGDIRECTORY);
    prmLoadPrims(fe.holding, PRIMENTRY);
    prmSetGlobalStrings(nullptr);
    step();
    step();
    LOAD_stop();

    if (GAME_setup.kind == KIND_FRESH) {
        if (GAME_moderecord.storeopen) {
            ROSTER_buildkeymaps();
            if (FE_saveslot >= 0) ROSTER_useedits(1, FE_saveslot);
            ROSTER_freekeymaps();
        }
        for (uint32_t i = 0; i < FE_TEAMORDER; i++)
            FE_teamorder[i] = static_cast<uint8_t>(i);
        FE_backup.quarterlength = USET_u16(USET_QUARTERLENGTH);
        FE_backup.style = GAME_state.style;
    }

    FE_quitbutton = UI_createquitbutton();
    fe.flags = 0;
    FE_loadscreenpictures();
    MENU_settextorigin(640, 480);
    RAND_setseed(DISP_gameticks);
}

// Step 12: the screen machine, again while the program asks to return to
// the front end.
void runscreens()
{
    for (;;) {
        int16_t kind = static_cast<int16_t>(GAME_setup.kind);
        const ScreenDescriptor* first = nullptr;
        bool practice = false;
        if (kind == KIND_FRESH || kind == KIND_SEASONMENU || kind == KIND_TOURNAMENTMENU || kind == KIND_MENUGAME) {
            first = &FE_mainmenuscreen;
        } else if (kind == GAMEKIND_SEASON) {
            // Back from a user's season game: it is booked, and the game list
            // shows over the week menu and the main menu.
            SEAS_recordusergame();
            FE_weekrefreshtitle();
            first = &FE_gamelistscreen;
        } else if (kind == GAMEKIND_TOURNAMENT) {
            // Back from a bracket game: it is booked once, and the tree shows
            // over TOURNAMENTmenu and the main menu.
            TOUR_recordgame();
            first = TOUR_treescreen();
        } else if (kind == GAMEKIND_FANTASY) {
            // Back from a fantasy league game: it is booked, and the week
            // screen shows over the league's menu and the main menu.
            FANT_recordusergame();
            LEAGUE_enterfantasy();
            first = &FE_fantasyweekscreen;
        } else if (kind == KIND_SAVEANDEXIT && FE_saveandexitscreen()) {
            first = FE_saveandexitscreen();
        } else if (kind == FE_GAMEKINDMACHINETEST) {
            // Back from the machine test: its report shows on the detail
            // settings, over SYSTEMoptions and the main menu.
            first = &FE_detailscreen;
        } else if (kind == GAMEKIND_PRACTICE && PROF_hascurrent()) {
            // Back from the play editor's practice: the profile's options
            // again, the main menu under them.
            first = &FE_profileoptionsscreen;
            practice = true;
        } else {
            // Nothing settles what a pass of another kind shows: the main menu.
            APP_report("FE_mode: game kind %d has no screens of its own, main menu shown\n", kind);
            first = &FE_mainmenuscreen;
        }
        SCREEN_create(FE_state.viewa, FE_state.layer2, first, EXTRASLOTS, WORKBYTES, EVENTS);
        if (first == &FE_gamelistscreen) {
            SCREEN_pushonly(&FE_mainmenuscreen);
            SCREEN_pushonly(&FE_weekscreen);
        }
        if (kind == GAMEKIND_TOURNAMENT) {
            SCREEN_pushonly(&FE_mainmenuscreen);
            SCREEN_pushonly(&FE_tournamentmenuscreen);
        }
        if (kind == GAMEKIND_FANTASY) {
            SCREEN_pushonly(&FE_mainmenuscreen);
            SCREEN_pushonly(&FE_fantasymenuscreen);
        }
        SCREEN_setfirstslot(FIRSTOWNSLOT);
        MENU_titlereset();
        SCREEN_settitlehooks(MENU_titleenter, MENU_titleleave, MENU_titlechange, MENU_titleremove);
        SCREEN_setbghooks(FEBG_screenentered, FEBG_screenleaving);
        DISP_hook(0);
        MENU_fillslots(static_cast<int32_t>(MENU_SHAREDSLOTS));
        if (practice) SCREEN_pushonly(&FE_mainmenuscreen);
        if (first == &FE_detailscreen) {
            SCREEN_pushonly(&FE_mainmenuscreen);
            SCREEN_pushonly(&FE_systemscreen);
            GAME_setup.kind = KIND_FRESH;
        }
        SCREEN_run();
        if (AppState != APP_BACKTOFRONTEND) break;
        AppState = APP_RUNNING;
        GAME_setup.kind = KIND_SAVEANDEXIT;
    }
}

void hometeamline()
{
    uint8_t info[HOMETEAMBYTES] = {};
    ROSTER_getteaminfo(GAME_setup.teams[0], info);
    char city[48] = {}, name[48] = {};
    std::memcpy(city, info + CITYAT,
                sizeof city - 1 < HOMETEAMBYTES - CITYAT ? sizeof city - 1 : HOMETEAMBYTES - CITYAT);
    std::memcpy(name, info + NAMEAT, CITYAT - NAMEAT);
    std::snprintf(FE_hometeamline, sizeof FE_hometeamline, "%s, %s", city, name);
    // The stadium names are the scene's; none is known here.
    FE_stadiumtext[0] = 0;
    (void)info[STADIUMAT];
}

// Steps 14-18.
intptr_t teardown()
{
    FrontEnd& fe = FE_state;
    VIEW_syncdraw();
    // A quit from the profile screens finds their scene still built: its
    // playbooks and holding entries go with the archives they read, before
    // those close, so that nothing of it outlives the front end.
    if (FE_sceneflags & FE_SCENEBUILT) FE_scenetear(0);
    FE_freescreenpictures();
    VIEW_cleartransient();
    MEM_flushdeferred();
    SND_shutdown();
    TASK_removeall();

    int16_t kind = static_cast<int16_t>(GAME_setup.kind);
    GAME_moderecord.mode = kind == KIND_MENUGAME                                        ? GAME_resumemode
                           : kind == KIND_REPLAYSHOWN || kind == FE_GAMEKINDMACHINETEST ? REPLAY_filemode
                           : kind == GAMEKIND_PRACTICE || kind == GAMEKIND_SEASON || kind == GAMEKIND_TOURNAMENT ||
                                   kind == GAMEKIND_FANTASY
                               ? GAME_start
                               : nullptr;
    if (GAME_moderecord.mode) {
        FE_pollrefresh();
        FE_pollrefresh();
    }
    LOAD_matchup(0);

    for (uint32_t i = 0; i < FE_HELMETS; i++)
        if (fe.helmettable[i]) OBJ_link(OBJ_rootlayer, fe.helmettable[i]);
    MEM_free(0, fe.helmettable);
    fe.helmettable = nullptr;
    VIEW_cleartransient();
    MEM_flushdeferred();

    FE_applyoptions();
    fe.ingame = 0;
    PIC_setarchive(fe.helmets);
    STAT_seal();
    // A quitting program closes the roster file too (no file stays open at
    // the end); the edits it would store go nowhere that is saved.
    ROSTER_close(FE_saveslot);
    PIC_setarchive(fe.pictures);

    VIEW_destroy(fe.viewb);
    VIEW_destroy(fe.viewa);
    FE_viewports.main = nullptr;
    FE_viewports.second = nullptr;
    OBJ_destroylayer(fe.layer2);
    OBJ_destroylayer(fe.layer1);
    FONT_closeall();
    PIC_closearchive();
    prmFreePrims();
    OBJ_shutdown();
    VIEW_setscenemode(1);
    ARC_close(fe.ig);
    ARC_close(fe.helmets);
    ARC_close(fe.holding);
    FE_viewports.helmets = ARC_NONE;
    PIC_closestpix();
    VIEW_shutdown();
    MEM_flushdeferred();
    fe = {};
    return SEAS_save();
}

} // namespace

intptr_t FE_mode(int32_t)
{
    build();
    runscreens();
    UI_destroyquitbutton(FE_quitbutton);
    FE_quitbutton = nullptr;
    hometeamline();
    return teardown();
}

int32_t FE_back()
{
    SCREEN_back();
    return SCREEN_HANDLED;
}

int32_t FE_pushnone()
{
    SCREEN_push(nullptr);
    return SCREEN_HANDLED;
}

namespace {

// The backdrop is built in the front end's main viewport.
[[maybe_unused]] const bool scenehookset = [] {
    SCENE_hooks.backdropview = []() -> Viewport* { return FE_viewports.main; };
    return true;
}();

} // namespace
