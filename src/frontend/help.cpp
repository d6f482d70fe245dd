// The help overlay: a help text's section with its phrases expanded, shown as
// a box of wrapped lines in the screen manager's 2D layer while help is held.
#include "frontend/help.h"

#include "frontend/controls.h"
#include "frontend/frontend.h"
#include "input/ctrl.h"
#include "sound/fx.h"

namespace {

// Expands one section of a marked-up help text and shows it in a box until it is hidden. Sections
// are parted by '@', and '~' with digits stands for a numbered phrase; other '~' marks pass
// through to MENU_formatlines, which gets the glyph texts. The manager holds the box, its lines
// and the pictures it displaced, so each show needs one hide to put them back.
const char* const HELP_GLYPHTEXTS[HELP_GLYPHS] = {"a", "_", "`", "b", "L", "R", "[", "\\", "]", "^", "c", "d"};

// Appends text while the output has room; false once it is full.
bool HELP_append(char* output, uint32_t* length, const char* text, uint32_t count)
{
    for (uint32_t i = 0; i < count && text[i]; i++) {
        // One byte is kept for the terminator: the length stops at 499 of 500, so HELP_extract can
        // write its closing zero in bounds. Text that fits in part stays, cut there.
        if (*length >= HELP_BYTES - 1) return false;
        output[(*length)++] = text[i];
    }
    return true;
}

bool HELP_isdigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

const char* const HELP_phrases[HELP_PHRASES] = {
    // One phrase in two pieces: the parentheses tell the compiler the pieces join.
    ("IF YOU WANT TO SET A SINGLE CONTROLLER TO ONE BUTTON MODE, ACCESS THE CONTROLLER CONFIG OPTION UNDER SYSTEM "
     "OPTIONS WITH THAT CONTROLLER AND CHOOSE CONFIGURATION E."),
    "PRESS F1 FOR KEYBOARD HELP",
    "RIGHT CLICK FOR MOUSE HELP",
    "PRESS BUT4 FOR JOYSTICK HELP",
    "LEFT CLICK ON:",
    "BUTTON = SELECT THAT OPTION.",
    "QUIT = RETURN TO LAUNCHER.",
    "LEFT NAVIGATOR =",
    "RIGHT NAVIGATOR =",
    "PREVIOUS SCREEN",
    "RETURN TO MAIN MENU.",
    "DOUBLE CLICK ON:",
    "LEFT/RIGHT TEAM ARROWS = CHANGE TEAMS.",
    "~G ~I SCROLLBAR = SCROLL",
    "~H ~J SCROLLBAR = SCROLL",
};

const TemplateArgs HELP_glyphs = {HELP_GLYPHS, HELP_GLYPHTEXTS};

void HELP_extract(char* output, const char* text, int32_t section)
{
    uint32_t length = 0;
    const char* at = text ? text : "";
    // Each pass steps over one '@'; a text with too few sections ends at its terminator and gives
    // an empty result.
    for (int32_t s = 0; s < section && *at; s++) {
        while (*at && *at != '@')
            at++;
        if (*at) at++;
    }
    while (*at && *at != '@') {
        if (at[0] == '~' && HELP_isdigit(at[1])) {
            uint32_t phrase = 0;
            // Digits stop adding once the number reaches 15, so a long one cannot overflow. "~14"
            // gives 14, while "~123" is read to its end and, being out of range, adds nothing.
            for (at++; HELP_isdigit(*at); at++)
                if (phrase < HELP_PHRASES) phrase = phrase * 10 + static_cast<uint32_t>(*at - '0');
            if (phrase < HELP_PHRASES && !HELP_append(output, &length, HELP_phrases[phrase], HELP_BYTES)) break;
            continue;
        }
        if (!HELP_append(output, &length, at, 1)) break;
        at++;
    }
    output[length] = '\0';
}

void HELP_show(ScreenManager* manager, const char* text)
{
    // The old box must go first, or the help box's own pictures would be saved as the ones to
    // restore.
    if (manager->helpobject) HELP_hide(manager);
    SND_playfx(HELP_SOUND, HELP_SOUNDVOLUME, HELP_SOUNDPAN);
    MENU_freelines(&manager->helplines);
    MENU_formatlines(text, &HELP_glyphs, &manager->helplines, HELP_WIDTH, 0);
    PrmCreate create;
    create.prim = HELP_PRIM;
    create.strings = &manager->helplines;
    create.depth = HELP_DEPTH;
    manager->helpobject = OBJ_create(manager->layer2d, PRM_TYPE, &create);
    for (uint32_t i = 0; i < SCREEN_HELPSWAPS; i++) {
        uint32_t entry = HELP_SWAPENTRIES[i];
        if (entry >= manager->slots.count) continue;
        manager->helpsaved[i] = manager->slots.pictures[entry];
        manager->slots.pictures[entry] = FE_helpboxpicture(i);
    }
}

void HELP_showsection(ScreenManager* manager, const char* text, int32_t section)
{
    char expanded[HELP_BYTES];
    HELP_extract(expanded, text, section);
    HELP_show(manager, expanded);
}

int32_t HELP_held()
{
    CTRL_pollraw();
    ControllerButtons mask = CTRL_getallbuttons(nullptr);
    int32_t code = UI_ESC;
    // There is no break: when several rows match, the last one in the table decides. CTRL_BUTTON4
    // counts as help whatever that row says.
    for (const InputEventMap* row = UI_eventmap; row->code != -1; row++)
        if (mask & row->mask) code = row->code;
    return (mask & CTRL_BUTTON4) || code == UI_HELP ? UI_HELP : UI_ESC;
}

void HELP_hide(ScreenManager* manager)
{
    for (uint32_t i = 0; i < SCREEN_HELPSWAPS; i++) {
        uint32_t entry = HELP_SWAPENTRIES[i];
        // Entries past the table's count were skipped by HELP_show and are skipped here too.
        if (entry < manager->slots.count) manager->slots.pictures[entry] = manager->helpsaved[i];
        manager->helpsaved[i] = nullptr;
    }
    SND_playfx(HELP_SOUND, HELP_SOUNDVOLUME, HELP_SOUNDPAN);
    // The box goes before its lines, which it reads while it lives.
    if (manager->helpobject) OBJ_destroy(manager->layer2d, manager->helpobject);
    manager->helpobject = nullptr;
    MENU_freelines(&manager->helplines);
}
