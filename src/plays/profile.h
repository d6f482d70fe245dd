// User and playbook profiles.
#pragma once

// Loads up to four saved user profiles from the save folder.
void PROF_loadall();
// Marks the four profile slots free.
void PROF_clearslots();
