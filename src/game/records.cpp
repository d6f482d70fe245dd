// The game's records, kept for the whole program: the set-up the front end
// fills in, the game-wide state, the play in progress, the two in-game teams,
// the game options and the resume flag.
#include "game/options.h"
#include "game/resume.h"
#include "game/setup.h"
#include "game/state.h"
#include "game/team.h"

GameSetup GAME_setup = {};
GameConditions GAME_conditions = {};
GameOptions GAME_options = {};
GameState GAME_state = {};
PlayState GAME_play = {};
InGameTeam GAME_teams[2] = {};
Viewport* GAME_mainview = nullptr;
int32_t resumeFlag = 0;

int16_t GAME_sideskill(int32_t side)
{
    bool human = (side == GAME_play.offence && (GAME_play.flags & PLAY_HUMANOFFENCE) != 0) ||
                 (side == GAME_play.defence && (GAME_play.flags & PLAY_HUMANDEFENCE) != 0);
    return human ? GAME_state.skill : 1;
}
