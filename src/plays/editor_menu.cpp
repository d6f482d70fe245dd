// The "PLAYeditor menu" over the practice field: a new play of a kind, back
// to editing, an old play or the current one to the slot screen, the
// current play practised, the re-spot, the camera and the way out.
#include "frontend/controls.h"
#include "frontend/feprims.h"
#include "frontend/helpers.h"
#include "frontend/menu.h"
#include "frontend/menuctl.h"
#include "frontend/screen.h"
#include "frontend/toolkit.h"
#include "game/gamesettings.h"
#include "game/pause.h"
#include "game/pauseint.h"
#include "game/state.h"
#include "onfield/actor.h"
#include "plays/editor.h"
#include "plays/practice.h"
#include "plays/profile.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* HELP =
    "~G ~I = MOVE CURSOR.|ENTER = SELECT OPTION.|SPACEBAR = CREATE NEW PLAY.|ESC = QUIT PLAY EDITOR.| |~2 OR "
    "~3.@~4|   ~5|   ~8 CREATE NEW PLAY.|   ~7 QUIT PLAY EDITOR.|   ~6| |~1 OR ~3.@~G ~I = MOVE CURSOR.|BUT2 = "
    "SELECT OPTION.|START = CREATE NEW PLAY.|BUT3 = QUIT PLAY EDITOR.| |~1 OR ~2.";
// These are single bits of GAME_state.practiceflag. The actions below only raise or drop them, so
// several can be pending at once. Starting a new play and practising the current one both drop
// PICKSINFORCE and raise NEWPLAY in a single assignment.
constexpr uint8_t PICKSINFORCE = 0x01, RESPOT = 0x10, NEWPLAY = 0x40, RESUMED = 0x80;
// Values of GAME_play.playcallstate: the re-spot is offered only at CALLIDLE, and entering the
// menu turns CALLPAUSED into CALLCLOSING.
constexpr int16_t CALLIDLE = 0, CALLPAUSED = 4, CALLCLOSING = 5;
constexpr int16_t GAMEOVER = 7;

void createnew(MenuItem*);
void resumeediting(MenuItem*);
void editold(MenuItem*);
void savecurrent(MenuItem*);
void practisecurrent(MenuItem*);
void respot(MenuItem*);
void cameraview(MenuItem*);
void exiteditor(MenuItem*);

// The cursor passes over the items disabled on entry.
MenuItem items[] = {
    {"CREATE NEW PLAY", 0, UI_ITEMSKIP, nullptr, createnew},
    {"RESUME EDITING", 0, UI_ITEMSKIP, nullptr, resumeediting},
    {"EDIT OLD PLAY", 0, UI_ITEMSKIP, nullptr, editold},
    {"SAVE CURRENT PLAY", 0, UI_ITEMSKIP, nullptr, savecurrent},
    {"PRACTICE CURRENT PLAY", 0, UI_ITEMSKIP, nullptr, practisecurrent},
    {"RE-SPOT BALL", 0, UI_ITEMSKIP, nullptr, respot},
    {"CAMERA VIEW", 0, UI_ITEMSKIP, nullptr, cameraview},
    {"EXIT PLAY EDITOR", 0, UI_ITEMSKIP, nullptr, exiteditor},
};
constexpr uint8_t ITEMS = 8;
// The order must match items[], because enter(), EDIT_menuitemenabled() and EDIT_menuchoose() use
// the same number for a row, its enabled state and its action. A row moved in one place only would
// be enabled by another row's rule.
enum { CREATE, RESUME, EDITOLD, SAVE, PRACTISE, RESPOTITEM, CAMERA, EXIT };

// What the option list works on while the menu is open. It has to outlive enter(), since run() and
// leave() go on using options. The cursor is the item the list opens on: a confirmed quit in run()
// sets it to EXIT, and the next enter() turns that back to CREATE.
struct EditorMenu {
    const char* texts[FE_MENUSLOTS];
    MessageLines strings;
    MenuSpec shape;
    OptionList options;
    int32_t cursor = CREATE;
};
EditorMenu menu;

// May be null, so every action tests it before touching the play.
EditedPlay* edited()
{
    return EDIT_practicestate;
}

// Actions that return to the field call this last, once the flags and the play are written.
void closemenus()
{
    SCREEN_push(nullptr);
}

