// What the scene set-up reads of the game conditions and the options.
#pragma once

#include "frontend/records/usersettings.h"
#include "game/records/setup.h"
#include "game/records/state.h"
#include "platform/archive.h"

#include <cstdint>

inline bool SCENE_practice()
{
    return GAME_state.kind == GAMEKIND_PRACTICE;
}
inline bool SCENE_night()
{
    return GAME_state.night == 1;
}
inline ArchiveHandle SCENE_holdingarchive()
{
    return GAME_conditions.holdingarchive;
}
inline ArchiveHandle SCENE_modelarchive()
{
    return GAME_conditions.modelarchive;
}
// An option byte of the live "USET" settings.
inline uint8_t SCENE_option(uint32_t offset)
{
    return FE_usersettings.bytes[offset];
}
