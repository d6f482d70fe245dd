// What "PLAYBOOKeditor" shows: the three panels' headings, labels, counts and
// statuses, the formation preview, the stock and custom play rows with their
// diagrams and captions, the cursors and the legends; and the pointer's
// pointing, arrows and drag and drop.
#include "frontend/controls.h"
#include "frontend/feprims.h"
#include "frontend/helpers.h"
#include "frontend/screen.h"
#include "frontend/toolkit.h"
#include "graphics/object.h"
#include "input/keymap.h"
#include "input/mouse.h"
#include "platform/bytes.h"
#include "plays/audibles.h"
#include "plays/pbeditor.h"
#include "plays/records.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Turns the editor's state and the custom tree into texts, diagrams and cursors, and turns pointer
// actions back into editor events. PBED_viewcreate builds the display objects around pointers into
// the static texts and hooks up the pointer routines; PBED_viewrefresh then rewrites the texts and
// redraws what the state's redraw flags ask for. The pointer routines change the place cursors or
// send events, and refresh the view where the drawing has to follow. The texts are kept up to date
// even while no view exists, so they can be read without one.
constexpr int16_t DEPTH = 20;
// Three panels of four lines each; line l of panel p has index 4 * p + l.
constexpr uint32_t PANELSLOTS = 12;
// Six captions followed by three legends.
constexpr uint32_t ROWSLOTS = 9;
constexpr uint32_t TEXTBYTES = 48;
constexpr int32_t PLAYERS = 11;
constexpr int32_t PLACES = 6;

struct Texts {
    char panels[3][4][TEXTBYTES] = {};
    char captions[PLACES][TEXTBYTES] = {};
    char legends[3][CTRL_KEYNAMEBYTES + 8] = {};
};
Texts texts;

struct View {
    DisplayObject* panels = nullptr;
    DisplayObject* rows = nullptr;
    DisplayObject* cursor = nullptr;
    DisplayObject* red = nullptr;
    DisplayObject* marks[PLAYERS] = {};
    DisplayObject* diagrams[PLACES] = {};
    // A buffer for each place, handed to AUD_diagrampicture with the diagram it belongs to.
    uint8_t entries[PLACES][AUD_DIAGRAMENTRY] = {};
    const char* paneltexts[PANELSLOTS] = {};
    const char* rowtexts[ROWSLOTS] = {};
    MessageLines panelstrings = {};
    MessageLines rowstrings = {};
    MessageLines none = {};
    DragItem* drag = nullptr;
    bool created = false;
};
View view;

PbedState& st()
{
    return PBED_state;
}

// Writes up to TEXTBYTES, so out must have that much room. The legends are sized differently and
// are not filled through here.
void put(char* out, const char* format, int32_t a = 0, int32_t b = 0)
{
    std::snprintf(out, TEXTBYTES, format, a, b);
}

// The first two bytes of a play's record are the number of its name string. A record too short to
// hold them gives an empty name.
const char* playname(int32_t play)
{
    const ByteSpan record = PLAY_getplay(0, play & 0x1FFF);
    return record.size >= 2 ? PLAY_getstring(0, BYTES_le16(record, 0)) : "";
}

bool passplay(int32_t play)
{
    // Bits 13 and 14 of the play word must equal 1: 0x2000 matches, 0x6000 gives 3 and does not.
    return ((PLAY_playword(PLAY_getplay(0, play & 0x1FFF)) >> 13) & 3) == 1;
}

void paneltexts()
{
    const int32_t f = st().formation, s = st().set;
    const GroupItem formation = PBED_stockformation(f);
    const char* prefix = PLAY_formationprefix(0, formation.formation);
    const int32_t i = PBED_customformation(f);
    char(&p)[3][4][TEXTBYTES] = texts.panels;
    put(p[0][0], "FORMATIONS");
    std::snprintf(p[0][1], TEXTBYTES, "%s", prefix);
    put(p[0][2], "%i/%i", PBED_tree.lists[PBED_FORMATIONENTRY].count, PBED_stockformations());
    put(p[0][3], i >= 0 ? "FORMATION IN PLAYBOOK" : "FORMATION NOT IN PLAYBOOK");

    // A custom formation takes at most six sets, so the total shown is capped at what can be
    // reached.
    const int32_t stocksets = std::min<int32_t>(PBED_stocksets(f), PBED_SETS);
    put(p[1][0], "SETS");
    std::snprintf(p[1][1], TEXTBYTES, "%s - %s", prefix, PLAY_formationlabel(0, PBED_stockset(f, s).formation));
    if (i >= 0) {
        const uint32_t sets = PBED_tree.lists[PBED_FORMATIONENTRY].items[i].link + 1u;
        // The entry is checked against the table's count before its list is read.
        put(p[1][2], "%i/%i", sets <= PBED_tree.count ? PBED_tree.lists[sets].count : 0, stocksets);
    } else {
        put(p[1][2], "0/%i", stocksets);
    }
    put(p[1][3], PBED_customset(f, s) >= 0 ? "SET IN PLAYBOOK" : "SET NOT IN PLAYBOOK");

    put(p[2][0], "PLAYS");
    p[2][1][0] = 0;
    // For a set that is not in the playbook the entry is 0, which counts as no plays, so the line
    // reads 0/12.
    put(p[2][2], "%i/%i", static_cast<int32_t>(PBED_realplays(PBED_customplays(f, s))), PBED_PLAYS);
    put(p[2][3], "-");
}

