// Tests of FILE_ operations: ids and serials, queue order and levels,
// completion routines, statuses, piecewise transfers, open modes, registered
// BIG archives, and many threads waiting at once.
#include "devdata/big_writer.h"
#include "filetest.h"
#include "host/log.h"
#include "host/thread.h"
#include "platform/fileop.h"
#include "platform/heap.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using filetest::pattern;
// 'T' is 84 and 64 comes off, so drive T: is device 20. Ids made on it carry 20 in their low five
// bits.
constexpr uint32_t kT = filetest::kDriveNumber;

class FileOps : public filetest::DriveT {
protected:
    // The order matters: the drive must be mounted and heap 0 running before the file layer
    // starts.
    void SetUp() override
    {
        DriveT::SetUp();
        support::heap_start(1 << 20, 256);
        ASSERT_EQ(FILE_init(0, 0), 1);
    }
    // Undoes SetUp in reverse, so the file layers shut down while the heap and the mounted folder
    // still exist. The false stops the heap without checking it first.
    void TearDown() override
    {
        FILE_shutdown();
        rawshutdown();
        support::heap_stop(false);
        DriveT::TearDown();
    }
};

// Completion routines record here: the id, the status and the thread.
struct Completions {
    // Routines run on a device thread or on the caller's, so each record is written under this
    // lock. The tests read the vectors without it, after waiting for the operations concerned.
    std::mutex lock;
    std::vector<uint32_t> ids;
    std::vector<int32_t> statuses;
    std::vector<uint32_t> threads;

    // The user pointer is the one given when the operation was queued, so an operation using this
    // routine must have been queued with a Completions.
    static void record(uint32_t id, int32_t status, void* user)
    {
        Completions* c = static_cast<Completions*>(user);
        std::lock_guard<std::mutex> hold(c->lock);
        c->ids.push_back(id);
        c->statuses.push_back(status);
        c->threads.push_back(HOST_currentthreadid());
    }
};

// The routine is attached only after queueing, so the operation may already be done by then, in
// which case it runs on the caller's thread. With null completions none is attached, since record
// would dereference the pointer.
uint32_t marker(uint32_t priority, Completions* completions, uint32_t device = kT)
{
    uint32_t id = FILE_marker(device, priority, completions);
    if (completions != nullptr) FILE_callbackop(id, Completions::record);
    return id;
}

// Waits for and completes every id; the statuses.
std::vector<int32_t> finish(const std::vector<uint32_t>& ids)
{
    std::vector<int32_t> statuses;
    for (uint32_t id : ids) {
        // The status must be fetched before completing, because a completed id is forgotten and
        // reads as FILE_UNKNOWN.
        statuses.push_back(FILE_wait(id));
        FILE_completeop(id);
    }
    return statuses;
}

TEST_F(FileOps, IdsCarryTheDeviceAndASerialThatSkipsZero)
{
    EXPECT_EQ(FILE_wait(0), FILE_UNKNOWN);
    uint32_t id = marker(0, nullptr, 3);
    // The device sits in the low five bits and the serial above them: 3 | 1 << 5 is 35.
    EXPECT_EQ(id, 35u);
    EXPECT_EQ(FILE_wait(id), FILE_DONE);
    EXPECT_EQ(FILE_completeop(id), 0);
    EXPECT_EQ(FILE_status(id), FILE_UNKNOWN);

    // The serial has 24 bits. After 0xFFFFFF it wraps past 0 to 1, so the next id is 35 again.
    FILE_setdeviceserial(3, 0xFFFFFF);
    id = marker(0, nullptr, 3);
    EXPECT_EQ(id, 3u | 0xFFFFFFu << 5);
    finish({id});
    id = marker(0, nullptr, 3);
    EXPECT_EQ(id, 35u);
    finish({id});

    EXPECT_EQ(marker(0, nullptr, 0), 32u);
    finish({32u});
    // Five bits hold devices 0 to 31, so 32 is refused with id 0, which no queued operation gets.
    EXPECT_EQ(FILE_marker(32, 0, nullptr), 0u);

    HOST_logcapture(true);
    // Throws away earlier reports so that the comparison below sees just the one from completing
    // an id a second time.
    HOST_logtaken();
    EXPECT_EQ(FILE_completeop(35), 0);
    std::vector<std::string> reports = HOST_logtaken();
    HOST_logcapture(false);
    EXPECT_EQ(reports, (std::vector<std::string>{"FILE_completeop - OPERATION NOT FOUND IN COMPLETED LIST.\n"}));
}

