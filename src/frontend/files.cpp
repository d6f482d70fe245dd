// The file screens: one descriptor for every save and load screen, given its
// title and offered kinds by five launchers; a command menu (the kind, SAVE
// NEW, OVERWRITE, LOAD, DELETE), the scrolling list of the chosen kind's files
// in the save folder and its free space, the commands carried out through the
// save-file kinds, and a poll that notices files added meanwhile.
#include "frontend/files.h"

#include "frontend/controls.h"
#include "frontend/ctrlselect.h"
#include "frontend/femode.h"
#include "frontend/feprims.h"
#include "frontend/filekinds.h"
#include "frontend/frontend.h"
#include "frontend/helpers.h"
#include "frontend/mainmenu.h"
#include "frontend/menu.h"
#include "frontend/toolkit.h"
#include "game/savedgame.h"
#include "game/setup.h"
#include "game/state.h"
#include "host/datetime.h"
#include "league/season.h"
#include "platform/app.h"
#include "platform/mode.h"
#include "platform/report.h"
#include "platform/save.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t WORKSLOTS = 181;
constexpr uint32_t SCREENFLAGS = 0x2200;
// The rows index items and the enable arrays, and FE_filesrun tests a range of them (ROWSAVENEW to
// ROWLOAD), so a change of order here must be made in items as well.
constexpr int32_t ROWKIND = 0, ROWSAVENEW = 1, ROWOVERWRITE = 2, ROWLOAD = 3, ROWDELETE = 4;
constexpr uint8_t ROWS = 5;
// Set or cleared on all five menu items by setsingle; the items are static, so the bit outlives a
// screen unless it is cleared.
constexpr uint8_t SINGLEKIND = 0x10; // the item-kind bit of a screen of one kind
// Both the rows visible at once and the cells laid out per column; cell() divides by it to find
// the column, so STARTS must stay spaced by the same amount.
constexpr uint8_t LISTROWS = 8;
constexpr uint8_t COLUMNS = 3;
// Counted in IDLE events, not in time: FE_filesrun looks at the save folder on the 15th, 30th,
// 45th and so on.
constexpr int32_t POLLEVERY = 15;
constexpr int32_t IDLE = 28;
// Values for GAME_setup.kind, a numbering apart from the file kinds: 9 here is a replay, while
// file kind 9 means every kind.
constexpr int16_t GAMEKIND_REPLAY = 9;
constexpr int16_t GAMEKIND_EXHIBITION = 8;
[[maybe_unused]] constexpr int32_t REPLAYSTARTED = 2;
// The replay's two team names: the name text of the game image's two team
// records (each 11,490 bytes from byte 1).
constexpr uint32_t TEAMNAMEAT = 2;
constexpr uint32_t TEAMRECORDBYTES = 11490;
constexpr uint32_t TEAMNAMEBYTES = 32;

// Indexed by file kind, so the order must follow the FE_KIND_ values, with the text for
// FE_KIND_ANY last. The menu choice and the "NO ... FILES." line both read it.
const char* const CHOICETEXTS[FE_KIND_ANY + 1] = {"SEASON",        "FRANCHISE",    "FANTASY DRAFT", "TOURNAMENT",
                                                  "GAME SETTINGS", "USER PROFILE", "REPLAY",        "EXHIBITION",
                                                  "CUSTOM TEAM",   "ALL"};

constexpr const char* HELP = "UP/DOWN = CHOOSE A COMMAND.|LEFT/RIGHT = CHANGE THE FILE TYPE.|"
                             "ENTER = SELECT THE COMMAND, THEN A FILE.|ESC = PREVIOUS MENU.";

// State of the one file screen, shared by all the launchers. prepare() fills kinds, count, first
// and mode before FE_filesopen runs, and FE_filesopen resets the session alone, so those four
// survive the opening.
struct FilesWork {
    DeviceSession session;
    int32_t kinds[FE_KIND_ANY + 1]; // offered, -1 ends
    int32_t count;
    // A file kind, not a position in kinds: FE_filesopen searches for it and falls back to
    // position 0 when it is not offered.
    int32_t first;
    // Which launcher opened the screen. It decides the name given to a new file, what happens
    // after a load, and whether ESC goes back or quits.
    int32_t mode;
    int32_t polls;
    uint8_t states[2];
    char freetext[24];
    char sizetext[24];
    char box[33];
    char box2[64];
};
FilesWork files = {};

