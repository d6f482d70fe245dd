// Tests of raw files: handle validation, the table, clamped reads, writes and
// seeks, mapped files and memory windows, truncation, stopping a read, and
// the path, drive and directory queries.
#include "filetest.h"
#include "host/log.h"
#include "platform/rawfile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

using filetest::pattern;

// Each test starts with a drive T holding a 100-byte data.bin, whose byte at offset i is i, and a
// table of four file records. The drive is set up before the table and removed after it, so the
// table never outlives the drive its files are on.
class RawFile : public filetest::DriveT {
protected:
    void SetUp() override
    {
        DriveT::SetUp();
        ASSERT_EQ(rawinit(4), 1);
        put("data.bin", pattern(100));
    }
    void TearDown() override
    {
        rawshutdown();
        DriveT::TearDown();
    }
};

// Handles count down from -1, one for each table record, so with four records only -1 to -4 can be
// valid. The bad values are zero, positive numbers and numbers below the table's end, and every
// call must answer 0 for them.
TEST_F(RawFile, HandlesAreNegativeAndValidated)
{
    FileHandle first = 0, second = 0;
    ASSERT_EQ(rawopen("T:\\data.bin", RAW_READ | RAW_SHAREREAD, 0, &first), 1);
    ASSERT_EQ(rawopen("t:\\DATA.BIN", RAW_READ | RAW_SHAREREAD, 0, &second), 1);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(second, -2);
    EXPECT_EQ(rawdrive(first), filetest::kDriveNumber);

    uint8_t buffer[8];
    for (FileHandle bad : {0, 1, 5, -5, -100}) {
        EXPECT_EQ(rawread(bad, buffer, 8), 0) << bad;
        EXPECT_EQ(rawseek(bad, 1), 0) << bad;
        EXPECT_EQ(rawinfo(bad, nullptr, nullptr, nullptr), 0) << bad;
        EXPECT_EQ(rawclose(bad), 0) << bad;
        EXPECT_EQ(rawdrive(bad), 0u) << bad;
        EXPECT_EQ(rawstopread(bad), 0) << bad;
        EXPECT_EQ(rawlock(bad), 0) << bad;
        EXPECT_EQ(rawunlock(bad), 0) << bad;
    }
    EXPECT_EQ(rawclose(first), 1);
    EXPECT_EQ(rawclose(first), 0); // no longer in use
    EXPECT_EQ(rawread(first, buffer, 8), 0);
    EXPECT_EQ(rawclose(second), 1);
}

// Two locks by this thread need two unlocks before the other thread can get in, so its rawlock
// waits until the second one. If an unlock were lost, join would never return.
TEST_F(RawFile, UnlockLetsAnotherThreadTakeTheDriveLock)
{
    FileHandle handle = 0;
    ASSERT_EQ(rawopen("T:\\data.bin", RAW_READ, 0, &handle), 1);
    EXPECT_EQ(rawlock(handle), 1);
    EXPECT_EQ(rawlock(handle), 1); // the lock is recursive for its holder
    std::atomic<int> taken{0};
    std::thread other([&] {
        taken = rawlock(handle);
        rawunlock(handle);
    });
    EXPECT_EQ(rawunlock(handle), 1);
    EXPECT_EQ(rawunlock(handle), 1);
    // Joining before the close keeps the handle valid for the other thread and ensures its result
    // has been stored.
    other.join();
    EXPECT_EQ(taken.load(), 1);
    EXPECT_EQ(rawclose(handle), 1);
}

TEST_F(RawFile, AFullTableRefusesAndAFailedOpenLeavesItsRecordFree)
{
    FileHandle handle = 0;
    EXPECT_EQ(rawopen("T:\\missing.bin", RAW_READ, 0, &handle), 0);
    EXPECT_EQ(handle, 0);
    FileHandle handles[4];
    for (FileHandle& h : handles)
        ASSERT_EQ(rawopen("T:\\data.bin", RAW_READ | RAW_SHAREREAD, 0, &h), 1);
    EXPECT_EQ(handles[0], -1); // the failed open took no record for good
    // With no free record the search returns the table size, one past the last index, 3.
    EXPECT_EQ(rawtakeslot(), 4u);
    EXPECT_EQ(rawopen("T:\\data.bin", RAW_READ | RAW_SHAREREAD, 0, &handle), 0);
    EXPECT_EQ(rawclose(handles[2]), 1);
    ASSERT_EQ(rawopen("T:\\data.bin", RAW_READ | RAW_SHAREREAD, 0, &handle), 1);
    // The new open reuses the record just freed: index 2, hence handle -3.
    EXPECT_EQ(handle, -3);
    // handles[2] is again -3, the number just given to the new open, so this loop closes that file
    // too.
    for (FileHandle h : handles)
        rawclose(h);
    EXPECT_EQ(rawtableready(), 1);
}

