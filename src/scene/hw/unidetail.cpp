// pigskin3d's player figure settings: the shadows flag and the levels of
// detail by the players' detail setting, the finest level switched off and on.
#include "scene/uniform.h"
#include "scene/uniint.h"

#include <cstring>

namespace {

constexpr uint32_t UNI_FINEST = UNI_LEVELS - 1;

} // namespace

void UNI_setshadows(int32_t flag)
{
    UNI_shadows = flag;
}

void UNI_setdetail(int32_t level)
{
    std::memcpy(UNI_lodtable, UNI_lodtemplate, sizeof(UNI_lodtable));
    // The finest level used per detail level: players, officials.
    static const uint32_t FINEST[4][2] = {{2, 4}, {3, 4}, {4, UNI_FINEST}, {UNI_FINEST, UNI_FINEST}};
    const uint32_t* finest = FINEST[level < 0 ? 0 : level > 3 ? 3 : level];
    for (uint32_t k = 0; k < UNI_KINDS; ++k) {
        const uint32_t last = finest[k >= 2];
        if (last < UNI_FINEST) UNI_lodtable[k][last] = 0;
    }
}

void UNI_lodsoff()
{
    for (auto& row : UNI_lodtable)
        row[UNI_FINEST] = 0;
}

void UNI_lodson()
{
    for (auto& row : UNI_lodtable)
        row[UNI_FINEST] = 0xCF5C;
}
