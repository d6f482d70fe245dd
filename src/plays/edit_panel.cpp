// The editor on the field: the library loaded at game start, the panel
// opened and closed over a team record, its input and mouse keys, the
// player and camera steps, the on-field menu and the play-title overlay.
#include "frontend/helpers.h"
#include "frontend/popup.h"
#include "game/fieldmode.h"
#include "game/lineup.h"
#include "game/pause.h"
#include "game/pauseint.h"
#include "game/playstate.h"
#include "game/sequence.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/object.h"
#include "graphics/prm.h"
#include "input/ctrl.h"
#include "input/mouse.h"
#include "onfield/actor.h"
#include "onfield/camera.h"
#include "onfield/play.h"
#include "onfield/user.h"
#include "onfield/usercontrol.h"
#include "platform/archive.h"
#include "platform/report.h"
#include "plays/editor.h"
#include "plays/playbook.h"
#include "plays/profile.h"
#include "plays/records.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint16_t PANELPRIM = 584, MARQUEEPRIM = 576, TITLEPRIM = 608;
constexpr int16_t MARQUEECHOICE = 360, MARQUEEVARIANT = 383;
// Bit in GAME_state.practiceflag that marks a loaded play still to be set up. EDIT_practiceframe
// clears it once the play has been converted.
constexpr uint8_t LOADED = 0x20;
// The press mask in force while the panel is open and the one restored on closing. The first
// contains the single bit of the second.
constexpr ControllerButtons EDITMASK = 0x50F80000u, PLAINMASK = 0x80000u;
// Position codes are masked to 0 to 63, so showplayer compares them with this count before
// indexing the abbreviations and shows an empty text for the rest.
constexpr int32_t POSITIONS = 25;
constexpr const char* ABBREVIATIONS[POSITIONS] = {"QB",  "HB", "FB", "WR", "TE",   "LT",   "LG",   "C",    "RG",
                                                  "RT",  "LE", "RE", "DT", "LOLB", "LILB", "RILB", "ROLB", "LCB",
                                                  "RCB", "FS", "SS", "K",  "P",    "KR",   "PR"};

// Remembers which archive holds the pinned library, so that EDIT_freepanel can release it.
// ARC_NONE means nothing is pinned.
ArchiveHandle pinnedarchive = ARC_NONE;
// Gates input and player steps, and makes repeated EDIT_showplay calls harmless. It can be 1 while
// the display objects are null, since makeprm may fail.
uint8_t panelshown = 0;
// The editor's pointer context, left under another one when the panel
// closed: popped once it is on top again.
bool pointerleft = false;
DisplayObject* panelobject = nullptr;
DisplayObject* marqueeobject = nullptr;
// Points at the buffers inside EDIT_panel once EDIT_refreshpanel has run. Index 3 is not assigned
// there and stays null.
const char* texts[7] = {};
PrmStringTable table = {7, texts};

// The play-title overlay: the formation prefix and the play's name.
DisplayObject* titleobject = nullptr;
// These buffers are static because the title object's string table keeps pointing at them after
// EDIT_showoverlay has returned.
char titlenames[2][32] = {};
const char* titletexts[2] = {titlenames[0], titlenames[1]};
PrmStringTable titletable = {2, titletexts};

bool editing()
{
    // The value 1 is required exactly: EDIT_showoverlay handles practiceeditor 2 as a different
    // case, which does not count as editing here.
    return GAME_state.kind == GAMEKIND_PRACTICE && GAME_state.practiceeditor == 1;
}

DisplayObject* makeprm(uint16_t prim, const PrmStringTable* strings)
{
    // Null is an ordinary result when there is no scene layer or the primitive is not found, so
    // users of the object have to test for it.
    if (GAME_field.scenelayer == nullptr || prmGetPrim(prim) == nullptr) return nullptr;
    PrmCreate create;
    create.prim = prim;
    create.strings = strings;
    create.depth = 2;
    return OBJ_create(GAME_field.scenelayer, PRM_TYPE, &create);
}

