// What the substitution screens' files share.
#pragma once

#include "frontend/records/screen.h"

#include <cstdint>

extern const ScreenDescriptor SUBS_screen;
// GLOBAL OFFENSE (0) or GLOBAL DEFENSE (1).
void SUBS_opendepth(int32_t defence);
// The OFFENSIVE (0) or DEFENSIVE (1) formation list.
void SUBS_openformations(int32_t defence);
// 1 while the SUBSTITUTIONS item can be chosen (the first always; the other
// five only while MANUAL).
int32_t SUBS_itemenabled(int32_t item);

// The two playbook slots' books, loaded again after the screens or a
// rebuild of the depth charts read a side's own books into them.
struct SubsHeldBooks {
    int32_t entry[2];
    uint8_t id[2];
    uint8_t active;
};
SubsHeldBooks SUBS_holdbooks();
void SUBS_restorebooks(const SubsHeldBooks& held);

// The lists' fatigue bars, in a game only (the front end shows none): open
// marks the list's bars as wanted; show points each window row's picture slot
// at the bar of the row's player (the routine's roster slot for an absolute
// row, -1 none), made on first use, while the table's fatigue column stands
// in its place, else at nothing; close lets go of them all.
struct StatTable;
using SubsRowPlayer = int32_t (*)(int32_t row);
void SUBS_barsopen();
void SUBS_barsshow(const StatTable* table, int32_t column, SubsRowPlayer player);
void SUBS_barsclose();
