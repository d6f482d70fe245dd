// What the computer play caller keeps of the human controllers: the
// controller word of each side (0x40 | slot of its first human controller, or
// 0), refreshed before game flow reads them.
#pragma once

#include <cstdint>

extern int32_t CAI_offencecontroller;
extern int32_t CAI_defencecontroller;
void USER_findteamcontrollers();