void discard(DisplayObject*& object)
{
    if (object == nullptr) return;
    if (GAME_field.scenelayer != nullptr) OBJ_unlink(GAME_field.scenelayer, object);
    // With a root layer present the object is moved there after leaving the scene, and it is
    // destroyed directly when there is none. The caller's pointer becomes null either way, so a
    // second call does nothing.
    if (OBJ_rootlayer != nullptr)
        OBJ_link(OBJ_rootlayer, object);
    else
        OBJ_destroyunlinked(object);
    object = nullptr;
}

void setmarquee(int32_t marquee)
{
    // The state is stored even when no objects exist, because EDIT_input reads it to decide
    // whether left and right step the choice (0) or the variant (1).
    EDIT_panel.marquee = marquee;
    if (marqueeobject != nullptr) prmSetScreenOffset(marqueeobject, 0, marquee ? MARQUEEVARIANT : MARQUEECHOICE);
    if (panelobject != nullptr) {
        prmSetSlotColour(panelobject, 6, marquee ? 0 : 1);
        prmSetSlotColour(panelobject, 7, marquee ? 1 : 0);
        prmSetSlotColour(panelobject, 5, marquee ? 1 : 0);
    }
}

ByteSpan formationof(int32_t team)
{
    const bool offence = team == GAME_play.offence;
    // Formations are looked up in book 0 for the team on offence and in book 1 for the other.
    return PLAY_getformation(offence ? 0 : 1, GAME_teams[team].currentformation);
}

void showplayer(int32_t team, int32_t player)
{
    EditorPanel& panel = EDIT_panel;
    const ActorRecord* actor = ACT_lookup(team, player);
    const int32_t roster = GAME_teams[team].fieldroster[player & 0x0F] & 0xFF;
    // Roster entries from 55 up stand for nobody here: the jersey reads 0 and the name stays
    // blank, and no player record is looked up.
    std::snprintf(panel.jersey, sizeof panel.jersey, "%d", roster < 55 ? LINEUP_playernumber(team, roster) : 0);
    panel.name[0] = 0;
    if (roster < 55) {
        const uint8_t* record = LINEUP_playerrecord(team, roster);
        // The precision stops the read after 13 characters, so a longer name field is cut there.
        if (record != nullptr) std::snprintf(panel.name, sizeof panel.name, "%.13s", record);
    }
    const uint8_t code = actor != nullptr ? actor->ownposition & 0x3F : 0;
    std::snprintf(panel.position, sizeof panel.position, "%s", code < POSITIONS ? ABBREVIATIONS[code] : "");
    EDIT_refreshpanel();
}

// The assignment lines of the current player and the play rebuilt.
void refill()
{
    // Reads team and player from the panel, so both must be up to date before the call.
    const EditorPanel& panel = EDIT_panel;
    if (EDIT_practicestate == nullptr) return;
    const uint8_t* slot = EDIT_practicestate->slot;
    EDIT_showassignment(panel.player, slot[EDIT_CHOICESAT + panel.player], slot[EDIT_VARIANTSAT + panel.player]);
    EDIT_applyedit(panel.team, panel.player);
}

// The controller of the team takes the player with that position id.
void takeplayer(int32_t team, int32_t id)
{
    const ByteSpan formation = formationof(team);
    // Slot 0 is the result when no slot of the formation carries the wanted id.
    int32_t player = 0;
    for (int32_t slot = 0; slot < 11; ++slot)
        if (PLAY_formationid(formation, static_cast<uint32_t>(slot)) == id) {
            player = slot;
            break;
        }
    EDIT_panel.player = player;
    ActorRecord* actor = ACT_lookup(team, player);
    const uint8_t* list = USER_activelist();
    // The list ends at 0xFF or after 16 entries. The first controller belonging to the team is
    // used and the search ends there, even if the player has no actor.
    for (int32_t n = 0; list != nullptr && n < 16 && list[n] != 0xFF; ++n)
        if (USER_controllerteam(list[n]) == team) {
            if (actor != nullptr) USER_takecontrol(actor, list[n]);
            break;
        }
    // Slot 0 of the team not on offence is shown with the camera on the ball instead of on the
    // player's figure.
    if (player == 0 && team != GAME_play.offence)
        CAM_settarget(ONF_play.ball);
    else if (actor != nullptr)
        CAM_settarget(actor->figure);
    showplayer(team, player);
}

