// The physics and figure bits of a display object on the field (the names are
// records: see onfield/records/figure.h).
#pragma once

#include "onfield/records/figure.h"
