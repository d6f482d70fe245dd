// Paired animations: the scratch figure they pose with, and the paired
// tackles between a carrier and his tackler.
#pragma once

#include <cstdint>

struct ActorRecord;
struct DisplayLayer;

// The index of a paired tackle that fits the two, -1 when none.
int32_t PAIR_choosetackle(ActorRecord* carrier, ActorRecord* tackler);
// 1 when the two were given the paired tackle; 0, changing nothing, when refused.
int32_t PAIR_starttackle(ActorRecord* carrier, ActorRecord* tackler, int32_t index);

void PAIR_createscratch(DisplayLayer* parent);
void PAIR_freescratch();
