// pigskin3d's uniform teardown: what the scene's uniform loader made.
#include "scene/uniform.h"

void UNI_freeuniforms()
{
    UNI_freekinds();
}
