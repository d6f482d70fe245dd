// Modal message boxes: up to three lines and three buttons in a view of their
// own, driven by their own input loop until a choice; the key box and the
// busy box share their drawing.
#include "frontend/controls.h"
#include "frontend/frontend.h"
#include "frontend/helpers.h"
#include "frontend/menu.h"
#include "graphics/display.h"
#include "input/ctrl.h"
#include "input/keymap.h"
#include "input/mouse.h"
#include "platform/app.h"
#include "platform/mode.h"
#include "platform/task.h"
#include "scene/frame.h"
#include "scene/view.h"

#include <cstring>
#include <string>

namespace {

constexpr uint32_t MENU_BOXTEXTS = 6; // three lines, three labels

// Box and backdrop prims by button count, for short and long lines.
struct BoxPrims {
    uint16_t box, boxlong, backdrop, backdroplong;
};
// Indexed by the button count, 0 to 3; row 0 serves the key box and the busy box. Two buttons with
// a long line give box 760 and backdrop 832.
constexpr BoxPrims MENU_BOXPRIMS[4] = {
    {800, 768, 856, 824}, {776, 776, 816, 816}, {792, 760, 864, 832}, {784, 752, 872, 840}};

// What a shown box holds.
struct BoxShown {
    // The string table is built on the texts array of the same struct, so an open box must stay
    // where it is in memory and not be copied.
    Viewport* view = nullptr;
    DisplayLayer* layer = nullptr;
    DisplayObject* box = nullptr;
    DisplayObject* backdrop = nullptr;
    DisplayObject* cursor = nullptr;
    const char* texts[MENU_BOXTEXTS] = {};
    PrmStringTable strings;
    int32_t buttons = 0;
};

// Counts the labels that are set, with gaps allowed. Results number the set labels only: for "A",
// null, "B" the count is 2 and choosing "B" gives 1.
int32_t MENU_buttoncount(const MessageBoxSpec* desc)
{
    int32_t count = 0;
    for (const char* label : desc->buttons)
        if (label) count++;
    return count;
}

// One line of at least MENU_LONGLINE bytes is enough to choose the wide prims; the labels are not
// measured.
bool MENU_haslongline(const MessageBoxSpec* desc)
{
    for (const char* line : desc->lines)
        if (line && std::strlen(line) >= MENU_LONGLINE) return true;
    return false;
}

DisplayObject* MENU_prim(DisplayLayer* layer, uint16_t prim, const PrmStringTable* strings, int16_t depth)
{
    PrmCreate create;
    create.prim = prim;
    create.strings = strings;
    create.depth = depth;
    return OBJ_create(layer, PRM_TYPE, &create);
}

// The view, layer, box and backdrop of a box with the box record's lines and
// labels (labels only up to the button count given).
void MENU_boxopen(BoxShown* shown, const MessageBoxSpec* desc, int32_t buttons)
{
    shown->buttons = buttons;
    shown->view = VIEW_create(MENU_BOXVIEWPRIORITY, MENU_BOXVIEWLOG2BUCKETS);
    shown->layer = OBJ_createlayer(0, 0, nullptr);
    if (shown->view) {
        VIEW_setposition(shown->view, 0, 0);
        VIEW_setsize(shown->view, static_cast<uint16_t>(DISP_width()), static_cast<uint16_t>(DISP_height()));
        VIEW_activate(shown->view);
        VIEW_setdisplaylayer(shown->view, shown->layer);
    }
    // Only pointers are taken, so the caller's lines and labels must stay valid until the box is
    // closed.
    for (uint32_t i = 0; i < 3; i++)
        shown->texts[i] = desc->lines[i];
    int32_t label = 0;
    for (const char* text : desc->buttons)
        if (text && label < buttons) shown->texts[3 + label++] = text;
    shown->strings = {static_cast<uint32_t>(3 + buttons), shown->texts};

    const BoxPrims& prims = MENU_BOXPRIMS[buttons];
    bool wide = MENU_haslongline(desc);
    bool own = desc->flags & MENU_BOXOWNPRIMS;
    // A box with its own prim ignores both the button count and the line length, and gets no
    // backdrop.
    uint16_t boxprim = own ? desc->boxprim : wide ? prims.boxlong : prims.box;
    shown->box = MENU_prim(shown->layer, boxprim, &shown->strings, MENU_BOXDEPTH);
    if (!own)
        shown->backdrop =
            MENU_prim(shown->layer, wide ? prims.backdroplong : prims.backdrop, nullptr, MENU_BACKDROPDEPTH);
}

// The objects go before the layer they belong to. The record is then reset, so its pointers are
// null again.
void MENU_boxclose(BoxShown* shown)
{
    for (DisplayObject* object : {shown->cursor, shown->box, shown->backdrop})
        if (object) OBJ_destroy(shown->layer, object);
    OBJ_destroylayer(shown->layer);
    if (shown->view) VIEW_destroy(shown->view);
    *shown = {};
}

// The running box, reached by its buttons' pointer routines.
struct BoxRun {
    BoxShown shown;
    int32_t selection = 0;
    bool confirmed = false;
    bool silent = false;
};
// The pointer routines receive only a value, so they find their box here. It is null while no
// message box runs, and a nested box puts back the outer one when it ends.
BoxRun* running = nullptr;

void MENU_select(BoxRun* run, int32_t button)
{
    // Hovering over the button already selected makes no sound.
    if (button == run->selection) return;
    run->selection = button;
    if (!run->silent) MENU_soundmove();
}

int32_t MENU_buttonenter(int32_t, int32_t, intptr_t value)
{
    if (running) MENU_select(running, static_cast<int32_t>(value));
    return 1;
}

int32_t MENU_buttonpress(int32_t, int32_t, intptr_t value)
{
    if (!running) return 1;
    MENU_select(running, static_cast<int32_t>(value));
    // A click only sets this mark; the loop in MENU_messagebox sees it after its next dispatch and
    // treats it as UI_SELECT.
    running->confirmed = true;
    return 2;
}

// Each button's mouse item (sub-prim 21 + i) selects it on hover and
// confirms it on a click.
void MENU_installbuttons(BoxRun* run)
{
    if (!run->shown.box) return;
    PrmInstance* instance = PRM_instance(run->shown.box);
    for (int32_t i = 0; i < run->shown.buttons; i++) {
        SubPrim* sub = prmFindSubPrim(instance, MENU_BUTTONSUBPRIM + i);
        // A button without its sub-prim gets no pointer routines but can still be chosen with UP,
        // DOWN and select.
        if (!sub) continue;
        PrimOverride record;
        prmClearOverride(&record);
        record.enter = MENU_buttonenter;
        record.press = MENU_buttonpress;
        record.flags = PRM_ITEMENABLED;
        // Comes back as the value argument of the enter and press routines, which take it as the
        // button to select.
        record.value = i;
        for (uint32_t item = 0; item < sub->itemcount; item++)
            prmSetOverride(sub, static_cast<int32_t>(item), &record);
    }
}

// The cursor on the selected button: at its mouse sub-prim, or 16 units above
// its label.
void MENU_placecursor(BoxRun* run)
{
    DisplayObject* cursor = run->shown.cursor;
    DisplayObject* box = run->shown.box;
    if (!cursor || !box) return;
    PrmInstance* instance = PRM_instance(box);
    int32_t reference = MENU_BUTTONSUBPRIM + run->selection;
    if (prmFindSubPrim(instance, reference)) {
        int32_t position = prmGetSubPrimPosition(instance, reference);
        cursor->x = static_cast<int16_t>(position & 0xFFFF);
        cursor->y = static_cast<int16_t>(position >> 16);
    } else {
        // The lines take slots 1 to 3, so the label of button 2 is slot 6. The cursor moves only
        // when the call returns 0; otherwise it keeps its old place.
        int32_t xy[2] = {0, 0};
        if (prmLStringGetPosition(box, 4 + run->selection, xy) == 0) {
            cursor->x = xy[0];
            cursor->y = xy[1] - 16;
        }
    }
    OBJ_show(cursor);
}

// UP and DOWN move the selection within the buttons; the selected label is
// painted highlighted.
void MENU_buttonstep(BoxRun* run, int32_t code)
{
    // Runs for codes other than UP and DOWN too, UI_NONE included, so a button selected by the
    // pointer is also painted and gets the cursor. The selection stops at both ends instead of
    // wrapping.
    int32_t buttons = run->shown.buttons;
    DisplayObject* box = run->shown.box;
    // The colours are cleared before the selection moves, so the old label does not stay
    // highlighted.
    if (box && buttons > 1)
        for (int32_t i = 0; i < buttons; i++)
            prmSetSlotColour(box, 4 + i, 0);
    if (code == UI_UP && run->selection > 0) MENU_select(run, run->selection - 1);
    if (code == UI_DOWN && run->selection < buttons - 1) MENU_select(run, run->selection + 1);
    if (box) prmSetSlotColour(box, 4 + run->selection, 1);
    MENU_placecursor(run);
}

// The host's own box with the same lines and buttons, for a question asked
// before the front end's controls or prims exist.
int32_t MENU_hostbox(const MessageBoxSpec* desc)
{
    std::string text;
    // Null and empty lines are left out, and a newline is put only between lines that have text.
    for (const char* line : desc->lines)
        if (line && *line) text += std::string(text.empty() ? "" : "\n") + line;
    const char* labels[3] = {};
    int32_t buttons = 0;
    for (const char* label : desc->buttons)
        if (label) labels[buttons++] = label;
    // The first label picks the host's button set by exact, upper case match. The labels
    // themselves are not passed to the host.
    auto first = [&](const char* word) { return buttons && std::strcmp(labels[0], word) == 0; };
    // The host's buttons in the box's order.
    uint32_t flags = HOST_MB_OK;
    // Indexed by button, so that the host's answer turns back into the number MENU_messagebox
    // would give: for YES and NO, HOST_IDNO is answers[1] and gives 1.
    int answers[3] = {HOST_IDOK, 0, 0};
    if (buttons == 2 && first("RETRY")) {
        flags = HOST_MB_RETRYCANCEL;
        answers[0] = HOST_IDRETRY, answers[1] = HOST_IDCANCEL;
    } else if (buttons == 2 && first("YES")) {
        flags = HOST_MB_YESNO;
        answers[0] = HOST_IDYES, answers[1] = HOST_IDNO;
    } else if (buttons == 2) {
        flags = HOST_MB_OKCANCEL;
        answers[1] = HOST_IDCANCEL;
    } else if (buttons == 3) {
        flags = HOST_MB_YESNOCANCEL;
        answers[0] = HOST_IDYES, answers[1] = HOST_IDNO, answers[2] = HOST_IDCANCEL;
    }
    int answer = HOST_messagebox(text.c_str(), "Korvak Football", flags);
    // A box without buttons still has the host's OK, so one answer is compared and OK gives 0. An
    // answer that matches no button gives -1.
    for (int32_t i = 0; i < (buttons ? buttons : 1); i++)
        if (answers[i] == answer) return i;
    return -1;
}

bool MENU_frontendmode()
{
    return GAME_moderecord.mode == FE_mode;
}

struct BusyBox {
    bool open = false;
    BoxShown shown;
    // A copy of the caller's record, which may be gone while the box is still open. The strings it
    // points to are not copied and must last until the box closes.
    MessageBoxSpec lines = {};
};
BusyBox busy;

} // namespace

