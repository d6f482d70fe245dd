// Helpers of the file-layer tests: a temporary folder mounted as drive T:
// that the fixture removes again.
#pragma once

#include "graphics/palette.h"
#include "host/cmdline.h"
#include "host/hostfs.h"
#include "host/window.h"
#include "platform/archive.h"
#include "platform/disc.h"
#include "platform/fileop.h"
#include "platform/rawfile.h"
#include "support/heap_fixture.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace filetest {

constexpr char kDrive = 'T';
constexpr uint32_t kDriveNumber = kDrive - 64;

class DriveT : public ::testing::Test {
protected:
    void SetUp() override
    {
        HOST_fsreset();
        dir = support::make_temp_dir("files");
        HostDriveInfo t;
        t.letter = kDrive;
        t.root = dir.string();
        t.label = "TESTVOL";
        t.sector_size = 512;
        ASSERT_TRUE(HOST_fsadddrive(t));
        ASSERT_TRUE(HOST_fssetcurrentdir("T:\\"));
    }
    void TearDown() override
    {
        HOST_fsreset();
        std::filesystem::remove_all(dir);
    }
    // A host file under the drive's folder.
    void put(const std::string& relative, const std::vector<uint8_t>& bytes) const
    {
        support::write_file(dir / relative, bytes);
    }
    std::vector<uint8_t> get(const std::string& relative) const { return support::read_file(dir / relative); }

    std::filesystem::path dir;
};

// count bytes 0, 1, 2, ... wrapping at 251 so that pieces are told apart.
inline std::vector<uint8_t> pattern(size_t count)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; i++)
        bytes[i] = static_cast<uint8_t>(i % 251);
    return bytes;
}

// What tests that read archives start on drive T: (heap 0 first): the file
// layer, the disc roots of the command line's program folder and 32 archive
// slots.
inline void startarchives(const char* commandline)
{
    ASSERT_EQ(FILE_init(0, 0), 1);
    HOST_setcommandline(commandline);
    ASSERT_EQ(DISC_init(30, 1, 12, 12), 0);
    ARC_init(32);
}

// Closes whatever archives a test left open, then the disc roots and the file
// layer; heap 0 stays.
inline void stoparchives()
{
    ARC_init(32);
    DISC_shutdown();
    FILE_shutdown();
    rawshutdown();
    HOST_setcommandline(nullptr);
}

// Heap 0 (with the palette table when palettes), then the archives; the
// message boxes of the start are taken.
inline void startheaparchives(const char* commandline, bool palettes, uint32_t heapbytes = 4 << 20,
                              uint16_t heapblocks = 1024)
{
    support::heap_start(heapbytes, heapblocks);
    if (palettes) PAL_init();
    startarchives(commandline);
    HOST_msgboxtaken();
}

// The archives closed, the palette table and heap 0 gone (the heap checked
// first when asked), and no message-box answers left over.
inline void stopheaparchives(bool palettes, bool checkheap)
{
    stoparchives();
    if (palettes) PAL_shutdown();
    support::heap_stop(checkheap);
    HOST_msgboxscript({});
    HOST_msgboxtaken();
}

} // namespace filetest
