// Placeholder until issue S4 (pigskinsw's scene set-up and field effects):
// the field-effect host draws no decals, and its teardown ends the field
// marks its create started.
#include "pending/trace.h"
#include "scene/fieldmark.h"
#include "softbuild/field.h"

void FIELD_drawdecals(void*)
{
    PENDING_note("FIELD_drawdecals");
}

void FIELD_freedecals()
{
    FIELD_marksstop();
}
