// The pre-game presentation and the kick-off set-up as the game start and
// the resumed game call them.
#pragma once

#include <cstdint>

struct Task;

// The resumed game's first task: the play clock, the next play and the
// players settled on their spots.
void GAME_resumetask(Task* task);
// A fresh game's first intro task.
void INTRO_step1(Task* task);
// The pre-game set-up of a fresh game.
void GAME_pregame();
// The pre-game announcer sentence.
void GAME_announcepregame();
// Sets a free kick up: the kicking formations, the post-play timer 1.
void GAME_freekicksetup();