// Plain and mapped files must behave alike. Seeks outside the file succeed but stop at its nearest
// end: -20 goes to 0 and 5000 to 100. Reads return what is left, so 50 bytes asked for at 90 give
// 10, and a negative count gives none.
TEST_F(RawFile, ReadsAndSeeksAreClampedToTheFile)
{
    for (uint32_t flags : std::vector<uint32_t>{RAW_READ, RAW_READ | RAW_MAP}) {
        FileHandle handle = 0;
        // The requested piece size of 7 is rounded up to the drive's sector size, while a request
        // of 0, further down, selects the default.
        ASSERT_EQ(rawopen("T:\\data.bin", flags, 7, &handle), 1);
        uint32_t got_flags = 0, piece = 0;
        int32_t size = 0;
        ASSERT_EQ(rawinfo(handle, &got_flags, &piece, &size), 1);
        EXPECT_EQ(got_flags, flags);
        EXPECT_EQ(piece, 512u); // a whole sector of the drive
        EXPECT_EQ(size, 100);

        uint8_t buffer[200];
        EXPECT_EQ(rawseek(handle, 90), 1);
        EXPECT_EQ(rawread(handle, buffer, 50), 10);
        EXPECT_EQ(buffer[0], 90);
        EXPECT_EQ(rawtell(handle), 100);
        EXPECT_EQ(rawread(handle, buffer, 50), 0);
        EXPECT_EQ(rawseek(handle, -20), 1);
        EXPECT_EQ(rawtell(handle), 0);
        EXPECT_EQ(rawseek(handle, 5000), 1);
        EXPECT_EQ(rawtell(handle), 100);
        EXPECT_EQ(rawseek(handle, 0), 1);
        EXPECT_EQ(rawread(handle, buffer, 200), 100);
        EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 100), pattern(100));
        EXPECT_EQ(rawread(handle, buffer, -4), 0);
        EXPECT_EQ(rawclose(handle), 1);
    }
    FileHandle handle = 0;
    ASSERT_EQ(rawopen("T:\\data.bin", RAW_READ, 0, &handle), 1);
    uint32_t piece = 0;
    rawinfo(handle, nullptr, &piece, nullptr);
    EXPECT_EQ(piece, RAW_DEFAULT_PIECE);
    rawclose(handle);
}

// The window is the middle 32 bytes of a 64-byte array, so a read or write beyond either edge
// would touch neighbouring bytes the test can check. Its piece size of 5 is kept as given, without
// the rounding to sectors that drive files get.
TEST_F(RawFile, AMemoryWindowNeverReadsOutsideAndNeverGrows)
{
    std::vector<uint8_t> memory = pattern(64);
    FileHandle handle = 0;
    ASSERT_EQ(rawopenmemory(memory.data() + 16, 32, 0, 5, &handle), 1);
    uint32_t flags = 0, piece = 0;
    int32_t size = 0;
    ASSERT_EQ(rawinfo(handle, &flags, &piece, &size), 1);
    EXPECT_EQ(flags, RAW_MAP);
    EXPECT_EQ(piece, 5u);
    EXPECT_EQ(size, 32);
    EXPECT_EQ(rawview(handle), memory.data() + 16);

    // The filler shows how far the read went: byte 32 must still be 0xEE, although 64 bytes were
    // asked for.
    std::vector<uint8_t> buffer(64, 0xEE);
    EXPECT_EQ(rawread(handle, buffer.data(), 64), 32);
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 32),
              std::vector<uint8_t>(memory.begin() + 16, memory.begin() + 48));
    EXPECT_EQ(buffer[32], 0xEE);
    EXPECT_EQ(rawread(handle, buffer.data(), 64), 0);
    EXPECT_EQ(rawseek(handle, 40), 1);
    EXPECT_EQ(rawtell(handle), 32);
    // Two bytes of the window remain from here, yet the write returns 0 and not 2: it is refused,
    // not shortened.
    EXPECT_EQ(rawseek(handle, 30), 1);
    EXPECT_EQ(rawwrite(handle, buffer.data(), 10), 0); // windows are read-only
    EXPECT_EQ(memory, pattern(64));
    EXPECT_EQ(rawtruncate(handle, 0), 0);
    EXPECT_EQ(rawclose(handle), 1);

    EXPECT_EQ(rawopenmemory(memory.data(), -1, 0, 0, &handle), 0);
    EXPECT_EQ(rawopenmemory(memory.data(), 1, 40, 0, &handle), 0);
}

