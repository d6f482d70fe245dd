// "PLAYBOOKprofile": the profiles in memory and the PLAYBOOK PROFILE files of
// the save folder; a menu action, then a source and (for SAVE and LOAD) a
// target chosen from the list, every replacement, deletion and removal asked
// first.
#include "frontend/controls.h"
#include "frontend/feprims.h"
#include "frontend/filekinds.h"
#include "frontend/files.h"
#include "frontend/helpers.h"
#include "frontend/menu.h"
#include "frontend/menuctl.h"
#include "frontend/profilescreens.h"
#include "frontend/screen.h"
#include "frontend/toolkit.h"
#include "platform/bytes.h"
#include "platform/save.h"
#include "plays/profile.h"

#include <cstdio>
#include <cstring>

namespace {

// Runs a small state machine over one menu and one scrolling list. menuaction records the action,
// shows files or profiles and moves the focus to the list; choose then handles ENTER on a row,
// either carrying out the action or switching to the target step. The shared state f decides what
// the list means: FE_profilelistrows and FE_profilelistcell work from its counts, step and
// showfiles, so these must be set before a redraw. tomenu ends an action by resetting the step,
// and refresh reads the device and counts again.
constexpr uint32_t WORKSLOTS = 181;
constexpr uint8_t ROWS = 5;
// These are both the row numbers of items and the values of f.action. menuaction gets them from a
// row's position, so the two orders must agree.
constexpr int32_t SAVE = 0, LOAD = 1, DELETE = 2, REMOVE = 3, EDIT = 4;
constexpr uint32_t CELLCHARS = 32;
constexpr uint32_t CELLS = FE_PROFILEROWS;
// The event on which run polls the device for changes.
constexpr int32_t IDLE = 28;

constexpr const char* HELP =
    "WHILE MENU:|   ~G ~I = MOVE CURSOR.|   ~H ~J = CHANGE OPTION.|   ENTER = SELECT OPTION.|OTHERWISE:|   ~G ~I = "
    "SCROLL PROFILES.|   ENTER = SELECT PROFILE.|ESC = CANCEL OR ~9.| |~2 OR ~3.@~4|   ~5|   ~13 PROFILES.|   ~7 "
    "CANCEL OR ~9.|   ~6|~11|   PROFILE = SELECT PROFILE.| |~1 OR ~3.@WHILE MENU:|   ~G ~I = MOVE CURSOR.|   ~H ~J = "
    "CHANGE OPTION.|   BUT2 = SELECT OPTION.|OTHERWISE:|   ~G ~I = SCROLL PROFILES.|   BUT2 = SELECT PROFILE.|BUT3 = "
    "CANCEL OR ~9.| |~1 OR ~2.";

struct Files {
    DeviceSession session;
    int32_t files;  // saved PLAYBOOK PROFILE files
    int32_t loaded; // profiles in memory
    int32_t action; // SAVE .. EDIT
    int32_t step;   // 0 the source, 1 the target
    // A profile slot for SAVE, but the position among the profile files for LOAD. DELETE, REMOVE
    // and EDIT act on the chosen row at once and do not set it.
    int32_t source; // the remembered source row
    bool showfiles; // the list shows the saved files
    char title[24];
    char device[24];
    char freetext[24];
    char sizetext[24];
};
Files f = {};

void menuaction(MenuItem* item);

MenuItem items[ROWS] = {{"SAVE PROFILE", 0, UI_ITEMSKIP, nullptr, menuaction},
                        {"LOAD PROFILE", 0, UI_ITEMSKIP, nullptr, menuaction},
                        {"DELETE PROFILE", 0, UI_ITEMSKIP, nullptr, menuaction},
                        {"REMOVE PROFILE", 0, UI_ITEMSKIP, nullptr, menuaction},
                        {"EDIT PROFILE", 0, UI_ITEMSKIP, nullptr, menuaction}};
const char* menutexts[FE_MENUSLOTS] = {};
MessageLines menustrings = {FE_MENUSLOTS, menutexts};
MenuSpec shape = {UI_MENUSOUNDS, 0, nullptr, 0, FE_FIRSTSLOT, FE_secondslot(ROWS), ROWS, ROWS, items, nullptr};
OptionList options = {};
const OptionListSpec OPTIONS = {
    &options,      &shape, &menustrings, FE_PRIM_PLAYBOOKPROFILE, FE_PRIM_PLAYBOOKPROFILEBAR, {FE_PRIM_MENUPOPUP, -1},
    MENU_SLIDENONE};

const char* celltexts[CELLS] = {};
char cellbuffers[CELLS][CELLCHARS] = {};
MessageLines cellstrings = {CELLS, celltexts};
ScrollList list = {};

// Adapts the list's draw call to FE_profilelistcell, which writes up to CELLCHARS bytes into out.
void cell(int32_t row, void* out, intptr_t, int32_t)
{
    FE_profilelistcell(row, static_cast<char*>(out));
}
const ListDrawRoutine DRAW[1] = {cell};
const uint8_t WIDTHS[1] = {CELLCHARS};
const uint8_t STARTS[1] = {1};
// Empty because nothing on this screen follows the cursor until ENTER is pressed.
void rowmoved(DisplayObject*, int32_t, intptr_t) {}

// Rules out just these two statuses; any other counts as usable.
bool usable()
{
    return f.session.status != SAVE_NODEVICE && f.session.status != SAVE_DAMAGED;
}

// The first list row that names a profile or file, after "NEW PROFILE" or
// "NEW FILE" in a target step.
int32_t newrows()
{
    if (f.step != 1) return 0;
    // A full memory offers no NEW PROFILE row, leaving replacement as the one way to load.
    if (f.action == LOAD && !f.showfiles) return f.loaded < static_cast<int32_t>(PROF_MAX) ? 1 : 0;
    if (f.action == SAVE && f.showfiles) return 1;
    return 0;
}

// Slots count from 1, so slot 3 is menutexts[2]. The pointer is stored, not the text, so callers
// must pass a buffer that lives on, such as those in f.
void setslot(uint8_t slot, const char* text)
{
    menutexts[slot - 1] = text;
    if (options.text) prmReleaseSlot(options.text, slot);
}

// Depends on f.showfiles and the session's status, so both must be up to date before the call.
void showinfo()
{
    std::snprintf(f.title, sizeof f.title, "%s", f.showfiles ? "SAVED PROFILES" : "LOADED PROFILES");
    SAVE_devicename(0, f.device);
    if (!usable())
        std::snprintf(f.freetext, sizeof f.freetext, "-");
    else
        FE_freespacetext(SAVE_freeblocks() * (SAVE_BLOCKBYTES / 1024), f.freetext, sizeof f.freetext);
    // The added 1023 rounds up to whole kilobytes: a sum of 2048 bytes shows as 2 KB and 2049 as 3
    // KB.
    std::snprintf(f.sizetext, sizeof f.sizetext, "%u KB", (SAVE_HEADERBYTES + 12 + PROF_BYTES + 1023) / 1024);
    setslot(FE_PROFILEINFOSLOT, f.title);
    setslot(FE_PROFILEINFOSLOT + 1, f.device);
    setslot(FE_PROFILEINFOSLOT + 2, f.freetext);
    setslot(FE_PROFILEINFOSLOT + 3, f.sizetext);
}

void showlist()
{
    int32_t rows = FE_profilelistrows();
    // An empty list still gets one row, in which FE_profilelistcell writes that nothing is saved
    // or loaded.
    MENU_setlistrows(&list, rows > 0 ? rows : 1, 1);
    if (ListState* state = MENU_liststate(&list)) UI_listdraw(state);
}

void enablerows()
{
    if (!options.menu) return;
    for (int32_t row = 0; row < ROWS; row++) {
        int32_t on = FE_profileactionenabled(row);
        // Touches a row only when its state differs. The comparison relies on
        // FE_profileactionenabled giving exactly 0 or 1.
        if (UI_menuitemenabled(options.menu, &items[row]) != on) UI_menuenableitem(options.menu, &items[row], on);
    }
}

// The file list and the counts read again, then everything shown.
void refresh()
{
    // A list already held is given up before a new one is read; the flag records whether there is
    // one.
    if (f.session.flags & SAVE_SESSIONLIST) SAVE_closedevice(&f.session);
    SAVE_updatestatus(&f.session);
    if (usable()) {
        f.session.filecount = SAVE_listfiles();
        f.session.flags |= SAVE_SESSIONLIST | SAVE_SESSIONOPEN;
    }
    SAVE_updatestamp(&f.session);
    // Without a usable device the count is 0, which disables LOAD and DELETE. Both counts must be
    // set before the list and the rows are brought up to date from them.
    f.files = usable() ? SAVE_countfiles(&f.session, FE_KIND_PROFILE) : 0;
    f.loaded = PROF_count();
    showinfo();
    showlist();
    enablerows();
}

// The step and showfiles are reset before refresh, which uses them for the title and the row
// count.
void tomenu()
{
    f.step = 0;
    f.showfiles = false;
    refresh();
    MENU_listcursoroff(&list);
    if (options.menu && SCREEN_manager) UI_setfocus(options.menu);
}

void menuaction(MenuItem* item)
{
    // The position within items is the action, so &items[2] gives DELETE. The item must be an
    // element of that array.
    int32_t action = static_cast<int32_t>(item - items);
    bool files = action == LOAD || action == DELETE;
    // With nothing to choose from, the focus stays on the menu.
    if ((files ? f.files : f.loaded) == 0) return;
    f.action = action;
    f.step = 0;
    f.showfiles = files;
    showinfo();
    showlist();
    // From here ENTER belongs to the list, and run passes it to choose.
    if (list.list) UI_setfocus(list.list);
}

// A question of three lines with CONTINUE and CANCEL: 0, 1, or -1 for ESC.
int32_t ask(const char* verb, const char* second, const char* third)
{
    // The longest verb used here, REPLACE, makes 32 characters, within the 48 bytes.
    char first[48];
    std::snprintf(first, sizeof first, "%s %s", "ARE YOU SURE YOU WANT TO", verb);
    MessageBoxSpec box;
    MENU_clearmessagebox(&box);
    box.lines[0] = first;
    box.lines[1] = second;
    box.lines[2] = third;
    box.buttons[0] = "CONTINUE";
    box.buttons[1] = "CANCEL";
    box.flags = 1;
    return MENU_messagebox(&box);
}

// There is just one button, so the answer is not looked at.
void tell(const char* first, const char* second)
{
    MessageBoxSpec box;
    MENU_clearmessagebox(&box);
    box.lines[0] = first;
    box.lines[1] = second;
    box.buttons[0] = "OK";
    MENU_messagebox(&box);
}

// n counts profile files only, and FE_findfile turns it into an index among the device's entries.
// The name stays empty if there is no such file.
void filename(int32_t n, char* out)
{
    out[0] = 0;
    int32_t index = FE_findfile(&f.session, FE_KIND_PROFILE, n);
    if (index >= 0) FE_filebasename(SAVE_fileentry(index), out);
}

// Whether the profile would be saved under the n-th file's own name.
bool samename(int32_t slot, int32_t n)
{
    const UserProfile* p = PROF_get(slot);
    int32_t index = FE_findfile(&f.session, FE_KIND_PROFILE, n);
    if (!p || index < 0) return false;
    // own has room for the longest case: a name of SAVE_NAMECHARS - 1 characters, the dot, a tag
    // of 7 and the terminator.
    char filtered[SAVE_NAMECHARS] = {}, tag[8] = {}, label[SAVE_NAMECHARS] = {}, own[SAVE_NAMECHARS + 8] = {};
    FE_filtername(PROF_name(p), filtered);
    FE_kindtag(tag, FE_KIND_PROFILE);
    std::snprintf(own, sizeof own, "%s.%s", filtered, tag);
    FE_filelabel(SAVE_fileentry(index), label);
    // Letter case is ignored, so names differing only in case count as the same file.
    return BYTES_iequal(own, label);
}

// A result other than these two gives no message here.
void loadinto(int32_t slot, int32_t file)
{
    int32_t result = PROF_load(&f.session, slot, file);
    if (result == FE_FILEDONE)
        tell("USER PROFILE", "LOADED CORRECTLY.");
    else if (result == PROF_DAMAGED)
        tell("LOAD FAILED. UNABLE TO", "READ FILE.");
}

// ENTER on the list; false while a question answered ESC keeps the step.
bool choose(int32_t row)
{
    // Takes the NEW row out of the count: with it present, row 3 is item 2. In a source step there
    // is none, and row is the item itself.
    const int32_t extra = newrows();
    const int32_t item = row - extra;
    char name[SAVE_NAMECHARS];
    char line[64];
    switch (f.action) {
    case SAVE:
        if (f.step == 0) {
            f.source = row;
            f.step = 1;
            // The list turns from profiles to files, and newrows now adds NEW FILE. Returning
            // false keeps the focus on the list for the target.
            f.showfiles = true;
            showinfo();
            showlist();
            return false;
        }
        if (row < extra) {
            // The index -1 stands for no existing file, as the NEW FILE row was chosen.
            PROF_save(&f.session, f.source, -1);
        } else if (samename(f.source, item)) {
            // The write goes over the file, whose own question asks first.
            PROF_save(&f.session, f.source, FE_findfile(&f.session, FE_KIND_PROFILE, item));
        } else {
            filename(item, name);
            const UserProfile* p = PROF_get(f.source);
            // At most 40 + 6 + 11 + 1 = 58 characters, so the line fits its 64 bytes.
            std::snprintf(line, sizeof line, "%.40s WITH %.11s?", name, p ? PROF_name(p) : "");
            int32_t answer = ask("REPLACE", line, nullptr);
            // ESC stays in the target step for another choice, whereas CANCEL falls through to the
            // return below and ends the action.
            if (answer < 0) return false;
            if (answer == 0) PROF_save(&f.session, f.source, FE_findfile(&f.session, FE_KIND_PROFILE, item));
        }
        return true;
    case LOAD:
        if (f.step == 0) {
            f.source = row;
            f.step = 1;
            f.showfiles = false;
            showinfo();
            showlist();
            return false;
        }
        if (row < extra) {
            // The slot just after the loaded profiles: with 3 in memory, slot 3.
            loadinto(PROF_count(), f.source);
        } else {
            filename(f.source, name);
            const UserProfile* p = PROF_get(item);
            std::snprintf(line, sizeof line, "%.11s WITH %.40s?", p ? PROF_name(p) : "", name);
            int32_t answer = ask("REPLACE", line, nullptr);
            if (answer < 0) return false;
            if (answer == 0) loadinto(item, f.source);
        }
        return true;
    case DELETE: {
        filename(row, name);
        int32_t answer = ask("DELETE", name, "FROM THE HARD DRIVE?");
        if (answer < 0) return false;
        int32_t index = FE_findfile(&f.session, FE_KIND_PROFILE, row);
        // A negative index means the file was not found, and nothing is deleted.
        if (answer == 0 && index >= 0) SAVE_deletefile(SAVE_fileentry(index));
        return true;
    }
    case REMOVE: {
        const UserProfile* p = PROF_get(row);
        // A row without a profile ends the action with no question.
        if (!p) return true;
        int32_t answer = ask("REMOVE", PROF_name(p), "FROM THE CURRENT PROFILES?");
        if (answer < 0) return false;
        if (answer == 0) PROF_remove(row);
        return true;
    }
    case EDIT:
        if (PROF_get(row)) {
            PROF_select(row);
            // Starts the editing with the flag clear; the edit screen goes back instead of
            // replacing itself until a change there sets it.
            FE_scenestore = 0;
            SCREEN_push(&FE_profileoptionsscreen);
        }
        return true;
    default:
        return true;
    }
}

void enter(void* work)
{
    MENU_initslots(static_cast<intptr_t*>(work), WORKSLOTS);
    f = {};
    SAVE_opendevice(&f.session, 1);
    // The result can be ignored because refresh below reads the list and the counts anyway.
    SAVE_pollchange(&f.session);
    options = {};
    list = {};
    shape.selected = &items[SAVE];
    MENU_createoptionlist(&OPTIONS);
    for (uint32_t i = 0; i < CELLS; i++) {
        cellbuffers[i][0] = 0;
        // The list works through these pointers, so they are set before it is created.
        celltexts[i] = cellbuffers[i];
    }
    ScrollListSpec layout = {};
    layout.cells = &cellstrings;
    layout.textprim = FE_PRIM_PROFILELIST;
    layout.cursorbarprim = FE_PRIM_PROFILELISTBAR;
    layout.visiblerows = FE_PROFILEROWS;
    // A starting value; showlist puts in the real number of rows.
    layout.rows = 1;
    layout.columns = 1;
    layout.widths = WIDTHS;
    layout.cellstarts = STARTS;
    layout.draw = DRAW;
    layout.rowroutine = rowmoved;
    layout.cursorstyle = 1;
    layout.arrowset = 0;
    layout.headerslot = UI_NOHEADER;
    MENU_createscrolllist(&layout, &list);
    // Comes after both controls exist, since it fills the list and enables the menu's rows.
    refresh();
    MENU_listcursoroff(&list);
    if (options.menu) UI_setfocus(options.menu);
}

int32_t run(void*, Control* focus, int32_t event)
{
    MENU_optionscrollevent(&options, &list, event);
    // Taken after the controls have seen the event, so it tells where the focus is now.
    const bool onmenu = UI_focus() == options.menu;
    switch (event) {
    case UI_SELECT:
        // The menu's actions have run already and given the list the focus:
        // only an ENTER the list itself took chooses a row.
        if (list.list && focus == list.list) {
            ListState* state = MENU_liststate(&list);
            // The cursor is relative to the visible part: first row 4 and cursor row 2 give list
            // row 6.
            int32_t row = state ? state->firstrow + state->cursorrow : 0;
            // EDIT also returns true but has pushed another screen, which must keep the focus;
            // hence the check of the current screen.
            if (choose(row) && SCREEN_current() == &FE_playbookprofilescreen) tomenu();
        }
        break;
    case UI_ESC:
    case UI_PAUSE:
        MENU_soundselect();
        // From the list, ESC drops the whole action, even in the target step; the source is not
        // offered again.
        if (onmenu) {
            SCREEN_back();
        } else {
            tomenu();
        }
        break;
    case UI_SCREENREADY:
        if (onmenu) MENU_listcursoroff(&list);
        break;
    case UI_SCREENRESUMED:
        // Profiles may have been changed or added while another screen was on top, so counts and
        // rows are read again.
        refresh();
        break;
    case IDLE:
        if (SAVE_pollchange(&f.session)) refresh();
        break;
    default:
        break;
    }
    return SCREEN_HANDLED;
}

void exitscreen(void*)
{
    // The list goes before the session is closed, because its file cells look names up through
    // that session.
    MENU_freescrolllist(&list);
    MENU_freeoptionlist(&options);
    FE_closedevice(&f.session);
    SAVE_closedevice(&f.session);
    list = {};
    options = {};
}

} // namespace

