// The 80 injuries with their body parts, and the six severity groups with
// their ids, duration bytes and draw weights.
#include "game/injuryint.h"

namespace {

// Turns injury ids into names, body parts and lengths, and makes the weighted random draws for
// injuries. The group table ties these together: a group is drawn by weight, an id from that
// group's range, and a status byte from the group found again through the id. The tables are
// constant, so the draws depend only on the random generator.
struct InjuryKind {
    const char* name;
    uint8_t bodypart; // 0 ANKLE .. 10 SHOULDER
};

// The position is the id, and the groups cut this list by position, so a row added in the middle
// would shift the severity of those after it. Names repeat: ANKLE SPRAIN is id 1 in group 0 and
// ids 16 and 29 in group 1.
const InjuryKind KINDS[INJ_KINDS] = {
    {"ACHILLES TENDON STRAIN", 0},
    {"ANKLE SPRAIN", 0},
    {"ARM BRUISE", 1},
    {"FOREARM STRAIN", 1},
    {"BRUISED ELBOW", 3},
    {"DISLOCATED FINGER", 5},
    {"BROKEN FINGER", 5},
    {"HAND BRUISE", 5},
    {"KNEE BURSITIS", 7},
    {"CALF STRAIN", 8},
    {"THIGH BRUISE", 8},
    {"WIND KNOCKED OUT", 9},
    {"BACK SPASMS", 2},
    {"SHOULDER BRUISE", 10},
    {"SHOULDER BLADE BRUISE", 10},
    {"ANKLE BRUISE", 0},
    {"ANKLE SPRAIN", 0},
    {"STRAINED TRICEP", 1},
    {"ELBOW SPRAIN", 3},
    {"BROKEN FINGER", 5},
    {"KNEE STRAIN", 7},
    {"MCL SPRAIN", 7},
    {"LEG SPRAIN", 8},
    {"THIGH BRUISE", 8},
    {"ABDOMINAL STRAIN", 9},
    {"BRUISED RIBS", 9},
    {"FOOT SPRAIN", 4},
    {"BACK SPASMS", 2},
    {"SHOULDER STRAIN", 10},
    {"ANKLE SPRAIN", 0},
    {"STRAINED BICEP", 1},
    {"ELBOW BURSITIS", 3},
    {"DISLOCATED HAND", 5},
    {"BROKEN THUMB", 5},
    {"ACL SPRAIN", 7},
    {"PCL SPRAIN", 7},
    {"LEG SPRAIN", 8},
    {"RIB SPRAIN", 9},
    {"BRUISED STERNUM", 9},
    {"HIP POINTER", 6},
    {"FOOT STRESS FRACTURE", 4},
    {"BACK STRAIN", 2},
    {"SHOULDER DISLOCATION", 10},
    {"SHOULDER SPRAIN", 10},
    {"SHOULDER BLADE BRUISE", 10},
    {"ACHILLES TENDON STRAIN", 0},
    {"ANKLE STRAIN", 0},
    {"ARM FRACTURE", 1},
    {"TORN BICEP", 1},
    {"ELBOW FRACTURE", 3},
    {"HAND FRACTURE", 5},
    {"DISLOCATED WRIST", 5},
    {"KNEE BURSITIS", 7},
    {"KNEECAP FRACTURE", 7},
    {"HAMSTRING PULL", 8},
    {"RIB FRACTURE", 9},
    {"HIP BURSITIS", 6},
    {"FOOT FRACTURE", 4},
    {"DISLOCATED ANKLE", 0},
    {"BROKEN COLLARBONE", 10},
    {"ACHILLES TENDON STRAIN", 0},
    {"RUPTURED DISK", 2},
    {"UPPER ARM FRACTURE", 1},
    {"DISLOCATED ELBOW", 3},
    {"HAND FRACTURE", 5},
    {"KNEE CARTILAGE TEAR", 7},
    {"KNEECAP DISLOCATION", 7},
    {"LEG FRACTURE", 8},
    {"HAMSTRING TEAR", 8},
    {"RIB DISLOCATION", 9},
    {"HIP FRACTURE", 6},
    {"DISLOCATED FOOT", 4},
    {"BROKEN ANKLE", 0},
    {"DISLOCATED ANKLE", 0},
    {"DISLOCATED KNEE", 7},
    {"HIP DISLOCATION", 6},
    {"THIGH FRACTURE", 8},
    {"MCL TEAR", 7},
    {"PCL TEAR", 7},
    {"ACL TEAR", 7},
};

} // namespace

// Group 5's last id is one past the table: its ids are drawn below it.
const InjuryGroup INJ_groups[INJ_GROUPS] = {
    {0, 15, 33, 33, 43}, {16, 29, 34, 35, 35}, {30, 45, 65, 67, 10},
    {46, 60, 68, 70, 7}, {61, 72, 71, 74, 4},  {73, 80, 96, 96, 1},
};

int32_t INJ_groupof(int32_t id)
{
    for (uint32_t g = 0; g < INJ_GROUPS; ++g)
        if (id >= INJ_groups[g].first && id <= INJ_groups[g].last) return static_cast<int32_t>(g);
    return -1;
}

const char* INJ_name(int32_t id)
{
    return id >= 0 && id < static_cast<int32_t>(INJ_KINDS) ? KINDS[id].name : nullptr;
}

const char* INJ_injuryname(int32_t id)
{
    return INJ_name(id);
}

int32_t INJ_bodypart(int32_t id)
{
    return id >= 0 && id < static_cast<int32_t>(INJ_KINDS) ? KINDS[id].bodypart : -1;
}

// groups must be at least 1. With all six, value 4 goes to 3, then -1, and gives group 4; value 60
// goes to 59, 55, 48, 38, 3 and ends in group 0, which takes whatever is left.
int32_t INJ_groupfromvalue(int32_t value, int32_t groups)
{
    int32_t i = groups;
    do {
        --i;
        value -= INJ_groups[i].weight;
    } while (value >= 0 && i > 0);
    return i;
}

int32_t INJ_drawgroup(int32_t groups)
{
    int32_t span = 99;
    if (groups < static_cast<int32_t>(INJ_GROUPS)) {
        // For two groups the span is 43 + 35 = 78: draws 0 to 34 give group 1, 35 to 77 group 0.
        span = 0;
        for (int32_t g = 0; g < groups; ++g)
            span += INJ_groups[g].weight;
    }
    return INJ_groupfromvalue(static_cast<int32_t>(RAND_range(static_cast<uint32_t>(span))), groups);
}

int32_t INJ_drawid(int32_t group)
{
    // The index is not checked, so group must be 0 to 5; group 1 gives ids 16 to 28.
    const InjuryGroup& g = INJ_groups[group];
    return g.first + static_cast<int32_t>(RAND_range(static_cast<uint32_t>(g.last - g.first)));
}

uint8_t INJ_drawlength(int32_t id)
{
    int32_t group = INJ_groupof(id);
    if (group < 0) return INJ_HEALED;
    const InjuryGroup& g = INJ_groups[group];
    // Equal bounds leave no range to draw from. Where they differ, as in group 2, 65 plus 0 or 1
    // gives INJ_WEEKS + 1 or + 2.
    if (g.low == g.high) return g.low;
    return static_cast<uint8_t>(g.low + RAND_range(static_cast<uint32_t>(g.high - g.low)));
}