// Caption and diagram of place c: 0-2 the stock row, 3-5 the custom row.
void place(int32_t c, bool drawdiagram)
{
    const int32_t f = st().formation, s = st().set;
    const bool custom = c >= 3;
    // With the custom row's page at 3, place 4 is its middle one and shows item 3 + 1 = 4.
    const int32_t index = st().page[custom ? 1 : 0] + c % 3;
    int32_t play = -1, formation = 0;
    char* caption = texts.captions[c];
    // No set's plays are open yet in the formation and set panels, so the places carry placeholder
    // captions and no play.
    if (st().focus < PBED_FOCUSSTOCK) {
        put(caption, custom ? "AVAILABLE" : "PLAY NAME");
    } else if (!custom) {
        if (index < PBED_stockplays(f, s)) {
            const GroupItem item = PBED_stockplay(f, s, index);
            play = item.link & 0x1FFF;
            formation = item.formation;
        }
    } else {
        const uint32_t entry = PBED_customplays(f, s);
        const PbedList* plays = entry != 0 ? &PBED_tree.lists[entry] : nullptr;
        if (plays && index < plays->count && plays->items[index].link == PBED_OPEN) {
            put(caption, "-AVAILABLE-");
        } else if (plays && index < plays->count && plays->items[index].link != PBED_DASH) {
            play = plays->items[index].link;
            formation = plays->items[index].formation;
        } else {
            // Covers dashes and places past the end of the list. The pointer routines compare
            // captions with this exact text to tell that a place cannot be used, so it must stay
            // the same there.
            put(caption, "-");
        }
    }
    if (play >= 0) std::snprintf(caption, TEXTBYTES, "%s", playname(play));
    if (!view.created) return;
    // Slots count from 1 and come out as c + 1 in both rows: place 4 is slot 5, whose text pointer
    // is at index 4.
    const int32_t slot = custom ? 4 + c % 3 : 1 + c;
    view.rowtexts[slot - 1] = caption;
    if (view.rows) {
        prmReleaseSlot(view.rows, slot);
        prmSetSlotColour(view.rows, slot, play >= 0 && passplay(play) ? 2 : 0);
    }
    // Captions follow each refresh, but a diagram is destroyed and built again only on request, so
    // moving a cursor leaves the pictures alone.
    if (!drawdiagram) return;
    DisplayLayer* into = SCREEN_manager ? SCREEN_manager->screenlayer : nullptr;
    if (view.diagrams[c] && into) OBJ_destroy(into, view.diagrams[c]);
    view.diagrams[c] = AUD_diagrampicture(view.entries[c], 0, play, formation, false,
                                          static_cast<int16_t>(FE_PBEDROWX + FE_PBEDROWSTEP * (c % 3)),
                                          custom ? FE_PBEDCUSTOMY : FE_PBEDSTOCKY);
}

void preview()
{
    const int32_t formation = PBED_stockformation(st().formation).formation;
    for (int32_t j = 0; j < PLAYERS; j++) {
        if (!view.marks[j]) continue;
        uint8_t cell[2] = {};
        PLAY_formationslotcode(0, 0, formation, j, cell);
        // Cell units become screen offsets, 3 across and 7 down with 112 taken off: cell (10, 16)
        // lands at (30, 0).
        prmSetScreenOffset(view.marks[j], static_cast<int16_t>(3 * cell[0]), static_cast<int16_t>(7 * cell[1] - 112));
    }
}

void cursors()
{
    const int32_t focus = st().focus;
    // The two cursors share one position and at most one is visible. Red stands for the red focus
    // of the custom row; in the formation and set panels both are hidden.
    DisplayObject* shown = focus == PBED_FOCUSPLACERED ? view.red : view.cursor;
    DisplayObject* hidden = shown == view.red ? view.cursor : view.red;
    if (hidden) OBJ_hide(hidden);
    if (!shown) return;
    if (focus < PBED_FOCUSSTOCK) {
        OBJ_hide(shown);
        return;
    }
    const int32_t r = focus == PBED_FOCUSSTOCK ? 0 : 1;
    prmSetScreenOffset(shown, static_cast<int16_t>(FE_PBEDROWX + FE_PBEDROWSTEP * st().place[r]),
                       r == 0 ? FE_PBEDSTOCKY : FE_PBEDCUSTOMY);
    OBJ_show(shown);
}

