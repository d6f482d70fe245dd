// Prm strings (display type 2): a picture whose first 16 palette entries are
// set from a colour list every frame; and the prm layer's idle hooks.
#include "graphics/objtypes.h"
#include "graphics/palette.h"
#include "graphics/picture.h"
#include "graphics/prm.h"

#include <cstring>

const uint32_t PRM_stringinstancebytes = sizeof(PrmStringInstance);
int32_t (*PRM_codehook)(const char* word) = nullptr;

namespace {

constexpr uint32_t PRM_STRINGCOLOURS = 16;

// Set by PRM_testanimcheck; nothing reads it.
int32_t PRM_testanim;

} // namespace

void PRM_stringcreate(DisplayObject* object, const void* parameters)
{
    auto* instance = static_cast<PrmStringInstance*>(object->instance);
    *instance = {};
    if (parameters) std::memcpy(instance, parameters, sizeof(PrmStringInstance));
}

void PRM_stringdraw(DisplayObject* object, OrderingTable*)
{
    const auto* instance = static_cast<const PrmStringInstance*>(object->instance);
    if (!instance->picture || !instance->colours) return;
    PaletteHandle palette = PIC_instance(instance->picture)->palette;
    if (palette < 0) return;
    PaletteDesc desc = {0x001F, 0x03E0, 0x7C00, 0, PRM_STRINGCOLOURS, 16, const_cast<uint16_t*>(instance->colours)};
    PAL_setentries(palette, 0, PRM_STRINGCOLOURS, &desc);
}

DisplayObject* prmHook(DisplayObject* picture, int32_t)
{
    return picture;
}

void PRM_testanimcheck()
{
    PRM_testanim = PRM_codehook ? PRM_codehook("QUILBORD") : 0;
}