void stepplayer(int32_t step)
{
    const int32_t team = EDIT_panel.team;
    // Steps run through the formation's position ids, not through slot order, so the slot is
    // turned into its id first and takeplayer turns the new id back into a slot.
    const int32_t id = PLAY_formationid(formationof(team), static_cast<uint32_t>(EDIT_panel.player));
    // Adding 11 before the second remainder keeps the id from going negative: id 0 with step -1
    // gives 10, and id 10 with step 1 gives 0.
    takeplayer(team, ((id + step) % 11 + 11) % 11);
    // This has to follow takeplayer, which stores the new player that refill reads.
    refill();
    MENU_soundmove();
}

void givepointerback()
{
    // If another context lies on top, the flag stays set and a later call tries again.
    // EDIT_practiceframe makes that call while the panel is closed.
    if (pointerleft && MOUSE_contextmode() == MOUSE_MODEEDITOR) {
        MOUSE_popcontext(MOUSE_MODEEDITOR);
        pointerleft = false;
    }
}

int32_t hotspotpress(int32_t, int32_t key, intptr_t)
{
    EDIT_hotspot(key);
    return 2;
}

void open(int32_t team)
{
    EditorPanel& panel = EDIT_panel;
    panelobject = makeprm(PANELPRIM, &table);
    marqueeobject = makeprm(MARQUEEPRIM, nullptr);
    // Both objects start hidden and are shown further down once EDIT_showassignment has filled the
    // lines, so an empty panel does not appear.
    for (DisplayObject* object : {panelobject, marqueeobject})
        if (object != nullptr) OBJ_hide(object);
    panel.team = team;
    panel.player = 0;
    setmarquee(0);
    CTRL_setpressmask(EDITMASK);
    uint8_t* slot = EDIT_practicestate->slot;
    // The class row comes from the formation and must be stored before the first step, because the
    // choices of a player are found through it.
    slot[EDIT_CLASSAT] = BYTES_u8(formationof(team), 3);
    takeplayer(team, PLAY_formationid(formationof(team), 0));
    // A step of 0 moves nothing by itself, but it replaces a stored choice that the play type does
    // not allow.
    EDIT_cyclechoice(0, 0);
    EDIT_applyedit(team, 0);
    if (EDIT_showassignment(0, slot[EDIT_CHOICESAT], slot[EDIT_VARIANTSAT]) != 0)
        for (DisplayObject* object : {panelobject, marqueeobject})
            if (object != nullptr) OBJ_show(object);
    // Rebuilds the carrier flag from the saved play. In a run, a nonzero slot[3] is the number of
    // the player who carries, and 0 means none was picked.
    panel.carrier = EDIT_practicestate->playtype == EDIT_TYPERUN && slot[3] != 0 ? 1 : 0;
    // A context left on top by the last closing is popped before the new one is pushed, so the two
    // do not pile up.
    givepointerback();
    MOUSE_pushcontext(0, MOUSE_MODEEDITOR);
    EDIT_sethotspots();
}

void close()
{
    discard(panelobject);
    discard(marqueeobject);
    PLAY_hideart(0);
    PLAY_hideart(1);
    CTRL_setpressmask(PLAINMASK);
    // The flag is set first because givepointerback does nothing without it. If the editor's
    // context is not on top now, the flag remains for a later try.
    pointerleft = true;
    givepointerback();
}

} // namespace

void EDIT_refreshpanel()
{
    const EditorPanel& panel = EDIT_panel;
    texts[0] = panel.jersey;
    texts[1] = panel.name;
    texts[2] = panel.position;
    texts[4] = panel.variant;
    texts[5] = panel.assignment;
    texts[6] = panel.script;
    if (panelobject != nullptr) prmRefresh(panelobject);
}

