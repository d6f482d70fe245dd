// What "SETaudibles" shows: the name panel, the button row with its play
// diagrams, names and legends, the available row, the formation's player
// markers, the cursor and list boxes, backgrounds and title; and the
// pointer's hover, drag and drop on the diagrams.
#include "frontend/controls.h"
#include "frontend/femode.h"
#include "frontend/feprims.h"
#include "frontend/frontend.h"
#include "frontend/screen.h"
#include "frontend/toolkit.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/object.h"
#include "graphics/picture.h"
#include "input/keymap.h"
#include "input/mouse.h"
#include "platform/bytes.h"
#include "platform/mode.h"
#include "plays/audibles.h"
#include "plays/diagram.h"
#include "plays/playbook.h"
#include "plays/records.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Keeps the on-screen objects of the audible set-up in step with AUD_state. AUD_viewcreate builds
// the panels, drag item and title into the one shared view, and AUD_viewrefresh then repaints the
// parts whose bits are set in AUD_state.redraw. The pointer routines change AUD_state, directly or
// through AUD_event and AUD_assign, and call the refresh themselves. Diagrams are painted into
// buffers inside view that must outlive their pictures, so AUD_viewfree destroys the pictures
// before it clears view.
constexpr uint8_t STYLE_ARCADE = 1;
constexpr int16_t DEPTH = 20;
constexpr uint32_t TEXTSLOTS = 8;
constexpr uint32_t NAMEBYTES = 48;
constexpr int32_t PLAYERS = 11;

struct Panel {
    DisplayObject* object = nullptr;
    const char* texts[TEXTSLOTS] = {};
    MessageLines strings = {TEXTSLOTS, texts};
};

struct View {
    Panel name, buttons, available, listbox, cursor, held, buttoncursor, flip;
    Panel markers[PLAYERS];
    char nametext[NAMEBYTES] = {};
    char playnames[AUD_BUTTONS][NAMEBYTES] = {};
    char legends[AUD_BUTTONS][CTRL_KEYNAMEBYTES + 8] = {};
    uint8_t entries[2 * AUD_BUTTONS][AUD_DIAGRAMENTRY] = {};
    DisplayObject* diagrams[2 * AUD_BUTTONS] = {};
    DisplayObject* title = nullptr;
    DragItem* drag = nullptr;
    int32_t keptbackdrop = -1;
    bool created = false;
};
View view;

int32_t book()
{
    // The books are numbered the other way round from the sides: offence, side 1, is book 0, and
    // defence, side 0, is book 1.
    return AUD_state.side == 1 ? 0 : 1;
}

bool frontend()
{
    return GAME_moderecord.mode == FE_mode;
}

DisplayLayer* layer()
{
    return SCREEN_manager ? SCREEN_manager->screenlayer : nullptr;
}

void create(Panel& panel, uint16_t prim)
{
    // Assigning view = {} copies strings from a temporary View, so they are pointed back at this
    // panel's own texts before the prim takes their address.
    panel.strings = {TEXTSLOTS, panel.texts};
    panel.object = MENU_createprim(&panel.strings, prim, DEPTH);
}

void settext(Panel& panel, uint32_t slot, const char* text)
{
    // Slots count from 1 and the array from 0. The pointer is stored, not the characters, so the
    // text must live as long as the panel. The slot is released on each call, because a buffer
    // such as nametext can change while its address stays the same.
    panel.texts[slot - 1] = text;
    if (panel.object) prmReleaseSlot(panel.object, static_cast<int32_t>(slot));
}

void place(Panel& panel, int32_t x, int32_t y, bool shown)
{
    if (!panel.object) return;
    prmSetScreenOffset(panel.object, static_cast<int16_t>(x), static_cast<int16_t>(y));
    if (shown)
        OBJ_show(panel.object);
    else
        OBJ_hide(panel.object);
}

// ---- diagrams ---------------------------------------------------------------------------

// Diagram d (0-2 the button row, 3-5 the available row) of a play.
void showdiagram(int32_t d, int32_t play, int32_t formation, bool mirrored)
{
    DisplayLayer* into = layer();
    // The old picture goes first, since the repaint below overwrites the entry it was made from.
    if (view.diagrams[d] && into) OBJ_destroy(into, view.diagrams[d]);
    view.diagrams[d] = nullptr;
    if (play < 0) return;
    const int32_t column = d % AUD_BUTTONS;
    view.diagrams[d] = AUD_diagrampicture(view.entries[d], book(), play, formation, mirrored,
                                          static_cast<int16_t>(FE_AUDROWX + FE_AUDROWSTEP * column),
                                          d < AUD_BUTTONS ? FE_AUDBUTTONY : FE_AUDAVAILABLEY);
}

