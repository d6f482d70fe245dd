// Tests of the data archives: directory lengths, loading and releasing
// entries, stored and packed entries read synchronously and in the
// background, read notices, sub-archives, finding archives, and archives
// that are damaged.
#include "devdata/archive_writer.h"
#include "filetest.h"
#include "host/cmdline.h"
#include "host/window.h"
#include "platform/archive.h"
#include "platform/disc.h"
#include "platform/fileop.h"
#include "platform/heap.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using devdata::ArchiveForm;
using devdata::ArchiveImage;
using devdata::ArchiveMember;

// The number of the drive T: that the fixture sets up. BackgroundReadsBeyondTheSlotsWait hands it
// to FILE_atomic, so the drive held there must be the one the test archives lie on, or the reads
// would not be held back.
constexpr uint32_t kT = filetest::kDriveNumber;

// Gives each test a drive T: of its own with a folder "game", and the heap and archive services
// running on it. Setup goes from the drive to the services and teardown goes back the other way,
// so the services stop while their files are still there.
class Archives : public filetest::DriveT {
protected:
    void SetUp() override
    {
        DriveT::SetUp();
        std::filesystem::create_directories(dir / "game");
        // The command line places the program in T:\game. That folder is the first one searched
        // for an archive, so tests can open the files of write() by bare name.
        filetest::startheaparchives("\"T:\\game\\pigskin3d.exe\"", false);
    }
    void TearDown() override
    {
        filetest::stopheaparchives(false, false);
        DriveT::TearDown();
    }

    // Packs the members into an archive image and puts it in the program folder, replacing a file
    // of the same name. The image is returned because its directory length, offsets and packed
    // sizes are what callers pass to ARC_open or compare against.
    ArchiveImage write(const std::string& name, const std::vector<ArchiveMember>& members)
    {
        ArchiveImage image = devdata::make_archive(members);
        put("game/" + name, image.bytes);
        return image;
    }

    // Copies n bytes out so that entries can be compared as vectors. The pointer must reach n
    // readable bytes, since nothing is checked here.
    static std::vector<uint8_t> bytes(const uint8_t* p, uint32_t n) { return std::vector<uint8_t>(p, p + n); }
};

// The members most tests read: stored, stored over several 8192-byte
// pieces, packed over several 4096-byte pieces, stored with its size in the
// packed field, empty, and packed noise that expands to less than it takes.
std::vector<ArchiveMember> mixed_members()
{
    std::vector<uint8_t> noise(3000);
    // The multiplications and the shift bind tighter than the exclusive or, and the cast keeps the
    // low byte. For i = 1 that is 7919 >> 3 = 989, then 989 ^ 31 = 962, stored as 194.
    for (size_t i = 0; i < noise.size(); i++)
        noise[i] = static_cast<uint8_t>((i * 7919u) >> 3 ^ i * 31u);
    // Tests name these members by index, so the order matters: 2 is the packed entry whose size
    // field gets damaged, 4 is the empty one and 5 the noise. Member 1 takes three pieces of 8192
    // bytes at most, since 20000 = 8192 + 8192 + 3616.
    return {devdata::stored_member({1, 2, 3, 4, 5}),
            devdata::stored_member(filetest::pattern(20000)),
            devdata::packed_member(devdata::archive_sample(50000, 1)),
            ArchiveMember{devdata::archive_sample(700, 2), ArchiveForm::StoredFlagged},
            devdata::stored_member({}),
            devdata::packed_member(noise)};
}

TEST_F(Archives, DirectoryBytesGiveTheEntryCount)
{
    std::vector<ArchiveMember> members;
    // The first byte of each member is its own index, which shows later that the right entry was
    // read. With 142 members the highest index is 141, so it still fits a byte.
    for (uint32_t i = 0; i < 142; i++)
        members.push_back(devdata::stored_member({static_cast<uint8_t>(i), 0xEE}));
    write("ig.dat", members);

    struct Case {
        uint32_t directorybytes;
        int32_t entries;
    };
    // A directory entry takes 12 bytes and a partial one at the end is dropped: 1704 / 12 = 142,
    // 50 / 12 = 4 with 2 bytes left over, and 11 bytes hold no entry at all. Even then the archive
    // opens.
    for (Case c : {Case{1704, 142}, Case{50, 4}, Case{12, 1}, Case{11, 0}}) {
        SCOPED_TRACE(c.directorybytes);
        ArchiveHandle archive = ARC_open("ig.dat", c.directorybytes);
        ASSERT_NE(archive, ARC_NONE);
        if (c.entries > 0) {
            EXPECT_EQ(ARC_entrysize(archive, c.entries - 1), 2u);
            const uint8_t* last = ARC_getentry(archive, c.entries - 1);
            ASSERT_NE(last, nullptr);
            EXPECT_EQ(last[0], c.entries - 1);
        }
        // The count given at the opening is the limit, not what the file holds. With 50 directory
        // bytes index 4 is refused, although the file has a fifth member.
        EXPECT_EQ(ARC_entrysize(archive, c.entries), 0u);
        EXPECT_EQ(ARC_getentry(archive, c.entries), nullptr);
        EXPECT_EQ(ARC_getentry(archive, -1), nullptr);
        ARC_close(archive);
    }
}

