// The quit request: which kinds of saved data would be lost, and the quit box
// of its own (prims 32 box, 40 backdrop, 48 cursor) that asks before the
// program stops.
#include "frontend/controls.h"
#include "frontend/feprims.h"
#include "frontend/filekinds.h"
#include "frontend/frontend.h"
#include "frontend/helpers.h"
#include "frontend/menu.h"
#include "game/state.h"
#include "graphics/display.h"
#include "graphics/object.h"
#include "graphics/prm.h"
#include "input/ctrl.h"
#include "input/keymap.h"
#include "input/mouse.h"
#include "input/pointer.h"
#include "platform/app.h"
#include "platform/mode.h"
#include "plays/profile.h"
#include "scene/view.h"

#include <cstdio>
#include <cstring>

namespace {

// Asks whether the program may stop and says which saved data could be lost. FE_quitrequest
// gathers the unsaved kinds and the profile state, and FE_quitbox turns them into lines, builds a
// view and layer of its own and loops over input until there is an answer. The button handlers get
// no box pointer, so they reach the open one through the shared shown pointer and leave their
// result in its selection and confirmed fields. If controls or prims are absent, the same lines go
// to the ordinary message box. FE_quitbox returns 0 for QUIT, whereas FE_quitrequest returns 1
// when the program is to stop.
constexpr uint16_t BOXPRIM = FE_PRIM_QUITBOX;
constexpr uint16_t BACKDROPPRIM = FE_PRIM_QUITBACKDROP;
constexpr uint16_t CURSORPRIM = FE_PRIM_QUITCURSOR;
constexpr uint32_t LINES = 4;
constexpr uint32_t LABELS = 2;
// String slots count from 1 while texts counts from 0: texts[4], "QUIT", is slot 5 and texts[5],
// "CANCEL", is slot 6.
constexpr int32_t LABELSLOT = LINES + 1; // the first label's string slot
constexpr int32_t QUIT = 0, CANCEL = 1;
constexpr int16_t GAMEKIND_REPLAY = 9;
// Stands for more than one unsaved kind. It must stay outside 0..3, the real kinds; that it equals
// GAMEKIND_REPLAY means nothing.
constexpr int32_t SEVERAL = 9;
constexpr int32_t LEAGUEKINDS = 4;

// Lives on FE_quitbox's stack. strings points into texts of the same object, so a copy would still
// refer to the original's texts. The selection starts at CANCEL, so confirming without a move does
// not quit.
struct QuitBox {
    Viewport* view = nullptr;
    DisplayLayer* layer = nullptr;
    DisplayObject* box = nullptr;
    DisplayObject* backdrop = nullptr;
    DisplayObject* cursor = nullptr;
    const char* texts[LINES + LABELS] = {};
    PrmStringTable strings = {LINES + LABELS, texts};
    int32_t selection = CANCEL;
    bool confirmed = false;
};
QuitBox* shown = nullptr;
bool asking = false;

DisplayObject* prim(DisplayLayer* layer, uint16_t number, const PrmStringTable* strings, int16_t depth)
{
    PrmCreate create;
    create.prim = number;
    create.strings = strings;
    create.depth = depth;
    return OBJ_create(layer, PRM_TYPE, &create);
}

void choose(QuitBox* box, int32_t button)
{
    // Entering the label already chosen does nothing, so the move sound marks real changes only.
    if (button == box->selection) return;
    box->selection = button;
    MENU_soundmove();
}

// The chosen label highlighted and the cursor beside it.
void showchoice(QuitBox* box)
{
    if (!box->box) return;
    for (int32_t i = 0; i < static_cast<int32_t>(LABELS); i++)
        prmSetSlotColour(box->box, LABELSLOT + i, i == box->selection ? 1 : 0);
    if (!box->cursor) return;
    PrmInstance* instance = PRM_instance(box->box);
    int32_t reference = MENU_BUTTONSUBPRIM + box->selection;
    if (prmFindSubPrim(instance, reference)) {
        // The position packs x in the low 16 bits and y in the high 16: 0x00640032 puts the cursor
        // at x 50, y 100.
        int32_t position = prmGetSubPrimPosition(instance, reference);
        box->cursor->x = static_cast<int16_t>(position & 0xFFFF);
        box->cursor->y = static_cast<int16_t>(position >> 16);
    }
    OBJ_show(box->cursor);
}

int32_t buttonenter(int32_t, int32_t, intptr_t value)
{
    if (shown) choose(shown, static_cast<int32_t>(value));
    return 1;
}

int32_t buttonpress(int32_t, int32_t, intptr_t value)
{
    if (!shown) return 1;
    // The pressed button becomes the selection before confirmed is set, so the loop's answer is
    // the button clicked, even if another was highlighted.
    choose(shown, static_cast<int32_t>(value));
    shown->confirmed = true;
    return 2;
}

void installbuttons(QuitBox* box)
{
    if (!box->box) return;
    PrmInstance* instance = PRM_instance(box->box);
    for (int32_t i = 0; i < static_cast<int32_t>(LABELS); i++) {
        // A label whose sub-prim is absent gets no mouse handlers, but the keys can still choose
        // it.
        SubPrim* sub = prmFindSubPrim(instance, MENU_BUTTONSUBPRIM + i);
        if (!sub) continue;
        PrimOverride record;
        prmClearOverride(&record);
        record.enter = buttonenter;
        record.press = buttonpress;
        record.flags = PRM_ITEMENABLED;
        // The button's index, 0 QUIT or 1 CANCEL, which the handlers take as their value.
        record.value = i;
        for (uint32_t item = 0; item < sub->itemcount; item++)
            prmSetOverride(sub, static_cast<int32_t>(item), &record);
    }
}

// The lines of the box: the unsaved kind's (9 several, -1 none) and the
// profile's, or only the question.
void quitlines(int32_t kind, int32_t profile, const char** lines, char* kindline, size_t size)
{
    // At most LINES entries are written and the unused ones stay null. Kind 9 with a profile fills
    // all four: the opening, "LEAGUE INFORMATION", "AND PLAYBOOK PROFILE DATA." and the question.
    // Kind -1 without a profile gives one line. The kind's line is built in the caller's kindline
    // buffer, which must therefore outlive the box.
    uint32_t n = 0;
    if (kind >= 0 || profile) {
        lines[n++] = "YOU MAY HAVE UNSAVED ";
        if (kind >= 0) {
            const char* name = kind == SEVERAL ? "LEAGUE" : FE_kindname(kind);
            std::snprintf(kindline, size, "%s INFORMATION%s", name, profile ? "" : ".");
            lines[n++] = kindline;
        }
        if (profile) lines[n++] = kind >= 0 ? "AND PLAYBOOK PROFILE DATA." : "PLAYBOOK PROFILE DATA.";
        lines[n++] = "ARE YOU SURE YOU WANT TO QUIT?";
    } else {
        lines[n++] = "QUIT THE GAME?";
    }
}

// Without the front end's controls or prims the host's box asks.
int32_t hostquitbox(const char* const* lines)
{
    // Joins the lines up to the first null one into a single string, cut to fit the buffer.
    char text[160] = {};
    for (uint32_t i = 0; i < LINES && lines[i]; i++)
        std::snprintf(text + std::strlen(text), sizeof text - std::strlen(text), "%s%s", i ? " " : "", lines[i]);
    MessageBoxSpec box;
    MENU_clearmessagebox(&box);
    box.lines[0] = text;
    box.buttons[0] = "QUIT";
    box.buttons[1] = "CANCEL";
    box.flags = 1;
    // Any result other than the first button counts as CANCEL.
    return MENU_messagebox(&box) == QUIT ? QUIT : CANCEL;
}

} // namespace

