// The on-field game's set-up: views, layers, archives, fonts and sound, the
// stadium, the 22 players and the ball, the camera, the playbooks, the two
// teams, the clock and the wind; then the mode and its first task.  A resumed
// game keeps every value of the situation its image put back.
#include "game/start.h"
#include "frontend/saveslot.h"
#include "frontend/usersettings.h"
#include "game/clock.h"
#include "game/fieldmode.h"
#include "game/fieldtext.h"
#include "game/injuryint.h"
#include "game/lineup.h"
#include "game/modes.h"
#include "game/officials.h"
#include "game/onebutton.h"
#include "game/pause.h"
#include "game/penalty.h"
#include "game/playbyplay.h"
#include "game/playreport.h"
#include "game/postplay.h"
#include "game/pregame.h"
#include "game/pstat.h"
#include "game/resume.h"
#include "game/rules.h"
#include "game/sequence.h"
#include "game/setup.h"
#include "game/state.h"
#include "game/subs.h"
#include "game/team.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/object.h"
#include "graphics/objtypes.h"
#include "graphics/ordertable.h"
#include "graphics/picture.h"
#include "graphics/prm.h"
#include "host/clock.h"
#include "host/settings.h"
#include "input/ctrl.h"
#include "input/keymap.h"
#include "input/pointer.h"
#include "league/roster.h"
#include "league/season.h"
#include "league/stats.h"
#include "onfield/actor.h"
#include "onfield/ball.h"
#include "onfield/camera.h"
#include "onfield/coll.h"
#include "onfield/kick.h"
#include "onfield/line.h"
#include "onfield/markers.h"
#include "onfield/phys.h"
#include "onfield/play.h"
#include "onfield/playcall.h"
#include "onfield/playlog.h"
#include "onfield/steer.h"
#include "onfield/usercontrol.h"
#include "platform/archive.h"
#include "platform/build.h"
#include "platform/framestate.h"
#include "platform/heap.h"
#include "platform/loadscreen.h"
#include "platform/mode.h"
#include "platform/rand.h"
#include "platform/task.h"
#include "plays/editor.h"
#include "plays/playbook.h"
#include "plays/playcalling.h"
#include "plays/practice.h"
#include "plays/profile.h"
#include "scene/anim.h"
#include "scene/edge.h"
#include "scene/figure.h"
#include "scene/model.h"
#include "scene/sceneobj.h"
#include "scene/stadium.h"
#include "scene/view.h"
#include "sound/crowd.h"
#include "sound/fx.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr int32_t YARD = 0x100000;
constexpr ViewportInit GAMEVIEWS = {640, 480, 16, 11, 56, 72, 600, 3};
constexpr uint32_t IGDIRECTORY = 1704;
constexpr uint32_t HOLDINGDIRECTORY = 1080;
constexpr uint32_t MODELDIRECTORY = 3528;
constexpr uint32_t IGTDIRECTORY = 50100;
constexpr uint32_t PORTRAITDIRECTORY = 22584;
constexpr uint32_t FONTDIRECTORY = 48;
constexpr uint32_t SOUNDDIRECTORY = 204;
constexpr int32_t GAMEPRIMS = 60;
constexpr int32_t PINNEDPICTURE = 57;
constexpr uint16_t DEMOLABELPRIM = 632;
constexpr int16_t DEMOLABELSTYLE = 3;
constexpr uint16_t TEXTFONTFLAG = 8;
constexpr uint32_t PRESSMASK = 0x90000;
constexpr uint32_t OFFENCEBOOKBYTES = 74800, DEFENCEBOOKBYTES = 18000;
constexpr int32_t COACHENTRY = 139, GLYPHENTRY = 140;
constexpr int32_t DEMOVIEWS[4] = {0, 2, 3, 7};
constexpr uint32_t FIELDSIDEMODEL = 45; // "model01.dat": the close-ups' points

