// Field marks: divots and slush left where players go down, kept by the
// field-object host (a field surface of kind 9999).
#pragma once

#include <cstdint>

// The host's create and destroy.
void FIELD_marksstart();
void FIELD_marksstop();
// The host's draw callback.
void FIELD_drawmarks(void* object);
