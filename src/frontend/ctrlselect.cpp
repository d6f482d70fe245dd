// "CONTROLLERselect": every live controller is a token that its player moves
// between the left side, the middle (not playing) and the right side; a player
// on a side may lock his token and pick a user profile.  SPACEBAR hands the
// assignment and the profiles to the game and ends the screen machine, in a
// season's playoff weeks after the playoff tree.
#include "frontend/ctrlselect.h"

#include "frontend/controls.h"
#include "frontend/femode.h"
#include "frontend/feprims.h"
#include "frontend/frontend.h"
#include "frontend/helpers.h"
#include "frontend/menu.h"
#include "frontend/playofftree.h"
#include "frontend/toolkit.h"
#include "game/savedgame.h"
#include "game/setup.h"
#include "game/state.h"
#include "graphics/object.h"
#include "graphics/prm.h"
#include "input/ctrl.h"
#include "input/device.h"
#include "input/keymap.h"
#include "input/pointer.h"
#include "league/season.h"
#include "platform/mode.h"
#include "plays/profile.h"
#include "sound/fx.h"

#include <cstring>

namespace {

constexpr uint32_t WORKSLOTS = 40;
// All bits set, so memset can fill a whole byte array with it. As a side it means the controller
// is not playing.
constexpr uint8_t NOSIDE = 255;
constexpr int32_t MOVESOUND = 35;
constexpr int32_t MOVEVOLUME = 110;
constexpr int32_t TEAMICONLEFT = 34, TEAMICONRIGHT = 35;
// The code touches entry base + n + 1 for token n, so the eight tokens cover 42-49, 52-59 and
// 62-69.
constexpr uint32_t TOKENSLOT = 41, BADGESLOT = 51, NAMESLOT = 61; // the prim slots of token n: + n
constexpr int32_t POINTERMODE = 2;
constexpr int32_t ALLSTARFRAMES = 4;
constexpr uint8_t PLAYOFFWEEK = 17;
constexpr int16_t TOKENDEPTH = 7;
constexpr int32_t MAXPROFILES = 16;
// Where a token stands by position (left, middle, right) and the pan of its
// move sound.
constexpr int16_t TOKENX[3] = {160, 320, 480};
constexpr int32_t PAN[3] = {-64, 0, 64};
constexpr int16_t TOKENTOP = 150, TOKENSTEP = 36;

constexpr const char* MENUHELP =
    "~H ~J = SELECT TEAM.|AFTER CHOOSING TEAM:|ENTER = CHOOSE A PROFILE, ~H ~J = STEP IT.|SPACEBAR = PLAY GAME.|"
    "ESC = PREVIOUS MENU.";
constexpr const char* PRACTICEHELP = "~H ~J = SELECT TEAM.|SPACEBAR = PRACTICE.|ESC = PREVIOUS MENU.";

// strings points at the texts inside the same token, and texts[0] is set to the token's own label,
// so a Token must stay where it is: a copy would still point into the original.
struct Token {
    DisplayObject* object = nullptr;
    const char* texts[2] = {};
    PrmStringTable strings = {2, texts};
    char label[24] = {};
};

// One static instance serves both select screens and outlives a single visit. That matters for the
// trip to the playoff tree: treepushed, the states and the profiles must still stand when the
// screen is entered again. The arrays of FE_SELECTTOKENS are indexed by token, while sides is
// indexed by controller slot; slots translates from the first to the second.
struct SelectState {
    int32_t mode = FE_SELECTMENUGAME;
    int32_t count = 0;
    uint8_t states[FE_SELECTTOKENS] = {};
    int16_t profiles[FE_SELECTTOKENS] = {};
    uint8_t slots[FE_SELECTTOKENS] = {};
    // Copied to and from GAME_state.controllers as raw bytes, with the size of whichever array is
    // the target, so both arrays must keep the same size.
    uint8_t sides[CTRL_SLOTS] = {}; // the working assignment: 0 left, 1 right, NOSIDE
    Token tokens[FE_SELECTTOKENS];
    DisplayObject* base = nullptr;
    const char* basetexts[1] = {};
    PrmStringTable basestrings = {1, basetexts};
    const char* profilenames[MAXPROFILES + 1] = {};
    int32_t profilecount = 1; // "NONE" last
    bool treepushed = false;  // the playoff tree is over the screen
    bool play = false;        // back from the tree to play: the machine ends
};
SelectState sel;

// Tells the front end from a running game. Outside it the screen neither reads nor writes the
// game's assignment, has no locking, and assigns no profiles.
bool frontend()
{
    return GAME_moderecord.mode == FE_mode;
}

// Turns the position bit into an index for TOKENX and PAN: 4 gives 0, 1 gives 2, and anything else
// counts as the middle, 1.
int32_t positionindex(uint8_t state)
{
    uint8_t position = state & FE_SELECTPOSITION;
    return position == FE_SELECTLEFT ? 0 : position == FE_SELECTRIGHT ? 2 : 1;
}

// A SideWinder is called a gamepad even when its slot kind is joystick; what remains after the
// keyboard, mouse and gamepad tests is a joystick.
const char* kindtext(uint32_t slot)
{
    const ControllerSlot& s = CTRL_slots[slot];
    if (s.kind == CTRL_KINDKEYBOARD) return "KEYBOARD";
    if (s.kind == CTRL_KINDMOUSE) return "MOUSE";
    if (s.kind == CTRL_KINDGAMEPAD || CTRL_joystickmodel(slot) == CTRL_MODELSIDEWINDER) return "GAMEPAD";
    return "JOYSTICK";
}

// The token's prim by device kind: keyboards and mice, sticks and pads.
uint16_t tokenprim(int32_t n)
{
    const ControllerSlot& s = CTRL_slots[sel.slots[n]];
    bool stick = s.kind == CTRL_KINDGAMEPAD || s.kind == CTRL_KINDJOYSTICK;
    // Tokens use prims 8 apart, so token 3 takes the base prim + 24.
    return static_cast<uint16_t>((stick ? FE_PRIM_SELECTPAD : FE_PRIM_SELECTKEYS) + 8 * n);
}

// Creates the token's object on first use, then refreshes texts, place and lock colour from the
// state. The profile name shows only while the token is on a side. state is a reference, so
// clearing the redraw bits at the end reaches sel.states and the token is left alone until
// something sets them again.
void drawtoken(int32_t n)
{
    Token& token = sel.tokens[n];
    uint8_t& state = sel.states[n];
    if (!token.object) {
        token.object = MENU_createprim(&token.strings, tokenprim(n), TOKENDEPTH);
        if (PrmPictureTable* slots = SCREEN_objects(); slots && TOKENSLOT + n + 1 < slots->count)
            slots->pictures[TOKENSLOT + n + 1] = nullptr;
    }
    int16_t profile = sel.profiles[n];
    token.texts[0] = token.label;
    token.texts[1] = (state & FE_SELECTPOSITION) != FE_SELECTMIDDLE && profile >= 0 && profile < sel.profilecount
                         ? sel.profilenames[profile]
                         : "";
    if (token.object) {
        token.object->x = TOKENX[positionindex(state)];
        token.object->y = static_cast<int16_t>(TOKENTOP + TOKENSTEP * n);
        prmReleaseSlot(token.object, 1);
        prmReleaseSlot(token.object, 2);
        prmSetSlotColour(token.object, 2, (state & FE_SELECTLOCKED) ? 1 : 0);
    }
    state &= static_cast<uint8_t>(~FE_SELECTREDRAW);
}

// Draws just the tokens marked for it, but recomputes the prompt on each call, because a move by
// one token can change whether anyone is on a side.
void redraw()
{
    for (int32_t n = 0; n < sel.count; n++)
        if (sel.states[n] & FE_SELECTREDRAW) drawtoken(n);
    sel.basetexts[0] = FE_selectcount(sel.states) > 0 ? "PRESS START" : "";
    if (sel.base) prmReleaseSlot(sel.base, 1);
}

// The token of the controller slot that sent the frame's event, or -1.
int32_t eventtoken(int32_t code)
{
    // The first event with this code decides: if its controller has no token the result is -1,
    // even if a later event has the same code. When no queued event matches, a lone token takes
    // the input; with several tokens nobody can be picked.
    for (InputEvent* event = UI_firstevent(); event; event = UI_nextevent(event)) {
        if (event->code != code) continue;
        for (int32_t n = 0; n < sel.count; n++)
            if (sel.slots[n] == event->controller) return n;
        return -1;
    }
    return sel.count == 1 ? 0 : -1;
}

void buildprofiles()
{
    int32_t count = PROF_count();
    if (count < 0) count = 0;
    if (count > MAXPROFILES) count = MAXPROFILES;
    // The names go in before "NONE" is written behind the last one. With 3 profiles "NONE" is
    // index 3 and profilecount is 4; at the limit of 16 it takes the extra element 16.
    PROF_names(sel.profilenames);
    sel.profilenames[count] = "NONE";
    sel.profilecount = count + 1;
}

// ESC in the front end lets go of a held game.
void discardheld()
{
    // Without a held game nothing is touched. The zeroed controllers would read as side 0, but
    // FE_selectenter copies them only while a saved game is present.
    if (!GAME_savedgamepresent()) return;
    SEAS_clearmarkers();
    std::memset(GAME_state.userside, 0, sizeof GAME_state.userside);
    std::memset(GAME_state.controllers, 0, sizeof GAME_state.controllers);
    GAME_clearsavedgame();
}

// The working assignment from the tokens, copied to the game's.
void confirm()
{
    // The side of the lowest-numbered token that plays, and how many play. With token 0 in the
    // middle, 1 on the right and 2 on the left, userside becomes {1, 2}; with nobody on a side it
    // becomes {255, 0}.
    uint8_t first = NOSIDE;
    uint8_t count = 0;
    std::memset(sel.sides, NOSIDE, sizeof sel.sides);
    for (int32_t n = 0; n < sel.count; n++) {
        uint8_t position = sel.states[n] & FE_SELECTPOSITION;
        if (position == FE_SELECTMIDDLE) continue;
        uint8_t side = position == FE_SELECTLEFT ? 0 : 1;
        sel.sides[sel.slots[n]] = side;
        if (first == NOSIDE) first = side;
        count++;
    }
    if (!frontend()) return;
    std::memcpy(GAME_state.controllers, sel.sides, sizeof GAME_state.controllers);
    GAME_state.userside[0] = first;
    GAME_state.userside[1] = count;
}

} // namespace

