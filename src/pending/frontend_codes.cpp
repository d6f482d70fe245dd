// Placeholder until the entered codes are built: no code has been entered.
#include "frontend/codes.h"
#include "graphics/prm.h"
#include "pending/trace.h"

int32_t CODE_isentered(const char* word)
{
    PENDING_note("CODE_isentered(%s)", word);
    return 0;
}

namespace {

// The prm strings ask for the test-animation code through this.
[[maybe_unused]] const bool codehookset = [] {
    PRM_codehook = CODE_isentered;
    return true;
}();

} // namespace