// ---- the pointer --------------------------------------------------------------------------

int32_t pointat(int32_t, int32_t key, intptr_t)
{
    PbedState& s = st();
    // Stock places react only while the stock row has the focus, custom places only once a play is
    // being placed or the red cursor is there. Pointing at the place already under the cursor
    // changes nothing, so the move sound does not repeat.
    if (key >= 1 && key <= 3 && s.focus == PBED_FOCUSSTOCK && s.place[0] != key - 1) {
        s.place[0] = key - 1;
    } else if (key >= 4 && key <= 6 && s.focus > PBED_FOCUSSTOCK && s.place[1] != key - 4 &&
               std::strcmp(texts.captions[key - 1], "-") != 0) {
        s.place[1] = key - 4;
    } else {
        return 1;
    }
    MENU_soundmove();
    PBED_viewrefresh();
    return 2;
}

// The hot spots of the active panel: 2 and 10 select, 3 backs up, and 11
// too except on the formations' white marquee (there ESC offers to leave).
// The other panels' spots do nothing.
int32_t panelpress(int32_t, int32_t key, intptr_t panel)
{
    const int32_t focus = st().focus;
    // The white and red focus of a list belong to the same panel: 0 and 1 give panel 0, 2 and 3
    // give panel 1, the rest panel 2. This depends on the numeric order of the focus constants.
    const int32_t active = focus <= PBED_FOCUSFORMATIONSRED ? 0 : focus <= PBED_FOCUSSETSRED ? 1 : 2;
    if (panel != active) return 1;
    if (key == 2 || key == 10)
        PBED_event(UI_SELECT);
    else if (key == 3 || (key == 11 && focus != PBED_FOCUSFORMATIONS))
        PBED_event(UI_ESC);
    else
        return 1;
    PBED_viewrefresh();
    return 2;
}

// A list's arrows move the focused list as UP and DOWN do, without a sound.
int32_t listarrowpress(int32_t, int32_t, intptr_t by)
{
    PBED_scroll(static_cast<int32_t>(by));
    PBED_viewrefresh();
    return 2;
}

// Gives one key of a group a press routine and its value: the panel number for panelpress, the
// direction for listarrowpress. A group that was not found is skipped.
void panelspot(SubPrim* group, int32_t key, PrimItemRoutine press, intptr_t value)
{
    if (!group) return;
    PrimOverride record;
    prmClearOverride(&record);
    record.press = press;
    record.flags = PRM_ITEMENABLED;
    record.value = value;
    prmSetOverrideByKey(group, key, &record);
}

int32_t dragbegin(int32_t reference, int32_t key, DragItem* item)
{
    PbedState& s = st();
    if (s.focus != PBED_FOCUSSTOCK || key < 1 || key > 3) return 1;
    // The cursor goes to the grabbed play before the select event is sent, so the event finds that
    // play under it.
    s.place[0] = key - 1;
    PBED_event(UI_SELECT);
    // The drag starts only if the event moved the focus to the custom row; otherwise there is
    // nothing to place.
    if (s.focus != PBED_FOCUSPLACE) return 1;
    return MOUSE_begindrag(reference, key, item);
}

int32_t dragend(int32_t reference, int32_t key, DragItem* item)
{
    // The focus is tested after this call, so if it has already left the custom row no further ESC
    // is sent.
    MOUSE_enddrag(reference, key, item);
    // Dropped elsewhere: back to the stock plays.
    if (st().focus == PBED_FOCUSPLACE) PBED_event(UI_ESC);
    PBED_viewrefresh();
    return 0;
}

int32_t dropon(int32_t, int32_t key, DragItem*)
{
    if (key < 4 || key > 6) return 0;
    // A dash takes no play, so the drop is cancelled like a drop outside the row.
    if (std::strcmp(texts.captions[key - 1], "-") == 0) {
        PBED_event(UI_ESC);
        return 0;
    }
    // The cursor has to be on the target before the select event, as in dragbegin.
    st().place[1] = key - 4;
    PBED_event(UI_SELECT);
    return 0;
}

