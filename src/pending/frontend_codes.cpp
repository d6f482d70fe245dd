// Placeholder until the entered codes are built: no code has been entered.
#include "frontend/codes.h"
#include "pending/trace.h"

int32_t CODE_isentered(const char* word)
{
    PENDING_note("CODE_isentered(%s)", word);
    return 0;
}
