// The pause run: the field frozen, sound and overlays stopped, the menu's
// screen machine run over the paused scene, then the replay or the drive
// summary it asked for, and play restored as it was.
#include "game/pause.h"
#include "frontend/helpers.h"
#include "frontend/menu.h"
#include "frontend/popup.h"
#include "frontend/screen.h"
#include "frontend/toolkit.h"
#include "game/drive.h"
#include "game/eventqueue.h"
#include "game/fieldmode.h"
#include "game/fieldtext.h"
#include "game/lineup.h"
#include "game/officials.h"
#include "game/onebutton.h"
#include "game/pauseint.h"
#include "game/penalty.h"
#include "game/playreport.h"
#include "game/pregame.h"
#include "game/present.h"
#include "game/quit.h"
#include "game/replay.h"
#include "game/rules.h"
#include "game/state.h"
#include "graphics/prm.h"
#include "input/ctrl.h"
#include "onfield/kick.h"
#include "onfield/markers.h"
#include "platform/archive.h"
#include "platform/heap.h"
#include "plays/editor.h"
#include "plays/playcalling.h"
#include "scene/frame.h"
#include "scene/sceneobj.h"
#include "scene/uniform.h"
#include "scene/weather.h"
#include "sound/crowd.h"
#include "sound/speech.h"

#include <algorithm>

PauseRun PAUSE_current = {};