const char* playname(int32_t play)
{
    // The mask takes off AUD_FLIPPED, so 0x2005 looks up play 5. A record too short to hold a
    // string number gives an empty name.
    const ByteSpan record = PLAY_getplay(book(), play & 0x1FFF);
    return record.size >= 2 ? PLAY_getstring(book(), BYTES_le16(record, 0)) : "";
}

void drawbuttons()
{
    const InGameTeam& team = GAME_teams[AUD_state.team & 1];
    for (int32_t b = 0; b < AUD_BUTTONS; b++) {
        const int16_t play = team.audibleplays[AUD_FIRSTBUTTONSLOT + b][AUD_state.side];
        const int16_t formation = team.audibleformations[AUD_FIRSTBUTTONSLOT + b][AUD_state.side];
        showdiagram(b, play, formation, (play & AUD_FLIPPED) != 0);
        std::snprintf(view.playnames[b], NAMEBYTES, "%s", playname(play));
        settext(view.buttons, 1 + b, view.playnames[b]);
        // A pass play's name in colour 2.
        const uint16_t word = PLAY_playword(PLAY_getplay(book(), play & 0x1FFF));
        // Bits 13 and 14 of the play word hold the kind, and 1 is a pass: 0xA005 >> 13 is 5, and 5
        // & 3 is 1, so colour 2. The other kinds set colour 0, as the slot may still have the last
        // play's colour.
        if (view.buttons.object) prmSetSlotColour(view.buttons.object, 1 + b, ((word >> 13) & 3) == 1 ? 2 : 0);
    }
}

void drawavailable()
{
    for (int32_t c = 0; c < AUD_BUTTONS; c++) {
        int16_t play = -1, formation = 0;
        const bool shown = AUD_availableplay(c, &play, &formation);
        // This row takes its flip from the toggle, whereas a button's diagram takes it from the
        // stored play. An empty place passes -1, which just removes the old picture.
        showdiagram(AUD_BUTTONS + c, shown ? play : -1, formation, shown && AUD_state.flip != 0);
        settext(view.available, 1 + c, "AVAILABLE");
    }
}

// Builds the line in view.nametext, which AUD_nametext also returns. The set's label is added only
// once the focus has moved past the formations and the chosen formation has sets.
void drawname()
{
    if (GAME_state.style == STYLE_ARCADE) {
        std::snprintf(view.nametext, NAMEBYTES, "-");
    } else if (AUD_formationcount() == 0) {
        view.nametext[0] = 0;
    } else {
        const GroupItem f = PLAY_groupitem(book(), 2, static_cast<uint32_t>(AUD_state.formation));
        const char* prefix = PLAY_formationprefix(book(), f.formation);
        if (AUD_state.focus == AUD_FOCUSFORMATIONS || AUD_setcount() == 0) {
            std::snprintf(view.nametext, NAMEBYTES, "%s", prefix);
        } else {
            const GroupItem s = PLAY_groupitem(book(), f.link + 1u, static_cast<uint32_t>(AUD_state.set));
            std::snprintf(view.nametext, NAMEBYTES, "%s - %s", prefix, PLAY_formationlabel(book(), s.formation));
        }
    }
    settext(view.name, 1, view.nametext);
}

void drawmarkers()
{
    int32_t formation = 0;
    if (AUD_formationcount() > 0)
        formation = PLAY_groupitem(book(), 2, static_cast<uint32_t>(AUD_state.formation)).formation;
    for (int32_t j = 0; j < PLAYERS; j++) {
        uint8_t cell[2] = {};
        PLAY_formationslotcode(0, book(), formation, j, cell);
        // 111411 / 32768 is just under 3.4, so a cell of 20 gives 67, not 68, and x = 45. For y
        // the same 20 gives 28 on offence and 78 on defence, before the limit below.
        const int32_t x = ((cell[0] * 111411) >> 15) - 22;
        int32_t y = AUD_state.side == 1 ? cell[1] * 7 - 112 : cell[1] * 6 - 42;
        // The markers stay clear of the name panel.
        y = std::min(y, FE_AUDNAMEY - 5);
        place(view.markers[j], x, y, true);
    }
}

