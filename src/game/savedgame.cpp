// The saved game in progress: the one image the front end loads and stores,
// its checks, and the mode that resumes it.
#include "game/savedgame.h"

#include "frontend/frontend.h"
#include "game/resume.h"
#include "game/start.h"
#include "game/state.h"
#include "graphics/objtypes.h"
#include "input/ctrl.h"
#include "input/keymap.h"
#include "platform/app.h"
#include "platform/mode.h"
#include "platform/save.h"
#include "scene/hooks.h"

#include <cstring>

namespace {

uint8_t image[SAVEDGAME_BYTES];

} // namespace

void GAME_clearsavedgame()
{
    std::memset(image, 0, sizeof image);
}

int32_t GAME_savedgamepresent()
{
    return image[0];
}

int32_t GAME_dropsavedgame(int32_t value)
{
    image[0] = 0;
    return value;
}

int32_t GAME_savedgamestate()
{
    return image[0] == 1 ? 1 : -1;
}

uint8_t* GAME_savedgamebuffer()
{
    return image;
}

void GAME_buildsavedgame(uint8_t* out)
{
    if (GAME_moderecord.mode == FE_mode) {
        out[0] = 0;
        return;
    }
    GAME_writeimage(out);
}

void GAME_savegame(int16_t slot)
{
    static uint8_t built[SAVEDGAME_BYTES];
    GAME_buildsavedgame(built);
    GAME_writesavedgame(built, slot);
}

void GAME_writesavedgame(const uint8_t* from, int16_t slot)
{
    SAVE_writechunk("SVGM", from, slot);
}

int32_t GAME_loadsavedgame(int16_t slot)
{
    SAVE_readchunk("SVGM", image, slot, SAVEDGAME_BYTES);
    return 1;
}

int32_t GAME_checksavedgame()
{
    return image[0] == 1 && GAME_checkimage({image, SAVEDGAME_BYTES}) ? 1 : 0;
}

void GAME_restoresavedteams()
{
    GAME_readsavedteams({image, SAVEDGAME_BYTES});
}

bool GAME_restoregame(const uint8_t* from)
{
    return GAME_readimage({from, SAVEDGAME_BYTES});
}

intptr_t GAME_resumemode(int32_t slots)
{
    if (!GAME_restoregame(image)) {
        // The refusal was reported; the mode loop gives the frame back to
        // the front end.
        CTRL_setmode(CTRL_MODEMENU);
        AppState = APP_BACKTOFRONTEND;
        return 0;
    }
    resumeFlag = 1;
    GAME_start(slots);
    resumeFlag = 0;
    return 0;
}

// The saved-game handler's display type: the image is the program's own
// buffer, so its destroy has nothing to release.
const uint32_t GAME_holdinstancebytes = 20;

void GAME_holddestroy(DisplayObject*) {}

namespace {

// The weather asks whether a saved game is held.
[[maybe_unused]] const bool scenehookset = [] {
    SCENE_hooks.savedgamepresent = GAME_savedgamepresent;
    return true;
}();

} // namespace