int32_t FE_quitbox(int32_t kind, int32_t profile)
{
    QuitBox box;
    char kindline[48] = {};
    quitlines(kind, profile, box.texts, kindline, sizeof kindline);
    // The lines must be ready by now because the fallback uses them; the two labels matter only to
    // the box built below.
    if (!UI_hascontrols() || !prmPrimsLoaded()) return hostquitbox(box.texts);
    box.texts[LINES] = "QUIT";
    box.texts[LINES + 1] = "CANCEL";

    Control* focus = UI_dropfocus();
    box.view = VIEW_create(MENU_BOXVIEWPRIORITY, MENU_BOXVIEWLOG2BUCKETS);
    box.layer = OBJ_createlayer(0, 0, nullptr);
    if (box.view) {
        VIEW_setposition(box.view, 0, 0);
        VIEW_setsize(box.view, static_cast<uint16_t>(DISP_width()), static_cast<uint16_t>(DISP_height()));
        VIEW_activate(box.view);
        VIEW_setdisplaylayer(box.view, box.layer);
    }
    box.backdrop = prim(box.layer, BACKDROPPRIM, nullptr, MENU_BACKDROPDEPTH);
    box.box = prim(box.layer, BOXPRIM, &box.strings, MENU_BOXDEPTH);
    box.cursor = prim(box.layer, CURSORPRIM, nullptr, MENU_CURSORDEPTH);
    if (box.cursor) OBJ_hide(box.cursor);

    MOUSE_clearhotspots();
    int32_t mode = MOUSE_contextmode();
    // A negative mode pushes no context, and the same test guards the pop at the end, so the two
    // stay paired.
    if (mode >= 0) MOUSE_pushcontext(1, mode);
    MOUSE_clearhotspots();
    // The previous pointer is kept and put back at the end, so a box opened over another returns
    // the handlers to the outer one.
    QuitBox* outer = shown;
    shown = &box;
    installbuttons(&box);
    UI_hidequitbutton(FE_quitbutton);
    showchoice(&box);

    FE_pollrefresh();
    int32_t answer = CANCEL;
    for (;;) {
        // A quit that comes from elsewhere ends the box; the program stops anyway.
        if (AppState == APP_QUIT) {
            answer = QUIT;
            break;
        }
        MENU_boxframe();
        uint8_t slot = SCREEN_inputcontroller();
        // 0xFF, which stands for every slot in a screen's record, is passed on as -1.
        int32_t code = UI_dispatch(slot == 0xFF ? -1 : slot, nullptr);
        // A mouse press overrides whatever code the dispatch returned and ends the box just as the
        // select key does.
        if (box.confirmed) code = UI_SELECT;
        if (code == UI_ESC) {
            answer = CANCEL;
            break;
        }
        // With two buttons, up and down both switch to the other one.
        if (code == UI_UP || code == UI_DOWN) choose(&box, box.selection == QUIT ? CANCEL : QUIT);
        showchoice(&box);
        if (code == UI_SELECT || code == UI_PAUSE) {
            answer = box.selection;
            break;
        }
    }
    if (InputEvent* first = UI_firstevent()) UI_removeevent(first);
    MENU_soundselect();
    // The box is a local, so shown must stop pointing at it before the function returns.
    shown = outer;
    // Objects go before their layer, and the layer before the view that displays it.
    for (DisplayObject* object : {box.cursor, box.box, box.backdrop})
        if (object) OBJ_destroy(box.layer, object);
    OBJ_destroylayer(box.layer);
    if (box.view) VIEW_destroy(box.view);
    if (focus) UI_setfocus(focus);
    if (mode >= 0) MOUSE_popcontext(mode);
    UI_showquitbutton(FE_quitbutton);
    return answer;
}

