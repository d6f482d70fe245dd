// Placeholder until the on-field simulation is built: the collision list
// exists and stays empty.
#include "onfield/coll.h"

DisplayObject* COLL_listhead = nullptr;
