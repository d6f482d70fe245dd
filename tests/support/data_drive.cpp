/*
 * Mounts a fresh temporary folder as the current drive T: and starts the file, disc and archive
 * layers on it, then undoes this when the object goes.
 */
#include "support/data_drive.h"

#include "host/cmdline.h"
#include "host/hostfs.h"
#include "platform/archive.h"
#include "platform/disc.h"
#include "platform/fileop.h"
#include "platform/rawfile.h"
#include "support/books.h"
#include "support/support.h"

namespace support {

DataDrive::DataDrive()
{
    HOST_fsreset();
    dir = make_temp_dir("datadrive");
    HostDriveInfo drive;
    drive.letter = 'T';
    drive.root = dir.string();
    drive.label = "TESTVOL";
    drive.sector_size = 512;
    HOST_fsadddrive(drive);
    HOST_fssetcurrentdir("T:\\");
    FILE_init(0, 0);
    HOST_setcommandline("pigskin3d.exe");
    DISC_init(30, 1, 12, 12);
    ARC_init(32);
    books_setfolder(dir);
}

DataDrive::~DataDrive()
{
    // The books and their archive go first, while the layers they use still run.
    books_release();
    ARC_init(32);
    DISC_shutdown();
    FILE_shutdown();
    rawshutdown();
    HOST_setcommandline(nullptr);
    HOST_fsreset();
    // A failed removal is ignored, so the destructor does not throw.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

} // namespace support
