// The practice pause: resume (a new play when a practice value changed),
// re-spot the ball, the instant replay, and the values applied on the way
// out.
#include "frontend/controls.h"
#include "frontend/feprims.h"
#include "frontend/helpers.h"
#include "frontend/menuctl.h"
#include "frontend/screen.h"
#include "frontend/toolkit.h"
#include "game/pause.h"
#include "game/pauseint.h"
#include "game/replay.h"
#include "game/state.h"
#include "game/team.h"
#include "plays/practice.h"

namespace {

// Runs the practice pause menu and keeps the pending practice values in step with the applied
// ones. PRACTICE_start copies the game's unit, defence and book into PRACTICE_values, other
// screens edit them, and PRACTICE_unchanged compares the two sets. Resuming asks for a new play if
// they differ and then applies unit and defence; leave settles the book and the kick drill value.
// The comparison has to come before the applying, which would hide the change. The rest turns
// rating bytes into bars and back and picks the bars for a position, for the rating screen.
constexpr const char* HELP = "~G ~I = MOVE CURSOR.|~H ~J = CHANGE OPTION.|ENTER = SELECT OPTION.|SPACEBAR, ESC = "
                             "RESUME PRACTICE.| |~2 OR ~3.@~4|   ~5|   LEFT/~8 ~9.|   ~6| |~1 OR ~3.@~G ~I = MOVE "
                             "CURSOR.|~H ~J = CHANGE OPTION.|BUT2 = SELECT OPTION.|START, BUT3 = RESUME PRACTICE.| "
                             "|~1 OR ~2.";
// Separate bits of GAME_state.practiceflag, set with OR so that the other bits there are kept.
constexpr uint8_t RESPOT = 0x10, NEWPLAY = 0x40;
constexpr int16_t CALLPAUSED = 4, CALLCLOSING = 5;
constexpr uint32_t PLAYBOOKBYTE = 109;

void resume(MenuItem*);
void respot(MenuItem*);
void instantreplay(MenuItem*);

// The shown items; the others of the practice pause are hidden here.
MenuItem items[] = {
    {"RESUME PRACTICE", 0, 0, nullptr, resume},
    {"RE-SPOT BALL", 0, 0, nullptr, respot},
    {"INSTANT REPLAY", 0, 0, nullptr, instantreplay},
};
constexpr uint8_t ITEMS = 3;
// Positions in items above; reordering that array means changing these too.
constexpr int32_t RESPOTITEM = 1, REPLAYITEM = 2;

struct PauseMenu {
    const char* texts[FE_MENUSLOTS];
    MessageLines strings;
    MenuSpec shape;
    OptionList options;
};
PauseMenu menu;

// Only a paused play call is moved, from 4 to 5; in any other state the play-calling screen keeps
// its state.
void newplayrequest()
{
    GAME_play.flags &= ~PLAY_BALLLIVE;
    if (GAME_play.playcallstate == CALLPAUSED) GAME_play.playcallstate = CALLCLOSING;
    GAME_state.practiceflag |= NEWPLAY;
}

// The book is not applied here: leave writes it to team 0.
void applypending()
{
    GAME_state.practicedefenceoff = PRACTICE_values.pendingdefenceoff;
    GAME_state.practicekind = PRACTICE_values.pendingkind;
}

void resumesteps()
{
    // Tested before applypending. With unit 1 applied and 2 pending, the test fails and the new
    // play is requested, then the unit becomes 2; in the other order the two would already match
    // and no new play would follow.
    if (!PRACTICE_unchanged()) newplayrequest();
    applypending();
}

void resume(MenuItem*)
{
    resumesteps();
    SCREEN_push(nullptr);
}

// enter enables this item only when pending and applied values are equal, so no new play is
// requested and applypending leaves unit and defence as they were.
void respot(MenuItem*)
{
    GAME_play.flags &= ~PLAY_BALLLIVE;
    GAME_state.practiceflag |= RESPOT;
    applypending();
    SCREEN_push(nullptr);
}

void replaystart(void*) {}
// Draws nothing of its own: whatever the first event is, it records the replay request and ends
// the screens. enter clears that request when the menu opens, so it has to be set after that.
int32_t replayrun(void*, Control*, int32_t)
{
    PAUSE_state.replay = PAUSE_REPLAYRECORDED;
    SCREEN_push(nullptr);
    return SCREEN_HANDLED;
}
void replayexit(void*) {}
ScreenDescriptor replayscreen = {replaystart, replayrun, replayexit, nullptr, nullptr, nullptr, SCREEN_DEFAULTBACKDROP,
                                 0xFF,        0,         0};

void instantreplay(MenuItem*)
{
    if (REPLAY_isavailable() != 0) SCREEN_push(&replayscreen);
}

void enter(void*)
{
    for (const char*& text : menu.texts)
        text = nullptr;
    menu.strings = {FE_MENUSLOTS, menu.texts};
    menu.shape = {UI_MENUSOUNDS, 0,     nullptr, 0,        FE_FIRSTSLOT, FE_secondslot(FE_PAUSEROWS),
                  FE_PAUSEROWS,  ITEMS, items,   &items[0]};
    OptionListSpec shape = {&menu.options,    &menu.shape,         &menu.strings,
                            FE_PRIM_PAUSEBOX, FE_PRIM_PAUSEBOXBAR, {FE_PRIM_MENUPOPUP, -1},
                            MENU_SLIDENONE};
    MENU_createoptionlist(&shape);
    Control* list = menu.options.menu;
    // The enabled states can be set only now, as they need the list that MENU_createoptionlist has
    // just made.
    UI_menuenableitem(list, &items[REPLAYITEM], REPLAY_isavailable() != 0 ? 1 : 0);
    UI_menuenableitem(list, &items[RESPOTITEM], PRACTICE_respotallowed() ? 1 : 0);
    // Drops a request left from an earlier pause, so that a plain resume does not start a replay.
    PAUSE_state.replay = 0;
}

int32_t run(void*, Control*, int32_t event)
{
    // These events resume like the RESUME PRACTICE item, including resumesteps, so edits made on
    // other screens still take effect.
    if (event == UI_ESC || event == UI_PAUSE || event == UI_BUTTON8) {
        MENU_soundselect();
        resumesteps();
        SCREEN_push(nullptr);
        return SCREEN_HANDLED;
    }
    return MENU_optionlistevent(&menu.options, event);
}

void leave(void*)
{
    MENU_freeoptionlist(&menu.options);
    GameState& state = GAME_state;
    // Resume and re-spot have applied the pending unit by now, so this tests the new one: 0 and 1
    // are scrimmage drills, 2 and 3 are kick drills.
    if (state.practicekind <= 1) {
        PRACTICE_values.kickdrill = 0;
    } else {
        PRACTICE_values.kickdrill = 1;
        GAME_practicehold = 0;
    }
    // Comes after resumesteps has compared the books, so a different book has already counted as a
    // change. Only team 0 is written; it is also the only side that PRACTICE_unchanged looks at.
    if (PRACTICE_values.pendingbook != GAME_teams[0].info[PLAYBOOKBYTE])
        GAME_teams[0].info[PLAYBOOKBYTE] = PRACTICE_values.pendingbook;
    // The hidden PLAY INFO choice stays at its default, ON.
    PRACTICE_values.playinfo = 1;
}

ScreenDescriptor pausescreen = {enter, run, leave, HELP, "PRACTICEpause", nullptr, SCREEN_DEFAULTBACKDROP,
                                0xFF,  0,   0x200};

} // namespace