struct Batch {
    Completions completions;
    std::vector<uint32_t> ids;
    std::vector<uint32_t> priorities;
};

// Runs inside FILE_atomic, which passes the returned count back to its caller. The ids are stored
// in queueing order, so ids[i] belongs to priorities[i].
int32_t queuebatch(uint32_t, void* user)
{
    Batch* batch = static_cast<Batch*>(user);
    for (uint32_t priority : batch->priorities)
        batch->ids.push_back(marker(priority, &batch->completions));
    return static_cast<int32_t>(batch->ids.size());
}

TEST_F(FileOps, QueueOrderIsPriorityThenSerial)
{
    // The level held at 0 keeps everything queued until all are in.
    Batch batch;
    batch.priorities = {10, 5, 10, 5, 7, 255};
    EXPECT_EQ(FILE_atomic(queuebatch, kT, 0, &batch), 6);
    // Waiting for the whole batch first means every routine has recorded before the order is read.
    finish(batch.ids);
    const std::vector<uint32_t>& id = batch.ids;
    // Lower numbers run first and equal ones in queueing order: the 5s (1, 3), the 7 (4), the 10s
    // (0, 2), then 255 (5).
    EXPECT_EQ(batch.completions.ids, (std::vector<uint32_t>{id[1], id[3], id[4], id[0], id[2], id[5]}));
}

struct Held {
    uint32_t held = 0;
    int32_t held_status = 99;
    int32_t urgent_status = 0;
    // Starts at 99 so that the 0 expected from the refused nested call is known to have been
    // written.
    int32_t nested = 99;
    Completions completions;
};

// Returns a value other than 0, so a caller can tell that it ran from FILE_atomic refusing the
// call with 0.
int32_t nothing(uint32_t, void*)
{
    return 7;
}

// Runs with the level at 20. Work at 20 still passes, so waiting for it here is fine, but the
// marker at 30 stays queued until this returns, and waiting for it here would hang.
int32_t holdback(uint32_t, void* user)
{
    Held* h = static_cast<Held*>(user);
    h->held = marker(30, &h->completions);
    uint32_t urgent = marker(20, &h->completions);
    h->urgent_status = FILE_wait(urgent);
    FILE_completeop(urgent);
    // A second urgent marker, queued and finished after the held one, shows that the held one is
    // being kept back and is not merely slow.
    uint32_t second = marker(20, &h->completions);
    FILE_wait(second);
    FILE_completeop(second);
    h->held_status = FILE_status(h->held);
    // A nested level may not be less urgent than the current one: 25 under 20 is refused, the
    // routine does not run and the result is 0. Level 10 below is accepted, and its 7 travels out
    // through both calls.
    h->nested = FILE_atomic(nothing, kT, 25, nullptr);
    return FILE_atomic(nothing, kT, 10, nullptr);
}

TEST_F(FileOps, ALoweredLevelHoldsLessUrgentWorkBack)
{
    Held h;
    HOST_logcapture(true);
    HOST_logtaken();
    EXPECT_EQ(FILE_atomic(holdback, kT, 20, &h), 7);
    EXPECT_EQ(h.urgent_status, FILE_DONE);
    EXPECT_EQ(h.held_status, FILE_PENDING);
    EXPECT_EQ(h.nested, 0);
    EXPECT_EQ(FILE_wait(h.held), FILE_DONE);
    FILE_completeop(h.held);
    EXPECT_EQ(h.completions.ids.back(), h.held);
    EXPECT_EQ(FILE_atomic(nothing, 40, 0, nullptr), 0);
    std::vector<std::string> reports = HOST_logtaken();
    HOST_logcapture(false);
    EXPECT_EQ(reports, (std::vector<std::string>{
                           "FILE_atomic - CALLED AT PRIORITY (25) LOWER THAN CURRENT DEVICE PRIORITY (20).\n",
                           "FILE_atomic - CALLED WITH ILLEGAL FILE DEVICE (40).\n"}));
}

struct Reordered {
    Completions completions;
    uint32_t a = 0, b = 0, c = 0, del = 0;
    uint32_t moved = 0;
};

// Level 0 keeps all four operations queued while they are changed; without it a might finish, or b
// start, before the changes were made.
int32_t reorder(uint32_t, void* user)
{
    Reordered* r = static_cast<Reordered*>(user);
    r->a = marker(10, &r->completions);
    r->b = marker(20, &r->completions);
    r->c = marker(30, &r->completions);
    r->del = FILE_delete("T:\\victim", 40, nullptr);
    // Moves c from last place to first without changing its id, which the call returns.
    r->moved = FILE_setoppriority(r->c, 1);
    FILE_cancel(r->b);
    // A delete cannot be cancelled: the call only logs a report, and the file is still removed
    // when its turn comes.
    FILE_cancel(r->del);
    return 0;
}