const ScreenDescriptor FE_selectscreen = {
    FE_selectenter, FE_selectrun,           FE_selectexit, MENUHELP, "CONTROLLERselect",
    nullptr,        SCREEN_DEFAULTBACKDROP, 0xFF,          0,        SCREEN_ESCSTAYS};
const ScreenDescriptor FE_practiceselectscreen = {FE_selectenter,
                                                  FE_selectrun,
                                                  FE_selectexit,
                                                  PRACTICEHELP,
                                                  "CONTROLLERselect",
                                                  nullptr,
                                                  SCREEN_DEFAULTBACKDROP,
                                                  0xFF,
                                                  0,
                                                  SCREEN_ESCSTAYS};

int32_t FE_controllerselect()
{
    // Practice keeps whatever mode was set last, while the other game kinds set the menu mode
    // here, before the push, because FE_selectenter picks the base prim by mode.
    if (GAME_setup.kind == GAMEKIND_PRACTICE) {
        SCREEN_push(&FE_practiceselectscreen);
    } else {
        FE_setselectmode(FE_SELECTMENUGAME);
        SCREEN_push(&FE_selectscreen);
    }
    return SCREEN_HANDLED;
}

void FE_setselectmode(int32_t mode)
{
    sel.mode = mode;
}

int32_t FE_selectmode()
{
    return sel.mode;
}

