// The pre-game presentation (titles and weather, the intro fly-over, the
// walk-on) and the kick-off set-up that the opening kick-off, later free kicks
// and a resumed game share.
#pragma once

#include <cstdint>

struct DisplayObject;
struct Task;

// ---- titles and weather (weather.cpp) -------------------------------------------------------

// The title box's texts: the round or week, the temperature, the wind and the
// conditions.
extern char GAME_titletext[21];
extern char GAME_temperaturetext[16];
extern char GAME_windtext[16];
extern char GAME_conditiontext[8];

// The stadium's climate bias (0 for stadium numbers of 40 and more).
int32_t GAME_weekbias(int32_t stadium);
// The game's temperature and weather effect from the week, the stadium and
// the night; returns the temperature.
int32_t GAME_setweather();
// The temperature, wind and condition texts of the title box.
void GAME_weathertexts();
// Both of the above, as the pre-game runs them.
void GAME_pregameweather();
// The title text by game kind and season week.
void GAME_settitle();

// ---- the pre-game and the intro chain (intro.cpp) -------------------------------------------

// The skip button on any controller.
constexpr uint32_t INTRO_SKIPBUTTON = 0x80000;
// The first intro path entry of "holding.dat": B = 74, 77 or 80.
constexpr int32_t INTRO_PATHBASE = 74;

// The pre-game set-up of a fresh game (and of overtime).
void GAME_pregame();
// The pre-game announcer sentence.
void GAME_announcepregame();
void INTRO_step1(Task* task);
void INTRO_step2(Task* task);
void INTRO_step3(Task* task);
void INTRO_step4(Task* task);
void INTRO_step5(Task* task);
// Releases the intro path entries still held and frees the title boxes.
void INTRO_release();
// The title box while the pre-game holds it (shown in step 4), else null.
DisplayObject* INTRO_titlebox();

// ---- the kick-off set-up (kickoffsetup.cpp) ---------------------------------------------------

// The end of the intro: camera back, then the wait for everybody to be set.
void GAME_kickoffstart();
void GAME_waitset(Task* task);
// The opening kick-off after the coin toss (a task routine and a call).
void GAME_playstart(Task* task);
// Sets a free kick up: the kicking formations, the line at -20 yards.
void GAME_freekicksetup();
// The resumed game's first task: the play clock, the next play and everybody
// settled on his spot.
void GAME_resumetask(Task* task);
// The pre-game spot tables: two walk-on pairs and the kick-off pair.
extern uint32_t GAME_walkonspots[2][2][11];
extern const uint32_t GAME_kickoffspots[2][11];
// Forgets the recap already queued (a new game).
void GAME_forgetrecap();
// The field-side close-up while the teams line up for a kick-off (point 4),
// at a period's end (4 or 5) and over the "FINAL" box: the focus camera (and
// the injured player's) stopped, then the focus camera started again on the
// field-side object at the point.
constexpr uint32_t GAME_FIELDSIDEFOCUS = 4;
void GAME_focusfieldside(uint32_t point = GAME_FIELDSIDEFOCUS);
