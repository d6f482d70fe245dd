// The practice set-up menu: the team, its playbook or a profile's, the unit
// practised, the defence and the play art, applied to the next practice
// game; and the quit box that stops a practice game.  No menu opens them.
#include "frontend/controls.h"
#include "frontend/feprims.h"
#include "frontend/helpers.h"
#include "frontend/menu.h"
#include "frontend/menuctl.h"
#include "frontend/screen.h"
#include "frontend/toolkit.h"
#include "game/pauseint.h"
#include "game/setup.h"
#include "game/state.h"
#include "game/team.h"
#include "input/ctrl.h"
#include "league/roster.h"
#include "plays/practice.h"
#include "plays/profile.h"

#include <cstdio>
#include <cstring>

namespace {

// Runs a screen of seven menu items through three callbacks: enter builds the choice texts and the
// option list, run handles each event, and leave frees the list and applies the choices. The
// choices live in static ChoiceSets, so they carry over from one opening to the next, except the
// unit, which goes back to offence. After each event handed to the list, follow() compares the
// team, profile and unit with what it last saw and adjusts the choices that depend on them.
// GAME_setup.teams holds NOTEAM while the menu is open; apply() then writes the chosen team, or
// ESC puts the saved teams back.
constexpr const char* HELP =
    "~G ~I = MOVE CURSOR.|~H ~J = CHANGE OPTION.|ENTER = SELECT OPTION.|ESC = PREVIOUS SCREEN.|SPACEBAR = START "
    "PRACTICE.| |~2 OR ~3.@~4|   ~5|   ~7 ~9.|   ~8 START PRACTICE.|   ~6| |~1 OR ~3.@~G ~I = MOVE CURSOR.|~H ~J = "
    "CHANGE OPTION.|BUT2 = SELECT OPTION.|BUT3 = PREVIOUS SCREEN.|START = START PRACTICE.| |~1 OR ~2.";
constexpr uint8_t JOINEDCHOICE = UI_ITEMCHOICE | UI_ITEMCHOICELABEL | UI_ITEMJOINED;
constexpr uint8_t TEAMS = PRACTICE_LEAGUETEAMS;
constexpr int16_t PRACTICESTADIUM = 120;
constexpr int16_t GAMEOVER = 7;
// Stands in both GAME_setup.teams entries from PRACTICE_preparemenu until apply() or ESC writes
// real ones.
constexpr uint16_t NOTEAM = 0xFFFF;
constexpr uint32_t LABELBYTES = 40;

// A joined choice text: the label, a zero, the choice.
struct JoinedText {
    char text[LABELBYTES];
};
// Builds the same layout as the literals in KINDS, with a zero between the two parts. For "TEAM",
// written is 4, so the choice starts at offset 5 and has 35 bytes, its own ending zero included; a
// longer choice is cut.
void join(JoinedText& out, const char* label, const char* choice)
{
    std::memset(out.text, 0, sizeof out.text);
    const int written = std::snprintf(out.text, sizeof out.text, "%s", label);
    // snprintf gives the length the label wanted, so this also catches a label that was cut. A
    // label of 39 characters or more leaves no room for a choice, and the text then holds the
    // label alone.
    if (written < 0 || static_cast<uint32_t>(written) + 1 >= sizeof out.text) return;
    std::snprintf(out.text + written + 1, sizeof out.text - static_cast<uint32_t>(written) - 1, "%s", choice);
}

// The entries keep pointers into these texts, so the texts must live as long as the menu does. The
// extra book is GLOBAL, at index TEAMS; the extra profile is NONE, at index 0.
JoinedText teamtexts[TEAMS], booktexts[TEAMS + 1], profiletexts[PROF_MAX + 1];
ChoiceEntry TEAMENTRIES[TEAMS], BOOKENTRIES[TEAMS + 1], PROFILEENTRIES[PROF_MAX + 1];
ChoiceEntry KINDS[4] = {
    {"CONTROL\0DEFENSE", 0}, {"CONTROL\0OFFENSE", 1}, {"CONTROL\0KICK RETURN", 2}, {"CONTROL\0KICK OFF", 3}};
ChoiceEntry DEFENCE[2] = {{"DEFENSE\0ON", 0}, {"DEFENSE\0OFF", 1}};
ChoiceEntry PLAYINFO[2] = {{"PLAY INFO\0ON", 1}, {"PLAY INFO\0OFF", 0}};
ChoiceSet teams = {TEAMS, 0, TEAMENTRIES};
ChoiceSet books = {TEAMS + 1, 0, BOOKENTRIES};
// Only NONE counts until enter() adds the profiles in memory.
ChoiceSet profiles = {1, 0, PROFILEENTRIES};
ChoiceSet kinds = {4, 1, KINDS};
ChoiceSet defence = {2, 0, DEFENCE};
ChoiceSet playinfo = {2, 0, PLAYINFO};

void start(MenuItem*);
// The order must match the enum below, because follow() and run() pick items by those indices, and
// ITEMS must equal the number of rows.
MenuItem items[] = {
    {"START PRACTICE", 0, 0, nullptr, start},           {"TEAM", JOINEDCHOICE, 0, &teams, nullptr},
    {"PLAYBOOK", JOINEDCHOICE, 0, &books, nullptr},     {"PROFILE", JOINEDCHOICE, 0, &profiles, nullptr},
    {"CONTROL", JOINEDCHOICE, 0, &kinds, nullptr},      {"DEFENSE", JOINEDCHOICE, 0, &defence, nullptr},
    {"PLAY INFO", JOINEDCHOICE, 0, &playinfo, nullptr},
};
constexpr uint8_t ITEMS = 7;
enum { STARTITEM, TEAMITEM, BOOKITEM, PROFILEITEM, KINDITEM, DEFENCEITEM, INFOITEM };

struct SetupMenu {
    const char* texts[FE_MENUSLOTS];
    MessageLines strings;
    MenuSpec shape;
    OptionList options;
    // GAME_setup.teams as it stood before the menu, put back on ESC and when a practice game is
    // quit.
    uint16_t savedteams[2];
    uint8_t shown[3]; // team, profile, kind as the enables last saw them
    bool escaped;
};
SetupMenu menu;

void redraw(int32_t item)
{
    UI_menuredrawitem(menu.options.menu, &items[item]);
}

// The choices that follow another: the team's own playbook while no profile
// is chosen, a profile's team and playbook (PLAYBOOK fixed then), DEFENSE
// only for the offence.
void follow()
{
    Control* list = menu.options.menu;
    const uint8_t team = teams.current, profile = profiles.current, kind = kinds.current;
    // The profile is tested before the team, so when both differ the profile decides. A profile
    // choice of n means memory slot n - 1, as choice 0 is NONE: choice 2 reads slot 1.
    if (profile != menu.shown[1]) {
        if (profile > 0) {
            books.current = static_cast<uint8_t>(PROF_getteam(profile - 1));
            const UserProfile* p = PROF_get(profile - 1);
            const uint8_t own = p != nullptr ? p->bytes[PROF_TEAMAT] : 0;
            // A team byte outside the list falls back to team 0, which keeps the choice inside
            // TEAMENTRIES.
            teams.current = own < TEAMS ? own : 0;
            redraw(TEAMITEM);
        }
        UI_menuenableitem(list, &items[BOOKITEM], profile == 0 ? 1 : 0);
        redraw(BOOKITEM);
    } else if (team != menu.shown[0] && profile == 0) {
        // Teams and playbooks are filled in the same order, so the team's index is also that of
        // its own book.
        books.current = team;
        redraw(BOOKITEM);
    }
    if (kind != menu.shown[2]) {
        // The item is about to be disabled, and apply() copies defence.current whatever the unit
        // is. Without this reset an OFF chosen for the offence would go along to a unit where the
        // user can't change it.
        if (kind != 1 && defence.current != 0) {
            defence.current = 0;
            redraw(DEFENCEITEM);
        }
        UI_menuenableitem(list, &items[DEFENCEITEM], kind == 1 ? 1 : 0);
    }
    // Read again rather than taken from the copies above, since a profile may just have changed
    // the team.
    menu.shown[0] = teams.current;
    menu.shown[1] = profiles.current;
    menu.shown[2] = kinds.current;
}

void apply()
{
    GameState& state = GAME_state;
    const uint8_t kind = kinds.current;
    state.stadium = PRACTICESTADIUM;
    // Units 2 and 3 are the kicks: they set the drill and drop the hold, while 0 and 1 do the
    // reverse.
    PRACTICE_values.kickdrill = kind >= 2 ? 1 : 0;
    GAME_practicehold = kind >= 2 ? 0 : 1;
    state.practicekind = PRACTICE_values.pendingkind = kind;
    // Both sides get the same team, so the practice is a team against itself.
    GAME_setup.teams[0] = GAME_setup.teams[1] = teams.current;
    PRACTICE_values.pendingbook = books.current;
    state.practicedefenceoff = PRACTICE_values.pendingdefenceoff = defence.current;
    state.practiceoffenceoff = 0;
    for (InGameTeam& team : GAME_teams) {
        team.bookteam = books.current;
        if (profiles.current > 0) {
            // Bit 0 says that profileslot counts; PROF_sidedepthmode looks at the slot only when
            // it is set. The profile's own book then replaces the one written above.
            team.profileflags = static_cast<uint16_t>(team.profileflags | 1u);
            team.profileslot = static_cast<uint16_t>(profiles.current - 1);
            team.bookteam = static_cast<int16_t>(PROF_getteam(profiles.current - 1));
        }
    }
    // current is a position, not the entry's value: ON stands first, so position 0 becomes 1.
    PRACTICE_values.playinfo = playinfo.current == 0 ? 1 : 0;
}

// Doesn't apply the choices itself: escaped stays false, so leave() does it. The item argument is
// unused, which lets run() call this for a key press as well.
void start(MenuItem*)
{
    MENU_soundselect();
    // The user's controller plays side 0 as the practice controller; no
    // controller is listed as a human side of the game.
    uint8_t user = SCREEN_inputcontroller();
    if (user >= CTRL_SLOTS) user = 0;
    // 0xFF is no side: PROF_bindsides passes over a controller whose side is above 1.
    std::memset(GAME_state.controllers, 0xFF, sizeof GAME_state.controllers);
    std::memset(GAME_state.activecontrollers, 0xFF, sizeof GAME_state.activecontrollers);
    GAME_state.controllers[user] = 0;
    GAME_state.practiceflag = 0;
    // The screens end; the front end's teardown starts the practice game.
    SCREEN_push(nullptr);
}

void enter(void*)
{
    PRACTICE_preparemenu();
    GAME_state.practiceeditor = 0;
    for (uint8_t team = 0; team < TEAMS; ++team) {
        join(teamtexts[team], "TEAM", ROSTER_teamname(team));
        join(booktexts[team], "PLAYBOOK", ROSTER_teamname(team));
        TEAMENTRIES[team] = {teamtexts[team].text, team};
        BOOKENTRIES[team] = {booktexts[team].text, team};
    }
    join(booktexts[TEAMS], "PLAYBOOK", "GLOBAL");
    BOOKENTRIES[TEAMS] = {booktexts[TEAMS].text, TEAMS};
    join(profiletexts[0], "PROFILE", "NONE");
    PROFILEENTRIES[0] = {profiletexts[0].text, 0};
    // The cap keeps the loop inside PROFILEENTRIES, which has room for NONE and PROF_MAX profiles.
    const int32_t count = PROF_count() < static_cast<int32_t>(PROF_MAX) ? PROF_count() : PROF_MAX;
    for (int32_t p = 0; p < count; ++p) {
        const UserProfile* profile = PROF_get(p);
        join(profiletexts[p + 1], "PROFILE", profile != nullptr ? PROF_name(profile) : "");
        PROFILEENTRIES[p + 1] = {profiletexts[p + 1].text, p + 1};
    }
    profiles.count = static_cast<uint8_t>(count + 1);
    // The choice is kept between openings, and the store may have shrunk since; a choice past the
    // end becomes NONE.
    if (profiles.current >= profiles.count) profiles.current = 0;
    for (const char*& text : menu.texts)
        text = nullptr;
    menu.strings = {FE_MENUSLOTS, menu.texts};
    menu.shape = {UI_MENUSOUNDS, 0,     nullptr, 0,        FE_FIRSTSLOT, FE_secondslot(FE_PAUSEROWS),
                  FE_PAUSEROWS,  ITEMS, items,   &items[0]};
    OptionListSpec shape = {&menu.options,    &menu.shape,         &menu.strings,
                            FE_PRIM_PAUSEBOX, FE_PRIM_PAUSEBOXBAR, {FE_PRIM_MENUPOPUP, -1},
                            MENU_SLIDENONE};
    MENU_createoptionlist(&shape);
    menu.escaped = false;
    menu.shown[0] = teams.current;
    // 0xFF matches no choice, so the first follow() sets the enables of PLAYBOOK and DEFENSE and
    // takes over the team and book of a profile still chosen.
    menu.shown[1] = 0xFF;
    menu.shown[2] = 0xFF;
    follow();
}

int32_t run(void*, Control*, int32_t event)
{
    if (event == UI_ESC) {
        // The screen manager goes back after it.
        menu.escaped = true;
        GAME_setup.teams[0] = menu.savedteams[0];
        GAME_setup.teams[1] = menu.savedteams[1];
        return SCREEN_HANDLED;
    }
    if (event == UI_PAUSE || event == UI_BUTTON8) {
        start(&items[STARTITEM]);
        return SCREEN_HANDLED;
    }
    const int32_t answer = MENU_optionlistevent(&menu.options, event);
    // The list may have changed any choice, so the dependent ones are brought into line after each
    // event.
    follow();
    return answer;
}

void leave(void*)
{
    MENU_freeoptionlist(&menu.options);
    if (!menu.escaped) apply();
}

ScreenDescriptor setupscreen = {enter, run, leave, HELP, "PRACTICEmenu", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, 0};

} // namespace