// The main view's ordering-table layers.
void mainlayers(OrderingTable* table)
{
    RENDER_setlayer(table, 13, 224, 1);
    for (uint32_t layer : {12u, 11u, 10u, 9u})
        RENDER_setlayer(table, layer, 128, 1);
    RENDER_setlayer(table, 8, 129, 5);
    RENDER_setlayer(table, 7, 137, 5);
    RENDER_setlayer(table, 6, 257, 4);
    RENDER_setlayer(table, 5, 128, 4);
    RENDER_setlayer(table, 4, 1, 4);
}

// The active-controller list (0xFF ends it) and each slot's side, from the
// sides the controller selection gave the slots (others play no side).
void buildcontrollers()
{
    std::memset(GAME_state.activecontrollers, USER_NONE, sizeof GAME_state.activecontrollers);
    std::memset(GAME_state.controllerside, 0, sizeof GAME_state.controllerside);
    uint32_t count = 0;
    for (uint8_t slot = 0; slot < CTRL_SLOTS; ++slot) {
        const uint8_t side = GAME_state.controllers[slot];
        if (side > 1) continue;
        GAME_state.activecontrollers[count++] = slot;
        GAME_state.controllerside[slot] = side;
    }
}

// Step 13: the wind, from the generator unless the stadium keeps it out
// (the physics' words; the scene reads them from the game's conditions).
void drawwind()
{
    const StadiumRecord* row = SCENE_stadiumrow();
    if (row != nullptr && (row->flags & STADIUM_NOWIND) != 0) {
        PHYS_windspeed = 0;
    } else {
        PHYS_winddirection = RAND_range(4095) & 0xE00;
        PHYS_windspeed = RAND_range(332) + (GAME_state.weather == 2 ? 332 : 0);
    }
}

// Step 21: the players scattered around two points of the stadium model
// (in practice, or in every game where the build says so, in two rows on
// either side of the field).
void scatterplayers()
{
    const bool lines = GAME_state.kind == GAMEKIND_PRACTICE || BUILD_variant.startlines;
    for (int32_t side = 0; side < 2; ++side) {
        int32_t point[3] = {0, (side == 0 ? -1 : 1) * 40 * YARD, 0}, vector[3] = {};
        if (!lines && SCENE_objects.stadium != nullptr)
            MODEL_getpoint(SCENE_objects.stadium, point, vector, static_cast<uint8_t>(2 + side));
        for (int32_t slot = 0; slot < 11; ++slot) {
            ActorRecord* actor = ACT_lookup(side, slot);
            if (actor == nullptr || actor->figure == nullptr) continue;
            DisplayObject* figure = actor->figure;
            if (lines) {
                figure->x = (side == 0 ? -25 : 25) * YARD;
                figure->y = (side == 0 ? 3 : -3) * slot * YARD;
                continue;
            }
            const int32_t dx = RAND_range(128) * 0x10000;
            figure->x = point[0] + (RAND_range(2) != 0 ? dx : -dx);
            const int32_t dy = RAND_range(128) * 0x10000;
            figure->y = point[1] + (RAND_range(2) != 0 ? dy : -dy);
            figure->z = 0;
        }
    }
}

// Step 23: the opening situation of a fresh game.
void freshsituation()
{
    for (InGameTeam& team : GAME_teams) {
        team.timeouts = 3;
        team.score = 0;
        team.penaltyyards = 0;
    }
    // The game state's copy of the scores, which the crowd weighs (a close
    // game or a lead), starts level too: the final score of the game before
    // in the process would change the crowd's draws, and so the whole game.
    GAME_state.scores[0] = GAME_state.scores[1] = 0;
    PlayState& play = GAME_play;
    play.down = -1;
    if (GAME_state.kind == GAMEKIND_PRACTICE)
        play.down = GAME_state.practicekind == 2 || GAME_state.practicekind == 3 ? int16_t(-1) : int16_t(1);
    play.offence = 0;
    play.defence = 1;
    play.ballspotx = 0;
    play.line = 0;
    play.flags = PLAY_KICKOFFHOLD;
    GAME_state.practiceflag = 0;
    GAME_state.period = 1;
}

// Step 25: the human sides.
void humansides()
{
    USER_markhumanteams();
    GAME_play.sideplaystate[0] = GAME_play.sideplaystate[1] = 2;
    USER_savefieldmaps();
}