// A second get is served from memory (the file may change meanwhile); after
// a release the entry is read again.
TEST_F(Archives, SecondGetKeepsThePointerAndReleaseReadsAgain)
{
    write("a.dat", {devdata::stored_member({10, 11, 12}), devdata::packed_member(devdata::archive_sample(9000, 3))});
    ArchiveHandle archive = ARC_open("a.dat", 24);
    const uint8_t* first = ARC_getentry(archive, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ARC_entrystate(archive, 0), ARC_INMEMORY);

    // The new first member has the length of the old one, so only its contents tell whether an
    // entry came from memory or from the file.
    write("a.dat", {devdata::stored_member({20, 21, 22}), devdata::packed_member(devdata::archive_sample(9000, 4))});
    EXPECT_EQ(ARC_getentry(archive, 0), first);
    EXPECT_EQ(bytes(first, 3), (std::vector<uint8_t>{10, 11, 12}));

    ARC_release(archive, 0);
    EXPECT_EQ(ARC_entrystate(archive, 0), 0u);
    // The release dropped the copy in memory, so this get goes to the file and finds the bytes
    // written meanwhile. Entry 1 was not loaded before the rewrite, so it gives the new contents
    // without a release.
    const uint8_t* again = ARC_getentry(archive, 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(bytes(again, 3), (std::vector<uint8_t>{20, 21, 22}));
    EXPECT_EQ(bytes(ARC_getentry(archive, 1), 9000), devdata::archive_sample(9000, 4));
    ARC_close(archive);
}

TEST_F(Archives, PinFlagsAndPinnedBackgroundReads)
{
    write("a.dat", {devdata::stored_member({10, 11, 12}), devdata::stored_member({20, 21})});
    ArchiveHandle archive = ARC_open("a.dat", 24);
    // The flag can be set on an entry that is not in memory. It starts no read, so the state is
    // the pin bit alone, and taking the flag off leaves 0.
    ARC_pinflag(archive, 1);
    EXPECT_EQ(ARC_entrystate(archive, 1), ARC_PINNED) << "pinned without loading";
    ARC_unpinflag(archive, 1);
    EXPECT_EQ(ARC_entrystate(archive, 1), 0u);

    // The pointer comes back before the data need be there. The bytes may be compared only after
    // ARC_waitreads(0) has returned with nothing pending.
    const uint8_t* pinned = ARC_pinentryasync(archive, 0);
    ASSERT_NE(pinned, nullptr);
    EXPECT_EQ(ARC_waitreads(0), 0);
    EXPECT_EQ(ARC_entrystate(archive, 0), ARC_INMEMORY | ARC_PINNED);
    EXPECT_EQ(bytes(pinned, 3), (std::vector<uint8_t>{10, 11, 12}));
    ARC_release(archive, 0);
    ARC_close(archive);
}

TEST_F(Archives, ATableSlotKeepsItsPointersInTheCallersArray)
{
    // The file holds one entry while the caller's array has room for three. The count passed to
    // ARC_opentable sets the limit for ARC_setentryptr, so slot 2 can be set although the file has
    // no such entry.
    write("t.dat", {devdata::stored_member({1, 2})});
    uint8_t* pointers[3] = {};
    ArchiveHandle table = ARC_opentable("t.dat", pointers, 3);
    ASSERT_NE(table, ARC_NONE);
    EXPECT_TRUE(table & ARC_TABLE);
    uint8_t mine[4] = {7, 8, 9, 10};
    ARC_setentryptr(table, 2, mine);
    EXPECT_EQ(pointers[2], mine);
    // Index 3 would lie just past the array of three, so storing it would overwrite foreign
    // memory.
    ARC_setentryptr(table, 3, mine); // past the count: ignored
    EXPECT_EQ(pointers[0], nullptr);
    EXPECT_EQ(pointers[1], nullptr);
    // Closing a table gives back the handle without its ARC_TABLE bit. A null name is refused with
    // ARC_NONE.
    EXPECT_EQ(ARC_close(table), ArchiveHandle(table & ~ARC_TABLE));
    EXPECT_EQ(ARC_opentable(nullptr, pointers, 3), ARC_NONE);
}

// Runs every mixed member through four ways of reading: a direct get, a background get, a read
// into the caller's buffer, and a background read into such a buffer. The release after each way
// makes the next one read afresh instead of finding the entry in memory.
TEST_F(Archives, EntriesReadTheSameEveryWay)
{
    std::vector<ArchiveMember> members = mixed_members();
    ArchiveImage image = write("mix.dat", members);
    // More than 12288 packed bytes need at least four pieces of 4096. If the sample packed better
    // than that, the reads across piece borders would no longer be exercised, so the test stops
    // here.
    ASSERT_GT(image.packedbytes[2], 3u * 4096) << "the packed entry should span several pieces";
    ArchiveHandle archive = ARC_open("mix.dat", image.directorybytes);

    for (int32_t e = 0; e < static_cast<int32_t>(members.size()); e++) {
        SCOPED_TRACE(e);
        const std::vector<uint8_t>& want = members[e].data;
        auto size = static_cast<uint32_t>(want.size());
        ASSERT_EQ(ARC_entrysize(archive, e), size);

        // The empty member also has to give a pointer that is not null. A null pointer means a
        // failed get, not a size of 0.
        const uint8_t* sync = ARC_getentry(archive, e);
        ASSERT_NE(sync, nullptr);
        EXPECT_EQ(bytes(sync, size), want);
        ARC_release(archive, e);

        const uint8_t* background = ARC_getentryasync(archive, e);
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(ARC_waitreads(0), 0);
        EXPECT_EQ(ARC_entrystate(archive, e), ARC_INMEMORY);
        EXPECT_EQ(bytes(background, size), want);
        ARC_release(archive, e);

        // The buffer is one byte longer than the entry, and that last byte must keep its 0xCC. For
        // the empty member the buffer is this guard byte alone.
        std::vector<uint8_t> into(size + 1, 0xCC);
        ASSERT_TRUE(ARC_readinto(archive, e, into.data()));
        EXPECT_EQ(std::vector<uint8_t>(into.begin(), into.end() - 1), want);
        EXPECT_EQ(into.back(), 0xCC) << "wrote past the entry";
        // An entry read into the caller's buffer stays registered as in memory, with the pinned
        // and caller memory bits set. The release before the next read clears that registration
        // while the buffer still exists.
        EXPECT_EQ(ARC_entrystate(archive, e), ARC_INMEMORY | ARC_PINNED | ARC_CALLERMEMORY);
        ARC_release(archive, e);

        std::vector<uint8_t> later(size + 1, 0xCC);
        ASSERT_TRUE(ARC_readasync(archive, e, later.data()));
        // Waits on this one entry by polling its state rather than through ARC_waitreads. The
        // buffer must stay alive until the reading bit clears, as the read writes into it in the
        // background.
        while (ARC_entrystate(archive, e) & ARC_READING) {}
        EXPECT_EQ(std::vector<uint8_t>(later.begin(), later.end() - 1), want);
        ARC_release(archive, e);
    }
    ARC_close(archive);
}

TEST_F(Archives, ReadIntoSizeKeepsTheHeadOfAPackedEntry)
{
    std::vector<uint8_t> data = devdata::archive_sample(12000, 5);
    write("p.dat", {devdata::packed_member(data)});
    ArchiveHandle archive = ARC_open("p.dat", 12);
    std::vector<uint8_t> head(100, 0xCC);
    // Asks for 99 of the 12000 unpacked bytes. The expansion has to stop at the limit in the
    // middle of the data, and the hundredth byte shows that it did.
    ASSERT_TRUE(ARC_readintosize(archive, 0, head.data(), 99));
    EXPECT_EQ(std::vector<uint8_t>(head.begin(), head.end() - 1),
              std::vector<uint8_t>(data.begin(), data.begin() + 99));
    EXPECT_EQ(head.back(), 0xCC);
    // The block belongs to the caller and holds the whole entry, although the read before it kept
    // only 99 bytes. ARC_close leaves it alone, so it has to be freed by hand.
    uint8_t* owned = ARC_loadowned(archive, 0);
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(bytes(owned, 12000), data);
    ARC_close(archive);
    MEM_free(0, owned); // caller memory outlives the archive
}

TEST_F(Archives, CallerMemorySurvivesTheClose)
{
    write("c.dat", {devdata::stored_member({7, 8, 9})});
    ArchiveHandle archive = ARC_open("c.dat", 12);
    std::vector<uint8_t> mine(3);
    ASSERT_TRUE(ARC_readinto(archive, 0, mine.data()));
    ARC_close(archive); // would free the vector's memory if it were the manager's
    EXPECT_EQ(mine, (std::vector<uint8_t>{7, 8, 9}));
}

TEST_F(Archives, ReadNoticesCountBackgroundReads)
{
    write("n.dat", mixed_members());
    ArchiveHandle archive = ARC_open("n.dat", 6 * devdata::ARCHIVE_ENTRYBYTES);
    int32_t done = 0;
    for (int32_t e : {0, 1, 2}) {
        // A notice serves one background read, so it is set again before each one. Three notices
        // for entries 0, 1 and 2 bring the counter to 3, and the read of entry 3 adds nothing. The
        // counter is a local, so the reads must be waited for before it goes out of scope.
        ARC_setreadnotify(ARC_NOTIFYADD, &done);
        ARC_getentryasync(archive, e);
    }
    ARC_getentryasync(archive, 3); // no notice: the notice was taken
    ARC_waitreads(0);
    EXPECT_EQ(done, 3);

    // The counter still holds 3 here. The clearing kind of notice leaves it at 0 after the read
    // instead of counting on to 4.
    ARC_setreadnotify(ARC_NOTIFYCLEAR, &done);
    ARC_getentryasync(archive, 4);
    ARC_waitreads(0);
    EXPECT_EQ(done, 0);
    ARC_close(archive);
}

// Reads started while the drive holds them back fill every read slot; those
// started after wait for a slot instead of taking one in use.
TEST_F(Archives, BackgroundReadsBeyondTheSlotsWait)
{
    // Stored and packed members alternate and no two have the same length, so a read that ended up
    // in another entry's slot would show in the comparison at the end.
    std::vector<ArchiveMember> members;
    for (uint32_t i = 0; i < 24; i++)
        members.push_back(i % 2 ? devdata::packed_member(devdata::archive_sample(5000 + i, i))
                                : devdata::stored_member(filetest::pattern(3000 + i)));
    ArchiveImage image = write("many.dat", members);
    ArchiveHandle archive = ARC_open("many.dat", image.directorybytes);

    struct Held {
        ArchiveHandle archive;
        int32_t pending;
    } held = {archive, 0};
    // The callback runs while the drive is held, so none of the reads started in it can finish. It
    // has no captures because it is passed as a plain function pointer, and the archive and the
    // result travel through the user pointer.
    FILE_atomic(
        [](uint32_t, void* user) {
            auto* h = static_cast<Held*>(user);
            // Starts exactly as many reads as there are slots. One more would have to wait for a
            // slot while the drive is held.
            for (int32_t e = 0; e < static_cast<int32_t>(ARC_READSLOTS); e++)
                ARC_getentryasync(h->archive, e);
            // With 1 the call only reports how many reads are pending. With 0, as used after the
            // callback, it waits until they are done.
            h->pending = ARC_waitreads(1);
            return int32_t{1};
        },
        kT, 0, &held);
    EXPECT_EQ(held.pending, static_cast<int32_t>(ARC_READSLOTS));
    // These begin once the drive is free again. The slots may still be busy then, so a read here
    // may have to wait for an earlier one to finish.
    for (int32_t e = ARC_READSLOTS; e < 24; e++)
        ARC_getentryasync(archive, e);
    ARC_waitreads(0);
    for (int32_t e = 0; e < 24; e++) {
        SCOPED_TRACE(e);
        EXPECT_EQ(ARC_entrystate(archive, e), ARC_INMEMORY);
        EXPECT_EQ(bytes(ARC_getentry(archive, e), ARC_entrysize(archive, e)), members[e].data);
    }
    ARC_close(archive);
}

TEST_F(Archives, SubArchiveEntriesLieInTheEnclosingEntry)
{
    ArchiveImage inner = devdata::make_archive(
        {devdata::stored_member({1, 1}), devdata::stored_member({2, 2, 2}), devdata::stored_member({3})});
    write("outer.dat", {devdata::stored_member({9}), devdata::stored_member(inner.bytes)});
    // The directory length is 24 bytes for two entries. ARC_opensub takes no such length, as it
    // finds the inner directory in the entry itself.
    ArchiveHandle archive = ARC_open("outer.dat", 24);

    ArchiveHandle sub = ARC_opensub(archive, 1);
    ASSERT_NE(sub, ARC_NONE);
    EXPECT_EQ(sub & ARC_SUB, ARC_SUB);
    // An open sub-archive keeps its enclosing entry in memory and pinned, because its own entries
    // are pointers into that block.
    EXPECT_EQ(ARC_entrystate(archive, 1), ARC_INMEMORY | ARC_PINNED | ARC_OPENSUB);
    const uint8_t* outer = ARC_getentry(archive, 1);
    const uint8_t* second = ARC_getentry(sub, 1);
    ASSERT_NE(second, nullptr);
    // Nothing is copied: the pointer is the start of the enclosing entry plus the offset from the
    // inner directory.
    EXPECT_EQ(second, outer + inner.offsets[1]);
    EXPECT_EQ(bytes(second, 3), (std::vector<uint8_t>{2, 2, 2}));
    EXPECT_EQ(ARC_entrysize(sub, 2), 1u);
    EXPECT_EQ(ARC_getentry(sub, 3), nullptr);
    ARC_release(sub, 1); // nothing for a sub-archive's entry
    EXPECT_EQ(ARC_getentry(sub, 1), second);

    // Closing the sub-archive releases the enclosing entry.
    ARC_close(sub);
    EXPECT_EQ(ARC_entrystate(archive, 1), 0u);

    // Releasing the enclosing entry closes the sub-archive.
    sub = ARC_opensub(archive, 1);
    ASSERT_NE(sub, ARC_NONE);
    ARC_release(archive, 1);
    // The handle is stale by now. A get through it has to fail, as the memory it pointed into went
    // with the enclosing entry.
    EXPECT_EQ(ARC_getentry(sub, 0), nullptr);
    EXPECT_EQ(ARC_entrystate(archive, 1), 0u);
    ARC_close(archive);
}

TEST_F(Archives, SubArchiveDirectoryAndEntriesAreChecked)
{
    ArchiveImage inner = devdata::make_archive({devdata::stored_member({1, 1}), devdata::stored_member({2, 2})});
    // The offset of the first entry also tells how long the directory is, so 600 claims 600 / 12 =
    // 50 entries. Index 2 is below that claim and must still be refused, because the count is
    // limited by the size of the enclosing entry.
    devdata::set_archive_field(inner, 0, 0, 600);  // a directory longer than the entry
    devdata::set_archive_field(inner, 1, 4, 1000); // data past the entry's end
    write("outer.dat", {devdata::stored_member(inner.bytes)});
    ArchiveHandle archive = ARC_open("outer.dat", 12);
    ArchiveHandle sub = ARC_opensub(archive, 0);
    ASSERT_NE(sub, ARC_NONE);
    EXPECT_EQ(ARC_getentry(sub, 1), nullptr);
    EXPECT_EQ(ARC_getentry(sub, 2), nullptr) << "only two entries fit the entry's 26 bytes";
    ARC_close(archive); // takes the sub-archive with it
    EXPECT_EQ(ARC_getentry(sub, 0), nullptr);
}

// A program that ends without closing its archives (a fatal end, the user's
// CANCEL on the disc box when the data folder went away) leaves them open
// past its heap.  The next start's ARC_init closes them without touching that
// heap's memory, whether a new heap stands in its place or none yet: their
// directories, entries and sub-archives went with it.  The slots are free
// again, and the new heap's blocks stay as they are.
TEST_F(Archives, ArchivesLeftOpenPastTheirHeapCloseWithoutItsMemory)
{
    ArchiveImage inner = devdata::make_archive({devdata::stored_member({1, 1}), devdata::stored_member({2, 2})});
    for (const bool newheap : {true, false}) {
        SCOPED_TRACE(newheap ? "a new heap" : "no heap");
        write("outer.dat", {devdata::stored_member({9}), devdata::stored_member(inner.bytes)});
        ArchiveHandle archive = ARC_open("outer.dat", 24);
        ASSERT_NE(archive, ARC_NONE);
        // Loads one entry and opens one sub-archive so that the slot holds a directory, an entry
        // and a sub-archive in the heap about to go.
        ASSERT_NE(ARC_getentry(archive, 0), nullptr);
        ASSERT_NE(ARC_opensub(archive, 1), ARC_NONE);
        // The disc layer's roots lie in the heap as well: they go and come
        // back with it, as at a program's end and start.
        DISC_shutdown();
        support::heap_stop(false);
        // The heap has to stand before the disc layer, whose roots lie in it. A failed ASSERT_EQ
        // in here leaves only the lambda, and the test goes on.
        const auto restart = [] {
            support::heap_start();
            ASSERT_EQ(DISC_init(30, 1, 12, 12), 0);
        };
        uint8_t* kept = nullptr;
        if (newheap) {
            restart();
            kept = static_cast<uint8_t*>(MEM_alloc(0, 64));
            ASSERT_NE(kept, nullptr);
            // Marks a block of the new heap. If ARC_init wrote through pointers of the old heap,
            // it could land in this one, which the last byte and MEM_check are there to catch.
            std::memset(kept, 0x5A, 64);
        }
        ARC_init(32);
        EXPECT_EQ(ARC_findbyname("outer.dat"), ARC_NONE);
        // In the round without a heap, ARC_init has run with none in place. The heap is needed
        // from here on, since opening the archive allocates from it.
        if (!newheap) restart();
        // The slot is free for the archive to open anew.
        write("outer.dat", {devdata::stored_member({7}), devdata::stored_member(inner.bytes)});
        archive = ARC_open("outer.dat", 24);
        ASSERT_NE(archive, ARC_NONE);
        ASSERT_NE(ARC_getentry(archive, 0), nullptr);
        // The first member was 9 before and is 7 in the rewritten file, so a 7 shows that nothing
        // of the old archive was used.
        EXPECT_EQ(*ARC_getentry(archive, 0), 7);
        ARC_close(archive);
        if (kept != nullptr) {
            EXPECT_EQ(kept[63], 0x5A);
            MEM_free(0, kept);
        }
        EXPECT_EQ(MEM_check(), nullptr);
    }
}

TEST_F(Archives, FindByPointerAndByExactName)
{
    write("Stpix.dat", {devdata::stored_member({1, 2})});
    static const char name[] = "Stpix.dat";
    ArchiveHandle archive = ARC_open(name, 12);
    // The copy has the same characters at another address. ARC_findbyptr compares addresses and
    // misses it, while ARC_findbyname compares characters, including their case.
    std::string same = name;
    EXPECT_EQ(ARC_findbyptr(name), archive);
    EXPECT_EQ(ARC_findbyptr(same.c_str()), ARC_NONE);
    EXPECT_EQ(ARC_findbyname(same.c_str()), archive);
    EXPECT_EQ(ARC_findbyname("stpix.dat"), ARC_NONE);
    ARC_close(archive);
    EXPECT_EQ(ARC_findbyname(name), ARC_NONE);
}

TEST_F(Archives, SeventeenthArchiveIsRefused)
{
    write("x.dat", {devdata::stored_member({1, 2})});
    std::vector<ArchiveHandle> open;
    for (uint32_t i = 0; i < ARC_SLOTS; i++)
        open.push_back(ARC_open("x.dat", 12));
    // Handles of plain archives are slot numbers counted from 0, so the last one is ARC_SLOTS - 1
    // when no slot was taken before. The same file may be open in several slots at once.
    EXPECT_EQ(open.back(), ARC_SLOTS - 1);
    EXPECT_EQ(ARC_open("x.dat", 12), ARC_NONE);
    for (ArchiveHandle archive : open)
        ARC_close(archive);
}

TEST_F(Archives, FixPointersAddsToEachField)
{
    std::vector<uint8_t> records = {0x10, 0, 0, 0, 0xAA, 0xFF, 0xFF, 0xFF, 0xFF, 0xBB};
    // Adds 0x100 to the 32-bit little-endian field at the start of each of two 5-byte records. The
    // first goes from 0x10 to 0x110, the second wraps from 0xFFFFFFFF to 0xFF, and the fifth byte
    // of each record stays. The second field starts at byte 5, so it is not aligned.
    ARC_fixpointers(records.data(), 0x100, 5, 2, 0);
    EXPECT_EQ(records, (std::vector<uint8_t>{0x10, 1, 0, 0, 0xAA, 0xFF, 0, 0, 0, 0xBB}));
}

// ---- finding archives -----------------------------------------------------------------

class ArchiveSearch : public Archives {
protected:
    void SetUp() override
    {
        Archives::SetUp();
        disc = support::make_temp_dir("disc");
        other = support::make_temp_dir("othercd");
    }
    void TearDown() override
    {
        // The base teardown comes first, so the archive services and the drives are down before
        // the folders behind them are removed.
        Archives::TearDown();
        std::filesystem::remove_all(disc);
        std::filesystem::remove_all(other);
    }
    // A data CD in E: and the title disc (label in other letters) in F:.
    void insertdiscs()
    {
        HostDriveInfo cd;
        cd.letter = 'E';
        cd.type = HOST_DRIVE_CDROM;
        cd.root = other.string();
        cd.label = "MUSIC";
        ASSERT_TRUE(HOST_fsadddrive(cd));
        // The same record is changed and added again, so the type set above also holds for F:. The
        // wrong disc has the earlier letter, so a search that took the first CD drive would fail.
        cd.letter = 'F';
        cd.root = disc.string();
        cd.label = "Korvak99";
        ASSERT_TRUE(HOST_fsadddrive(cd));
    }
    // Gives the path that was found, or an empty string when ARC_findpath fails.
    std::string find(const char* name)
    {
        char path[ARC_PATHCHARS] = {};
        return ARC_findpath(name, path) ? path : "";
    }
    std::filesystem::path disc, other;
};

TEST_F(ArchiveSearch, ProgramFolderThenRostersThenTheDisc)
{
    // The archive both.dat lies in the program folder and on the disc, and the program folder has
    // to win. The others lie in one place each, so every one of them tests one step of the search.
    insertdiscs();
    std::vector<uint8_t> one = {1, 2};
    put("game/both.dat", one);
    support::write_file(disc / "korvak99/misc/both.dat", one);
    put("game/rosters/rost01.dat", one);
    support::write_file(disc / "korvak99/rosters/rost02.dat", one);
    support::write_file(disc / "korvak99/video/intro.dat", one);
    support::write_file(other / "korvak99/misc/music.dat", one);

    EXPECT_EQ(find("both.dat"), "T:\\game\\both.dat");
    EXPECT_EQ(find("rost01.dat"), "T:\\game\\rosters\\rost01.dat");
    EXPECT_EQ(find("rost02.dat"), "F:\\korvak99\\rosters\\rost02.dat");
    EXPECT_EQ(find("intro.dat"), "F:\\korvak99\\video\\intro.dat");
    EXPECT_EQ(find("music.dat"), "") << "only the title disc is searched";
    // With the title disc in a drive, a failed ARC_findpath just reports failure. ARC_open is the
    // one that asks for the disc when a file is missing from it.
    EXPECT_TRUE(HOST_msgboxtaken().empty());
}

TEST_F(ArchiveSearch, ArchiveOnTheDiscReads)
{
    insertdiscs();
    ArchiveImage image = devdata::make_archive({devdata::packed_member(devdata::archive_sample(7000, 9))});
    support::write_file(disc / "korvak99/pictures/pix01.dat", image.bytes);
    ArchiveHandle archive = ARC_open("pix01.dat", 12);
    ASSERT_NE(archive, ARC_NONE);
    EXPECT_EQ(bytes(ARC_getentry(archive, 0), 7000), devdata::archive_sample(7000, 9));
    ARC_close(archive);
}

// The death tests run in a child process that starts the test afresh.
class ArchiveDeath : public ArchiveSearch {
protected:
    void SetUp() override
    {
        // The style is a global flag shared by all tests of the program, so it is saved here and
        // put back in TearDown.
        style = GTEST_FLAG_GET(death_test_style);
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ArchiveSearch::SetUp();
    }
    void TearDown() override
    {
        ArchiveSearch::TearDown();
        GTEST_FLAG_SET(death_test_style, style);
    }
    std::string style;
};

TEST_F(ArchiveDeath, MissingDiscIsAskedForAndCancelEndsTheProgram)
{
    // No disc is inserted. RETRY searches again and brings the box back, and CANCEL ends the
    // program with code 1. The $ at the end of the pattern makes sure that nothing is printed
    // after the second box.
    EXPECT_EXIT(
        {
            HOST_msgboxscript({HOST_IDRETRY, HOST_IDCANCEL});
            find("nowhere.dat");
        },
        ::testing::ExitedWithCode(1),
        "\\[Korvak Football Error\\] Unable To Access The Korvak Football CD! -> RETRY\n"
        "\\[Korvak Football Error\\] Unable To Access The Korvak Football CD! -> CANCEL\n$");
}

TEST_F(ArchiveDeath, ArchiveMissingFromTheDiscIsAskedFor)
{
    insertdiscs();
    // No answers are scripted here, and the box then answers CANCEL, which ends the program at the
    // first question.
    EXPECT_EXIT(ARC_open("nowhere.dat", 12), ::testing::ExitedWithCode(1),
                "Unable To Access The Korvak Football CD! -> CANCEL");
}

// Damaged archives end the program with a line naming the file and its
// fault, and the fatal box saying the same: never the disc box (the file is
// there), a loop or a read outside the buffers.
TEST_F(ArchiveDeath, DamagedArchivesAreNamedInTheFatalBox)
{
    // The damage is a plain function pointer, so its lambdas cannot capture. The fault is a
    // regular expression, which is why brackets are escaped and sizes that depend on the packing
    // are left open.
    struct Case {
        const char* what;
        void (*damage)(ArchiveImage& image);
        bool background;
        const char* fault;
    };
    // In set_archive_field the second number is the entry and the third the byte offset in its
    // 12-byte record: 0 is the data offset, 4 the size. So 0xFFFFFFF0 at 0 gives the offset
    // 4294967280 of the message. The file cut to 30 bytes is shorter than its directory of 6 * 12
    // = 72 bytes.
    const Case cases[] = {
        {"truncated file", [](ArchiveImage& a) { a.bytes.resize(a.bytes.size() - 10); }, false, "entry [0-9]+: "},
        {"entry past the end", [](ArchiveImage& a) { devdata::set_archive_field(a, 0, 0, 0xFFFFFFF0); }, false,
         "entry 0: [0-9]+ bytes at offset 4294967280 run past the end of the file"},
        {"entry past the end, background", [](ArchiveImage& a) { devdata::set_archive_field(a, 1, 4, 400000); }, true,
         "entry 1: 400000 bytes at offset [0-9]+ run past the end of the file"},
        {"packed data claim more", [](ArchiveImage& a) { devdata::set_archive_field(a, 2, 4, 60000); }, false,
         "entry 2: its packed data expand to [0-9]+ bytes, not 60000"},
        {"directory larger than the file", [](ArchiveImage& a) { a.bytes.resize(30); }, false,
         "its directory: [0-9]+ bytes at offset 0 run past the end of the file \\(30 bytes\\)"},
        {"one byte", [](ArchiveImage& a) { a.bytes.resize(1); }, false, "the file: it holds 1 bytes"},
    };
    std::vector<ArchiveMember> members = mixed_members();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an undamaged image, so the faults do not add up.
        ArchiveImage image = devdata::make_archive(members);
        c.damage(image);
        put("game/bad.dat", image.bytes);
        // Goes through all entries, because the damaged one differs from case to case. The
        // directory length is the one from before the damage, as a cut file no longer holds it.
        auto read = [&] {
            ArchiveHandle archive = ARC_open("bad.dat", image.directorybytes);
            for (int32_t e = 0; e < static_cast<int32_t>(members.size()); e++)
                c.background ? ARC_getentryasync(archive, e) : ARC_getentry(archive, e);
            ARC_waitreads(0);
        };
        const std::string said = std::string("Data archive \"bad.dat\" is damaged: ") + c.fault;
        // The line and the box have to carry the same text and be all that is printed, which the ^
        // and $ enforce.
        EXPECT_EXIT(read(), ::testing::ExitedWithCode(1),
                    "^" + said + "[^\n]*\n\\[Fatal Error\\] " + said + "[^\n]* -> OK\n$");
    }
}