// The command menu.
ChoiceEntry kindentries[FE_KIND_ANY + 1] = {};
// Count and current are filled in by FE_filesopen. Current is a position among the offered kinds;
// chosenkind() turns it into a file kind.
ChoiceSet kindset = {0, 0, kindentries};
MenuItem items[ROWS] = {{"FILE TYPE", UI_ITEMCHOICE, UI_ITEMNOCALL, &kindset, nullptr},
                        {"SAVE NEW", 0, UI_ITEMSKIP, nullptr, nullptr},
                        {"OVERWRITE", 0, UI_ITEMSKIP, nullptr, nullptr},
                        {"LOAD", 0, UI_ITEMSKIP, nullptr, nullptr},
                        {"DELETE", 0, UI_ITEMSKIP, nullptr, nullptr}};
const char* menutexts[FE_MENUSLOTS] = {};
MessageLines menustrings = {FE_MENUSLOTS, menutexts};
MenuSpec menuspec = {
    UI_MENUTWOCOLUMNS | UI_MENUSOUNDS, 0, nullptr, 0, FE_FIRSTSLOT, FE_secondslot(ROWS), ROWS, ROWS, items, nullptr};
OptionList options = {};
const OptionListSpec OPTIONS = {
    &options, &menuspec, &menustrings, FE_PRIM_FILESMENU, FE_PRIM_FILESBAR, {FE_PRIM_MENUPOPUP, -1}, MENU_SLIDENONE};

// The file list.
const char* celltexts[FE_FILESCELLS] = {};
MessageLines cellstrings = {FE_FILESCELLS, celltexts};
char cellbuffers[FE_FILESCELLS][FE_FILESCELLCHARS] = {};
ScrollList list = {};

// Finds the column from the cell index, as the cells run column by column, eight to a column:
// offsets 0-7 from the first cell are the name, 8-15 the kind, 16-23 the size. An offset of 17
// gives 17 / 8 = 2, the size.
void cell(int32_t row, void* out, intptr_t, int32_t index)
{
    int32_t column = (index - FE_FILESFIRSTCELL) / LISTROWS;
    FE_filescell(row, column, static_cast<char*>(out), &files);
}
const ListDrawRoutine DRAW[COLUMNS] = {cell, cell, cell};
const uint8_t WIDTHS[COLUMNS] = {FE_FILESCELLCHARS, FE_FILESCELLCHARS, FE_FILESCELLCHARS};
const uint8_t STARTS[COLUMNS] = {FE_FILESFIRSTCELL, FE_FILESFIRSTCELL + LISTROWS, FE_FILESFIRSTCELL + 2 * LISTROWS};
// Moving through the files changes nothing else on the screen; filecommand() reads the row from
// the list state when ENTER is pressed.
void rowmoved(DisplayObject*, int32_t, intptr_t) {}

// The kind the menu shows. With nothing offered (count 0, as when save and exit finds no unsaved
// kind) it is FE_KIND_ANY, so kinds is not read past its end marker.
int32_t chosenkind()
{
    int32_t index = kindset.current;
    return index < files.count ? files.kinds[index] : FE_KIND_ANY;
}

bool deviceproblem()
{
    return files.session.status == SAVE_NODEVICE || files.session.status == SAVE_DAMAGED;
}

// Counts nothing while the device is missing or damaged, so the list then shrinks to its one
// message row and FE_filesenabled sees no files.
int32_t filesofkind(int32_t kind)
{
    if (deviceproblem()) return 0;
    return SAVE_countfiles(&files.session, kind);
}

bool frontend()
{
    return GAME_moderecord.mode == FE_mode;
}

void showspace()
{
    // The block size is divided down to KB first, so the product is already in the unit
    // FE_freespacetext expects.
    uint32_t kb = SAVE_freeblocks() * (SAVE_BLOCKBYTES / 1024);
    FE_freespacetext(kb, files.freetext, sizeof files.freetext);
    // The size shown is that of the league image while a league is active, otherwise that of the
    // settings image; it does not follow the kind chosen in the menu.
    int16_t slot = SEAS_activeleague() ? FE_saveslots[FE_KIND_SEASON] : FE_saveslots[FE_KIND_SETTINGS];
    if (deviceproblem())
        std::snprintf(files.sizetext, sizeof files.sizetext, "---");
    else
        std::snprintf(files.sizetext, sizeof files.sizetext, "%u BLOCKS", SAVE_imageblocks(slot));
    // Slots are numbered from 1 and the text array from 0, hence the - 1. The array keeps pointers
    // to the two buffers, so these must last as long as the menu does, which is why they live in
    // files.
    menutexts[FE_FILESFREESLOT - 1] = files.freetext;
    menutexts[FE_FILESSIZESLOT - 1] = files.sizetext;
    if (options.text) {
        prmReleaseSlot(options.text, FE_FILESFREESLOT);
        prmReleaseSlot(options.text, FE_FILESSIZESLOT);
    }
}