PracticeValues PRACTICE_values = {};

void PRACTICE_start()
{
    GameState& state = GAME_state;
    PRACTICE_values.pendingkind = state.practicekind;
    PRACTICE_values.pendingdefenceoff = state.practicedefenceoff;
    PRACTICE_values.pendingbook = GAME_teams[0].info[PLAYBOOKBYTE];
    // The same split as in leave: units 0 and 1 give 0, units 2 and up give 1.
    PRACTICE_values.kickdrill = state.practicekind >= 2 ? 1 : 0;
}

bool PRACTICE_unchanged()
{
    const GameState& state = GAME_state;
    return PRACTICE_values.pendingkind == state.practicekind &&
           PRACTICE_values.pendingbook == GAME_teams[0].info[PLAYBOOKBYTE] &&
           PRACTICE_values.pendingdefenceoff == state.practicedefenceoff;
}

bool PRACTICE_respotallowed()
{
    return PRACTICE_unchanged() && GAME_state.practicekind <= 1 && GAME_play.playcallstate != CALLPAUSED;
}

ScreenDescriptor* PRACTICE_pausescreen()
{
    return &pausescreen;
}

// Returns the same descriptor as PRACTICE_pausescreen, so both names lead to the one static menu.
ScreenDescriptor* PAUSE_practicescreen()
{
    return &pausescreen;
}

int32_t PRACTICE_ratingbar(uint8_t rating)
{
    // The division rounds down: 128 gives 50, 254 gives 99, and only 255 gives 100.
    return rating * 100 / 255;
}