const ScreenDescriptor FE_playbookprofilescreen = {
    enter, run, exitscreen, HELP, "PLAYBOOKprofile", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, SCREEN_ESCSTAYS};

// Adds " (NS)" to a profile with unsaved changes. A size of 0 writes nothing, and a slot without a
// profile gives an empty text.
void FE_profilerowtext(int32_t slot, char* out, uint32_t size)
{
    const UserProfile* p = PROF_get(slot);
    if (!p) {
        if (size) out[0] = 0;
        return;
    }
    std::snprintf(out, size, "%s%s", PROF_name(p), PROF_isunsaved(slot) ? " (NS)" : "");
}

// Can be 0; showlist raises that to one row for the empty message.
int32_t FE_profilelistrows()
{
    return (f.showfiles ? f.files : f.loaded) + newrows();
}

void FE_profilelistcell(int32_t row, char* out)
{
    // Rows past the end of the data must come out blank, so the text starts empty.
    out[0] = 0;
    const int32_t extra = newrows();
    if (row < extra) {
        std::snprintf(out, CELLCHARS, "%s", f.showfiles ? "NEW FILE" : "NEW PROFILE");
        return;
    }
    const int32_t n = row - extra;
    if (f.showfiles) {
        if (f.files == 0) {
            if (row == 0) std::snprintf(out, CELLCHARS, "NO FILES SAVED");
            return;
        }
        char name[SAVE_NAMECHARS];
        filename(n, name);
        // Cut to 31 characters, which with the terminator fill the cell.
        std::snprintf(out, CELLCHARS, "%.31s", name);
    } else {
        if (f.loaded == 0) {
            if (row == 0) std::snprintf(out, CELLCHARS, "NO PROFILES LOADED");
            return;
        }
        FE_profilerowtext(n, out, CELLCHARS);
    }
}

int32_t FE_profileactionenabled(int32_t action)
{
    switch (action) {
    case SAVE:
        return f.loaded > 0 && usable();
    case LOAD:
    case DELETE:
        return f.files > 0 && usable();
    // These work on memory alone and stay available without a usable device.
    case REMOVE:
    case EDIT:
        return f.loaded > 0;
    default:
        return 0;
    }
}