TEST_F(FileOps, PrioritiesChangeAndCancelledOperationsAreSkipped)
{
    put("victim", {1});
    Reordered r;
    HOST_logcapture(true);
    HOST_logtaken();
    FILE_atomic(reorder, kT, 0, &r);
    std::vector<std::string> reports = HOST_logtaken();
    HOST_logcapture(false);
    EXPECT_EQ(reports, (std::vector<std::string>{"FILE_cancel - MAY NOT CANCEL DELETE OPERATION.\n"}));
    EXPECT_EQ(r.moved, r.c);
    EXPECT_EQ(finish({r.a, r.b, r.c}), (std::vector<int32_t>{FILE_DONE, FILE_CANCELLEDSTATUS, FILE_DONE}));
    // The new order is c at 1, a at 10, b at 20. The cancelled b keeps its place in the queue and
    // its routine is still called, with the cancelled status.
    EXPECT_EQ(r.completions.ids, (std::vector<uint32_t>{r.c, r.a, r.b}));
    EXPECT_EQ(r.completions.statuses, (std::vector<int32_t>{FILE_DONE, FILE_DONE, FILE_CANCELLEDSTATUS}));
    EXPECT_EQ(FILE_wait(r.del), FILE_DONE);
    EXPECT_EQ(FILE_completeop(r.del), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "victim"));
    EXPECT_EQ(FILE_setoppriority(r.a, 3), 0u);
}

// At level 0 a marker of priority 10 cannot start, so its routine is sure to be attached before it
// runs. The id goes out as the result of FILE_atomic and is cast back by the caller.
int32_t attachpending(uint32_t, void* user)
{
    Completions* c = static_cast<Completions*>(user);
    return static_cast<int32_t>(marker(10, c));
}

TEST_F(FileOps, StatusAndRoutinesAfterCompletion)
{
    // A routine attached while the operation waits runs on the device thread.
    Completions early;
    uint32_t pending = static_cast<uint32_t>(FILE_atomic(attachpending, kT, 0, &early));
    EXPECT_EQ(FILE_wait(pending), FILE_DONE);
    // The routine has already run when FILE_wait returns, so no further waiting is needed before
    // looking at the record.
    ASSERT_EQ(early.ids, (std::vector<uint32_t>{pending}));
    EXPECT_NE(early.threads[0], HOST_currentthreadid());
    FILE_completeop(pending);

    // Attached after completion, it runs at once on the caller's thread.
    Completions late;
    // Queued without the marker helper, because the routine must not be attached until the wait
    // below has ended.
    uint32_t id = FILE_marker(kT, 0, &late);
    EXPECT_EQ(FILE_wait(id), FILE_DONE);
    EXPECT_EQ(FILE_status(id), FILE_DONE);
    EXPECT_EQ(FILE_userdata(id), &late);
    EXPECT_EQ(FILE_opdevice(id), kT);
    EXPECT_EQ(FILE_error(id), 0u);
    FILE_callbackop(id, Completions::record);
    ASSERT_EQ(late.ids, (std::vector<uint32_t>{id}));
    EXPECT_EQ(late.statuses[0], FILE_DONE);
    EXPECT_EQ(late.threads[0], HOST_currentthreadid());
    EXPECT_EQ(FILE_completeop(id), 0);
    EXPECT_EQ(FILE_status(id), FILE_UNKNOWN);
    EXPECT_EQ(FILE_opdevice(id), 0u);
    HOST_logcapture(true);
    HOST_logtaken();
    FILE_callbackop(id, Completions::record);
    EXPECT_EQ(HOST_logtaken(), (std::vector<std::string>{"FILE_callbackop - UNKNOWN FILEOP.\n"}));
    HOST_logcapture(false);
    // Attaching to a forgotten id is reported and the routine is not called, so the count stays at
    // 1.
    EXPECT_EQ(late.ids.size(), 1u);
}

std::vector<int32_t> g_pieces;

// Has the parameters of FILE_read so that FILE_piecesync can call it instead. It notes the bytes
// asked for, not the bytes moved.
uint32_t recordingread(FileHandle handle, int32_t position, void* buffer, int32_t count, uint32_t priority, void* user)
{
    g_pieces.push_back(count);
    return FILE_read(handle, position, buffer, count, priority, user);
}