uint8_t* FE_selectstates()
{
    // This is the live array, not a copy. Code that changes a state through it must also set
    // FE_SELECTREDRAW, or the token keeps its old look.
    return sel.states;
}

int16_t* FE_selectprofiles()
{
    return sel.profiles;
}

uint8_t* FE_selectslots()
{
    return sel.slots;
}

int32_t FE_selecttokens()
{
    return sel.count;
}

int32_t FE_selectcount(const uint8_t* states)
{
    int32_t count = 0;
    for (int32_t n = 0; n < sel.count; n++)
        if ((states[n] & FE_SELECTPOSITION) != FE_SELECTMIDDLE) count++;
    return count;
}

// The position is a single bit, so a step is a shift: middle 2 becomes 4 to the left or 1 to the
// right. Right of 1 gives 0 and left of 4 gives 8, and both are refused. A refused move still
// returns 1, without sound or redraw.
int32_t FE_selectmove(uint8_t* states, int32_t token, int32_t direction)
{
    if (token < 0 || token >= sel.count) return 0;
    uint8_t state = states[token];
    if (state & FE_SELECTLOCKED) return 1;
    uint8_t position = state & FE_SELECTPOSITION;
    uint8_t next = direction < 0 ? static_cast<uint8_t>(position << 1) : static_cast<uint8_t>(position >> 1);
    if (next == 0 || next > FE_SELECTLEFT) return 1;
    // With one player the right side is closed and the left side takes a single token. Going back
    // from left to middle stays allowed, so another controller can take the place.
    if (sel.mode == FE_SELECTONEPLAYER) {
        if (next == FE_SELECTRIGHT) return 1;
        if (next == FE_SELECTLEFT && FE_selectcount(states) >= 1) return 1;
    }
    states[token] = static_cast<uint8_t>((state & ~FE_SELECTPOSITION) | next | FE_SELECTREDRAW);
    SND_playfx(MOVESOUND, MOVEVOLUME, PAN[positionindex(states[token])]);
    return 1;
}