void controllerfor(int32_t side)
{
    const uint8_t controller = GAME_state.activecontrollers[0];
    // Only the first active controller is moved. A controller number of 16 or more, or a side
    // other than 0 and 1, leaves the assignment as it was instead of writing outside the table.
    if (controller < 16 && (side == 0 || side == 1)) GAME_state.controllerside[controller] = static_cast<uint8_t>(side);
}

// The kind and the defence switch go to both the live state and the pending values, so the two
// agree afterwards. The offence switch is written to the live state only.
void setkind(uint8_t kind, uint8_t defenceoff, uint8_t offenceoff)
{
    GameState& state = GAME_state;
    state.practicekind = PRACTICE_values.pendingkind = kind;
    state.practicedefenceoff = PRACTICE_values.pendingdefenceoff = defenceoff;
    state.practiceoffenceoff = offenceoff;
}

// Callers take the answer as the index of the button pressed, 0 for the first. Null lines and
// buttons stay unused, and initial names the button selected when the box opens.
int32_t ask(const char* a, const char* b, const char* c, const char* first, const char* second, const char* third,
            int32_t initial)
{
    MessageBoxSpec box;
    MENU_clearmessagebox(&box);
    box.lines[0] = a;
    box.lines[1] = b;
    box.lines[2] = c;
    box.buttons[0] = first;
    box.buttons[1] = second;
    box.buttons[2] = third;
    box.flags = static_cast<uint16_t>(initial & MENU_BOXSELECTION);
    return MENU_messagebox(&box);
}

// Only the edited side's players stand on the field: an offensive play's
// defence is benched, a defensive play's offence hidden.
void showeditedside(const EditedPlay& play)
{
    // Reduced to 0 or 1 because one value drives both calls: 1 benches the defence and shows the
    // offence, 0 does the reverse.
    const int32_t offensive = play.offensive != 0 ? 1 : 0;
    ACT_benchdefence(offensive);
    ACT_showoffence(offensive);
}

// An unsaved changed play is lost only when the user continues.
bool warnunsaved()
{
    const EditedPlay* play = edited();
    // No question is asked when there is no play, when it is already saved, or when nothing was
    // changed. Otherwise the box opens on CANCEL and only answer 0 lets the caller go on.
    if (play == nullptr || play->saved != 0 || play->changed == 0) return true;
    return ask("WARNING: YOU HAVE NOT SAVED THE", "CURRENT PLAY. IF YOU CONTINUE, YOU", "WILL LOSE THE CURRENT PLAY.",
               "CONTINUE", "CANCEL", nullptr, 1) == 0;
}

void setname(EditedPlay& play, const char* name)
{
    // The whole field is cleared first because it is part of the stored slot: writing "RUN" over
    // "DEFENSE" would otherwise leave old letters behind the terminator. A longer name is cut to
    // 10 characters plus the zero.
    std::memset(play.slot + EDIT_NAMEAT, 0, EDIT_NAMEBYTES);
    std::snprintf(reinterpret_cast<char*>(play.slot + EDIT_NAMEAT), EDIT_NAMEBYTES, "%s", name);
}

void createnew(MenuItem*)
{
    EditedPlay* play = edited();
    // Both questions come before the first write, so cancelling either one leaves the current play
    // untouched.
    if (play == nullptr || !warnunsaved()) return;
    const int32_t kind = ask("TYPE OF NEW PLAY TO", "CREATE.", nullptr, "OFFENSE RUN", "OFFENSE PASS", "DEFENSE", 0);
    if (kind < 0 || kind > 2) return;
    // The play is first set up as a pass; the run and defence branches below then overwrite only
    // what differs.
    play->playtype = EDIT_TYPEPASS;
    // Byte 3 is the carrier: 0xFF for a pass or a defence, and 0 for a run.
    play->slot[3] = 0xFF;
    setname(*play, "PASS");
    play->saved = 0;
    // Clears eleven choices and eleven variants in one go: 15 + 22 = 37, which stops just short of
    // the class byte.
    std::memset(play->slot + EDIT_CHOICESAT, 0, 22);
    if (kind == 0) {
        play->slot[3] = 0;
        play->edited = 0;
        play->playtype = EDIT_TYPERUN;
        setname(*play, "RUN");
        // A run starts with every variant at 1, while its choices stay at 0.
        std::memset(play->slot + EDIT_VARIANTSAT, 1, 11);
    }
    if (kind <= 1) {
        setkind(1, 1, 0);
        play->offensive = 1;
        play->edited = 0;
        controllerfor(GAME_play.offence);
    } else {
        play->playtype = EDIT_TYPEDEFENCE;
        setname(*play, "DEFENSE");
        setkind(0, 0, 1);
        play->offensive = 0;
        play->edited = 0;
        controllerfor(GAME_play.defence);
    }
    showeditedside(*play);
    PRACTICE_values.playinfo = 1;
    // With changed at 0 the new play can be replaced without a warning, and RESUME EDITING stays
    // disabled until something is changed.
    play->saved = play->changed = 0;
    GAME_state.practiceeditor = 1;
    GAME_state.practiceflag = static_cast<uint8_t>((GAME_state.practiceflag & ~PICKSINFORCE) | NEWPLAY);
    closemenus();
}