namespace {

// The screen machine's extra object slots (the substitution lists keep their
// fatigue bars there) and the capacity of its event queue.
constexpr uint32_t EXTRASLOTS = 90;
constexpr uint32_t WORKBYTES = 2048;
constexpr uint32_t EVENTS = 20;
constexpr uint32_t FIRSTSLOT = 34;
constexpr uint32_t PRESSMASK = 0x90000;
const PrmPictureTable EMPTYPICTURES = {};

bool editorsession()
{
    return GAME_state.practiceeditor == 1 || GAME_state.practiceeditor == 2;
}

bool practice()
{
    return GAME_state.kind == GAMEKIND_PRACTICE;
}

// Steps 1-3: what runs on the field stops and is put aside.
void stopfield()
{
    PauseState& p = PAUSE_state;
    PauseRun& run = PAUSE_current;
    if (PopupMenu* popup = UI_popup()) UI_popupclose(popup);
    if (practice()) {
        PLAY_hideart(0);
        PLAY_hideart(1);
        EDIT_showoverlay(0);
        if (GAME_state.practiceeditor == 2 && (GAME_play.flags & PLAY_TURNOVER) != 0) RULE_changepossession();
    }
    if (!(practice() && editorsession())) REPLAY_save();
    SPCH_stop();
    ARC_waitreads(0);
    RECAP_close();
    PAUSE_closeinfobox();
    MSG_hidepbp();
    MSG_hidelayer();
    if (practice() && GAME_state.practiceeditor == 2) MSG_clearevents();
    CROWD_pause();
    run.kickmeterstopped = 0;
    if ((GAME_play.flags & PLAY_KICKMETER) != 0) {
        KICK_stop();
        run.kickmeterstopped = 1;
    }
    if ((GAME_play.flags & PLAY_RECEIVERICONS) != 0) {
        USER_removereceivericons(0);
        p.iconsremoved = 1;
    }
    USER_clearlabels();
    p.menuup = 1;
    if (LINEUP_idleanimactive() != 0) LINEUP_stopidleanim();
    ARC_waitreads(0);
    RULE_savecart();
    MSG_freeportrait();
    VIEW_cleartransient();
    MEM_flushdeferred();
}

// Step 4: the play-editor menu stops the play where the ball is.
void stopforeditor()
{
    RULE_stopforeditor();
    PlayState& play = GAME_play;
    play.ballspotx = std::clamp(play.ballspotx, -PAUSE_HASHX, PAUSE_HASHX);
    play.line = std::clamp(play.line, -PAUSE_LINELIMIT, PAUSE_LINELIMIT);
}

void openmachine(ScreenDescriptor* first)
{
    SCREEN_create(GAME_mainview, GAME_field.toplayer, first, EXTRASLOTS, WORKBYTES, EVENTS);
    SCREEN_setfirstslot(FIRSTSLOT);
    MENU_titlereset();
    SCREEN_settitlehooks(MENU_titleenter, MENU_titleleave, MENU_titlechange, MENU_titleremove);
    SCREEN_run();
}

void gamefonts()
{
    const int32_t* fonts = GAME_field.fonts;
    prmSetTextFonts(fonts[0], fonts[0], fonts[1], fonts[2]);
}

// The menu's screen machine over the paused scene, once.
void runmenu(ScreenDescriptor* first)
{
    PauseState& p = PAUSE_state;
    p.timeoutside = PAUSE_NOTIMEOUT;
    gamefonts();
    PAUSE_current.sceneform = 0;
    PAUSE_buildscene();
    QuitButton* button = UI_createquitbutton();
    p.drivesummary = 0;
    PAUSE_setcontrollers(p.controller);
    openmachine(first);
    UI_destroyquitbutton(button);
    PAUSE_freescene();
    gamefonts();
    KICK_loadmeterdata();
}

// Step 7.5: a practice setting changed in the menu sets the drill up again.
void rebuildpractice()
{
    PauseRun& run = PAUSE_current;
    if (GAME_state.practicedefenceoff == run.practicedefence && GAME_state.practicekind == run.practicemode &&
        PAUSE_offencebook() == run.practicebook)
        return;
    PAUSE_practicerebuild(run.practicemode);
}

// Steps 7.6-7.8: what the menu asked for; true when the menu opens again.
bool carryout()
{
    PauseState& p = PAUSE_state;
    if (p.replay != 0) {
        PAUSE_restorearchive();
        RULE_showcart();
        if (p.replay == PAUSE_REPLAYFILE)
            REPLAY_load();
        else
            REPLAY_view();
        RULE_hidecart();
        p.replay = 0;
        if (GAME_state.period == 7) return false;
        PAUSE_setinitial(PAUSE_ITEMREPLAY);
        return true;
    }
    if (p.drivesummary != 0) {
        DriveSummary* drive = DRIVE_build();
        DRIVE_run(drive);
        DRIVE_free(drive);
        RULE_hidecart();
        PAUSE_restorearchive();
        p.drivesummary = 0;
        if (GAME_state.period == 7) return false;
        PAUSE_setinitial(PAUSE_ITEMDRIVE);
        return true;
    }
    PAUSE_restorearchive();
    return false;
}

// Step 8: play as it was.
void restorefield()
{
    PauseState& p = PAUSE_state;
    PauseRun& run = PAUSE_current;
    CTRL_setpressmask(PRESSMASK);
    prmSetGlobalPictures(run.pictures);
    MSG_allocportrait();
    RULE_restorecart();
    MSG_showlayer();
    MSG_frame();
    p.menuup = 0;
    if (p.iconsremoved != 0) {
        USER_showreceivericons();
        p.iconsremoved = 0;
    }
    if (run.kickmeterstopped != 0) {
        KICK_open();
        run.kickmeterstopped = 0;
    }
    UNI_setparticles(1);
    WX_enable(GAME_state.precipitationon);
    CROWD_resume();
    if (p.timeoutside != PAUSE_NOTIMEOUT) {
        const uint8_t side = p.timeoutside;
        p.timeoutside = PAUSE_NOTIMEOUT;
        // Reported as the timeout button's are.
        if (RULE_calltimeout(side) != 0) GAME_reporttimeout(side);
    }
}

} // namespace

void PAUSE_run(int32_t controller)
{
    PauseState& p = PAUSE_state;
    p.controller = static_cast<uint8_t>(controller);
    // A menu needs the field it freezes.
    if (GAME_mainview == nullptr || GAME_field.toplayer == nullptr) return;
    if (p.kind == 0) p.kind = PAUSE_KINDPAUSE;
    PAUSE_newrun();
    stopfield();
    if (p.kind == PAUSE_KINDEDITOR) stopforeditor();
    UNI_setparticles(0);
    WX_enable(0);
    PAUSE_current.pictures = prmSetGlobalPictures(&EMPTYPICTURES);
    MENU_settextorigin(640, 480);
    PAUSE_setinitial(PAUSE_ITEMRESUME);
    p.replay = 0;
    INJ_stopcamera();
    SCENE_stopfocuscam();
    ScreenDescriptor* first = PAUSE_descriptor(p.kind);
    first->flags |= SCREEN_ESCENDS;
    for (;;) {
        runmenu(first);
        if (practice()) rebuildpractice();
        if (!carryout()) break;
    }
    restorefield();
}