// Here slot is a token index, not a controller slot. The function only returns the choice; the
// caller stores it. Tokens in the middle do not hold their profile against others.
int32_t FE_selectprofile(int32_t slot, const uint8_t* states, int32_t step)
{
    int32_t count = sel.profilecount;
    int32_t none = count - 1;
    int32_t index = sel.profiles[slot];
    for (int32_t tries = 0; tries < count; tries++) {
        // Stepping back adds count - 1 so that the remainder never goes negative: with count 4,
        // index 0 steps back to 3, which is "NONE", and 3 steps forward to 0.
        index = (index + (step < 0 ? count - 1 : 1)) % count;
        // "NONE" may be shared by several controllers, so it is accepted without the check for a
        // holder. It also ends the search when every profile is taken.
        if (index == none) return index;
        bool taken = false;
        for (int32_t n = 0; n < sel.count; n++)
            if (n != slot && (states[n] & FE_SELECTPOSITION) != FE_SELECTMIDDLE && sel.profiles[n] == index)
                taken = true;
        if (!taken) return index;
    }
    return none;
}

void FE_selectenter(void* work)
{
    MENU_initslots(static_cast<intptr_t*>(work), WORKSLOTS);
    // Back from the playoff tree to play its game: the assignment confirmed
    // before the tree stands, and the screen only ends the machine.
    bool fromtree = sel.treepushed;
    // Cleared before the tree's answer is read, so it counts for this entry alone. If the tree was
    // left without choosing to play, the screen is set up afresh below.
    sel.treepushed = false;
    sel.play = fromtree && FE_treeplay();
    if (sel.play) {
        // Pushed on this short path too, because FE_selectexit pops the pointer context however
        // the screen was entered.
        MOUSE_pushcontext(0, POINTERMODE);
        return;
    }
    sel.base = MENU_createprim(&sel.basestrings, sel.mode == FE_SELECTONEPLAYER ? FE_PRIM_SELECTONE : FE_PRIM_SELECT,
                               TOKENDEPTH);
    for (uint32_t k = 0; k < FE_SELECTPICTURES; k++)
        SCREEN_addobject(FE_selectpictures[k], FE_SELECTPICTURESLOT + k, TOKENDEPTH + 1);

    sel.count = 0;
    // Tokens are packed in slot order: live controllers in slots 0, 2 and 5 become tokens 0, 1 and
    // 2. Live slots beyond the eighth get no token.
    for (uint32_t slot = 0; slot < CTRL_slotcount && sel.count < static_cast<int32_t>(FE_SELECTTOKENS); slot++)
        if ((CTRL_slots[slot].flags & CTRL_SLOTUSED) && CTRL_devicelive(CTRL_slots[slot].device))
            sel.slots[sel.count++] = static_cast<uint8_t>(slot);

    std::memset(sel.sides, NOSIDE, sizeof sel.sides);
    // A held game brings back its assignment. Otherwise everybody starts in the middle, and
    // userside[0] says that no side is chosen yet.
    if (frontend()) {
        if (GAME_savedgamepresent())
            std::memcpy(sel.sides, GAME_state.controllers, sizeof sel.sides);
        else
            GAME_state.userside[0] = NOSIDE;
        MENU_setteamicon(GAME_setup.teams[0], TEAMICONLEFT);
        MENU_setteamicon(GAME_setup.teams[1], TEAMICONRIGHT);
    }
    buildprofiles();
    // Runs over all eight tokens, not just the live ones, so nothing from an earlier visit with
    // more controllers remains. Profiles start at "NONE", and the redraw bits make the redraw at
    // the end create the objects.
    for (int32_t n = 0; n < static_cast<int32_t>(FE_SELECTTOKENS); n++) {
        uint8_t side = n < sel.count ? sel.sides[sel.slots[n]] : NOSIDE;
        sel.states[n] = static_cast<uint8_t>((side == 0   ? FE_SELECTLEFT
                                              : side == 1 ? FE_SELECTRIGHT
                                                          : FE_SELECTMIDDLE) |
                                             FE_SELECTREDRAW);
        sel.profiles[n] = static_cast<int16_t>(sel.profilecount - 1);
        Token& token = sel.tokens[n];
        token.object = nullptr;
        token.texts[0] = token.texts[1] = "";
        token.strings = {2, token.texts};
        token.label[0] = 0;
        if (n < sel.count)
            std::snprintf(sel.tokens[n].label, sizeof sel.tokens[n].label, "%d %s", n + 1, kindtext(sel.slots[n]));
    }
    if (PrmPictureTable* slots = SCREEN_objects())
        for (uint32_t first : {TOKENSLOT, BADGESLOT, NAMESLOT})
            for (uint32_t n = 0; n < FE_SELECTTOKENS; n++)
                if (first + n + 1 < slots->count) slots->pictures[first + n + 1] = nullptr;
    MOUSE_pushcontext(0, POINTERMODE);
    redraw();
}