void resumeediting(MenuItem*)
{
    EditedPlay* play = edited();
    if (play == nullptr) return;
    GAME_state.practiceeditor = 1;
    showeditedside(*play);
    GAME_state.practiceflag |= RESUMED;
    // The play word is stored low byte first, and the mask drops its top three bits, among them
    // the full-play and pass flags. Bytes 0x05 and 0xA0 give 0xA005, which leaves formation 5.
    EDIT_callformation(play->offensive, static_cast<int16_t>((play->slot[0] | play->slot[1] << 8) & 0x1FFF));
    closemenus();
}

void editold(MenuItem*)
{
    if (edited() == nullptr || !warnunsaved()) return;
    int32_t used[2] = {0, 0};
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t slot = 0; slot < static_cast<int32_t>(PROF_SAVEDPLAYS); ++slot)
            if (PROF_playempty(side, slot) == 0) ++used[side];
    // Side 0 is the offence. When only one side has saved plays it is taken without asking; the
    // question comes only when both have some.
    int32_t side = used[0] > 0 ? 0 : 1;
    if (used[0] > 0 && used[1] > 0) {
        const int32_t answer = ask("EDIT:", nullptr, nullptr, "OFFENSE", "DEFENSE", nullptr, 0);
        if (answer != 0 && answer != 1) return;
        side = answer;
    }
    // Cleared only once the side is settled, so backing out of the question keeps the flag.
    edited()->saved = 0;
    GAME_state.practiceeditor = 1;
    // The slot screen takes 1 for the offence, the opposite of the side number used here.
    EDIT_openslotscreen(1, side == 0 ? 1 : 0);
}

void savecurrent(MenuItem*)
{
    if (edited() == nullptr) return;
    EDIT_openslotscreen(0, edited()->offensive);
}

void practisecurrent(MenuItem*)
{
    EditedPlay* play = edited();
    if (play == nullptr) return;
    // Value 2 marks practising rather than designing, and the re-spot item is offered only while
    // it is set.
    GAME_state.practiceeditor = 2;
    controllerfor(play->offensive != 0 ? GAME_play.offence : GAME_play.defence);
    // Both sides line up and play: the play-calling screen holds the edited
    // side to its play and the user calls the other side's play against it.
    GAME_state.practiceoffenceoff = 0;
    // The pending value is cleared with the live one, since setkind() set both to 1 for an
    // offensive play.
    GAME_state.practicedefenceoff = PRACTICE_values.pendingdefenceoff = 0;
    ACT_benchdefence(0);
    ACT_showoffence(1);
    GAME_state.practiceflag = static_cast<uint8_t>((GAME_state.practiceflag & ~PICKSINFORCE) | NEWPLAY);
    closemenus();
}

void respot(MenuItem*)
{
    GAME_play.flags &= ~PLAY_BALLLIVE;
    GAME_state.practiceflag |= RESPOT;
    closemenus();
}

void cameraview(MenuItem*)
{
    SCREEN_push(&PAUSE_camerascreen);
}

// The exit prompt; true when the user leaves.
bool confirmexit()
{
    const EditedPlay* play = edited();
    // The same test as in warnunsaved(), but here it only picks the wording. In both boxes the
    // first button leaves and the second, selected at the start, stays.
    const bool safe = play == nullptr || play->saved != 0 || play->changed == 0;
    const int32_t answer = safe ? ask("ARE YOU SURE YOU", "WANT TO QUIT?", nullptr, "YES", "NO", nullptr, 1)
                                : ask("WARNING: YOU HAVE NOT SAVED THE", "CURRENT PLAY. IF YOU EXIT, YOU",
                                      "WILL LOSE THE CURRENT PLAY.", "EXIT", "CANCEL", nullptr, 1);
    if (answer != 0) return false;
    GAME_state.practiceeditor = 1;
    // Quitting works by putting the period at its game-over value, so the practice ends as a game
    // does.
    GAME_state.period = GAMEOVER;
    closemenus();
    return true;
}