void showlist()
{
    int32_t rows = filesofkind(chosenkind());
    // An empty kind still gets one row, because FE_filescell writes its "no files" message into
    // row 0.
    MENU_setlistrows(&list, rows > 0 ? rows : 1, COLUMNS);
    if (ListState* state = MENU_liststate(&list)) UI_listdraw(state);
}

// Release and read the list again under the busy overlay, then show it all.
void refresh()
{
    FE_openoverlay();
    FE_frame();
    // The old list is released before the status is read and a new list made; the new count and
    // flags then describe what was just read. Indexes found before a refresh may no longer fit the
    // list after it, so callers look theirs up first.
    if (files.session.flags & SAVE_SESSIONLIST) SAVE_closedevice(&files.session);
    SAVE_updatestatus(&files.session);
    if (!deviceproblem()) {
        files.session.filecount = SAVE_listfiles();
        files.session.flags |= SAVE_SESSIONLIST | SAVE_SESSIONOPEN;
    }
    FE_closeoverlay();
    // Taken after the listing, so that the next poll compares against the state just shown and
    // does not refresh again for the same change.
    SAVE_updatestamp(&files.session);
    showspace();
    showlist();
}

// "%s V %s, %s" of the replay's teams and the date, upper case, its last
// character (the date's newline) dropped.
void replayname(char* out)
{
    // One byte longer than the copied name and zeroed, so a name that fills all 32 bytes is still
    // terminated. The second name starts at 2 + 11490 = 11492. Without a replay image both names
    // stay empty.
    char teams[2][TEAMNAMEBYTES + 1] = {};
    if (const uint8_t* replay = SAVE_chunkdata("IRSV", FE_saveslots[FE_KIND_REPLAY]))
        for (uint32_t t = 0; t < 2; t++)
            std::memcpy(teams[t], replay + TEAMNAMEAT + t * TEAMRECORDBYTES, TEAMNAMEBYTES);
    char date[HOST_DATETIMECHARS];
    HOST_datetimetext(date);
    char text[SAVE_NAMECHARS];
    std::snprintf(text, sizeof text, "%s V %s, %s", teams[0], teams[1], date);
    size_t n = std::strlen(text);
    if (n) text[n - 1] = 0;
    // The date brings in characters that a file name may not hold, such as the colons of a time;
    // the filter turns them into '-' and cuts the name to the allowed length.
    FE_filtername(text, out);
}

// Carries on after a load. A saved game in memory is tested first and wins over the kind and the
// screen's mode; only the exhibition kind has to be set by hand here, and that must happen before
// the teams are restored and the game started.
void loaded(int32_t kind)
{
    if (GAME_savedgamepresent()) {
        if (kind == FE_KIND_SAVEDGAME) GAME_setup.kind = GAMEKIND_EXHIBITION;
        GAME_restoresavedteams();
        FE_startsavedgame();
        return;
    }
    if ((kind == FE_KIND_REPLAY || files.mode == FE_FILESREPLAY) && frontend()) {
        // The screens end and the front end's teardown shows the replay in a
        // game started for it.
        GAME_setup.kind = GAMEKIND_REPLAY;
        SCREEN_push(nullptr);
    } else if (kind == FE_KIND_REPLAY || files.mode == FE_FILESREPLAY) {
        APP_report("FE_filesrun: a replay was loaded; the screen stays until the replay viewer exists\n");
    }
}

// Carries out a command chosen in the menu. SAVE NEW needs no file and runs at once; the other
// commands move the focus to the list, and the menu's cursor row, which stays where it is,
// remembers the command until filecommand() receives it.
void command(int32_t row)
{
    if (files.session.status == SAVE_NODEVICE) return;
    // The refresh reads the device status again, so the command goes on with the current state.
    if (files.session.status == SAVE_DAMAGED) refresh();
    int32_t kind = chosenkind();
    if (row == ROWSAVENEW) {
        char name[SAVE_NAMECHARS];
        // A null name makes FE_savefile use the kind's default name; the replay screen passes one
        // built from the teams and the date instead.
        const char* given = nullptr;
        if (files.mode == FE_FILESREPLAY) {
            replayname(name);
            given = name;
        }
        FE_savefile(&files.session, kind, given, -1);
        refresh();
        return;
    }
    // The list takes the focus; ENTER on a file carries the command out.
    if (list.list) UI_setfocus(list.list);
}

