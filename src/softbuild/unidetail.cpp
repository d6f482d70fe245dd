// pigskinsw's player figure settings: the level-of-detail distances per
// kind with the players' detail and the near slot switched off and on, the
// choice of a figure's slot, the shadows flag, and the partner links of
// engaged figures.
#include "graphics/object.h"
#include "softbuild/uniform.h"

#include <cstring>

namespace {

SoftUniformCharacter* UNI_character(DisplayObject* object)
{
    return static_cast<SoftUniformCharacter*>(object->instance);
}

} // namespace

int32_t UNI_selectlod(int32_t kind, int32_t depth, int64_t distance2)
{
    if (kind < 0 || kind >= int32_t(SWUNI_KINDS) || depth <= SWUNI_NEARDEPTH) return -1;
    for (int32_t slot = 0; slot < int32_t(SWUNI_LODS); slot++)
        if (distance2 > UNI_soft.lodtable[kind][slot]) return slot;
    return -1;
}

void UNI_setdetail(int32_t level)
{
    UNI_soft.detail = static_cast<uint8_t>(level);
    std::memcpy(UNI_soft.lodtable, SWUNI_LODTEMPLATE, sizeof(SWUNI_LODTEMPLATE));
    if (level != 0) return;
    for (auto& row : UNI_soft.lodtable)
        row[2] = row[3] = 0;
}

void UNI_lodsoff()
{
    for (auto& row : UNI_soft.lodtable)
        row[3] = 0;
}

void UNI_lodson()
{
    for (auto& row : UNI_soft.lodtable)
        row[3] = SWUNI_NEARDISTANCE;
}

void UNI_setshadows(int32_t flag)
{
    UNI_soft.shadows = static_cast<uint8_t>(flag);
}

DisplayObject* SW_getpartner(DisplayObject* figure)
{
    return figure ? UNI_character(figure)->partner : nullptr;
}

void SW_setpartner(DisplayObject* figure, DisplayObject* partner)
{
    if (figure) UNI_character(figure)->partner = partner;
}

void SW_linkfigures(DisplayObject* a, DisplayObject* b)
{
    SW_setpartner(a, b);
    SW_setpartner(b, a);
}

void SW_unlinkfigures(DisplayObject* a, DisplayObject* b)
{
    SW_setpartner(a, nullptr);
    SW_setpartner(b, nullptr);
}