int32_t FE_quitrequest()
{
    // A request while one is asked waits for that answer.
    if (asking) return 0;
    // Nobody can be asked: the request stands.
    if (!prmPrimsLoaded() || MOUSE_context() == nullptr) {
        AppState = APP_QUIT;
        return 1;
    }
    asking = true;
    // Clears a quit state already set; otherwise the box's loop would see APP_QUIT on its first
    // pass and answer QUIT without asking.
    AppState = APP_RUNNING;
    bool replay = GAME_state.kind == GAMEKIND_REPLAY;
    if (!replay) CTRL_setmode(CTRL_MODEMENU);
    int32_t count = 0, kind = -1;
    for (int32_t k = 0; k < LEAGUEKINDS; k++)
        if (FE_hasunsaveddata(k) == 0) {
            FE_unsavedkinds[count++] = static_cast<int8_t>(k);
            kind = k;
        }
    // Ends the list after the kinds found. With kinds 1 and 3 unsaved it reads 1, 3, -1 and kind
    // becomes SEVERAL; with kind 1 alone, kind stays 1. Four kinds put the -1 at index 4.
    FE_unsavedkinds[count] = -1;
    if (count > 1) kind = SEVERAL;
    int32_t answer = FE_quitbox(kind, PROF_anyunsaved());
    // A quit that arrived from elsewhere while the box was open stands, whatever the answer.
    if (AppState != APP_QUIT) AppState = answer == 0 ? APP_QUIT : APP_RUNNING;
    if (GAME_moderecord.mode != FE_mode && !replay) CTRL_setmode(CTRL_MODEFIELD);
    asking = false;
    return AppState == APP_QUIT ? 1 : 0;
}