int32_t FE_selectrun(void*, Control*, int32_t event)
{
    bool fe = frontend();
    // Back from the tree to play: the machine ends once the screen reports ready, and until then
    // other events are swallowed. The mode change follows FE_pushnone, as it does on the direct
    // path below.
    if (sel.play) {
        if (event == UI_SCREENREADY) {
            sel.play = false;
            FE_pushnone();
            CTRL_setmode(CTRL_MODEFIELD);
        }
        return SCREEN_HANDLED;
    }
    // Runs ahead of the switch, so the box is opened, kept up for four frames and closed before
    // the same event goes on to confirm the game.
    if (fe && event == UI_PAUSE && GAME_setup.kind == GAMEKIND_SEASON && SEAS_week() == SEAS_ALLSTARWEEK &&
        !GAME_savedgamepresent()) {
        MessageBoxSpec box;
        MENU_clearmessagebox(&box);
        box.lines[0] = "PLEASE WAIT.";
        box.lines[1] = "SELECTING KELDA BOWL PLAYERS.";
        MENU_busyopen(&box);
        for (int32_t i = 0; i < ALLSTARFRAMES; i++)
            FE_frame();
        MENU_busyclose();
    }
    switch (event) {
    case UI_LEFT:
    case UI_RIGHT: {
        int32_t n = eventtoken(event);
        if (n < 0) break;
        int32_t direction = event == UI_LEFT ? -1 : 1;
        // Left and right have two meanings: a locked token stays put and steps through the
        // profiles, an unlocked one changes position.
        if (sel.states[n] & FE_SELECTLOCKED) {
            sel.profiles[n] = static_cast<int16_t>(FE_selectprofile(n, sel.states, direction));
            sel.states[n] |= FE_SELECTREDRAW;
            MENU_soundmove();
        } else {
            FE_selectmove(sel.states, n, direction);
        }
        break;
    }
    case UI_SELECT: {
        if (!fe || sel.mode == FE_SELECTONEPLAYER) break;
        int32_t n = eventtoken(event);
        // A token in the middle cannot lock. As a locked token cannot move either, a lock always
        // belongs to a token on a side, and pressing again releases it.
        if (n < 0 || (sel.states[n] & FE_SELECTPOSITION) == FE_SELECTMIDDLE) break;
        sel.states[n] ^= FE_SELECTLOCKED;
        sel.states[n] |= FE_SELECTREDRAW;
        MENU_soundselect();
        break;
    }
    case UI_ESC:
        if (fe) discardheld();
        MENU_soundselect();
        FE_back();
        break;
    case UI_PAUSE:
        // During a game this simply returns to the previous screen; confirm is not called.
        if (!fe) {
            FE_back();
            break;
        }
        // One-player mode goes on only with exactly one controller placed. The menu mode has no
        // such condition and also accepts nobody on a side.
        if (sel.mode == FE_SELECTONEPLAYER && FE_selectcount(sel.states) != 1) break;
        MENU_soundselect();
        // Must come before the tree is pushed, since the return through sel.play skips the setup
        // and does not confirm again.
        confirm();
        // A season's playoff game is shown in its bracket first; the tree
        // comes back here to end the machine.
        if (GAME_setup.kind == GAMEKIND_SEASON && SEAS_week() >= PLAYOFFWEEK && SEAS_week() != SEAS_ALLSTARWEEK) {
            // Tells the next FE_selectenter to ask FE_treeplay. Week 16 skips this and ends the
            // machine at once; week 17 goes to the tree unless it is the all-star week.
            sel.treepushed = true;
            SCREEN_push(&FE_playofftreescreen);
            break;
        }
        FE_pushnone();
        CTRL_setmode(CTRL_MODEFIELD);
        break;
    default:
        break;
    }
    redraw();
    return SCREEN_HANDLED;
}

