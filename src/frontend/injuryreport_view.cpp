// INJURYreport's texts: an injury's words and its duration.
#include "frontend/recordsview.h"

#include <cstdio>

namespace {

constexpr uint8_t KINDQUARTERS = 1, KINDWEEKS = 2, KINDSEASON = 3, KINDUNKNOWN = 7;
const char* const BODYPARTS[VIEW_NOBODYPART] = {"ANKLE", "ARM",  "BACK", "ELBOW", "FOOT",    "HAND",
                                                "HIP",   "KNEE", "LEG",  "RIBS",  "SHOULDER"};
// An injury still being looked at: the phrase follows the injury's id, so
// one injury reads the same on every visit.
const char* const PHRASES[3] = {"LOOKING AT HIS ", "EXAMINING HIS ", "X-RAYING HIS "};

} // namespace

void VIEW_injurytext(const InjuryView& injury, char* out, size_t size)
{
    if (size == 0) return;
    out[0] = 0;
    if (injury.duration >> 5 == KINDUNKNOWN) {
        if (injury.bodypart < 0 || injury.bodypart >= VIEW_NOBODYPART) return;
        int32_t phrase = injury.id < 0 ? 0 : injury.id % 3;
        std::snprintf(out, size, "%s%s", PHRASES[phrase], BODYPARTS[injury.bodypart]);
        return;
    }
    std::snprintf(out, size, "%s", injury.name != nullptr ? injury.name : "");
}

void VIEW_injuryduration(uint8_t duration, char* out, size_t size)
{
    if (size == 0) return;
    int32_t count = duration & 0x1F;
    switch (duration >> 5) {
    case KINDQUARTERS:
        std::snprintf(out, size, "%d QUARTER%s", static_cast<int>(count), count == 1 ? "" : "S");
        break;
    case KINDWEEKS:
        std::snprintf(out, size, "%d WEEK%s", static_cast<int>(count), count == 1 ? "" : "S");
        break;
    case KINDSEASON:
        std::snprintf(out, size, "SEASON");
        break;
    case KINDUNKNOWN:
        std::snprintf(out, size, "TBA");
        break;
    default:
        std::snprintf(out, size, " ");
        break;
    }
}
