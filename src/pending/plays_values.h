// Values of the profiles' placeholders that tests set.
#pragma once

#include <string>
#include <vector>

// The user profiles' names PROF_count and PROF_names answer.
extern std::vector<std::string> PENDING_profiles;