TEST_F(FileOps, SynchronousTransfersGoInPieces)
{
    put("big.bin", pattern(20000));
    put("short.bin", pattern(10000));
    FileHandle big = 0, small = 0;
    ASSERT_EQ(FILE_opensync("T:\\big.bin", FILE_MODE_READ, 0, &big), 1);
    ASSERT_EQ(FILE_opensync("short.bin", FILE_MODE_READ, 0, &small), 1);
    EXPECT_EQ(FILE_sizesync(big, 0), 20000);

    std::vector<uint8_t> buffer(20000);
    g_pieces.clear();
    EXPECT_EQ(FILE_piecesync(recordingread, big, 0, buffer.data(), 20000, 0), 20000);
    // Pieces are at most 8192 bytes: 8192 + 8192 + 3616 = 20000.
    EXPECT_EQ(g_pieces, (std::vector<int32_t>{8192, 8192, 3616}));
    EXPECT_EQ(buffer, pattern(20000));

    g_pieces.clear();
    std::fill(buffer.begin(), buffer.end(), 0);
    EXPECT_EQ(FILE_piecesync(recordingread, small, 0, buffer.data(), 20000, 0), 10000);
    // The second piece asks for 8192 but gets the 1808 bytes left of 10000. That short piece ends
    // the transfer, so the last 3616 are never asked for.
    EXPECT_EQ(g_pieces, (std::vector<int32_t>{8192, 8192}));
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 10000), pattern(10000));

    // Only 10 bytes lie between 19990 and the end at 20000, so a read across the end returns what
    // there is.
    EXPECT_EQ(FILE_readsync(big, 19990, buffer.data(), 500, 0), 10);
    EXPECT_EQ(buffer[0], pattern(20000)[19990]);
    EXPECT_EQ(FILE_readsync(big, 0, buffer.data(), 0, 0), 0);

    FileHandle out = 0;
    ASSERT_EQ(FILE_opensync("T:\\out.bin", FILE_MODE_CREATE | FILE_MODE_TRUNCATE, 0, &out), 1);
    // The temporary buffer lives until the full expression ends, which is enough because the call
    // returns only after the write.
    EXPECT_EQ(FILE_writesync(out, 0, pattern(20000).data(), 20000, 0), 20000);
    EXPECT_EQ(FILE_closesync(out, 0), 1);
    EXPECT_EQ(get("out.bin"), pattern(20000));

    // A handle the raw layer rejects fails and moves nothing.
    uint32_t id = FILE_read(1234, 0, buffer.data(), 10, 0, nullptr);
    EXPECT_EQ(FILE_wait(id), FILE_FAILED);
    EXPECT_EQ(FILE_completeop(id), 0);
    EXPECT_EQ(FILE_readsync(-60, 0, buffer.data(), 10, 0), 0);
    EXPECT_EQ(FILE_closesync(big, 0), 1);
    EXPECT_EQ(FILE_closesync(big, 0), 0);
    EXPECT_EQ(FILE_closesync(small, 0), 1);
}

