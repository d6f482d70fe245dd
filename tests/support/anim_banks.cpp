#include "support/anim_banks.h"

#include "devdata/demoset.h"
#include "host/cmdline.h"
#include "host/hostfs.h"
#include "platform/archive.h"
#include "platform/disc.h"
#include "platform/fileop.h"
#include "platform/rawfile.h"
#include "scene/anim.h"
#include "support/support.h"

#include <vector>

namespace support {

AnimBanks::AnimBanks()
{
    HOST_fsreset();
    dir = make_temp_dir("animbanks");
    HostDriveInfo drive;
    drive.letter = 'T';
    drive.root = dir.string();
    drive.label = "TESTVOL";
    drive.sector_size = 512;
    HOST_fsadddrive(drive);
    HOST_fssetcurrentdir("T:\\");
    write_file(dir / "sprites.dat", devdata::demo_sprites());
    // The on-field markers' palettes and label fonts, and the effect project.
    write_file(dir / "holding.dat", devdata::demo_holding());
    FILE_init(0, 0);
    HOST_setcommandline("pigskin3d.exe");
    DISC_init(30, 1, 12, 12);
    ARC_init(32);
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
    ARC_init(32);
    DISC_shutdown();
    FILE_shutdown();
    rawshutdown();
    HOST_setcommandline(nullptr);
    HOST_fsreset();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

} // namespace support