void EDIT_loadlibrary(ArchiveHandle holding)
{
    EDIT_clearlibrary();
    if (editing()) {
        // The entry is pinned because the library is read in place for as long as the editor runs.
        // EDIT_freepanel gives it back.
        uint8_t* entry = ARC_pinentry(holding, EDIT_LIBRARYENTRY);
        if (entry == nullptr || !EDIT_uselibrary(entry, ARC_entrysize(holding, EDIT_LIBRARYENTRY))) {
            // The editor has nothing to offer without it.
            if (entry != nullptr) ARC_refused(holding, EDIT_LIBRARYENTRY);
            APP_report("EDIT_loadlibrary - NO ASSIGNMENT LIBRARY\n");
            // The failed entry is given back at once. pinnedarchive is set further down, so
            // EDIT_freepanel will not release it a second time.
            if (entry != nullptr) ARC_release(holding, EDIT_LIBRARYENTRY);
            return;
        }
        pinnedarchive = holding;
        panelshown = 0;
        EDIT_panel = {};
        return;
    }
    // A holding archive without the library builds no profile plays.
    uint8_t* entry =
        ARC_entrysize(holding, EDIT_LIBRARYENTRY) != 0 ? ARC_getentry(holding, EDIT_LIBRARYENTRY) : nullptr;
    // Outside the editor the library is needed just for the length of PROF_buildplays, so nothing
    // is kept for later.
    if (entry != nullptr && EDIT_uselibrary(entry, ARC_entrysize(holding, EDIT_LIBRARYENTRY)))
        PROF_buildplays();
    else if (entry != nullptr)
        ARC_refusednote(holding, EDIT_LIBRARYENTRY, "the game goes on without the profiles' own plays");
    // The library is dropped before the release because its span points into the entry.
    EDIT_clearlibrary();
    if (entry != nullptr) ARC_release(holding, EDIT_LIBRARYENTRY);
    EDIT_cameraview = 0;
    CAM_setcue(2);
}

void EDIT_freepanel()
{
    // Closing comes first, while the library and the pinned entry still exist.
    if (panelshown != 0) EDIT_showplay(0);
    discard(titleobject);
    givepointerback();
    // A context that could not be popped is forgotten here, so the next game does not try to pop
    // it.
    pointerleft = false;
    EDIT_clearlibrary();
    // The pinned copy carries the trimmed counts: the next game reads it afresh.
    if (pinnedarchive != ARC_NONE) ARC_release(pinnedarchive, EDIT_LIBRARYENTRY);
    pinnedarchive = ARC_NONE;
}

void EDIT_showplay(int32_t flag, int32_t team)
{
    // Acts on a change alone, which lets EDIT_practiceframe ask for the panel in each frame. A
    // different team has no effect while the panel is open.
    if (flag != 0 && panelshown == 0) {
        if (EDIT_practicestate == nullptr || (team != 0 && team != 1)) return;
        open(team);
        panelshown = 1;
    } else if (flag == 0 && panelshown != 0) {
        close();
        panelshown = 0;
    }
}

int32_t EDIT_isshown()
{
    return panelshown;
}

void EDIT_input(uint32_t pressed, int32_t team)
{
    if (panelshown == 0 || EDIT_practicestate == nullptr) return;
    MOUSE_updatehotspots();
    EditorPanel& panel = EDIT_panel;
    panel.team = team;
    const int32_t p = panel.player;
    // Up and down both toggle between two lines, so either key does the same. They win over any
    // other key pressed in the same frame.
    if ((pressed & (CTRL_UP | CTRL_DOWN)) != 0) {
        setmarquee(panel.marquee ? 0 : 1);
        MENU_soundmove();
        return;
    }
    const int32_t step = (pressed & CTRL_LEFT) != 0 ? -1 : (pressed & CTRL_RIGHT) != 0 ? 1 : 0;
    if (step != 0) {
        if (panel.marquee == 0) {
            const uint8_t before = EDIT_practicestate->slot[EDIT_CHOICESAT + p];
            EDIT_cyclechoice(p, step);
            // The new choice may belong to a group with fewer variants. A step of 0 brings the
            // number into range: variant 5 in a group of 3 becomes 0.
            EDIT_cyclevariant(p, 0);
            // With a single allowed choice, or one that is locked, nothing changes and no sound is
            // played.
            if (EDIT_practicestate->slot[EDIT_CHOICESAT + p] != before) MENU_soundmove();
        } else {
            EDIT_cyclevariant(p, step);
            MENU_soundmove();
        }
        refill();
        return;
    }
    if ((pressed & CTRL_BUTTON3) != 0)
        EDIT_previousplayer();
    else if ((pressed & CTRL_BUTTON2) != 0)
        EDIT_nextplayer();
    else if ((pressed & CTRL_BUTTON8) != 0)
        EDIT_nextcamera();
}