void exiteditor(MenuItem*)
{
    confirmexit();
}

bool anysaved()
{
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t slot = 0; slot < static_cast<int32_t>(PROF_SAVEDPLAYS); ++slot)
            if (PROF_playempty(side, slot) == 0) return true;
    return false;
}

void enter(void*)
{
    bool enabled[ITEMS];
    // Taken once, so the cursor and the rows below are settled from the same answers.
    for (int32_t i = 0; i < ITEMS; ++i)
        enabled[i] = EDIT_menuitemenabled(i) != 0;
    const bool editedplay = enabled[SAVE], changed = enabled[RESUME];
    int32_t& cursor = menu.cursor;
    // The cursor must rest on an enabled row before shape takes the address of items[cursor].
    // CREATE is the fallback because it is offered in every state.
    if (cursor == EXIT || ((cursor == SAVE || cursor == PRACTISE) && !editedplay) || (cursor == RESUME && !changed) ||
        !enabled[cursor])
        cursor = CREATE;
    for (const char*& text : menu.texts)
        text = nullptr;
    menu.strings = {FE_MENUSLOTS, menu.texts};
    menu.shape = {UI_MENUSOUNDS, 0,     nullptr,       0, FE_FIRSTSLOT, FE_secondslot(FE_PAUSEROWS), FE_PAUSEROWS,
                  ITEMS,         items, &items[cursor]};
    OptionListSpec shape = {&menu.options,    &menu.shape,         &menu.strings,
                            FE_PRIM_PAUSEBOX, FE_PRIM_PAUSEBOXBAR, {FE_PRIM_MENUPOPUP, -1},
                            MENU_SLIDENONE};
    MENU_createoptionlist(&shape);
    // Rows can be switched only after the list exists, as options.menu is filled by its creation.
    for (int32_t i = 0; i < ITEMS; ++i)
        UI_menuenableitem(menu.options.menu, &items[i], enabled[i] ? 1 : 0);
    if (GAME_play.playcallstate == CALLPAUSED) GAME_play.playcallstate = CALLCLOSING;
}

int32_t run(void*, Control*, int32_t event)
{
    // The shortcuts are handled before the list sees the event. They count as handled even if the
    // user cancels the prompt.
    if (event == UI_BUTTON8) {
        MENU_soundselect();
        createnew(&items[CREATE]);
        return SCREEN_HANDLED;
    }
    if (event == UI_ESC || event == UI_BUTTON7) {
        MENU_soundselect();
        if (confirmexit()) menu.cursor = EXIT;
        return SCREEN_HANDLED;
    }
    return MENU_optionlistevent(&menu.options, event);
}

void leave(void*)
{
    MENU_freeoptionlist(&menu.options);
}

ScreenDescriptor editormenu = {enter, run, leave, HELP, "PLAYeditor menu", nullptr, SCREEN_DEFAULTBACKDROP,
                               0xFF,  0,   0x200};

} // namespace

// CREATE, CAMERA and EXIT reach the default case and are offered even without a play. With a null
// state the edited and changed tests are false, which disables the rest except EDIT OLD PLAY, and
// that depends only on the saved plays.
int32_t EDIT_menuitemenabled(int32_t item)
{
    const EditedPlay* play = edited();
    const bool editedplay = play != nullptr && play->edited != 0;
    const bool changed = play != nullptr && play->changed != 0;
    switch (item) {
    case RESUME:
        return changed ? 1 : 0;
    case EDITOLD:
        return anysaved() ? 1 : 0;
    case SAVE:
    case PRACTISE:
        return editedplay ? 1 : 0;
    case RESPOTITEM:
        return changed && GAME_play.playcallstate == CALLIDLE && GAME_state.practiceeditor == 2 ? 1 : 0;
    default:
        return item >= 0 && item < ITEMS ? 1 : 0;
    }
}

void EDIT_menuchoose(int32_t item)
{
    // Checks the range but not whether the item is offered, so callers should ask
    // EDIT_menuitemenabled() first.
    if (item >= 0 && item < ITEMS && items[item].action != nullptr) items[item].action(&items[item]);
}

ScreenDescriptor* EDIT_menuscreen()
{
    return &editormenu;
}

// Returns the same descriptor as EDIT_menuscreen(), so both routes share one menu and its cursor.
ScreenDescriptor* PAUSE_editorscreen()
{
    return &editormenu;
}