// Carries out the menu's command on the file under the list cursor. The cursor gives a position
// among the files of the chosen kind, which FE_findfile turns into an index in the whole list:
// first row 5 and cursor row 2 ask for n = 7, the eighth file of that kind. On the message row of
// an empty list the index is negative, and the focus just returns to the menu.
void filecommand(int32_t row)
{
    ListState* state = MENU_liststate(&list);
    int32_t r = state ? state->firstrow + state->cursorrow : 0;
    int32_t kind = chosenkind();
    int32_t index = FE_findfile(&files.session, kind, r);
    if (index >= 0) {
        if (row == ROWOVERWRITE) {
            FE_savefile(&files.session, kind, nullptr, index);
        } else if (row == ROWLOAD) {
            // Asked for each file, since the chosen kind may be FE_KIND_ANY, and before the load,
            // while the index still fits the list.
            int32_t filekind = FE_filekindat(&files.session, index);
            if (FE_loadfile(&files.session, index) != FE_FILEFAILED) loaded(filekind);
        } else if (row == ROWDELETE) {
            MessageBoxSpec box;
            MENU_clearmessagebox(&box);
            box.lines[0] = "DO YOU REALLY WANT TO";
            box.lines[1] = "DELETE THIS FILE?";
            box.buttons[0] = "CONTINUE";
            box.buttons[1] = "CANCEL";
            box.flags = 1;
            // Button 0 is CONTINUE; any other answer leaves the file alone.
            if (MENU_messagebox(&box) == 0) SAVE_deletefile(SAVE_fileentry(index));
        }
        // Read again after the command whatever its outcome, so that rows, free space and file
        // count match the folder before the next choice.
        refresh();
    }
    if (options.menu && SCREEN_manager) UI_setfocus(options.menu);
}

void setsingle(uint8_t on)
{
    for (MenuItem& item : items)
        item.kind = static_cast<uint8_t>(on ? item.kind | SINGLEKIND : item.kind & ~SINGLEKIND);
}

// Copies the offered kinds up to the -1 and ends the copy with its own -1. The longest list passed
// here has seven kinds, so the end marker fits in the ten places.
void prepare(const int32_t* kinds, int32_t first, int32_t mode)
{
    files.count = 0;
    for (; kinds[files.count] >= 0 && files.count < FE_KIND_ANY + 1; files.count++)
        files.kinds[files.count] = kinds[files.count];
    files.kinds[files.count] = -1;
    files.first = first;
    files.mode = mode;
}

// One descriptor serves all five launchers. launch() rewrites its enter routine and title, so it
// describes the latest launch, and a pointer to it handed out earlier sees the change too.
ScreenDescriptor filesscreen = {nullptr, FE_filesrun, FE_filesexit, HELP, "GAMEinfo", nullptr, SCREEN_DEFAULTBACKDROP,
                                0xFF,    0,           SCREENFLAGS};

void launch(void (*enter)(void*), const char* title, bool push)
{
    filesscreen.enter = enter;
    filesscreen.title = title;
    if (push) SCREEN_push(&filesscreen);
}