// In the background nobody can be asked: packed data that stop short give
// zeros, and the read ends.
TEST_F(Archives, BackgroundReadOfBadPackedDataGivesZeros)
{
    ArchiveImage image = devdata::make_archive(mixed_members());
    // The same damage ends the program in a direct get. The data expand to 50000 bytes and the
    // entry claims 60000. In the background the whole entry becomes zeros, including the part that
    // could be expanded, and its state is that of a good read.
    devdata::set_archive_field(image, 2, 4, 60000);
    put("game/bad.dat", image.bytes);
    ArchiveHandle archive = ARC_open("bad.dat", image.directorybytes);
    const uint8_t* entry = ARC_getentryasync(archive, 2);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(ARC_waitreads(0), 0);
    EXPECT_EQ(ARC_entrystate(archive, 2), ARC_INMEMORY);
    EXPECT_EQ(bytes(entry, 60000), std::vector<uint8_t>(60000, 0));
    ARC_close(archive);
}

TEST_F(Archives, HugeSizesAreRefusedWithoutTheBox)
{
    ArchiveImage image = devdata::make_archive(mixed_members());
    // Both sizes are refused before anything else is checked. Entry 0 with 0x7FFFFFFF bytes also
    // runs past the end of the file, yet it gives a null pointer and not the fatal box that 400000
    // bytes bring.
    devdata::set_archive_field(image, 2, 4, 0xFFFFFF00);
    devdata::set_archive_field(image, 0, 4, 0x7FFFFFFF);
    put("game/big.dat", image.bytes);
    ArchiveHandle archive = ARC_open("big.dat", image.directorybytes);
    EXPECT_EQ(ARC_getentry(archive, 2), nullptr);
    EXPECT_EQ(ARC_getentryasync(archive, 0), nullptr);
    EXPECT_EQ(ARC_loadowned(archive, 2), nullptr);
    // Entry 1 was not changed and still reads in full, so the refusals leave the archive usable.
    EXPECT_EQ(bytes(ARC_getentry(archive, 1), 20000), filetest::pattern(20000));
    EXPECT_TRUE(HOST_msgboxtaken().empty());
    ARC_close(archive);
}

} // namespace
