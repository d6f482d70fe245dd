// What the viewport files share among themselves.
#pragma once

#include "platform/heap.h"
#include "scene/view.h"

extern Pool* VIEW_pool;
extern uint16_t VIEW_maxviewports;
// The root's focal length: every viewport's focal length scales it by width.
extern uint16_t VIEW_rootfocal;
