// pigskinsw's stadium model ids: each run of the stadium rows' ids lands at
// its place among 219-289, 87 goes to 247, and ids the map does not list
// (the demo dome's 94 among them) keep their value.
#include "scene/stadiummodel.h"

#include <gtest/gtest.h>

namespace {

TEST(SoftStadiumModel, TheRowsIdsAreMappedRunByRunAndOthersKept)
{
    const uint16_t cases[][2] = {
        {19, 219},
        {58, 258},
        {59, 260},
        {61, 261},
        {65, 265},
        {67, 266},
        {69, 267},
        {70, 268},
        {72, 269},
        {74, 271},
        {76, 272},
        {78, 273},
        {82, 277},
        {84, 278},
        {85, 279},
        {87, 247},
        {88, 281},
        {90, 283},
        {92, 285},
        {93, 286},
        {95, 287},
        {97, 289},
        {98, 280},
        // Not listed: kept.
        {0, 0},
        {18, 18},
        {60, 60},
        {66, 66},
        {68, 68},
        {71, 71},
        {75, 75},
        {77, 77},
        {83, 83},
        {86, 86},
        {94, 94},
        {99, 99},
        {283, 283},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SCENE_stadiummodel(c[0]), c[1]) << c[0];
}

} // namespace