void install()
{
    // Static, because the drag item is given its address and outlives this call.
    static const DragRoutines ROUTINES = {dragbegin, MOUSE_dragmove, dragend};
    view.drag = MOUSE_newdragitem(&ROUTINES, 0);
    if (view.rows) {
        PrmInstance* instance = PRM_instance(view.rows);
        // All items get the same record, legends included; the routines sort out by key which ones
        // they answer to.
        for (uint32_t i = 0; i < instance->head.itemcount; i++) {
            PrimOverride record;
            prmClearOverride(&record);
            record.enter = pointat;
            record.drag = view.drag;
            record.drop = dropon;
            record.flags = PRM_ITEMENABLED | PRM_ITEMDRAGSOURCE | PRM_ITEMDROPTARGET;
            prmSetOverride(&instance->head, static_cast<int32_t>(i), &record);
        }
    }
    if (view.panels) {
        PrmInstance* instance = PRM_instance(view.panels);
        for (int32_t p = 0; p < 3; p++) {
            // Each spot carries its panel's number, which panelpress compares with the active
            // panel.
            for (int32_t key : {2, 3, 10, 11})
                panelspot(prmFindSubPrim(instance, p), key, panelpress, p);
            panelspot(prmFindSubPrim(instance, FE_PBEDUPARROWS + p), 1, listarrowpress, -1);
            panelspot(prmFindSubPrim(instance, FE_PBEDDOWNARROWS + p), 1, listarrowpress, 1);
        }
    }
}

} // namespace

void PBED_viewcreate()
{
    // Forgets the pointers of an earlier view without freeing them, so PBED_viewfree has to come
    // first if one is still there.
    view = {};
    view.created = true;
    // The string tables are set up before the objects that are created from them. The six caption
    // pointers stay null until place fills them in the first refresh.
    view.panelstrings = {PANELSLOTS, view.paneltexts};
    view.rowstrings = {ROWSLOTS, view.rowtexts};
    for (uint32_t p = 0; p < 3; p++)
        for (uint32_t l = 0; l < 4; l++)
            view.paneltexts[4 * p + l] = texts.panels[p][l];
    view.panels = MENU_createprim(&view.panelstrings, FE_PRIM_PBEDPANELS, DEPTH);
    view.rows = MENU_createprim(&view.rowstrings, FE_PRIM_PBEDROWS, DEPTH);
    view.cursor = MENU_createprim(&view.none, FE_PRIM_PBEDCURSOR, DEPTH);
    view.red = MENU_createprim(&view.none, FE_PRIM_PBEDCURSORRED, DEPTH);
    for (DisplayObject*& mark : view.marks)
        mark = MENU_createprim(&view.none, FE_PRIM_AUDMARKER, DEPTH);
    // The legends: buttons 1-3 of controller 0's menu keys.
    for (int32_t b = 0; b < 3; b++) {
        AUD_keyname(0, CTRL_MODEMENU, b, texts.legends[b], sizeof texts.legends[b]);
        view.rowtexts[6 + b] = texts.legends[b];
    }
    // Comes last, because it needs the row and panel objects.
    install();
}

void PBED_viewrefresh()
{
    // A reference, so the flags must not be cleared before the rows and the preview have been
    // handled; the reset at the end does that. Texts and captions are rewritten whatever the flags
    // say.
    uint8_t& redraw = st().redraw;
    paneltexts();
    for (int32_t c = 0; c < PLACES; c++)
        place(c, (redraw & PBED_REDRAWROWS) != 0);
    if (view.created) {
        for (uint32_t slot = 1; slot <= PANELSLOTS && view.panels; slot++)
            prmReleaseSlot(view.panels, static_cast<int32_t>(slot));
        if (redraw & PBED_REDRAWPREVIEW) preview();
        cursors();
    }
    redraw = 0;
}

void PBED_viewslide(int32_t in)
{
    for (DisplayObject* object : {view.panels, view.rows})
        if (object) MENU_highlightmove(object, 1, in);
    // The cursors do not slide with the panels, so they are hidden on the way out; the next
    // refresh shows them again if the focus calls for it.
    if (!in) {
        if (view.cursor) OBJ_hide(view.cursor);
        if (view.red) OBJ_hide(view.red);
    }
}

void PBED_viewfree()
{
    // Makes a second call do nothing.
    if (!view.created) return;
    DisplayLayer* into = SCREEN_manager ? SCREEN_manager->screenlayer : nullptr;
    // The diagrams sit in the screen's layer and are destroyed there, while the other objects go
    // back through MENU_freeprim.
    for (DisplayObject*& d : view.diagrams) {
        if (d && into) OBJ_destroy(into, d);
        d = nullptr;
    }
    for (DisplayObject* object : {view.panels, view.rows, view.cursor, view.red})
        if (object) MENU_freeprim(object);
    for (DisplayObject* mark : view.marks)
        if (mark) MENU_freeprim(mark);
    // Freed after the rows, whose items refer to it.
    MOUSE_freedragitem(view.drag);
    view = {};
}

const char* PBED_paneltext(int32_t p, int32_t l)
{
    // Indexes outside the panels or lines give an empty text, so callers need no check of their
    // own.
    return p >= 0 && p < 3 && l >= 0 && l < 4 ? texts.panels[p][l] : "";
}

const char* PBED_caption(int32_t c)
{
    return c >= 0 && c < PLACES ? texts.captions[c] : "";
}
