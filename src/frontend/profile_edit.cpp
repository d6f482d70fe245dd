// "EDITprofile": a new profile's, or the current one's, user name, league
// team, playbook team and custom playbook switch; a changed playbook or team
// asks first, since it resets the profile's plays or its substitutions.
#include "frontend/controls.h"
#include "frontend/feprims.h"
#include "frontend/helpers.h"
#include "frontend/menu.h"
#include "frontend/menuctl.h"
#include "frontend/profilescreens.h"
#include "frontend/screen.h"
#include "frontend/textentry.h"
#include "frontend/toolkit.h"
#include "league/roster.h"
#include "plays/profile.h"

#include <cstdio>
#include <cstring>

namespace {

// Edits a working copy of the profile's settings and writes it back on leaving. enter fills the
// choice tables and loads the current profile's values, or defaults when none is current. The menu
// then changes the choice sets in place, while the text entry works directly on edit.name. run
// sends events to the menu unless a text entry is open, and lets a new team pull its playbook
// along. accept compares the sets with the profile, asks where a reset is due, stores the choices
// and picks the next screen.
constexpr uint32_t WORKSLOTS = 181;
constexpr uint8_t ROWS = 5;
// Indexes into items, so they must follow a change in the order of its rows. ROWNAME also counts
// as the offset from FE_FIRSTSLOT to the text slot the entry edits.
constexpr int32_t ROWNAME = 0, ROWBOOK = 2, ROWCUSTOM = 3;
constexpr uint32_t TEAMS = 30;
constexpr uint32_t NAMECHARS = 32;
constexpr char NAMEALPHABET[] = " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr char NONAME[] = "USER NAME";

constexpr const char* HELPNEW =
    "~G ~I = MOVE CURSOR.|~H ~J = CHANGE OPTION.|ENTER (ON NAME ENTRY) = EDIT NAME.|WHILE EDITING:|   ESC = CANCEL "
    "EDITING.|   ENTER = ACCEPT CHANGES.|ESC = ~9.|SPACEBAR = PROFILE OPTIONS.| |~2 OR ~3.@~4|   ~5|   NAME ENTRY = "
    "EDIT NAME.|   ~7 CANCEL EDITING, OR ~9.|   ~8 PROFILE OPTIONS.|   ~6| |~1 OR ~3.@~G ~I = MOVE CURSOR.|~H ~J = "
    "CHANGE OPTION.|BUT2 (ON NAME ENTRY) = EDIT NAME.|WHILE EDITING:|   BUT3 = CANCEL EDITING.|   BUT2 = ACCEPT "
    "CHANGES.|BUT3 = ~9.|START = PROFILE OPTIONS.| |~1 OR ~2.";
constexpr const char* HELPCURRENT =
    "~G ~I = MOVE CURSOR.|~H ~J = CHANGE OPTION.|ENTER (ON NAME ENTRY) = EDIT NAME.|WHILE EDITING:|   ESC = CANCEL "
    "EDITING.|   ENTER = ACCEPT CHANGES.|SPACEBAR, ESC = ~9.| |~2 OR ~3.@~4|   ~5|   NAME ENTRY = EDIT NAME.|   "
    "LEFT/~8 CANCEL EDITING OR ~9.|   ~6| |~1 OR ~3.@~G ~I = MOVE CURSOR.|~H ~J = CHANGE OPTION.|BUT2 (ON NAME "
    "ENTRY) = EDIT NAME.|WHILE EDITING:|   BUT3 = CANCEL EDITING.|   BUT2 = ACCEPT CHANGES.|START, BUT3 = ~9.| |~1 "
    "OR ~2.";

struct Edit {
    char name[13];
    // Both teamentries and bookentries point at these copies, so the buffers have to outlive the
    // menu.
    char teamnames[TEAMS][NAMECHARS];
    Control* entry;
    TextEntry desc;
    uint8_t team; // the team choice last seen
};
Edit edit = {};

ChoiceEntry teamentries[TEAMS] = {};
// Entry 0 is GLOBAL and entry t + 1 is team t's playbook, one off from teamentries: team 4 is
// entry 4 there and entry 5 here.
ChoiceEntry bookentries[TEAMS + 1] = {};
ChoiceEntry customentries[2] = {{"OFF", 0}, {"ON", 1}};
ChoiceSet teamset = {TEAMS, 0, teamentries};
ChoiceSet bookset = {TEAMS + 1, 1, bookentries};
ChoiceSet customset = {2, 0, customentries};

void nameaction(MenuItem*);
void continueaction(MenuItem*);

// The first row's text is the edit.name buffer itself, so redrawing the row is enough to show a
// new name.
MenuItem items[ROWS] = {{edit.name, 0, UI_ITEMSKIP, nullptr, nameaction},
                        {"TEAM", UI_ITEMCHOICE, UI_ITEMSKIP | UI_ITEMNOCALL, &teamset, nullptr},
                        {"PLAYBOOK", UI_ITEMCHOICE, UI_ITEMSKIP | UI_ITEMNOCALL, &bookset, nullptr},
                        {"CUSTOM PLAYBOOK", UI_ITEMCHOICE, UI_ITEMSKIP | UI_ITEMNOCALL, &customset, nullptr},
                        {"CONTINUE", 0, UI_ITEMSKIP, nullptr, continueaction}};
const char* texts[FE_MENUSLOTS] = {};
MessageLines strings = {FE_MENUSLOTS, texts};
MenuSpec shape = {
    UI_MENUTWOCOLUMNS | UI_MENUSOUNDS, 0, nullptr, 0, FE_FIRSTSLOT, FE_secondslot(ROWS), ROWS, ROWS, items, nullptr};
OptionList options = {};
const OptionListSpec OPTIONS = {
    &options, &shape, &strings, FE_PRIM_EDITPROFILE, FE_PRIM_EDITPROFILEBAR, {FE_PRIM_MENUPOPUP, -1}, MENU_SLIDENONE};

// Clears edit.entry, which lets run pass events to the menu again, then returns the focus. The
// name row is redrawn because its buffer may have changed under the entry.
void endediting()
{
    if (edit.entry && UI_present(edit.entry)) UI_removecontrol(edit.entry);
    edit.entry = nullptr;
    if (options.menu) {
        UI_setfocus(options.menu);
        UI_menuredrawitem(options.menu, &items[ROWNAME]);
    }
}

void nameaction(MenuItem*)
{
    if (edit.entry || !options.text) return;
    // The placeholder gives way to a single space, so the user need not erase it first. The test
    // is on the text alone, so a profile really named USER NAME starts blank too.
    if (std::strcmp(edit.name, NONAME) == 0) std::snprintf(edit.name, sizeof edit.name, " ");
    edit.desc = {};
    edit.desc.prim = options.text;
    edit.desc.alphabet = NAMEALPHABET;
    edit.desc.flags = UI_TEXTOWNSLOT;
    edit.entry = MENU_createtextentry(&edit.desc, FE_FIRSTSLOT + ROWNAME, edit.name, PROF_NAMELETTERS);
}

// The question a changed team or playbook asks: 0 CONTINUE, 1 CANCEL, -1 ESC.
int32_t askreset(const char* first, const char* second)
{
    MessageBoxSpec box;
    MENU_clearmessagebox(&box);
    // The finished line takes 34 characters and its terminator, which fits the 48 bytes.
    char third[48];
    std::snprintf(third, sizeof third, "%s CONTINUE?", "ARE YOU SURE YOU WANT TO");
    box.lines[0] = first;
    box.lines[1] = second;
    box.lines[2] = third;
    box.buttons[0] = "CONTINUE";
    box.buttons[1] = "CANCEL";
    box.flags = 1;
    return MENU_messagebox(&box);
}

// Reached from CONTINUE, from UI_PAUSE, and from ESC while a profile is current. ESC at a question
// returns with this screen still open; CANCEL goes back before the name is stored.
void accept()
{
    const uint8_t team = static_cast<uint8_t>(teamset.current);
    // Undoes the shift of bookentries: choice 0 becomes PROF_GLOBALBOOK and choice 5 becomes
    // playbook 4.
    const uint16_t book = bookset.current == 0 ? PROF_GLOBALBOOK : static_cast<uint16_t>(bookset.current - 1);
    const uint8_t custom = customset.current == 1 ? 1 : 0;
    if (PROF_hascurrent()) {
        if (PROF_customcount() != 0) PROF_setcustomflag(custom);
        // The playbook is compared first because its reset also covers a changed team. The
        // team-only branch below is therefore reached only with the playbook unchanged.
        if (book != PROF_curplaybook()) {
            int32_t answer =
                askreset(team == PROF_curteam() ? "SELECTING A NEW PLAYBOOK" : "SELECTING A NEW TEAM AND PLAYBOOK",
                         "WILL CAUSE YOUR PROFILE TO BE RESET.");
            if (answer < 0) return;
            if (answer == 1) {
                SCREEN_back();
                return;
            }
            // Read at the end of this method to choose between the options screen and going back.
            // The profile receives its new team and playbook before the plays are reset and the
            // scene is rebuilt.
            FE_scenestore = 1;
            PROF_setteam(team);
            PROF_setplaybook(book);
            PROF_setcustomflag(custom);
            PROF_resetplays();
            FE_scenetear(0);
            FE_sceneflags |= FE_SCENEDEPTH | FE_SCENERESET;
            FE_scenebuild(0);
        } else if (team != PROF_curteam()) {
            int32_t answer = askreset("SELECTING A NEW TEAM WILL CAUSE", "YOUR SUBSTITUTIONS TO BE RESET.");
            if (answer < 0) return;
            if (answer == 1) {
                SCREEN_back();
                return;
            }
            // A team change alone keeps the plays: neither PROF_resetplays nor FE_SCENERESET is
            // used here.
            FE_scenestore = 1;
            PROF_setteam(team);
            PROF_setcustomflag(custom);
            FE_scenetear(0);
            FE_sceneflags |= FE_SCENEDEPTH;
            FE_scenebuild(0);
        }
    } else {
        // The profile must exist before the setters below, which take no slot. The scene is only
        // flagged, since the options screen builds it on entry. The custom switch is not stored,
        // its row having been disabled for a new profile.
        PROF_new();
        FE_scenestore = 1;
        FE_sceneflags |= FE_SCENEDEPTH | FE_SCENERESET;
        PROF_setteam(team);
        PROF_setplaybook(book);
    }
    PROF_setname(edit.name);
    if (FE_scenestore)
        SCREEN_replace(&FE_profileoptionsscreen);
    else
        SCREEN_back();
}

void continueaction(MenuItem*)
{
    accept();
}

void enter(void* work)
{
    MENU_initslots(static_cast<intptr_t*>(work), WORKSLOTS);
    edit.entry = nullptr;
    bookentries[0] = {"GLOBAL", 0};
    for (uint32_t t = 0; t < TEAMS; t++) {
        std::snprintf(edit.teamnames[t], NAMECHARS, "%s", ROSTER_teamname(t));
        teamentries[t] = {edit.teamnames[t], static_cast<intptr_t>(t)};
        bookentries[t + 1] = {edit.teamnames[t], static_cast<intptr_t>(t + 1)};
    }
    const UserProfile* p = PROF_current();
    if (p) {
        // A team number outside the table falls back to 0, so the choice stays a valid index.
        teamset.current = static_cast<uint8_t>(PROF_curteam() < TEAMS ? PROF_curteam() : 0);
        const uint16_t book = PROF_curplaybook();
        // The inverse of the mapping in accept: playbook 6 selects entry 7, while PROF_GLOBALBOOK
        // and anything above it selects GLOBAL.
        bookset.current = static_cast<uint8_t>(book >= PROF_GLOBALBOOK ? 0 : book + 1);
        std::snprintf(edit.name, sizeof edit.name, "%.*s", static_cast<int>(PROF_NAMELETTERS), PROF_name(p));
        customset.current = PROF_customflag() ? 1 : 0;
        FE_editprofilescreen.help = HELPCURRENT;
    } else {
        teamset.current = 0;
        // Entry 1 is team 0's own playbook, matching the team chosen above.
        bookset.current = 1;
        std::snprintf(edit.name, sizeof edit.name, "%s", NONAME);
        customset.current = 0;
        FE_editprofilescreen.help = HELPNEW;
    }
    // Has to follow the choice set above. Otherwise the first event would look like a team change
    // and replace a profile's playbook with the team's own.
    edit.team = teamset.current;
    options = {};
    shape.selected = &items[ROWNAME];
    MENU_createoptionlist(&OPTIONS);
    if (options.menu) {
        // The switch can be changed only when a current profile has custom playbooks, the same
        // condition under which accept stores it directly.
        UI_menuenableitem(options.menu, &items[ROWCUSTOM], p && PROF_customcount() != 0 ? 1 : 0);
        UI_setfocus(options.menu);
    }
}

int32_t run(void*, Control* focus, int32_t event)
{
    const bool editing = edit.entry != nullptr;
    // While a name is edited no event goes further than this block, so the ESC that cancels the
    // entry cannot also accept the screen.
    if (editing) {
        // The entry ends on ENTER (its text kept) or ESC (its text restored).
        if (focus == edit.entry && (event == UI_SELECT || event == UI_ESC)) endediting();
        return SCREEN_HANDLED;
    }
    // The menu handles the event first, so a team it has just changed is noticed below in the same
    // call.
    MENU_optionlistevent(&options, event);
    // A newly chosen team brings its own playbook.
    if (teamset.current != edit.team) {
        edit.team = teamset.current;
        // Choosing team 7 selects playbook entry 8, replacing a playbook picked earlier. A
        // different playbook must therefore be chosen after the team.
        bookset.current = static_cast<uint8_t>(teamset.current + 1);
        if (options.menu) UI_menuredrawitem(options.menu, &items[ROWBOOK]);
    }
    switch (event) {
    case UI_ESC:
        // With a current profile ESC accepts, just as UI_PAUSE does. For a new one it leaves
        // before PROF_new has run, so no profile is created.
        if (PROF_hascurrent()) {
            accept();
        } else {
            MENU_soundselect();
            SCREEN_back();
        }
        break;
    case UI_PAUSE:
        accept();
        break;
    default:
        break;
    }
    return SCREEN_HANDLED;
}

void exitscreen(void*)
{
    // The entry draws through the option list's text, so it is removed before that list is freed.
    if (edit.entry && UI_present(edit.entry)) UI_removecontrol(edit.entry);
    edit.entry = nullptr;
    MENU_freeoptionlist(&options);
    options = {};
}

} // namespace

// Its help text follows whether a profile is current.
ScreenDescriptor FE_editprofilescreen = {
    enter, run, exitscreen, HELPNEW, "EDITprofile", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, SCREEN_ESCSTAYS};