// Step 27: the main camera, aimed at the ball.
void startcamera()
{
    ARC_pinentry(GAME_field.pictures, PINNEDPICTURE);
    if (GAME_setup.viewer == 1) return;
    CAM_main = {};
    CAM_main.viewport = GAME_mainview;
    CAM_settarget(&CAM_main, ONF_play.ball);
    VIEW_setcallback(GAME_mainview, CAM_frame, &CAM_main);
    CAM_register(&CAM_main);
    int32_t view = FE_usersettings.bytes[USET_CAMERAVIEW];
    if (GAME_state.kind == GAMEKIND_DEMO) {
        GAME_field.demoview = static_cast<int16_t>(view);
        view = DEMOVIEWS[RAND_next() & 3];
    } else if (GAME_state.kind == GAMEKIND_PRACTICE) {
        view = 0;
    } else if (view == 5 && USER_countcontrollers() > 1) {
        view = 0;
    }
    CAM_setview(&CAM_main, view);
    GAME_state.tosskicker = GAME_state.tossend = 0;
}

// Practice has no pre-game: the drill starts at once, its side 0 kicking
// (so that no toss turns the sides), the camera on the ball.
void startdrill()
{
    GAME_state.tosskicker = 1;
    CAM_setview(&CAM_main, 0);
    CAM_snap(&CAM_main);
    GAME_kickoffstart();
    GAME_play.flags |= PLAY_KICKOFFHOLD;
}

// A new game plays the quarters its set-up hands over (a season's or a
// tournament's length); a resumed game keeps its saved one, the attract demo
// and practice the options' (their launchers give none).
void takequarterlength(bool resume)
{
    const int16_t kind = GAME_state.kind;
    const uint16_t length = GAME_setup.quarterlength;
    if (resume || kind == GAMEKIND_DEMO || kind == GAMEKIND_PRACTICE || length == 0 || length > INT16_MAX) return;
    GAME_state.quarterlength = static_cast<int16_t>(length);
}

// Step 26: the attract demo's blinking label, its 60-second quarters.
void startdemo()
{
    FieldMode& field = GAME_field;
    PrmCreate create;
    create.prim = DEMOLABELPRIM;
    create.depth = DEMOLABELSTYLE;
    field.demolabel = OBJ_create(field.overlaylayer, PRM_TYPE, &create);
    if (field.demolabel != nullptr) {
        prmSetScreenOffset(field.demolabel, static_cast<int16_t>((DISP_width() - 640) / 2), 0);
        OBJ_show(field.demolabel);
    }
    field.blink = 0;
    field.labelvisible = 1;
    field.demoquarter = GAME_state.quarterlength;
    GAME_state.skill = 0;
    GAME_state.quarterlength = 60;
    RULE_resetclock();
}

// Side 0 takes the home team, side 1 the away team (in practice the home
// team too), each with its roster: the records hold nothing but what a game
// (or a screen) before this one left.  The front end closed the roster file
// behind it: it is opened for the load (its edits, when loaded, give the
// teams' players as they do in the front end).
void nameteams()
{
    const bool practice = GAME_state.kind == GAMEKIND_PRACTICE;
    const int32_t home = GAME_setup.teams[0];
    const bool opened = ROSTER_fileheader() == nullptr && ROSTER_open() != 0;
    LINEUP_loadgameteams(home, practice ? home : GAME_setup.teams[1], 0);
    // The play-call ratings come with a saved game's image: a new game's
    // computer defence starts without those of the game before.
    for (InGameTeam& team : GAME_teams)
        std::memset(team.playcallratings, 0, sizeof team.playcallratings);
    if (opened) ROSTER_close(FE_saveslot);
}

} // namespace