void entergameinfo(void* work)
{
    // The order is that of the FILE TYPE choice: season, franchise, draft, tournament, saved game,
    // replay, then all. Settings, profiles and custom teams have no entry of their own here.
    static const int32_t KINDS[] = {0, 1, 2, 3, 7, 6, FE_KIND_ANY, -1};
    prepare(KINDS, FE_KIND_ANY, FE_FILESGAMEINFO);
    FE_filesopen(work);
}
void entercustomteam(void* work)
{
    static const int32_t KINDS[] = {FE_KIND_CUSTOMTEAM, -1};
    prepare(KINDS, FE_KIND_CUSTOMTEAM, FE_FILESCUSTOMTEAM);
    FE_filesopen(work);
}
void entercontinuegame(void* work)
{
    static const int32_t KINDS[] = {FE_KIND_SAVEDGAME, -1};
    prepare(KINDS, FE_KIND_SAVEDGAME, FE_FILESCONTINUE);
    FE_filesopen(work);
}
void enterinstantreplay(void* work)
{
    static const int32_t KINDS[] = {FE_KIND_REPLAY, FE_KIND_ANY, -1};
    prepare(KINDS, FE_KIND_REPLAY, FE_FILESREPLAY);
    FE_filesopen(work);
}
void entersaveandexit(void* work)
{
    // Takes at most four unsaved kinds and then the -1, within the six places. Unsaved kinds 0, 4,
    // -1 offer SEASON and GAME SETTINGS and open on SEASON; an empty list leaves a count of 0,
    // which chosenkind() reads as all kinds.
    int32_t kinds[6] = {};
    int32_t n = 0;
    for (int8_t kind : FE_unsavedkinds) {
        if (kind < 0 || n >= 4) break;
        kinds[n++] = kind;
    }
    kinds[n] = -1;
    prepare(kinds, n ? kinds[0] : FE_KIND_ANY, FE_FILESSAVEANDEXIT);
    FE_filesopen(work);
}

} // namespace

// Picks the unit that keeps the number to four digits, rounding down: 9999 gives "9999 KB", 10000
// gives 10000 / 1024 = "9 MB", and 10000000 gives 10000000 / 1048576 = "9 GB".
void FE_freespacetext(uint32_t kb, char* out, uint32_t size)
{
    if (kb <= 9999)
        std::snprintf(out, size, "%u KB", kb);
    else if (kb <= 9999999)
        std::snprintf(out, size, "%u MB", kb / 1024);
    else
        std::snprintf(out, size, "%u GB", kb / 1048576);
}

int32_t FE_filesgameinfo()
{
    launch(entergameinfo, "GAMEinfo", true);
    return SCREEN_HANDLED;
}

int32_t FE_filescustomteam()
{
    launch(entercustomteam, "CUSTOMteam", true);
    return SCREEN_HANDLED;
}

int32_t FE_filescontinuegame()
{
    launch(entercontinuegame, "CONTINUEgame", true);
    return SCREEN_HANDLED;
}

int32_t FE_filesinstantreplay()
{
    launch(enterinstantreplay, "INSTANTreplay", true);
    return SCREEN_HANDLED;
}

int32_t FE_filessaveandexit()
{
    launch(entersaveandexit, "SAVEandEXIT", true);
    return SCREEN_HANDLED;
}

// Sets the descriptor up without pushing it; the caller gets the pointer and does the showing.
// Another launch before then would replace its title and enter routine.
const ScreenDescriptor* FE_saveandexitscreen()
{
    launch(entersaveandexit, "SAVEandEXIT", false);
    return &filesscreen;
}

const ScreenDescriptor* FE_filesscreen()
{
    return &filesscreen;
}

// Builds the screen from what prepare() stored, so it must run after it. The session is opened
// first because the list's row count comes from it, and the choice set is filled before the menu
// is created and before chosenkind() is asked.
void FE_filesopen(void* work)
{
    options = {};
    list = {};
    FE_frame();
    FE_frame();
    files.session = {};
    SAVE_opendevice(&files.session, 1);
    SAVE_pollchange(&files.session);
    MENU_initslots(static_cast<intptr_t*>(work), WORKSLOTS);
    files.states[0] = files.states[1] = 0;
    files.polls = 0;
    int32_t chosen = 0;
    for (int32_t i = 0; i < files.count; i++) {
        kindentries[i] = {CHOICETEXTS[files.kinds[i]], files.kinds[i]};
        if (files.kinds[i] == files.first) chosen = i;
    }
    kindset.count = static_cast<uint8_t>(files.count);
    kindset.current = static_cast<uint8_t>(chosen);
    // With one kind on offer there is nothing to change on the FILE TYPE row, so the items get the
    // single-kind bit; FE_filesexit takes it off for the next launch.
    setsingle(files.count == 1);
    menuspec.selected = &items[ROWKIND];
    MENU_createoptionlist(&OPTIONS);

    ScrollListSpec record = {};
    record.cells = &cellstrings;
    record.textprim = FE_PRIM_FILESLIST;
    record.cursorbarprim = FE_PRIM_FILESLISTBAR;
    record.visiblerows = LISTROWS;
    int32_t rows = filesofkind(chosenkind());
    record.rows = static_cast<uint16_t>(rows > 0 ? rows : 1);
    record.columns = COLUMNS;
    record.widths = WIDTHS;
    record.cellstarts = STARTS;
    record.draw = DRAW;
    record.rowroutine = rowmoved;
    record.cursorstyle = 1;
    record.arrowset = 0;
    record.headerslot = UI_NOHEADER;
    // The cell texts must point at their buffers before the list is created from them; drawing
    // later rewrites the buffers in place.
    for (uint32_t i = 0; i < FE_FILESCELLS; i++)
        celltexts[i] = cellbuffers[i];
    MENU_createscrolllist(&record, &list);
    showspace();
    if (options.menu) UI_setfocus(options.menu);
    // Last, as it needs both the created menu and the opened session to decide which commands are
    // enabled.
    FE_filesbuttons(&files);
}

