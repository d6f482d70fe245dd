// pigskinsw's stadium models lie at 219 to 289: the rows' ids are mapped
// there; an id the map does not list is kept as it is.
#include "scene/stadiummodel.h"

namespace {

// Runs of ids: first, last, where first goes.
struct StadiumRun {
    uint16_t first, last, to;
};

constexpr StadiumRun STADIUM_RUNS[] = {
    {19, 58, 219}, {59, 59, 260}, {61, 65, 261}, {67, 67, 266}, {69, 69, 267},
    {70, 70, 268}, {72, 74, 269}, {76, 76, 272}, {78, 82, 273}, {84, 84, 278},
    {85, 85, 279}, {87, 87, 247}, {88, 93, 281}, {95, 97, 287}, {98, 98, 280},
};

} // namespace

uint16_t SCENE_stadiummodel(uint16_t id)
{
    for (const StadiumRun& run : STADIUM_RUNS)
        if (id >= run.first && id <= run.last) return static_cast<uint16_t>(run.to + (id - run.first));
    return id;
}
