// Placeholder until the field marks are built: the host keeps no marks.
#include "pending/trace.h"
#include "scene/fieldmark.h"

void FIELD_marksstart()
{
    PENDING_note("FIELD_marksstart");
}

void FIELD_marksstop()
{
    PENDING_note("FIELD_marksstop");
}

void FIELD_drawmarks(void*) {}