void FE_selectexit(void*)
{
    MOUSE_popcontext(POINTERMODE);
    UI_showquitbutton(FE_quitbutton);
    if (frontend() && sel.mode != FE_SELECTONEPLAYER) {
        for (int32_t n = 0; n < sel.count; n++) {
            bool onside = (sel.states[n] & FE_SELECTPOSITION) != FE_SELECTMIDDLE;
            int16_t profile = sel.profiles[n];
            // A token in the middle or on "NONE" passes -1, which also replaces what its slot had
            // before. "NONE" is the last index, so real profiles are those below profilecount - 1.
            PROF_assign(sel.slots[n], onside && profile < sel.profilecount - 1 ? profile : -1);
        }
        // Comes after the loop, when the choices of all tokens have been handed over.
        PROF_bindsides();
    }
    for (Token& token : sel.tokens) {
        MENU_freeprim(token.object);
        // drawtoken creates an object only when this is null, so a pointer left here would be used
        // after its prim was freed.
        token.object = nullptr;
    }
    MENU_freeprim(sel.base);
    sel.base = nullptr;
    for (uint32_t k = 0; k < FE_SELECTPICTURES; k++)
        SCREEN_removeobject(FE_SELECTPICTURESLOT + k);
    // The team icons are the front end's helmets: the manager must not free
    // them with its own objects.
    if (PrmPictureTable* slots = SCREEN_objects())
        for (int32_t entry : {TEAMICONLEFT, TEAMICONRIGHT})
            if (static_cast<uint32_t>(entry) < slots->count) slots->pictures[entry] = nullptr;
}