intptr_t GAME_start(int32_t)
{
    FieldMode& field = GAME_field;
    field = {};
    // Step 1; one seed gives one game: the generator is seeded before any draw.
    const bool resume = resumeFlag != 0;
    field.seed = HOST_settings().has_seed ? HOST_settings().seed : RAND_getseed();
    RAND_setseed(field.seed);
    // The crowd's cue timer and tick count outlive a game: a game in the same
    // process would draw its cues at other times than the first game did.
    CROWD_clear();
    // A seeded run under the virtual clock steps game time by the display's
    // fixed step, so that the game's ticks, like its draws, are the seed's
    // alone whatever the other threads' waits do to the clock.
    if (HOST_settings().has_seed && HOST_clockisvirtual()) {
        DISP_settings.fixedmode = 1;
        DISP_settings.fixedcount = 0;
    }
    GAME_state.kind = static_cast<int16_t>(GAME_setup.kind);
    takequarterlength(resume);
    buildcontrollers();
    GAME_reportstart(field.seed);
    CTRL_setmode(CTRL_MODEFIELD);
    if (!BUILD_variant.loadaftertable) LOAD_start();
    TASK_removeall();

    // Steps 2-6: layers and views.
    OBJ_settypetable(&OBJ_gametypetable);
    if (BUILD_variant.loadaftertable) LOAD_start();
    field.scenelayer = OBJ_createlayer(0, 0, nullptr);
    field.overlaylayer = OBJ_createlayer(0, 0, nullptr);
    VIEW_init(&GAMEVIEWS);
    MOUSE_init();
    Viewport* main = VIEW_create(4, 11);
    GAME_mainview = main;
    VIEW_setposition(main, 0, 0);
    VIEW_setsize(main, DISP_width(), DISP_height());
    const uint16_t angles[3] = {1424, 0, 0};
    VIEW_setangles(main, angles);
    const int32_t camera[3] = {0, 0, 0xA70000};
    VIEW_setcamerapos(main, camera);
    VIEW_setbackground(&VIEW_root, 128, 128, 255);
    mainlayers(main->table);
    field.overlayview = VIEW_create(10, 4);
    VIEW_setposition(field.overlayview, 0, 0);
    VIEW_setsize(field.overlayview, DISP_width(), DISP_height());
    VIEW_activate(field.overlayview);
    VIEW_setdisplaylayer(main, field.scenelayer);
    VIEW_setdisplaylayer(field.overlayview, field.overlaylayer);
    PHYS_setbounds(-528, 528, -1024, 1024);
    CAM_clearslots();

    // Steps 7-9: pictures, fonts, sound.
    field.pictures = PIC_openarchive(0, "ig.dat", IGDIRECTORY);
    FONT_openarchive(0, 0, 0, "fonts01.dat", FONTDIRECTORY);
    field.fonts[0] = FONT_load(3);
    field.fonts[1] = FONT_load(1);
    field.fonts[2] = FONT_load(2);
    for (int32_t font : field.fonts)
        FONT_setflags(font, TEXTFONTFLAG);
    LOAD_step();
    MEM_flushdeferred();
    SND_start("snddata.dat", SOUNDDIRECTORY);
    // The crowd chooses the game set's banks (and the stadium's reverb)
    // before the set loads; it reads the game's teams, so a fresh game names
    // them here, ahead of the rest of their set-up.
    if (!resume) nameteams();
    SND_resetswaps();
    CROWD_setup();
    SND_loadset(0);
    CROWD_reset();

    // Steps 10-12: the season's data, the prims, the stadium.
    SEAS_gamesetup();
    field.holding = ARC_open("holding.dat", HOLDINGDIRECTORY);
    GAME_conditions.holdingarchive = field.holding;
    prmSetTextFonts(field.fonts[0], field.fonts[0], field.fonts[1], field.fonts[2]);
    prmLoadPrims(field.holding, GAMEPRIMS);
    prmSetGlobalStrings(nullptr);
    COLL_createpool(COLL_RECORDS);
    field.models = ARC_open("model01.dat", MODELDIRECTORY);
    GAME_conditions.modelarchive = field.models;
    SCENE_layer = field.scenelayer;
    GAME_conditions.stadium = static_cast<uint16_t>(GAME_state.stadium);
    SCENE_buildstadium(field.models);
    SCENE_buildgoalposts(field.models);
    FIG_initpalettes(36);
    SCENE_setsky();

    // Steps 13-14: the wind and, for a fresh game, the teams' identities.
    if (!resume) drawwind();
    GAME_conditions.winddirection = static_cast<uint16_t>(PHYS_winddirection);
    GAME_conditions.windstrength = static_cast<uint16_t>(PHYS_windspeed);
    SCENE_setweather();
    if (!resume) {
        const bool swap = LINEUP_swapsuniforms(GAME_setup.teams[0]) != 0;
        GAME_teams[0].uniformset = swap ? 1 : 0;
        GAME_teams[1].uniformset = swap ? 0 : 1;
        GAME_play.offenceplay = GAME_play.defenceplay = 0;
    }
    // No team calls a play yet: one called in an earlier game lay in books
    // freed with it.
    for (InGameTeam& team : GAME_teams)
        team.currentplay = {};

    // Step 15: the team pictures and the end zones from "igt.dat".
    PIC_openarchive(0, "igt.dat", IGTDIRECTORY);
    LINEUP_createteampictures();
    SCENE_buildendzones();
    PIC_setarchive(field.pictures);

    // Steps 16-17: the overlays, the players' layer, the players, the ball, the markers.
    MSG_init(field.overlaylayer);
    SCENE_setlighting();
    SCENE_createball(field.models);
    BALL_createshadow(field.scenelayer, main);
    LOAD_step();
    ANIM_chainpools(8, 12);
    if (SCENE_figurelayer != nullptr) ACT_createall(22, SCENE_figurelayer);
    RULE_setupofficials(SCENE_figurelayer);
    // The pointers' image set before the pointers, which size their own
    // images by it in pigskinsw.
    EDGE_loadimage(field.models, BUILD_variant.pointerentry);
    if (ARC_findbyname("holding.dat") != ARC_NONE) {
        USER_createmarkers(field.scenelayer);
        USER_createlabels();
    }

    // Step 19: the playbooks and the play-calling screen.
    PLAY_chooseteamplaybooks();
    PCALL_create(field.overlaylayer, field.holding);
    PLAY_initbooks(OFFENCEBOOKBYTES, DEFENCEBOOKBYTES, field.pictures, COACHENTRY, GLYPHENTRY);

    // Step 20: the field-side object, the target of the focus camera's
    // close-ups.  It belongs to no layer, so it is never drawn: only its
    // points are read.
    const ModelCreate fieldside = {0, MODEL_CREATETEXMEMORY, nullptr, FIELDSIDEMODEL, field.models};
    field.fieldside = OBJ_createunlinked(MODEL_TYPE, &fieldside);
    if (field.fieldside != nullptr) OBJ_show(field.fieldside);

    // Steps 21-22.
    scatterplayers();
    for (int32_t side = 0; side < 2; ++side)
        LINEUP_resetplayers(side);
    SCENE_buildsidelines();
    STAT_clearplaylists();
    // The drive chart and the scoring ring are this game's: a resumed game,
    // whose image holds none of them, starts them empty too, not with what
    // a game played before it in the program left.
    PSTAT_reset();
    // A resumed game's drive starts at the restored situation (line, offence
    // and game time), so its possession time and its summary begin there.
    if (resume) PSTAT_newdrive();

    // Step 23: the lineups and the situation.
    for (int32_t side = 0; side < 2; ++side)
        LINEUP_builddepthcharts(side);
    LINEUP_defaultsources();
    if (!resume) {
        // A side played by a profile with its own lineup takes its lineup
        // and audibles.
        for (int32_t side = 0; side < 2; ++side) {
            InGameTeam& team = GAME_teams[side];
            if ((team.profileflags & 1) == 0) continue;
            LINEUP_applyprofile(0, side);
            PROF_applyaudibles(&team, team.profileslot);
        }
        freshsituation();
    } else
        GAME_play.flags = 0;
    // The books of the side with the ball and of the other side.
    PLAY_loadteamoffense(GAME_play.offence);
    PLAY_loadteamdefense(GAME_play.defence);
    PLAY_waitbook(0);
    PLAY_waitbook(1);
    // The play editor's library (and a practice game's play art).
    if (GAME_state.kind == GAMEKIND_PRACTICE) {
        PLAY_initart();
        PRACTICE_start();
    }
    EDIT_loadlibrary(field.holding);

    // Step 24.  The on-field control state is the new game's (its settings
    // kept): a receiver button an earlier game's throw used would otherwise
    // keep the quarterback from throwing.
    USER_reset();
    std::memset(ACT_controlled, 0, sizeof ACT_controlled);
    GAME_sequence = {};
    // The last game's injury marks (an injury on its last play, the player
    // carted off) and the players its commentary noted are none of this one's.
    INJ_resetmarks();
    MSG_injurynotereset();
    GAME_play.postplaytimer = 0;
    GAME_play.whistledelay = 0;
    GAME_play.applycountdown = 0;
    RULE_resetclock();
    PLOG_clear(0);
    STAT_setleaguemode(0);
    BLOCK_reset();
    // The defence orders are rebuilt every 10 ticks of a live ball, counted
    // on across plays: an earlier game's count (one cut off after a play or
    // two too) would move every rebuild of this one and, with them, a
    // pursuit's choices, so the count starts as in a fresh process.
    STEER_resetplan();

    // Steps 25-27.
    humansides();
    KICK_init();
    field.portraits = ARC_open("portrait.dat", PORTRAITDIRECTORY);
    LOAD_step();
    if (GAME_state.kind == GAMEKIND_DEMO) startdemo();
    startcamera();
    if (!resume && GAME_state.kind == GAMEKIND_PRACTICE)
        startdrill();
    else if (!resume)
        GAME_pregame();

    // Step 28.
    CROWD_init();
    CTRL_setpressmask(PRESSMASK);
    // A key still held from the front end (the one that started the game)
    // is no press on the field.
    CTRL_keepheld();
    PLOG_clear(0);
    GAME_sequence.clockcue = -1;
    PEN_clear();
    LOAD_stop();
    field.elapsed = 0;
    field.variationmark = 0;
    MEM_flushdeferred();
    if (BUILD_variant.applydetail)
        BUILD_variant.applydetail();
    else if (FE_usersettings.bytes[USET_SIDELINES] == 0)
        SCENE_hidesidelines();

    // Step 29: the mode and its first task.
    if (GAME_setup.viewer == 1) {
        GAME_moderecord.mode = GAME_frame;
    } else {
        GAME_moderecord.mode = GAME_frame;
        if (resume)
            TASK_add(GAME_resumetask, 10, 1);
        else if (GAME_state.kind != GAMEKIND_PRACTICE)
            TASK_add(INTRO_step1, 10, 1);
    }

    // Steps 30-32.
    if (GAME_state.kind == GAMEKIND_PRACTICE) USER_sethandsoff(0);
    if (!BUILD_variant.gametopview) {
        // What goes above the field (the toss, the menus) goes in the overlay
        // layer itself, beside the overlays' group that their hiding takes
        // out, and goes with that layer.
        field.toplayer = field.overlaylayer;
    } else if ((field.topview = VIEW_create(20, 5)) != nullptr) {
        field.toplayer = OBJ_createlayer(0, 0, nullptr);
        RENDER_setlayer(field.topview->table, 0, 0, 1);
        VIEW_setposition(field.topview, 0, 0);
        VIEW_setsize(field.topview, DISP_width(), DISP_height());
        VIEW_setfocal(field.topview, 600);
        VIEW_activate(field.topview);
        VIEW_setdisplaylayer(field.topview, field.toplayer);
    }
    FRAME_resetmonitor();
    HALFTIME_reset();
    if (!resume) GAME_announcepregame();
    // A resumed game opens on the field-side object until its first task.
    if (resume) GAME_focusfieldside();
    // Practice: penalties, fatigue and injuries off; a play to create opens
    // the game on the play-editor menu.
    if (!resume && GAME_state.kind == GAMEKIND_PRACTICE) {
        GAME_practicesetup();
        // The drill is under way at once: the kick-off hold of a new game
        // would keep every pause out of the practice.
        GAME_play.flags &= ~PLAY_KICKOFFHOLD;
        if (GAME_state.practiceeditor == 1) EDIT_gotomenu();
    }
    return 0;
}
