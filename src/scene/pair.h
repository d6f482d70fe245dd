// Paired animations: the scratch figure they pose with.
#pragma once

struct DisplayLayer;

void PAIR_createscratch(DisplayLayer* parent);
void PAIR_freescratch();