int32_t FE_filesrun(void*, Control* focus, int32_t event)
{
    // The shared handling runs first, and the focus is read after it, so the cases below act on
    // the focus as that handling left it.
    MENU_optionscrollevent(&options, &list, event);
    bool onmenu = UI_focus() == options.menu;
    switch (event) {
    case UI_SELECT:
        if (!onmenu) {
            // ENTER in the list: the menu's cursor still rests on the command that sent the focus
            // here.
            filecommand(UI_menucursorrow(options.menu));
            break;
        }
        // SAVE NEW, OVERWRITE and LOAD are turned away for profiles with a box; DELETE is outside
        // the range and goes on to command().
        if (chosenkind() == FE_KIND_PROFILE && UI_menucursorrow(options.menu) >= ROWSAVENEW &&
            UI_menucursorrow(options.menu) <= ROWLOAD) {
            MessageBoxSpec box;
            MENU_clearmessagebox(&box);
            box.lines[0] = "PLEASE USE USER PROFILE MENU";
            box.lines[1] = "TO ACCESS USER PROFILES.";
            box.buttons[0] = "CONTINUE";
            MENU_messagebox(&box);
        } else if (UI_menucursorrow(options.menu) != ROWKIND) {
            command(UI_menucursorrow(options.menu));
        }
        break;
    case UI_ESC:
    case UI_PAUSE:
        // ESC steps back one level at a time: from the list to the menu, and from the menu out of
        // the screen.
        if (onmenu) {
            if (files.mode == FE_FILESSAVEANDEXIT) {
                // The quit was asked for already: the program ends as a
                // confirmed quit does, after the front end is torn down.
                AppState = APP_QUIT;
            } else {
                MENU_soundselect();
                FE_back();
            }
        } else {
            MENU_soundselect();
            if (options.menu) UI_setfocus(options.menu);
            MENU_listcursoroff(&list);
        }
        break;
    case UI_SCREENREADY:
        if (!onmenu) break;
        MENU_listcursoroff(&list);
        break;
    case IDLE:
        if (++files.polls % POLLEVERY == 0) {
            // Kept before the updates, which overwrite both fields in the session. The folder is
            // listed only when status and stamp are unchanged; a different file count then still
            // brings a refresh.
            uint8_t before = files.session.stamp;
            uint8_t status = files.session.status;
            SAVE_updatestatus(&files.session);
            SAVE_updatestamp(&files.session);
            if (status != files.session.status || before != files.session.stamp ||
                SAVE_listfiles() != files.session.filecount)
                refresh();
        }
        break;
    case UI_POPUPCHOICE:
    case UI_CHOICEPREVIOUS:
    case UI_CHOICENEXT:
        // The chosen kind has changed, so the list takes its new row count and is drawn again.
        showspace();
        showlist();
        break;
    default:
        break;
    }
    (void)focus;
    // Enabled commands depend on the kind, the files and the device, any of which the event may
    // have changed, so they are worked out again after it.
    if (event != UI_SCREENENTERED) FE_filesbuttons(&files);
    return SCREEN_HANDLED;
}

void FE_filesexit(void*)
{
    MENU_freescrolllist(&list);
    MENU_freeoptionlist(&options);
    FE_closedevice(&files.session);
    setsingle(0);
}