void drawcursors()
{
    const int32_t focus = AUD_state.focus;
    // While the buttons have the focus, the held cursor keeps the chosen play's column and a
    // second cursor shows the target button. With formations or sets in focus these three are
    // hidden.
    place(view.cursor, FE_AUDROWSTEP * AUD_state.column, FE_AUDAVAILABLEY, focus == AUD_FOCUSPLAYS);
    place(view.held, FE_AUDROWSTEP * AUD_state.column, FE_AUDAVAILABLEY, focus == AUD_FOCUSBUTTONS);
    place(view.buttoncursor, FE_AUDROWSTEP * AUD_state.button, FE_AUDBUTTONY, focus == AUD_FOCUSBUTTONS);
}

// ---- the pointer --------------------------------------------------------------------------

int32_t buttonenter(int32_t, int32_t key, intptr_t)
{
    // Prim keys count from 1, so keys 1 to 3 are buttons 0 to 2. Without the button focus the
    // hover returns 1 and changes nothing.
    if (AUD_state.focus != AUD_FOCUSBUTTONS || key < 1 || key > AUD_BUTTONS) return 1;
    AUD_state.button = key - 1;
    AUD_viewrefresh();
    return 2;
}

int32_t availableenter(int32_t, int32_t key, intptr_t)
{
    if (AUD_state.focus != AUD_FOCUSPLAYS || key < 1 || key > AUD_BUTTONS) return 1;
    AUD_state.column = key - 1;
    AUD_viewrefresh();
    return 2;
}

int32_t dragbegin(int32_t reference, int32_t key, DragItem* item)
{
    if (AUD_state.focus != AUD_FOCUSPLAYS || key < 1 || key > AUD_BUTTONS) return 1;
    int16_t play = 0, formation = 0;
    if (!AUD_availableplay(key - 1, &play, &formation)) return 1;
    // The dragged place is remembered here, because dropon assigns from AUD_state.column and not
    // from the drag item.
    AUD_state.column = key - 1;
    return MOUSE_begindrag(reference, key, item);
}

int32_t dropon(int32_t, int32_t key, DragItem*)
{
    if (key < 1 || key > AUD_BUTTONS) return 0;
    AUD_assign(AUD_state.column, key - 1);
    AUD_viewrefresh();
    return 0;
}

int32_t namepress(int32_t, int32_t key, intptr_t)
{
    // Item 1 acts as select and the other items as back. With formations in focus a back press
    // sends no event and just refreshes.
    if (key == 1) {
        AUD_event(UI_SELECT);
    } else if (AUD_state.focus != AUD_FOCUSFORMATIONS) {
        AUD_event(UI_ESC);
    }
    AUD_viewrefresh();
    return 2;
}

int32_t flippress(int32_t, int32_t, intptr_t)
{
    AUD_toggleflip(false);
    AUD_viewrefresh();
    return 2;
}

void install(Panel& panel, PrimItemRoutine enter, PrimItemRoutine press, int32_t flags)
{
    if (!panel.object) return;
    PrmInstance* instance = PRM_instance(panel.object);
    // The same record goes on each item of the prim. view.drag is stored whatever the flags say,
    // so the drag item must exist before install is called.
    for (uint32_t i = 0; i < instance->head.itemcount; i++) {
        PrimOverride record;
        prmClearOverride(&record);
        record.enter = enter;
        record.press = press;
        record.drag = view.drag;
        record.drop = (flags & PRM_ITEMDROPTARGET) ? dropon : nullptr;
        record.flags = PRM_ITEMENABLED | flags;
        prmSetOverride(&instance->head, static_cast<int32_t>(i), &record);
    }
}

void setbackdrop()
{
    if (!frontend()) return;
    const int32_t picture =
        AUD_state.side != 1 ? FE_PIC_AUDDEFENCE : (AUD_state.flip ? FE_PIC_AUDFLIPPED : FE_PIC_AUDOFFENCE);
    if (FE_state.backdroppicture != picture) FE_setbackdrop(picture);
}

// The flip state the backdrop was last chosen for. AUD_viewcreate sets it to -1 so that the first
// refresh chooses the backdrop.
int32_t shownflip = 0;

