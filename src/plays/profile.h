// User and playbook profiles.
#pragma once

#include <cstdint>

// Loads up to four saved user profiles from the save folder.
void PROF_loadall();
// Marks the four profile slots free.
void PROF_clearslots();

constexpr uint32_t PROF_NAMECHARS = 16;
// The number of user profiles and their names (count pointers).
int32_t PROF_count();
void PROF_names(const char** names);
// Stores a controller's chosen profile (-1 none) into the game's profile slot.
void PROF_assign(int32_t slot, int32_t profile);
// 1 when profile data has not been saved.
int32_t PROF_unsaved();
// A book just read into a slot: the profile's groups and saved plays are
// applied to it (offence 1 for the offensive slot).
void PROF_applyplaybook(uint8_t bookid, int32_t offence, uint8_t* image);