void EDIT_sethotspots()
{
    if (panelobject == nullptr) return;
    PrimOverride record;
    prmClearOverride(&record);
    record.press = hotspotpress;
    record.flags = PRM_ITEMENABLED;
    // One handler serves the whole range of keys, because hotspotpress passes the key on and
    // EDIT_hotspot tells them apart.
    for (int32_t key = 1; key <= EDIT_HOTSPOTS; ++key)
        prmSetOverrideByKey(&PRM_instance(panelobject)->head, key, &record);
}

void EDIT_hotspot(int32_t key)
{
    if (panelshown == 0 || EDIT_practicestate == nullptr || key < 1 || key > EDIT_HOTSPOTS) return;
    const int32_t p = EDIT_panel.player;
    // Stepping to another player leaves the selected line as it is, so this returns before
    // setmarquee.
    if (key == 7 || key == 8) {
        stepplayer(key == 7 ? -1 : 1);
        return;
    }
    // The line that was clicked is selected before any step. Keys 5 and 6 do no more than this: 5
    // selects the choice line and 6 the variant line.
    setmarquee(key == 3 || key == 4 || key == 6 ? 1 : 0);
    if (key == 1 || key == 2) {
        EDIT_cyclechoice(p, key == 1 ? -1 : 1);
        EDIT_cyclevariant(p, 0);
    } else if (key == 3 || key == 4) {
        EDIT_cyclevariant(p, key == 3 ? -1 : 1);
    } else {
        return;
    }
    MENU_soundmove();
    refill();
}

void EDIT_practiceframe()
{
    // Placed ahead of the early returns so that a pointer context left behind is still popped
    // after editing has ended.
    if (panelshown == 0) givepointerback();
    EditedPlay* play = EDIT_practicestate;
    if (!editing() || play == nullptr) return;
    const int32_t side = play->offensive != 0 ? 1 : 0;
    const int32_t team = side == 1 ? GAME_play.offence : GAME_play.defence;
    if (team != 0 && team != 1) return;
    // A loaded play waits for the whistle of the stop that opened the menus,
    // which would otherwise end the play set up for it.
    if ((GAME_state.practiceflag & LOADED) != 0 && GAME_play.whistledelay == 0) {
        GAME_teams[team].currentplay = {EDIT_convertplay(play->slot, side == 0 ? 1 : 0), EDIT_RECORDBYTES};
        GAME_nextplay();
        // Clearing the bit makes the conversion and GAME_nextplay happen once per loaded play.
        GAME_state.practiceflag &= static_cast<uint8_t>(~LOADED);
    }
    // The panel belongs to the time before the snap, so it closes while plays are being called,
    // during a practice hold and after a play.
    if (GAME_play.playcallstate != 0 || GAME_practicehold != 0 || GAME_play.postplaytimer > 0) {
        PLAY_hideart(side);
        EDIT_showplay(0);
        return;
    }
    const bool set = side == 1 ? GAME_playersnotset() == 0 : GAME_defencenotset() == 0;
    // Until the players are in place nothing opens and no input is read, though a panel that is
    // already open stays.
    if (!set) return;
    PLAY_showart(side, ART_NOSELECTION);
    EDIT_showplay(1, team);
    const uint8_t controller = GAME_state.activecontrollers[0];
    if (controller < CTRL_SLOTS) EDIT_input(USER_newlypressed(controller), team);
}

