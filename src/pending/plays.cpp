// Placeholder until the profiles are built: there are no user profiles unless
// a test names some (PENDING_profiles), none has unsaved data, and freeing the
// slots, assigning a profile and applying one to a book are only noted.
#include "pending/plays_values.h"
#include "pending/trace.h"
#include "plays/profile.h"

std::vector<std::string> PENDING_profiles;

void PROF_loadall()
{
    PENDING_note("PROF_loadall");
}

void PROF_clearslots()
{
    PENDING_note("PROF_clearslots");
}

int32_t PROF_count()
{
    return static_cast<int32_t>(PENDING_profiles.size());
}

void PROF_names(const char** names)
{
    for (size_t i = 0; i < PENDING_profiles.size(); i++)
        names[i] = PENDING_profiles[i].c_str();
}

void PROF_assign(int32_t slot, int32_t profile)
{
    PENDING_note("PROF_assign(%d,%d)", slot, profile);
}

int32_t PROF_unsaved()
{
    return 0;
}

void PROF_applyplaybook(uint8_t bookid, int32_t offence, uint8_t*)
{
    PENDING_note("PROF_applyplaybook(%u,%d)", bookid, offence);
}