void FE_filesbuttons(void*)
{
    Control* menu = options.menu;
    if (!menu) return;
    int32_t kind = chosenkind();
    bool enable[ROWS];
    // Works out all rows first, then touches only those whose state differs from the menu's.
    FE_filesenabled(kind, filesofkind(kind), deviceproblem(), SAVE_hassettings(&files.session), frontend(), enable);
    for (int32_t row = 0; row < ROWS; row++)
        if (UI_menuitemenabled(menu, &items[row]) != (enable[row] ? 1 : 0))
            UI_menuenableitem(menu, &items[row], enable[row] ? 1 : 0);
    // While the list has the focus the cursor row is the pending command and must not move.
    // Otherwise a cursor on a disabled row goes to FILE TYPE: after the last replay is deleted,
    // DELETE is disabled and the cursor leaves it.
    if (UI_focus() != list.list || !list.list) {
        int32_t row = UI_menucursorrow(menu);
        if (row < 0 || row >= ROWS || !enable[row]) UI_menusetcursor(menu, &items[ROWKIND]);
    }
}

// Decides the rows from its arguments alone; enable must have room for five. Three season files
// enable everything, no season files leave just SAVE NEW, and ALL with files leaves DELETE,
// because saving and loading need a definite kind. The later tests only take rows away, so they
// must follow the general rule.
void FE_filesenabled(int32_t kind, int32_t count, bool problem, bool settings, bool frontend, bool* enable)
{
    bool any = kind == FE_KIND_ANY;
    enable[ROWKIND] = true;
    enable[ROWSAVENEW] = enable[ROWOVERWRITE] = enable[ROWLOAD] = enable[ROWDELETE] = false;
    if (count > 0) {
        enable[ROWSAVENEW] = enable[ROWOVERWRITE] = enable[ROWLOAD] = !any;
        enable[ROWDELETE] = true;
    } else {
        enable[ROWSAVENEW] = !any && !problem;
    }
    // The settings have one fixed file name, so once that file exists it can be overwritten but
    // not saved as new.
    if (kind == FE_KIND_SETTINGS && settings) enable[ROWSAVENEW] = false;
    if (kind == FE_KIND_REPLAY && frontend) enable[ROWSAVENEW] = enable[ROWOVERWRITE] = false;
    if (kind == FE_KIND_SAVEDGAME) enable[ROWSAVENEW] = enable[ROWOVERWRITE] = false;
}

// Returns 0 as well when the menu does not exist or the row is out of range.
int32_t FE_filescommandenabled(int32_t row)
{
    return options.menu && row >= 0 && row < ROWS ? UI_menuitemenabled(options.menu, &items[row]) : 0;
}

// Writes one cell, out holding FE_FILESCELLCHARS bytes. The text is emptied first, so rows past
// the last file come out blank; with no file at row 0, its first column carries the message.
void FE_filescell(int32_t row, int32_t column, char* out, void*)
{
    out[0] = 0;
    int32_t kind = chosenkind();
    int32_t index = deviceproblem() ? FE_NOFILE : FE_findfile(&files.session, kind, row);
    if (index < 0) {
        if (row != 0 || column != 0) return;
        // The device states come before the kind, since the count says nothing about the folder
        // then. A null text means a definite kind, named in the "NO ... FILES." line.
        const char* text = files.session.status == SAVE_NODEVICE  ? "INSERT CONTROLLER PAK."
                           : files.session.status == SAVE_DAMAGED ? "CONTROLLER PAK UNFORMATTED"
                           : kind == FE_KIND_ANY                  ? "NO FILES FOUND."
                                                                  : nullptr;
        if (text)
            std::snprintf(out, FE_FILESCELLCHARS, "%s", text);
        else
            std::snprintf(out, FE_FILESCELLCHARS, "NO %s FILES.", CHOICETEXTS[kind]);
        return;
    }
    const SaveFileEntry* entry = SAVE_fileentry(index);
    char text[SAVE_NAMECHARS];
    if (column == 0) {
        FE_filebasename(entry, text);
        std::snprintf(out, FE_FILESCELLCHARS, "%.28s", text);
    } else if (column == 1) {
        // 11 bytes hold the ten characters shown and the terminator.
        FE_filekindname(entry, text, 11);
        std::snprintf(out, FE_FILESCELLCHARS, "%.10s", text);
    } else {
        // Rounds up to whole KB: 1024 bytes give 1 KB, 1025 give 2 KB, and an empty file gives 0
        // KB.
        std::snprintf(out, FE_FILESCELLCHARS, "%u KB", entry->size / 1024 + (entry->size % 1024 ? 1 : 0));
    }
}

DeviceSession* FE_filessession()
{
    return &files.session;
}

int32_t FE_fileschosenkind()
{
    return chosenkind();
}