uint8_t PRACTICE_barrating(int32_t bar)
{
    bar = bar < 0 ? 0 : bar > 100 ? 100 : bar;
    // The 1 makes up for the rounding down in both directions, so that PRACTICE_ratingbar returns
    // the same bar. Bar 50 gives 127 + 1 = 128, which reads as 50; 127 would read as 49, and a
    // step up from 49 would never show. Bar 100 is already 255, and adding 1 would wrap the byte
    // to 0.
    return static_cast<uint8_t>(bar * 255 / 100 + (bar == 100 ? 0 : 1));
}

namespace {

// PlayerRecord bytes of the ratings the bars edit (counted from the weight at 15).
enum : uint8_t {
    AGI = 18,
    SPD = 19,
    AWR = 21,
    CTH = 22,
    CAR = 23,
    THP = 24,
    THA = 25,
    KPW = 26,
    KAC = 27,
    BTK = 28,
    TAK = 29,
    PBK = 31,
    RBK = 32
};

// labels and bytes run in parallel, and the first null label ends the row, so the bytes after it
// are fillers that are not read.
struct BarRow {
    const char* labels[PRACTICE_BARS];
    uint8_t bytes[PRACTICE_BARS];
};

constexpr BarRow QBROW = {{"AGILITY", "SPEED", "AWARENESS", "THROW PWR", "THROW ACC"}, {AGI, SPD, AWR, THP, THA}};
constexpr BarRow HBROW = {{"AGILITY", "SPEED", "CATCH", "CARRY", "BREAK TCK"}, {AGI, SPD, CTH, CAR, BTK}};
constexpr BarRow FBROW = {{"AGILITY", "SPEED", "CARRY", "BREAK TCK", "RUN BLOCK"}, {AGI, SPD, CAR, BTK, RBK}};
constexpr BarRow WRROW = {{"AGILITY", "SPEED", "AWARENESS", "CATCH", "CARRY"}, {AGI, SPD, AWR, CTH, CAR}};
constexpr BarRow TEROW = {{"AGILITY", "SPEED", "AWARENESS", "CATCH", "RUN BLOCK"}, {AGI, SPD, AWR, CTH, RBK}};
constexpr BarRow OLROW = {{"AGILITY", "SPEED", "AWARENESS", "PASS BLK", "RUN BLOCK"}, {AGI, SPD, AWR, PBK, RBK}};
constexpr BarRow DLROW = {{"AGILITY", "SPEED", "AWARENESS", "TACKLE", nullptr}, {AGI, SPD, AWR, TAK, 0}};
constexpr BarRow DBROW = {{"AGILITY", "SPEED", "AWARENESS", "CATCH", "TACKLE"}, {AGI, SPD, AWR, CTH, TAK}};
constexpr BarRow KROW = {{"AWARENESS", "KICK PWR", "KICK ACC", nullptr, nullptr}, {AWR, KPW, KAC, 0, 0}};
// Edits the same bytes as KROW; only the labels differ.
constexpr BarRow PROW = {{"AWARENESS", "PUNT PWR", "PUNT ACC", nullptr, nullptr}, {AWR, KPW, KAC, 0, 0}};

// By position code: QB HB FB WR TE, the line, the defensive line, the
// linebackers and backs, K P KR PR.
constexpr const BarRow* ROWS[25] = {&QBROW, &HBROW, &FBROW, &WRROW, &TEROW, &OLROW, &OLROW, &OLROW, &OLROW,
                                    &OLROW, &DLROW, &DLROW, &DLROW, &DBROW, &DBROW, &DBROW, &DBROW, &DBROW,
                                    &DBROW, &DBROW, &DBROW, &KROW,  &PROW,  &WRROW, &WRROW};

} // namespace

int32_t PRACTICE_ratingbars(uint8_t position, const char* labels[PRACTICE_BARS], uint8_t bytes[PRACTICE_BARS])
{
    // The low six bits are the position code: a byte of 0x43 gives 3, the WR row.
    const uint8_t code = position & 0x3F;
    if (code >= 25) return 0;
    const BarRow& row = *ROWS[code];
    int32_t count = 0;
    // Entries past the returned count are left untouched. Code 10 fills four and leaves the fifth
    // as the caller had it, so callers must go by the count.
    for (int32_t i = 0; i < PRACTICE_BARS && row.labels[i] != nullptr; ++i, ++count) {
        labels[i] = row.labels[i];
        bytes[i] = row.bytes[i];
    }
    return count;
}