// A mapped file has a fixed size, so writing 8 bytes at 97 stores only the 3 that fit, and
// truncating it is refused. A plain file grows instead: 8 bytes written at 6 make it 14 long.
TEST_F(RawFile, WritesGrowAFileButNeverAView)
{
    FileHandle handle = 0;
    ASSERT_EQ(rawopen("T:\\data.bin", RAW_READ | RAW_WRITE | RAW_MAP, 0, &handle), 1);
    ASSERT_NE(rawview(handle), nullptr);
    const uint8_t ones[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(rawseek(handle, 97), 1);
    EXPECT_EQ(rawwrite(handle, ones, 8), 3);
    EXPECT_EQ(rawtell(handle), 100);
    EXPECT_EQ(rawtruncate(handle, 10), 0);
    EXPECT_EQ(rawclose(handle), 1);
    std::vector<uint8_t> expected = pattern(100);
    expected[97] = expected[98] = expected[99] = 1;
    // The bytes written to the mapped file must have reached the file on the drive once it is
    // closed.
    EXPECT_EQ(get("data.bin"), expected);

    ASSERT_EQ(rawopen("T:\\new.bin", RAW_READ | RAW_WRITE | RAW_CREATE, 3, &handle), 1);
    EXPECT_EQ(rawwrite(handle, ones, 8), 8);
    EXPECT_EQ(rawseek(handle, 6), 1);
    EXPECT_EQ(rawwrite(handle, ones, 8), 8);
    int32_t size = 0;
    rawinfo(handle, nullptr, nullptr, &size);
    EXPECT_EQ(size, 14);
    EXPECT_EQ(rawtruncate(handle, 4), 1);
    rawinfo(handle, nullptr, nullptr, &size);
    EXPECT_EQ(size, 4);
    // The position was 14, past the new end, and has to come down with the size.
    EXPECT_EQ(rawtell(handle), 4);
    EXPECT_EQ(rawclose(handle), 1);
    EXPECT_EQ(get("new.bin"), (std::vector<uint8_t>{1, 1, 1, 1}));

    // Create-new refuses an existing file; a read-only open refuses writes.
    EXPECT_EQ(rawopen("T:\\new.bin", RAW_WRITE | RAW_CREATE, 0, &handle), 0);
    ASSERT_EQ(rawopen("T:\\new.bin", RAW_READ, 0, &handle), 1);
    EXPECT_EQ(rawwrite(handle, ones, 1), 0);
    EXPECT_EQ(rawclose(handle), 1);
    // Names are matched without regard to case, so this removes new.bin and the next call finds
    // nothing left to delete.
    EXPECT_EQ(rawdelete("T:\\NEW.bin"), 1);
    EXPECT_EQ(rawdelete("T:\\new.bin"), 0);
    EXPECT_EQ(rawdelete("T:\\arc.big|new.bin"), 0);
}

TEST_F(RawFile, StoppingAReadEndsItBetweenPieces)
{
    FileHandle idle = 0;
    ASSERT_EQ(rawopen("T:\\data.bin", RAW_READ, 0, &idle), 1);
    // There is no read to stop, so the call returns 0, and asking again changes nothing.
    EXPECT_EQ(rawstopread(idle), 0);
    EXPECT_EQ(rawstopread(idle), 0);
    rawclose(idle);

    // One-byte pieces over a large window give the stop many chances.
    constexpr int32_t kSize = 1 << 18;
    std::vector<uint8_t> memory(kSize), buffer(kSize);
    FileHandle handle = 0;
    ASSERT_EQ(rawopenmemory(memory.data(), kSize, 0, 1, &handle), 1);
    // The value -1 means the read has not returned yet. The loop below ends when a stop is
    // accepted or when the read has finished by itself.
    std::atomic<int32_t> got{-1};
    std::thread reader([&] { got = rawread(handle, buffer.data(), kSize); });
    bool stopped = false;
    while (got < 0 && !stopped)
        stopped = rawstopread(handle) == 1;
    reader.join();
    if (!stopped) GTEST_SKIP() << "the read ended before it could be stopped";
    EXPECT_LT(got, kSize);
    // The position matches the count returned, so another read would go on with the first byte not
    // yet delivered.
    EXPECT_EQ(rawtell(handle), got);
    rawclose(handle);
}

// The root keeps its closing separator if the path has one and is otherwise the bare drive or
// share. For a network path it spans server and share, and the slashes stay as they were written.
TEST(RawPath, RootsOfPaths)
{
    struct Case {
        const char* path;
        const char* root;
    };
    const Case cases[] = {
        {"C:\\dir\\file", "C:\\"},
        {"\\\\srv\\share\\dir", "\\\\srv\\share\\"},
        {"//srv/share/dir/x", "//srv/share/"},
        {"\\\\srv\\share", "\\\\srv\\share"},
        {"C:", "C:"},
        {"c:/x", "c:/"},
        {"", ""},
    };
    for (const Case& c : cases) {
        char out[RAW_PATH_BYTES];
        FILE_pathroot(c.path, out);
        EXPECT_STREQ(out, c.root) << c.path;
    }
}

TEST_F(RawFile, DriveLettersNumbersAndRoots)
{
    // A relative name, or none at all, takes the letter of the current directory's drive, so that
    // has to be set first.
    ASSERT_EQ(setdirectory("T:\\"), 1);
    struct Case {
        const char* name;
        char letter;
    };
    const Case cases[] = {
        {"a:\\x", 'A'},           {"data.bin", 'T'}, {nullptr, 'T'}, {"\\\\srv\\share\\f", 0},
        {"T:\\arc.big|entry", 0}, {"x.big|e", 0},    {"c:rel", 'C'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(driveletter(c.name), c.letter) << (c.name ? c.name : "(null)");
        // Drive numbers start at 1 for A: 'T' is 84, giving 20. The drive mask counts from bit 0,
        // so T is bit 19 there.
        EXPECT_EQ(drivenumber(c.name), c.letter ? static_cast<uint32_t>(c.letter - 64) : 0u);
    }
    EXPECT_EQ(alldrives() & (1u << 19), 1u << 19);
    char root[RAW_PATH_BYTES];
    EXPECT_EQ(pathdrive("data.bin", root), 'T');
    EXPECT_STREQ(root, "T:\\");
    EXPECT_EQ(pathdrive("Q:\\x", root), 0);
    EXPECT_EQ(pathdrive("\\\\srv\\share\\f", root), 0);
    EXPECT_STREQ(root, "\\\\srv\\share\\");

    HostDriveInfo s;
    s.letter = 'S';
    s.root = dir.string();
    // The seven odd bytes do not fill a sector, so the answer is rounded down to 12345 * 512 =
    // 6,320,640.
    s.free_bytes = 12345 * 512 + 7;
    ASSERT_TRUE(HOST_fsadddrive(s));
    EXPECT_EQ(diskfreebytes("S:\\"), 12345u * 512u);
    EXPECT_EQ(diskfreebytes("Q:\\"), 0u);
}

// Only the last component takes the spelling stored on the drive. The folder was made as Sub but
// stays SUB as typed, and a file that does not exist keeps the typed name.
TEST_F(RawFile, FullPathsTakeTheDirectorysSpelling)
{
    put("Sub/MixedCase.Dat", {1});
    char buffer[RAW_PATH_BYTES];
    ASSERT_EQ(fullpathname("t:\\sub\\..\\SUB\\mixedcase.dat", buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "T:\\SUB\\MixedCase.Dat");
    ASSERT_EQ(fullpathname("T:\\sub\\new.dat", buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "T:\\sub\\new.dat");
    // Failure for lack of room still leaves a terminated string: four characters and the zero fill
    // the five bytes.
    EXPECT_EQ(fullpathname("T:\\sub\\new.dat", buffer, 5), 0);
    EXPECT_STREQ(buffer, "T:\\s");
    EXPECT_EQ(fullpathname("Q:\\file", buffer, sizeof(buffer)), 0);

    HostDriveInfo upper;
    upper.letter = 'U';
    upper.root = dir.string();
    upper.fs_flags = 0; // a volume that does not keep case
    ASSERT_TRUE(HOST_fsadddrive(upper));
    ASSERT_EQ(fullpathname("u:\\sub\\mixedcase.dat", buffer, sizeof(buffer)), 1);
    // On a volume that does not keep case the typed folder sub comes out in capitals, while the
    // existing file still gets its stored spelling.
    EXPECT_STREQ(buffer, "U:\\SUB\\MixedCase.Dat");
}

TEST_F(RawFile, CurrentDirectoryReportsFailureAsZero)
{
    put("Sub/x", {1});
    HOST_logcapture(true);
    // Taking the log here discards earlier messages, so the list compared at the end holds only
    // those from this test.
    HOST_logtaken();
    EXPECT_EQ(setdirectory("T:\\nowhere"), 0);
    EXPECT_NE(setdirectory("t:\\sub"), 0);
    char buffer[RAW_DIRECTORY_BYTES];
    // The result is the length without the terminating zero. The folder keeps the typed spelling
    // sub, but the drive letter is raised to T.
    EXPECT_EQ(getdirectory(buffer), 6);
    EXPECT_STREQ(buffer, "T:\\sub");
    FileHandle handle = 0;
    // The bare name is looked up in the new current directory, which shows that the change took
    // effect.
    EXPECT_EQ(rawopen("X", RAW_READ, 0, &handle), 1);
    rawclose(handle);
    std::vector<std::string> reports = HOST_logtaken();
    HOST_logcapture(false);
    // Exactly one message is expected: the failed change is reported, and the successful calls log
    // nothing.
    EXPECT_EQ(reports, (std::vector<std::string>{"setdirectory - FAILED ON 'T:\\nowhere'\n"}));
}

} // namespace
