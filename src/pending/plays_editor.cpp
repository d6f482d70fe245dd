// Placeholder until the play editor is built: it is never in its create mode,
// its on-field menu only notes the call, and a saved play becomes a record of
// its formation and kind without scripts.
#include "frontend/screen.h"
#include "game/pauseint.h"
#include "input/mouse.h"
#include "pending/trace.h"
#include "plays/editor.h"
#include "plays/playbook.h"

#include <cstring>

void EDIT_buildfieldmenu()
{
    PENDING_note("EDIT_buildfieldmenu");
}

int32_t EDIT_createmode()
{
    return 0;
}

uint8_t* EDIT_buildplayrecord(const uint8_t* slot, uint8_t* buffer, int32_t offence)
{
    // A play of the slot's formation and kind, without scripts: not a full play.
    std::memset(buffer, 0, 9);
    buffer[2] = slot[0];
    buffer[3] = static_cast<uint8_t>(slot[1] & 0x7F);
    PENDING_note("EDIT_buildplayrecord(%d)", offence);
    return buffer;
}

void EDIT_buildsummary(const uint8_t*, uint8_t* summary)
{
    // No glyphs: the diagram shows the formation alone.
    std::memset(summary, 0, PLAYSUMMARY_BYTES);
    std::memset(summary, 0xFF, 11);
}

void EDIT_buildreceivertable(const uint8_t*, uint8_t*)
{
    PENDING_note("EDIT_buildreceivertable");
}

void EDIT_matchreceivers(const uint8_t*, uint8_t*)
{
    PENDING_note("EDIT_matchreceivers");
}

namespace {

// The pointer opens the editor's on-field menu.
[[maybe_unused]] const bool pointerhookset = [] {
    MOUSE_modehooks.editing = EDIT_createmode;
    MOUSE_modehooks.editormenu = EDIT_buildfieldmenu;
    return true;
}();

} // namespace

// Until the editor and the play art are built the pause menus' calls to show
// or hide them are only noted.
void EDIT_showplay(int32_t flag)
{
    PENDING_note("EDIT_showplay(%d)", flag);
}

void EDIT_showoverlay(int32_t flag)
{
    PENDING_note("EDIT_showoverlay(%d)", flag);
}

void PLAY_hideart(int32_t side)
{
    PENDING_note("PLAY_hideart(%d)", side);
}

void PLAY_showart(int32_t side, int32_t display)
{
    PENDING_note("PLAY_showart(%d,%d)", side, display);
}

namespace {

void menuenter(void*) {}
void menuleave(void*) {}
// The menu ends at once: its title is reported and play goes on.
int32_t menuend(void*, Control*, int32_t)
{
    SCREEN_push(nullptr);
    return SCREEN_HANDLED;
}

ScreenDescriptor practicepause = {
    menuenter, menuend, menuleave, nullptr, "PRACTICEpause", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, 0};
ScreenDescriptor editormenu = {
    menuenter, menuend, menuleave, nullptr, "PLAYeditor menu", nullptr, SCREEN_DEFAULTBACKDROP, 0xFF, 0, 0};

} // namespace

ScreenDescriptor* PAUSE_practicescreen()
{
    return &practicepause;
}

ScreenDescriptor* PAUSE_editorscreen()
{
    return &editormenu;
}