// The chalkboard's colours, 1-5-5-5.
constexpr uint16_t PALETTE[16] = {0x0140, 0x7FFF, 0x7FE0, 0x7C00, 0x03FF, 0x03E0, 0x7C1F, 0x4210,
                                  0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF};
uint8_t painting[AUD_DIAGRAMBYTES];

} // namespace

// Without a layer, or with a negative play, entry is left untouched and null comes back. A failed
// creation also gives null, but with entry already filled.
DisplayObject* AUD_diagrampicture(uint8_t* entry, int32_t slot, int32_t play, int32_t formation, bool mirrored,
                                  int16_t x, int16_t y)
{
    DisplayLayer* into = layer();
    if (!into || play < 0) return nullptr;
    // The painters write only glyph pixels, and label placement counts nonzero pixels as overlaps,
    // so leftovers would both show and push labels aside.
    std::memset(painting, 0, sizeof painting);
    const ByteSpan layout = PLAY_formationdiagram(slot, formation);
    const ByteSpan summary = PLAY_getplaysummary(slot, play & 0x1FFF);
    if (mirrored)
        PLAY_drawdiagrammirrored(AUD_DIAGRAMWIDTH, AUD_DIAGRAMHEIGHT, painting, layout, summary, slot);
    else
        PLAY_drawdiagram(AUD_DIAGRAMWIDTH, AUD_DIAGRAMHEIGHT, painting, layout, summary, slot);
    BYTES_putle16(entry, 1); // a plain entry
    BYTES_putle16(entry + 2, 0);
    BYTES_putle16(entry + PIC_WIDTH, AUD_DIAGRAMWIDTH);
    BYTES_putle16(entry + PIC_HEIGHT, AUD_DIAGRAMHEIGHT);
    BYTES_putle16(entry + PIC_BITS, 4);
    std::memcpy(entry + PIC_PIXELS, painting, AUD_DIAGRAMBYTES);
    // Sixteen two-byte colours close the entry: 10 + 5,120 + 32 = 5,162 bytes, which is
    // AUD_DIAGRAMENTRY.
    for (uint32_t i = 0; i < 16; i++)
        BYTES_putle16(entry + PIC_PIXELS + AUD_DIAGRAMBYTES + 2 * i, PALETTE[i]);
    PictureCreate c;
    c.flags = PIC_FROMMEMORY;
    c.data = entry;
    c.datasize = AUD_DIAGRAMENTRY;
    c.depth = DEPTH - 1;
    c.x = x;
    c.y = y;
    DisplayObject* picture = OBJ_create(into, PIC_TYPE, &c);
    if (picture) PIC_show(picture);
    return picture;
}

// AUD_state.side must be set beforehand, as it decides the title and whether there is a flip
// panel. An earlier view has to be freed first, because the reset drops its pointers without
// destroying anything.
void AUD_viewcreate()
{
    view = {};
    view.created = true;
    create(view.name, FE_PRIM_AUDNAME);
    create(view.buttons, FE_PRIM_AUDBUTTONS);
    create(view.available, FE_PRIM_AUDAVAILABLE);
    create(view.listbox, FE_PRIM_AUDLISTBOX);
    create(view.cursor, FE_PRIM_AUDCURSOR);
    create(view.held, FE_PRIM_AUDCURSORHELD);
    create(view.buttoncursor, FE_PRIM_AUDCURSOR);
    if (AUD_state.side == 1) create(view.flip, FE_PRIM_AUDFLIP);
    for (Panel& marker : view.markers)
        create(marker, FE_PRIM_AUDMARKER);
    if (view.listbox.object) OBJ_hide(view.listbox.object);
    const uint8_t controller = SCREEN_inputcontroller();
    for (int32_t b = 0; b < AUD_BUTTONS; b++) {
        // A controller of 0xFF falls back to controller 0. Slots 1 to 3 of the button panel hold
        // the play names, so the legends take 4 to 6.
        AUD_legend(controller == 0xFF ? 0 : controller, b, view.legends[b], sizeof view.legends[b]);
        settext(view.buttons, 4 + b, view.legends[b]);
    }
    static const DragRoutines ROUTINES = {dragbegin, MOUSE_dragmove, MOUSE_enddrag};
    // Must come before the install calls, which store view.drag in each item's record.
    view.drag = MOUSE_newdragitem(&ROUTINES, 0);
    install(view.buttons, buttonenter, nullptr, PRM_ITEMDROPTARGET);
    install(view.available, availableenter, nullptr, PRM_ITEMDRAGSOURCE);
    install(view.name, nullptr, namepress, 0);
    install(view.flip, nullptr, flippress, 0);
    if (DisplayLayer* into = layer()) {
        PictureCreate c;
        c.picture = AUD_state.side == 1 ? FE_PIC_AUDOFFENCETITLE : FE_PIC_AUDDEFENCETITLE;
        c.depth = DEPTH;
        c.x = FE_AUDROWX;
        c.y = 60;
        if (ARC_entrysize(PIC_getarchive(), c.picture) > 0) view.title = OBJ_create(into, PIC_TYPE, &c);
        if (view.title) PIC_show(view.title);
    }
    // Kept before the first refresh can change the backdrop, so that AUD_viewfree can put it back;
    // it stays -1 outside the front end.
    if (frontend()) view.keptbackdrop = FE_state.backdroppicture;
    shownflip = -1;
}

