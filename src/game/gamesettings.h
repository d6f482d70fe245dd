// The in-game settings screens and what they read and write, row by row.
#pragma once

#include "frontend/records/screen.h"

#include <cstdint>

extern ScreenDescriptor PAUSE_gamesettingsscreen;
extern ScreenDescriptor PAUSE_camerascreen;
extern ScreenDescriptor PAUSE_penaltyscreen;

// GAMEsettings rows 0-8: the choice index the setting stands at, and a
// choice applied to its setting at once.
int32_t PAUSE_settingvalue(int32_t row);
void PAUSE_applysetting(int32_t row, int32_t choice);
// 0 when the row is disabled on entry.
int32_t PAUSE_settingenabled(int32_t row);
// CAMERAsettings: whether HELMET CAM may be chosen, the view the screen
// opens on (a stored HELMET CAM that may not be kept falls back to view 0), and a
// view applied to the main camera and stored.
int32_t PAUSE_helmetallowed();
int32_t PAUSE_enterview();
void PAUSE_applyview(int32_t view);
// PENALTYlevels: one event on the twelve rows' levels and the row cursor.
void PAUSE_penaltyevent(int8_t* levels, int32_t* row, int32_t event);
// The paused scene's frame hidden (0) while a view is chosen, or shown again.
void PAUSE_showframe(int32_t on);