TEST_F(FileOps, OpenModesBecomeRawFlags)
{
    struct Case {
        uint32_t mode;
        uint32_t flags;
    };
    // Reading gives 0x005 and writing 0x003; create adds 0x010 and truncate 0x020, so both make
    // 0x033. With the read mode set, create and truncate are ignored.
    const Case cases[] = {
        {FILE_MODE_READ, 0x005},
        {0, 0x003},
        {FILE_MODE_CREATE, 0x013},
        {FILE_MODE_CREATE | FILE_MODE_TRUNCATE, 0x033},
        {FILE_MODE_TRUNCATE, 0x023},
        {FILE_MODE_READ | FILE_MODE_CREATE | FILE_MODE_TRUNCATE, 0x005},
        {FILE_MODE_READ | FILE_MODE_MAP | FILE_MODE_NOBUFFER | FILE_MODE_SEQUENTIAL, 0xB05},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FILE_modeflags(c.mode), c.flags) << c.mode;

    put("there.bin", pattern(10));
    FileHandle handle = 0;
    EXPECT_EQ(FILE_opensync("T:\\missing.bin", FILE_MODE_READ, 0, &handle), 0);
    // Opened through an id this time because the error code belongs to the operation, and must be
    // read before completing it.
    uint32_t id = FILE_open("T:\\missing.bin", 0, 0, nullptr);
    EXPECT_EQ(FILE_wait(id), FILE_FAILED);
    EXPECT_EQ(FILE_error(id), HOST_ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(FILE_completeop(id), 0);
    // Create alone refuses a file that already exists; truncate alone, further down, opens it and
    // empties it.
    EXPECT_EQ(FILE_opensync("T:\\there.bin", FILE_MODE_CREATE, 0, &handle), 0);

    ASSERT_EQ(FILE_opensync("T:\\there.bin", FILE_MODE_READ | FILE_MODE_MAP, 0, &handle), 1);
    EXPECT_NE(FILE_handleview(handle), nullptr);
    EXPECT_EQ(FILE_handledrive(handle), kT);
    FILE_closesync(handle, 0);

    ASSERT_EQ(FILE_opensync("T:\\there.bin", 0, 0, &handle), 1);
    EXPECT_EQ(FILE_truncatesync(handle, 4, 0), 1);
    EXPECT_EQ(FILE_sizesync(handle, 0), 4);
    FILE_closesync(handle, 0);
    EXPECT_EQ(get("there.bin"), pattern(4));
    ASSERT_EQ(FILE_opensync("T:\\there.bin", FILE_MODE_TRUNCATE, 0, &handle), 1);
    EXPECT_EQ(FILE_sizesync(handle, 0), 0);
    FILE_closesync(handle, 0);

    EXPECT_EQ(FILE_existssync("T:\\THERE.BIN", 0), 1);
    EXPECT_EQ(FILE_existssync("T:\\nothere.bin", 0), 0);
    EXPECT_EQ(FILE_deletesync("T:\\there.bin", 0), 1);
    EXPECT_EQ(FILE_deletesync("T:\\there.bin", 0), 0);
    EXPECT_EQ(FILE_existssync("T:\\there.bin", 0), 0);

    char buffer[FILE_NAME_CHARS];
    EXPECT_EQ(FILE_setdirectory("T:\\"), 1);
    EXPECT_EQ(FILE_getdirectory(buffer), 3);
    // The path is joined to the current directory and folded as text, so no folder x has to exist.
    EXPECT_EQ(FILE_fullpathname("x\\..\\y", buffer), 1);
    EXPECT_STREQ(buffer, "T:\\y");
    EXPECT_EQ(FILE_drivenumber("y"), kT);
}

std::string readall(FileHandle handle)
{
    std::vector<uint8_t> buffer(100);
    int32_t n = FILE_readsync(handle, 0, buffer.data(), 100, 0);
    // The string is cut to the count read, so short files come back exactly; anything past 100
    // bytes is dropped.
    return std::string(buffer.begin(), buffer.begin() + n);
}

// Opens a name read-only; its bytes, or "(none)".
std::string openread(const char* name, uint32_t mode = FILE_MODE_READ)
{
    FileHandle handle = 0;
    if (!FILE_opensync(name, mode, 0, &handle)) return "(none)";
    std::string text = readall(handle);
    FILE_closesync(handle, 0);
    return text;
}

std::vector<uint8_t> bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST_F(FileOps, EntriesOfRegisteredArchivesOpenLikeFiles)
{
    // dup.dat is in both archives and ondisk.dat is also on the drive, each with different bytes,
    // so the text read tells which source was used.
    put("arc1.big",
        devdata::make_big(1, {{"entry.dat", bytes("one")}, {"dup.dat", bytes("old")}, {"ondisk.dat", bytes("inside")}})
            .bytes);
    put("arc2.big", devdata::make_big(2, {{"Dup.DAT", bytes("new")}, {"other.dat", bytes("x")}}).bytes);
    put("ondisk.dat", bytes("disk!"));
    put("disk.dat", bytes("plain"));
    put("empty.big", {});

    int32_t first = 0, second = 0;
    ASSERT_EQ(FILE_registerbigsync("T:\\arc1.big", 0, &first), 1);
    ASSERT_EQ(FILE_registerbigsync("T:\\arc2.big", 0, &second), 1);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(second, -2);
    // Starts at 5 to show that a failed registration writes 0.
    int32_t none = 5;
    EXPECT_EQ(FILE_registerbigsync("T:\\empty.big", 0, &none), 0);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(FILE_registerbigsync("T:\\missing.big", 0, &none), 0);

    struct Case {
        const char* name;
        uint32_t mode;
        const char* text;
    };
    // The order matters: the last case creates entry.dat on the drive, and from then on the disk
    // copy would be found before the archived one.
    const Case cases[] = {
        {"ENTRY.dat", FILE_MODE_READ, "one"},
        {"dup.dat", FILE_MODE_READ, "new"}, // the newest archive first
        {"T:\\arc1.big|dup.dat", FILE_MODE_READ, "old"},
        {"T:\\arc1.big|other.dat", FILE_MODE_READ, "(none)"},  // only the archive named
        {"t:\\ARC1.big|dup.dat", FILE_MODE_READ, "(none)"},    // archive names compare exactly
        {"ondisk.dat", FILE_MODE_READ, "disk!"},               // the disk first
        {"T:\\arc1.big|ondisk.dat", FILE_MODE_READ, "inside"}, // a '|' name never touches the disk
        {"T:\\arc1.big|disk.dat", FILE_MODE_READ, "(none)"},
        {"entry.dat", 0, "(none)"}, // an open for writing never looks in archives
        {"entry.dat", FILE_MODE_CREATE | FILE_MODE_TRUNCATE, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(openread(c.name, c.mode), c.text) << c.name;
    EXPECT_TRUE(std::filesystem::exists(dir / "entry.dat"));
    EXPECT_EQ(FILE_existssync("other.dat", 0), 1);
    EXPECT_EQ(FILE_existssync("T:\\arc2.big|nothere", 0), 0);

    EXPECT_EQ(FILE_unregisterbigsync(second, 0), 1);
    EXPECT_EQ(FILE_unregisterbigsync(second, 0), 0);
    // With the newer archive gone, the search reaches the older dup.dat again.
    EXPECT_EQ(openread("dup.dat"), "old");
    EXPECT_EQ(openread("other.dat"), "(none)");
}

TEST_F(FileOps, ManyThreadsWaitingOnCompletionsNeverHang)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 120;
    // A read starts below 8192 and takes 8209 bytes, so it ends by 16400, well inside these 24676.
    // Reads of the window end by 4999 of its 5000.
    put("stress.bin", pattern(3 * 8192 + 100));
    FileHandle handle = 0;
    ASSERT_EQ(FILE_opensync("T:\\stress.bin", FILE_MODE_READ, 0, &handle), 1);
    std::vector<uint8_t> memory = pattern(5000);
    FileHandle window = 0;
    ASSERT_EQ(rawopenmemory(memory.data(), 5000, 0, 0, &window), 1);

    std::atomic<int> routines{0};
    std::atomic<int> failures{0};
    auto worker = [&](int seed) {
        std::vector<uint8_t> buffer(8192 * 2);
        for (int round = 0; round < kRounds; round++) {
            // Neighbouring seeds use opposite devices in the same round, so both queues have
            // several waiters at once.
            uint32_t device = (round + seed) % 2 == 0 ? 0 : kT;
            uint32_t id = FILE_marker(device, static_cast<uint32_t>(round % 7), &routines);
            if (id == 0) {
                failures++;
                continue;
            }
            if (round % 3 == 0)
                FILE_callbackop(id, [](uint32_t, int32_t, void* user) { (*static_cast<std::atomic<int>*>(user))++; });
            if (FILE_wait(id) != FILE_DONE) failures++;
            FILE_completeop(id);

            FileHandle source = round % 2 ? handle : window;
            int32_t at = (seed * 997 + round * 131) % (round % 2 ? 8192 : 4000);
            // 8192 + 17 is just over one piece, so each file read needs two operations, while the
            // 1000 bytes from memory fit in one.
            int32_t want = round % 2 ? 8192 + 17 : 1000;
            if (FILE_readsync(source, at, buffer.data(), want, static_cast<uint32_t>(round % 5)) != want)
                failures++;
            else if (buffer[0] != static_cast<uint8_t>(at % 251) || buffer[want - 1] != (at + want - 1) % 251)
                failures++;
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; i++)
        threads.emplace_back(worker, i);
    for (int round = 0; round < kRounds; round++) {
        uint32_t id = FILE_marker(round % 2 ? 0 : kT, 3, nullptr);
        if (id == 0 || FILE_wait(id) != FILE_DONE) failures++;
        FILE_completeop(id);
    }
    // All workers must be finished before the counters are compared and before the handles they
    // read from are closed.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures, 0);
    // Rounds 0, 3, ... 117 attach a routine: (120 + 2) / 3 is 40 for each thread, 320 in all. A
    // lost or repeated call would change the sum.
    EXPECT_EQ(routines, kThreads * ((kRounds + 2) / 3));
    FILE_closesync(handle, 0);
    rawclose(window);
}

} // namespace