void AUD_viewrefresh()
{
    if (!view.created) return;
    uint8_t& redraw = AUD_state.redraw;
    if (redraw & AUD_REDRAWNAMES) drawname();
    if (redraw & AUD_REDRAWBUTTONS) drawbuttons();
    if (redraw & AUD_REDRAWAVAILABLE) drawavailable();
    if (redraw & AUD_REDRAWMARKERS) drawmarkers();
    redraw = 0;
    // Names and positions follow every event.
    drawname();
    drawcursors();
    if (shownflip != AUD_state.flip) {
        shownflip = AUD_state.flip;
        setbackdrop();
    }
}

// The name, button, available and flip panels slide. The cursors are hidden on the way out and put
// back from AUD_state on the way in, while the list box waits for AUD_viewready.
void AUD_viewslide(int32_t in)
{
    for (Panel* panel : {&view.name, &view.buttons, &view.available, &view.flip})
        if (panel->object) MENU_highlightmove(panel->object, 1, in);
    for (Panel* panel : {&view.cursor, &view.held, &view.buttoncursor, &view.listbox})
        if (panel->object && !in) OBJ_hide(panel->object);
    if (in) drawcursors();
}

void AUD_viewready()
{
    if (GAME_state.style == STYLE_ARCADE) {
        if (view.cursor.object) OBJ_show(view.cursor.object);
    } else if (view.listbox.object) {
        OBJ_show(view.listbox.object);
    }
}

void AUD_viewfree()
{
    if (!view.created) return;
    DisplayLayer* into = layer();
    // The pictures were made from the pixels in view.entries, so they go before view is cleared at
    // the end.
    for (DisplayObject*& d : view.diagrams) {
        if (d && into) OBJ_destroy(into, d);
        d = nullptr;
    }
    if (view.title && into) OBJ_destroy(into, view.title);
    view.title = nullptr;
    for (Panel* panel : {&view.name, &view.buttons, &view.available, &view.listbox, &view.cursor, &view.held,
                         &view.buttoncursor, &view.flip})
        if (panel->object) MENU_freeprim(panel->object);
    for (Panel& marker : view.markers)
        if (marker.object) MENU_freeprim(marker.object);
    // Freed after the panels, whose item records point to it.
    MOUSE_freedragitem(view.drag);
    if (frontend() && view.keptbackdrop >= 0 && FE_state.backdroppicture != view.keptbackdrop)
        FE_setbackdrop(view.keptbackdrop);
    // This also sets created to false, so a second free or a late refresh returns at once.
    view = {};
}

const char* AUD_nametext()
{
    return view.nametext;
}

const char* AUD_buttontext(int32_t b)
{
    return b >= 0 && b < AUD_BUTTONS ? view.playnames[b] : "";
}

const char* AUD_legendtext(int32_t b)
{
    return b >= 0 && b < AUD_BUTTONS ? view.legends[b] : "";
}

const uint8_t* AUD_buttondiagram(int32_t b)
{
    // The entry keeps its old pixels after a diagram is removed, so the picture pointer decides
    // whether there is a painting to return.
    if (b < 0 || b >= AUD_BUTTONS || view.diagrams[b] == nullptr) return nullptr;
    return view.entries[b] + PIC_PIXELS;
}
