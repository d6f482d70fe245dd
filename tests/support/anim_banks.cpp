#include "support/anim_banks.h"

#include "devdata/demoset.h"
#include "scene/anim.h"
#include "support/support.h"

#include <vector>

namespace support {

AnimBanks::AnimBanks()
{
    write_file(folder() / "sprites.dat", devdata::demo_sprites());
    // The on-field markers' palettes and label fonts, and the effect project.
    write_file(folder() / "holding.dat", devdata::demo_holding());
    ANIM_setup();
    const SkeletonRecord players = {5, 54, 256};
    const SkeletonRecord officials = {15, 0, 256};
    ANIM_defineskeleton(0, &players);
    ANIM_defineskeleton(1, &officials);
    ANIM_chainpools(8, 12);
}

AnimBanks::~AnimBanks()
{
    ANIM_closebank();
    ANIM_freechainpools();
}

} // namespace support