// One pass of a box's own loop. Tasks still run and views are still drawn, so the screen behind
// goes on while the caller waits.
void MENU_boxframe()
{
    CTRL_pollrepeat();
    TASK_tick();
    TASK_run();
    VIEW_renderframe();
}

// The prim numbers are left alone, as they are read only under MENU_BOXOWNPRIMS, which clearing
// the flags turns off.
void MENU_clearmessagebox(MessageBoxSpec* desc)
{
    for (uint32_t i = 0; i < 3; i++)
        desc->lines[i] = desc->buttons[i] = nullptr;
    desc->flags = 0;
}

// Blocks until a choice and returns the button's number, or -1 when the application quits or ESC
// is pressed without MENU_BOXESCKEEPS. UI_PAUSE returns the current selection, and a box without
// buttons gives 0.
int32_t MENU_messagebox(MessageBoxSpec* desc)
{
    if (!UI_manager || !prmPrimsLoaded()) return MENU_hostbox(desc);
    BoxRun run;
    // Kept so that a box opened from within another box's loop can hand the pointer routines back.
    BoxRun* outer = running;
    run.silent = desc->flags & MENU_BOXSILENT;
    Control* focus = UI_dropfocus();
    MOUSE_clearhotspots();
    int32_t buttons = MENU_buttoncount(desc);
    MENU_boxopen(&run.shown, desc, buttons);

    // The pointer works the box in a context of its own, a copy of the screen's.
    MOUSE_clearhotspots();
    MOUSE_updatehotspots();
    int32_t mode = MOUSE_contextmode();
    // A negative mode means no context is pushed, so the same test guards the pop at the end.
    if (mode >= 0) MOUSE_pushcontext(1, mode);
    MOUSE_clearhotspots();
    running = &run;
    MENU_installbuttons(&run);

    UI_hidequitbutton(FE_quitbutton);
    if (buttons) {
        uint16_t cursor = desc->flags & MENU_BOXOWNPRIMS ? desc->cursorprim : MENU_CURSORPRIM;
        run.shown.cursor = MENU_prim(run.shown.layer, cursor, nullptr, MENU_CURSORDEPTH);
        if (run.shown.cursor) OBJ_hide(run.shown.cursor);
        // The low flag bits hold the first selection, limited to the last button: 2 with two
        // buttons becomes 1.
        run.selection = std::min<int32_t>(desc->flags & MENU_BOXSELECTION, buttons - 1);
    }

    FE_pollrefresh();
    int32_t code = UI_NONE;
    bool quit = false;
    for (;;) {
        // Tested before another frame is drawn, so quitting ends the box without waiting for
        // input.
        if (AppState == APP_QUIT) {
            quit = true;
            break;
        }
        MENU_boxframe();
        uint8_t slot = SCREEN_inputcontroller();
        code = UI_dispatch(slot == 0xFF ? -1 : slot, nullptr);
        // A click wins over whatever code the dispatch gave.
        if (run.confirmed) code = UI_SELECT;
        if (code == UI_PAUSE || code == UI_ESC) break;
        // Comes before the test for select, so a clicked button is painted as selected before the
        // loop ends, while pause and ESC leave without a step.
        if (buttons) MENU_buttonstep(&run, code);
        if (code == UI_SELECT) break;
    }

    if (InputEvent* first = UI_firstevent()) UI_removeevent(first);
    if (!run.silent) MENU_soundselect();
    // Put back before the box is closed, so the pointer routines can't reach a box that is gone.
    running = outer;
    MENU_boxclose(&run.shown);
    if (focus) UI_setfocus(focus);
    if (mode >= 0) MOUSE_popcontext(mode);
    UI_showquitbutton(FE_quitbutton);
    if (quit) return -1;
    if (code == UI_ESC && !(desc->flags & MENU_BOXESCKEEPS)) return -1;
    return run.selection;
}

