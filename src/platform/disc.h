// The disc file system: the program folder, the title disc, and the path roots
// grouped into search lists over which files are looked up.
#pragma once

#include <cstdint>

// 0, or -3 when a table could not be allocated.
int32_t DISC_init(uint32_t roots, uint32_t lists, uint32_t files, uint32_t ops);
int32_t DISC_shutdown();
// A new search list of that many root slots: its index, or -3.
int32_t DISC_createlist(uint32_t slots);
// A new path root: its index, or -3.
int32_t DISC_addroot(const char* path);
// Puts the root in the list's first empty slot.
void DISC_listaddroot(int32_t list, int32_t root);
// The program folder, with its trailing backslash.
const char* FILE_programfolder();
