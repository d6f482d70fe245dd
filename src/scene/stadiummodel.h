// Where a stadium row's stands lie in the model archive: each program has
// its own answer (pigskin3d the row's id itself; pigskinsw keeps its stadium
// models at other entries).
#pragma once

#include <cstdint>

uint16_t SCENE_stadiummodel(uint16_t id);