void EDIT_nextplayer()
{
    if (panelshown != 0) stepplayer(1);
}

void EDIT_previousplayer()
{
    if (panelshown != 0) stepplayer(-1);
}

void EDIT_nextcamera()
{
    // The views run from 0 to 8 without 5: view 4 steps to 5 and is moved on to 6, and view 8 goes
    // back to 0.
    EDIT_cameraview = EDIT_cameraview >= 8 ? 0 : EDIT_cameraview + 1;
    if (EDIT_cameraview == 5) EDIT_cameraview = 6;
    CAM_setview(nullptr, EDIT_cameraview);
    CAM_setcue(2);
    MENU_soundmove();
}

void EDIT_gotomenu()
{
    // The play-editor menu, as the pause key opens it while editing.
    const uint8_t* list = USER_activelist();
    // Controller 0 opens the menu when the active list is missing or empty.
    const uint8_t controller = list != nullptr && list[0] != 0xFF ? list[0] : 0;
    // The panel is closed before the pause menu runs, which restores the plain press mask and
    // hides the play art.
    EDIT_showplay(0);
    PAUSE_state.kind = PAUSE_KINDEDITOR;
    PAUSE_run(controller);
}

int32_t EDIT_createmode()
{
    return editing() ? 1 : 0;
}

void EDIT_buildfieldmenu()
{
    if (!editing() || panelshown == 0) return;
    PopupMenu* popup = UI_popupcreatefree(FE_COMMANDFRAMEPRIM, FE_COMMANDHIGHLIGHTPRIM);
    if (popup == nullptr) return;
    UI_popupaddentry(popup, "GO TO MENU", [](int32_t) {
        EDIT_gotomenu();
        return 0;
    });
    // EDIT_nextplayer tests the panel again, so an entry picked after the panel has closed does
    // nothing.
    UI_popupaddentry(popup, "NEXT PLAYER", [](int32_t) {
        EDIT_nextplayer();
        return 0;
    });
    UI_popupaddentry(popup, "PREVIOUS PLAYER", [](int32_t) {
        EDIT_previousplayer();
        return 0;
    });
    UI_popupaddentry(popup, "NEXT CAMERA", [](int32_t) {
        EDIT_nextcamera();
        return 0;
    });
}

void EDIT_showoverlay(int32_t flag, int32_t team)
{
    if (flag == 0) {
        discard(titleobject);
        return;
    }
    // Texts are built when the overlay is created. To show another play the overlay has to be
    // hidden first, because a second call returns here.
    if (titleobject != nullptr || (team != 0 && team != 1)) return;
    const bool offence = team == GAME_play.offence;
    std::snprintf(titlenames[0], sizeof titlenames[0], "%s",
                  PLAY_formationprefix(offence ? 0 : 1, GAME_teams[team].currentformation));
    const char* name = "";
    if (GAME_state.practiceeditor == 2 && EDIT_practicestate != nullptr)
        name = reinterpret_cast<const char*>(EDIT_practicestate->slot + EDIT_NAMEAT);
    else
        name = PLAY_getstring(offence ? 0 : 1, BYTES_le16(GAME_teams[team].currentplay, 0));
    // Names are cut to 11 characters, and a missing string becomes an empty title.
    std::snprintf(titlenames[1], sizeof titlenames[1], "%.11s", name != nullptr ? name : "");
    titleobject = makeprm(TITLEPRIM, &titletable);
}

namespace {

// The pointer opens the editor's on-field menu.
[[maybe_unused]] const bool pointerhookset = [] {
    // Set during static initialisation, so no setup call is needed. MOUSE_modehooks must not have
    // a dynamic initialiser of its own: the order between source files is not fixed, and it could
    // overwrite these pointers.
    MOUSE_modehooks.editing = EDIT_createmode;
    MOUSE_modehooks.editormenu = EDIT_buildfieldmenu;
    return true;
}();

} // namespace