// Returns the low byte of a key with MENU_BOXWAITKEY, otherwise the first code other than UI_NONE.
// It gives 0 outside the front end or when the application quits.
int32_t MENU_keybox(MessageBoxSpec* desc)
{
    if (!MENU_frontendmode() || !UI_manager) return 0;
    BoxShown shown;
    MENU_boxopen(&shown, desc, 0);
    bool waitkey = desc->flags & MENU_BOXWAITKEY;
    if (waitkey) CTRL_setmode(CTRL_MODETEXT);
    int32_t result = 0;
    while (AppState != APP_QUIT) {
        MENU_boxframe();
        if (waitkey) {
            uint32_t key = CTRL_nextkeydown(0);
            if (key) {
                result = static_cast<int32_t>(key & 0xFF);
                break;
            }
            continue;
        }
        uint8_t slot = SCREEN_inputcontroller();
        int32_t code = UI_dispatch(slot == 0xFF ? -1 : slot, nullptr);
        if (code != UI_NONE) {
            result = code;
            break;
        }
    }
    // Reached on quitting as well as after a key, so text mode does not outlast the box.
    if (waitkey) CTRL_setmode(CTRL_MODEMENU);
    MENU_boxclose(&shown);
    return result;
}

// Returns with the box still open and runs no loop. There is one busy box, so opening a second
// closes the first.
void MENU_busyopen(MessageBoxSpec* desc)
{
    if (!MENU_frontendmode()) return;
    if (busy.open) MENU_busyclose();
    busy.lines = *desc;
    MENU_boxopen(&busy.shown, &busy.lines, 0);
    busy.open = true;
}

// Does nothing when no box is open. The mode is not tested, so a box can still be closed after the
// front end's mode has ended.
void MENU_busyclose()
{
    if (!busy.open) return;
    MENU_boxclose(&busy.shown);
    busy.open = false;
}
