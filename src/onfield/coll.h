// The collision list of the on-field simulation: display objects ordered by
// their y word, linked through their collision links.
#pragma once

// The head of the list, COLL_listhead, is kept with the display-object layer.
#include "graphics/object.h"