ScreenDescriptor* PRACTICE_menuscreen()
{
    return &setupscreen;
}

void PRACTICE_preparemenu()
{
    GAME_setup.kind = GAMEKIND_PRACTICE;
    GAME_state.kind = GAMEKIND_PRACTICE;
    GAME_state.practicekind = 1;
    kinds.current = 1;
    // The copies must be taken before the teams are overwritten below, or ESC would put back
    // NOTEAM.
    menu.savedteams[0] = GAME_setup.teams[0];
    menu.savedteams[1] = GAME_setup.teams[1];
    GAME_setup.teams[0] = GAME_setup.teams[1] = NOTEAM;
}

void PRACTICE_openmenu()
{
    SCREEN_push(&setupscreen);
}

// Returns 1 when the game is to end and 0 when it goes on.
int32_t PRACTICE_quit()
{
    MessageBoxSpec box;
    MENU_clearmessagebox(&box);
    box.lines[0] = "ARE YOU SURE YOU";
    box.lines[1] = "WANT TO QUIT?";
    box.buttons[0] = "YES";
    box.buttons[1] = "NO";
    box.flags = 1;
    // YES is button 0, so any other answer leaves the game as it is.
    if (MENU_messagebox(&box) != 0) return 0;
    GAME_state.period = GAMEOVER;
    GAME_setup.teams[0] = menu.savedteams[0];
    GAME_setup.teams[1] = menu.savedteams[1];
    SCREEN_push(nullptr);
    return 1;
}
