// Tests of STREAM_ chunk streaming: the create checks, filters and taps, a
// full buffer that stalls and goes on when chunks come back, cancelling,
// killing and destroying, several requests on one file, files that end
// early or will not open, and chunks of sizes no buffer can take.
#include "filetest.h"
#include "host/log.h"
#include "platform/fileop.h"
#include "platform/heap.h"
#include "platform/stream.h"
#include "platform/thrd.h"
#include "support/heap_fixture.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Packs four characters with the first in the lowest byte, so a little-endian write puts them in
// the file in reading order and the last character sits in bits 24 to 31. The text must have at
// least four characters. The casts to uint8_t keep a negative char from spreading its sign over
// the other bytes, and the last one is widened so that its shift stays unsigned.
uint32_t tag(const char* text)
{
    return static_cast<uint8_t>(text[0]) | static_cast<uint8_t>(text[1]) << 8 | static_cast<uint8_t>(text[2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[3])) << 24;
}

// One chunk: the tag, the size with its header, and data bytes that tell
// chunks apart.
std::vector<uint8_t> chunk(const char* name, uint32_t data, uint8_t seed = 0)
{
    // The size field counts its own 8-byte header: 100 data bytes give a size of 108, and no data
    // gives 8. Data byte i is seed + i modulo 256, so the byte at offset 8 equals the seed, which
    // is how the order checks recognise a chunk.
    std::vector<uint8_t> out;
    support::put_le32(out, tag(name));
    support::put_le32(out, data + 8);
    for (uint32_t i = 0; i < data; i++)
        out.push_back(static_cast<uint8_t>(seed + i));
    return out;
}

// Lays the parts end to end without padding, so a chunk's file offset is the sum of the sizes
// before it.
std::vector<uint8_t> join(const std::vector<std::vector<uint8_t>>& parts)
{
    std::vector<uint8_t> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Takes exactly four bytes, since a tag has no terminating zero.
std::string tagof(const uint8_t* chunk)
{
    return std::string(reinterpret_cast<const char*>(chunk), 4);
}

// Builds the size byte by byte from offset 4, which works at whatever alignment the chunk has in
// the data area. The result includes the 8-byte header.
uint32_t sizeof_chunk(const uint8_t* chunk)
{
    return chunk[4] | chunk[5] << 8 | chunk[6] << 16 | static_cast<uint32_t>(chunk[7]) << 24;
}

// Gives each test a drive T:, a heap, the FILE_ layer and a captured log. Streams built through
// make() are destroyed in TearDown; a stream that a test creates directly must be destroyed by
// that test.
class Streams : public filetest::DriveT {
protected:
    void SetUp() override
    {
        DriveT::SetUp();
        support::heap_start(1 << 20, 256);
        ASSERT_EQ(FILE_init(0, 0), 1);
        HOST_logcapture(true);
        // Discards what start-up logged, because the tests compare the taken log with exact lists
        // of reports.
        HOST_logtaken();
    }
    void TearDown() override
    {
        // Streams go first, while the file layer they read through and the blocks they live in
        // still exist.
        for (StreamTap* stream : streams)
            STREAM_destroy(stream);
        HOST_logcapture(false);
        FILE_shutdown();
        rawshutdown();
        support::heap_stop(false);
        DriveT::TearDown();
    }
    // Creates a stream with a data area of the given number of bytes behind its headers. The
    // element count of the block is passed on as the size in bytes, so the memory is eight times
    // larger than the stream is told. A failed create returns null and is not listed for TearDown.
    StreamTap* make(int32_t requests, int32_t filters, int32_t taps, uint32_t data)
    {
        // Growing the outer vector moves the inner ones, and a moved vector keeps its storage, so
        // streams made earlier keep valid addresses.
        blocks.emplace_back(STREAM_headersize(requests, filters, taps) + data);
        StreamTap* stream =
            STREAM_create(requests, filters, taps, blocks.back().data(), static_cast<int32_t>(blocks.back().size()));
        if (stream != nullptr) streams.push_back(stream);
        return stream;
    }
    // Polls until the condition holds; file reads finish on device threads.
    static bool eventually(const std::function<bool()>& condition)
    {
        // The limit turns a stream that hangs into a failed test. The condition is tried before
        // the clock is looked at, so it runs at least once, and it may do work of its own, as the
        // draining loops do.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > until) return false;
            THRD_sleep(1);
        }
        return true;
    }
    // Takes and gives back every chunk of a tap until its stream has ended.
    static std::vector<std::string> drain(StreamTap* tap)
    {
        std::vector<std::string> tags;
        // The result is ignored on purpose of the comparison that follows: after a timeout the
        // tags gathered so far come back, and the caller's expected list shows what is absent.
        eventually([&] {
            // The tag is copied before the release, since a released chunk's space can be filled
            // again. The end is asked for after the tap has been emptied, because chunks still
            // waiting to be taken keep the stream from being at its end.
            while (uint8_t* c = STREAM_get(tap)) {
                tags.push_back(tagof(c));
                STREAM_release(tap, c);
            }
            return STREAM_isendofstream(tap) == 1;
        });
        return tags;
    }

    std::vector<std::vector<uint64_t>> blocks; // 8-byte aligned
    std::vector<StreamTap*> streams;
};

} // namespace

// Checks the smallest accepted block and one bad argument at a time. For 2 requests, 1 filter and
// 1 tap the headers take 988 bytes, and 988 + 24576 = 25564 is the size that just passes.
TEST_F(Streams, CreateNeedsTheStatedSizeAndCounts)
{
    EXPECT_EQ(STREAM_headersize(2, 1, 1), 368u + 592 + 12 + 16);
    std::vector<uint64_t> block(4000);
    void* b = block.data();
    StreamTap* exact = STREAM_create(2, 1, 1, b, 25564);
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(STREAM_destroy(exact), 0);
    struct Case {
        int32_t requests, filters, taps, size;
        const char* report;
    };
    // The first case is one byte short of the accepted size. The others have room enough, so the
    // count itself must be what is refused: 1 and 257 requests, 0 and 17 filters, 0 taps, and 3
    // taps with 2 filters.
    const Case cases[] = {
        {2, 1, 1, 25563, "STREAM_create - stream buffer too small\n"},
        {1, 1, 1, 30000, "STREAM_create - a minimum of two requests is required\n"},
        {257, 1, 1, 1 << 20, "STREAM_create - too many requests\n"},
        {2, 0, 1, 30000, "STREAM_create - invalid number of filters\n"},
        {2, 17, 1, 30000, "STREAM_create - invalid number of filters\n"},
        {2, 2, 0, 30000, "STREAM_create - invalid number of taps\n"},
        {2, 2, 3, 30000, "STREAM_create - invalid number of taps\n"},
    };
    std::vector<uint64_t> large((1 << 20) / 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        EXPECT_EQ(STREAM_create(c.requests, c.filters, c.taps, large.data(), c.size), nullptr);
        EXPECT_EQ(HOST_logtaken(), std::vector<std::string>{c.report});
    }
    // The block is used again after the first stream in it was destroyed. What remains behind the
    // headers is 25564 - 988 = 24576 bytes.
    StreamTap* stream = STREAM_create(2, 1, 1, b, 25564);
    EXPECT_EQ(STREAM_buffersize(stream), 24576);
    EXPECT_EQ(STREAM_state(stream), STREAM_IDLE);
    EXPECT_EQ(STREAM_tapnum(stream), 1);
    EXPECT_EQ(STREAM_destroy(stream), 0);
    // The block outlives the stream, so the old handle still points at readable memory and the
    // call can report it as invalid.
    EXPECT_EQ(STREAM_get(stream), nullptr);
    EXPECT_EQ(HOST_logtaken(), std::vector<std::string>{"STREAM_get - invalid stream handle\n"});
}

TEST_F(Streams, FiltersRouteChunksToTheirTaps)
{
    StreamTap* stream = make(4, 2, 2, 32768);
    StreamTap* two = STREAM_taphandle(stream, 2);
    EXPECT_EQ(STREAM_tapnum(two), 2);
    // Four refused calls on a stream with 2 filters and 2 taps: a mask on the last filter, tap 3,
    // filter 3, and a handle for tap 3. The last filter has to match everything so that no chunk
    // is left without a tap.
    EXPECT_EQ(STREAM_setfilter(stream, 2, 1, 0, 1), 0);
    EXPECT_EQ(STREAM_setfilter(stream, 1, 0xFF000000, 0, 3), 0);
    EXPECT_EQ(STREAM_setfilter(stream, 3, 0, 0, 1), 0);
    EXPECT_EQ(STREAM_taphandle(stream, 3), nullptr);
    EXPECT_EQ(HOST_logtaken(), (std::vector<std::string>{"STREAM_setfilter - last filter must be null\n",
                                                         "STREAM_setfilter - invalid tap number\n",
                                                         "STREAM_setfilter - invalid filter number\n",
                                                         "STREAM_taphandle - invalid tap number\n"}));
    // The mask keeps the top byte of the tag, its fourth character. SNDX and MORX end in X and go
    // to tap 2; the rest fall through to the last filter and reach tap 1.
    ASSERT_EQ(STREAM_setfilter(stream, 1, 0xFF000000, static_cast<uint32_t>('X') << 24, 2), 1);

    std::vector<uint8_t> data = join({chunk("SNDX", 100, 1), chunk("HEAD", 10), chunk("MORX", 50, 2), chunk("BODY", 20),
                                      chunk("SCEl", 0), chunk("LATE", 5)});
    // A length of 0 is accepted here, and the end tag stops the reading. The request is already
    // read when the call returns, so the counts below can be checked without waiting.
    uint32_t id = STREAM_queuemem(stream, data.data(), 0, tag("SCEl"));
    ASSERT_NE(id, 0u);
    EXPECT_EQ(STREAM_requeststate(stream, id), STREAM_READ);
    // Sizes include headers: 108 + 58 = 166 bytes wait at tap 2 and 18 + 28 + 8 = 54 at tap 1,
    // which makes 220 bytes in use. LATE would have added 13.
    EXPECT_EQ(STREAM_gettable(two), 108 + 58);
    EXPECT_EQ(STREAM_gettable(stream), 18 + 28 + 8) << "the chunk after the end chunk was not read";
    EXPECT_EQ(STREAM_bufferusage(stream), 108 + 58 + 18 + 28 + 8);
    EXPECT_EQ(STREAM_taprequestid(two), id);
    EXPECT_EQ(drain(two), (std::vector<std::string>{"SNDX", "MORX"}));
    // HEAD stays held while the rest is drained, which shows that a tap can reach its end with a
    // chunk still out. Its bytes count as used until the release below.
    uint8_t* head = STREAM_get(stream);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(sizeof_chunk(head), 18u) << "the size comes back without its tap number";
    EXPECT_EQ(drain(stream), (std::vector<std::string>{"BODY", "SCEl"}));
    STREAM_release(stream, head);
    EXPECT_EQ(STREAM_bufferusage(stream), 0);

    // Drop taps take chunks silently or with a report.
    STREAM_setfilter(stream, 1, 0xFF000000, static_cast<uint32_t>('X') << 24, -2);
    // SNDX now goes to tap -2, which drops it and logs a report, so ENDS is the one chunk left to
    // take.
    std::vector<uint8_t> more = join({chunk("SNDX", 4), chunk("ENDS", 0)});
    STREAM_queuemem(stream, more.data(), static_cast<int32_t>(more.size()), tag("ENDS"));
    EXPECT_EQ(HOST_logtaken(), std::vector<std::string>{"STREAM - chunk received at abort tap\n"});
    EXPECT_EQ(drain(stream), std::vector<std::string>{"ENDS"});
}

// A consumer that holds its chunks fills the data area; the stream stalls
// and each release lets it read on until every chunk has come, in order.
TEST_F(Streams, AFullBufferStallsAndResumesOnRelease)
{
    // Forty chunks of 2008 bytes make 80320 bytes, over three times the data area of 24576, so the
    // file cannot be read without chunks coming back. Chunk i starts its data with the value i.
    std::vector<std::vector<uint8_t>> parts;
    for (int i = 0; i < 40; i++)
        parts.push_back(chunk(i == 39 ? "LAST" : "DATA", 2000, static_cast<uint8_t>(i)));
    put("music.str", join(parts));
    StreamTap* stream = make(2, 1, 1, 24576);
    STREAM_setfilter(stream, 1, 0, 0, 1);
    // The upper-case path finds the file stored as music.str.
    ASSERT_NE(STREAM_queuefile(stream, "T:\\MUSIC.STR", 0, tag("LAST")), 0u);
    ASSERT_TRUE(eventually([&] { return STREAM_state(stream) == STREAM_STALLED; }));
    // At most 12 whole chunks fit, 12 * 2008 = 24096. The lower bound of 8 leaves room for the
    // stream to stall before the area is completely full.
    int32_t held = STREAM_gettable(stream);
    EXPECT_GE(held, 8 * 2008);
    EXPECT_LE(held, 24576);
    EXPECT_EQ(STREAM_bufferusage(stream), held);

    std::vector<uint8_t*> taken;
    while (uint8_t* c = STREAM_get(stream))
        taken.push_back(c);
    EXPECT_EQ(STREAM_state(stream), STREAM_STALLED) << "taking is not giving back";
    bool ordered = true;
    int next = 0;
    for (uint8_t* c : taken) {
        // Once a chunk is out of order the && stops next from counting, so the final count of 40
        // fails along with the order check.
        ordered = ordered && c[8] == static_cast<uint8_t>(next++) && sizeof_chunk(c) == 2008;
        STREAM_release(stream, c);
    }
    // The releases above let reading go on, and the loop takes the remaining chunks as the device
    // threads deliver them.
    eventually([&] {
        while (uint8_t* c = STREAM_get(stream)) {
            ordered = ordered && c[8] == static_cast<uint8_t>(next++) && sizeof_chunk(c) == 2008;
            STREAM_release(stream, c);
        }
        return STREAM_isendofstream(stream) == 1;
    });
    EXPECT_TRUE(ordered);
    EXPECT_EQ(next, 40);
    EXPECT_EQ(STREAM_bufferusage(stream), 0);
}

TEST_F(Streams, CancelDropsTheChunksOfARequest)
{
    StreamTap* stream = make(4, 1, 1, 32768);
    // The requests hold 108 + 108 + 8 = 224 and 58 + 8 = 66 bytes. Both fit together, so both are
    // in the data area when the first is cancelled.
    std::vector<uint8_t> first = join({chunk("AAAA", 100), chunk("AAAA", 100), chunk("AEND", 0)});
    std::vector<uint8_t> second = join({chunk("BBBB", 50), chunk("BEND", 0)});
    uint32_t a = STREAM_queuemem(stream, first.data(), 0, tag("AEND"));
    uint32_t b = STREAM_queuemem(stream, second.data(), 0, tag("BEND"));
    ASSERT_NE(a, b);
    // An id has a zero low byte and a nonzero rest, so it cannot be mistaken for the 0 that a
    // failed queue call returns.
    EXPECT_EQ(a & 0xFF, 0u);
    EXPECT_NE(a >> 8, 0u);
    EXPECT_EQ(STREAM_taprequestid(stream), a);
    EXPECT_EQ(STREAM_gettable(stream), 108 + 108 + 8 + 58 + 8);

    // Removes the 224 bytes that nobody has taken; the 66 of the second request stay, and the tap
    // moves on to its id.
    STREAM_cancelrequest(stream, a);
    EXPECT_EQ(STREAM_gettable(stream), 58 + 8);
    EXPECT_EQ(STREAM_bufferusage(stream), 58 + 8);
    EXPECT_EQ(STREAM_taprequestid(stream), b);
    STREAM_cancelrequest(stream, a); // once is enough
    // This has the form of an id but belongs to no request. Like the repeated cancel it is ignored
    // without a report, as the empty log at the end confirms.
    STREAM_cancelrequest(stream, 0x12345600);
    EXPECT_EQ(drain(stream), (std::vector<std::string>{"BBBB", "BEND"}));

    // A chunk the consumer holds stays until it comes back.
    std::vector<uint8_t> third = join({chunk("CCCC", 10), chunk("CCCC", 10), chunk("CEND", 0)});
    uint32_t c = STREAM_queuemem(stream, third.data(), 0, tag("CEND"));
    uint8_t* held = STREAM_get(stream);
    // Of the 18 + 18 + 8 = 44 bytes, the 26 still waiting go at once. The held 18 stay in use
    // until the release, so the consumer's pointer remains good after the cancel.
    STREAM_cancelrequest(stream, c);
    EXPECT_EQ(STREAM_requeststate(stream, c), STREAM_CANCELLED);
    EXPECT_EQ(STREAM_gettable(stream), 0);
    EXPECT_EQ(STREAM_bufferusage(stream), 18);
    STREAM_release(stream, held);
    EXPECT_EQ(STREAM_bufferusage(stream), 0);
    EXPECT_TRUE(HOST_logtaken().empty());
}

TEST_F(Streams, ACancelledQueuedRequestIsFreedAndKillDropsEverything)
{
    // A chunk takes 20008 bytes, so a second one does not fit beside the first in 24576. With
    // nothing taken, the first request cannot finish, and the other two stay queued behind it.
    put("long.str", join({chunk("DATA", 20000), chunk("DATA", 20000), chunk("DATA", 20000), chunk("ENDS", 0)}));
    StreamTap* stream = make(3, 1, 1, 24576);
    uint32_t reading = STREAM_queuefile(stream, "T:\\long.str", 0, tag("ENDS"));
    uint32_t queued = STREAM_queuefile(stream, "T:\\long.str", 0, tag("ENDS"));
    uint32_t third = STREAM_queuefile(stream, "T:\\long.str", 0, tag("ENDS"));
    EXPECT_NE(third, 0u);
    // The stream was made with three request records, and the unfinished requests occupy them, so
    // a fourth gets id 0.
    EXPECT_EQ(STREAM_queuefile(stream, "T:\\long.str", 0, tag("ENDS")), 0u) << "every record is in use";
    STREAM_cancelrequest(stream, third);
    STREAM_cancelrequest(stream, queued);
    // A request that had not started reading leaves no state behind: its record is free and the id
    // is unknown. The started one is still found as cancelled after the kill below.
    EXPECT_EQ(STREAM_requeststate(stream, queued), 0);
    ASSERT_TRUE(eventually([&] { return STREAM_state(stream) == STREAM_STALLED; }));
    // A stall belongs to the stream; the request it interrupts still counts as reading.
    EXPECT_EQ(STREAM_requeststate(stream, reading), STREAM_READING);
    EXPECT_EQ(STREAM_kill(stream), 0);
    EXPECT_EQ(STREAM_state(stream), STREAM_IDLE);
    EXPECT_EQ(STREAM_gettable(stream), 0);
    EXPECT_EQ(STREAM_bufferusage(stream), 0);
    EXPECT_EQ(STREAM_requeststate(stream, reading), STREAM_CANCELLED);

    // The stream takes new work after a kill.
    std::vector<uint8_t> data = join({chunk("NEWS", 8), chunk("ENDS", 0)});
    STREAM_queuemem(stream, data.data(), 0, tag("ENDS"));
    EXPECT_EQ(drain(stream), (std::vector<std::string>{"NEWS", "ENDS"}));
}

// The second request on the same file reads on with the open handle: the
// file is renamed away before it starts, so a new open would fail.
TEST_F(Streams, TwoRequestsOnOneFileDoNotReopenIt)
{
    std::vector<uint8_t> bank = join({chunk("ONE1", 30), chunk("END1", 0), chunk("TWO2", 40), chunk("END2", 0)});
    put("bank.str", bank);
    StreamTap* stream = make(4, 1, 1, 32768);
    uint32_t one = STREAM_queuefile(stream, "T:\\bank.str", 0, tag("END1"));
    // Idle but not at the end means the first request has been read and its chunks are still
    // waiting. The rename must not come earlier, or the first open could fail.
    ASSERT_TRUE(eventually([&] { return STREAM_isendofstream(stream) == 0 && STREAM_state(stream) == STREAM_IDLE; }));
    EXPECT_EQ(STREAM_requeststate(stream, one), STREAM_READ);
    std::filesystem::rename(dir / "bank.str", dir / "gone.str");
    // Offset 46 is where TWO2 starts: ONE1 takes 38 bytes and END1 takes 8.
    STREAM_queuefile(stream, "T:\\bank.str", 46, tag("END2"));
    EXPECT_EQ(drain(stream), (std::vector<std::string>{"ONE1", "END1", "TWO2", "END2"}));
    EXPECT_TRUE(HOST_logtaken().empty());

    // Two requests queued at once on a new file: one open for both.
    put("pair.str", bank);
    STREAM_queuefile(stream, "T:\\pair.str", 0, tag("END1"));
    STREAM_queuefile(stream, "T:\\pair.str", 46, tag("END2"));
    EXPECT_EQ(drain(stream), (std::vector<std::string>{"ONE1", "END1", "TWO2", "END2"}));
    EXPECT_TRUE(HOST_logtaken().empty());
}

TEST_F(Streams, AFileThatEndsEarlyOrDoesNotOpenEndsItsRequest)
{
    // The file holds two whole chunks, 18 and 20 bytes, and no ENDS, so its end has to finish the
    // request in place of the end tag.
    put("short.str", join({chunk("PART", 10), chunk("PART", 12)}));
    StreamTap* stream = make(4, 1, 1, 32768);
    uint32_t id = STREAM_queuefile(stream, "T:\\short.str", 0, tag("ENDS"));
    EXPECT_EQ(drain(stream), (std::vector<std::string>{"PART", "PART"}));
    EXPECT_EQ(STREAM_requeststate(stream, id), STREAM_READ);

    // A failed open shows in the log and not in the request's state, which becomes STREAM_READ as
    // for a file that was read.
    uint32_t missing = STREAM_queuefile(stream, "T:\\missing.str", 0, tag("ENDS"));
    EXPECT_EQ(drain(stream), std::vector<std::string>{});
    EXPECT_EQ(STREAM_requeststate(stream, missing), STREAM_READ);
    EXPECT_EQ(HOST_logtaken(), std::vector<std::string>{"STREAM - unable to open file 'T:\\missing.str'\n"});

    put("missing.str", join({chunk("LATE", 1), chunk("ENDS", 0)}));
    STREAM_queuefile(stream, "T:\\missing.str", 0, tag("ENDS"));
    EXPECT_EQ(drain(stream), (std::vector<std::string>{"LATE", "ENDS"})) << "a later request opens it again";
}

TEST_F(Streams, ReleasingTwiceOrAForeignChunkIsReported)
{
    StreamTap* stream = make(2, 1, 1, 24576);
    std::vector<uint8_t> data = join({chunk("ONCE", 16), chunk("ENDS", 0)});
    STREAM_queuemem(stream, data.data(), 0, tag("ENDS"));
    uint8_t* once = STREAM_get(stream);
    STREAM_release(stream, once);
    // Taken after the valid release, as the value that the four refused ones must leave unchanged.
    int32_t usage = STREAM_bufferusage(stream);
    STREAM_release(stream, once);
    uint8_t foreign[16] = {};
    STREAM_release(stream, foreign);
    STREAM_release(stream, once + 4); // inside, but no chunk starts there
    uint8_t* end = STREAM_get(stream);
    // ENDS is a bare 8-byte header, so this address is the first byte behind it. The chunk itself
    // is still held and can be released normally afterwards.
    STREAM_release(stream, end + 8);
    EXPECT_EQ(STREAM_bufferusage(stream), usage);
    EXPECT_EQ(HOST_logtaken(),
              (std::vector<std::string>{"STREAM_release - chunk has already been released\n",
                                        "STREAM_release - chunk does not belong to specified stream\n",
                                        "STREAM_release - chunk does not belong to specified stream\n",
                                        "STREAM_release - chunk does not belong to specified stream\n"}));
    STREAM_release(stream, end);
    EXPECT_EQ(STREAM_bufferusage(stream), 0);
}

// Chunk sizes below the header, above 0xFFFFFF or above the data area end
// their request with a report; the stream goes idle instead of stalling.
TEST_F(Streams, ChunksOfImpossibleSizesEndTheirRequest)
{
    struct Case {
        const char* what;
        uint32_t size;
        const char* report;
    };
    // The last size equals the data area of 24576 bytes and is already refused; the largest that
    // passes is 24568, as the next test shows.
    const Case cases[] = {
        {"below the header", 4, "STREAM - invalid chunk file (chunk too small)\n"},
        {"zero", 0, "STREAM - invalid chunk file (chunk too small)\n"},
        {"above 0xFFFFFF", 0x1000000, "STREAM - invalid chunk file (chunk too large)\n"},
        {"larger than the data area", 24576, "STREAM - invalid chunk file (chunk too large)\n"},
    };
    // One stream serves all cases, so each later case also shows that it takes new work after a
    // bad file.
    StreamTap* stream = make(2, 1, 1, 24576);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = chunk("GOOD", 4);
        support::put_le32(bad, tag("BADS"));
        support::put_le32(bad, c.size);
        // The filler keeps the file from ending right after the bad header, so the report comes
        // from the size field and not from a short file.
        bad.resize(bad.size() + 40000);
        put("bad.str", bad);
        uint32_t id = STREAM_queuefile(stream, "T:\\bad.str", 0, tag("ENDS"));
        EXPECT_EQ(drain(stream), std::vector<std::string>{"GOOD"});
        EXPECT_EQ(STREAM_requeststate(stream, id), STREAM_READ);
        EXPECT_EQ(HOST_logtaken(), std::vector<std::string>{c.report});
    }
}

// The largest chunk the data area holds still comes through, though no read
// of a whole piece fits beside it.
TEST_F(Streams, TheLargestChunkThatFitsIsDelivered)
{
    StreamTap* stream = make(2, 1, 1, 24576);
    std::vector<uint8_t> lead = chunk("LEAD", 5000, 1);
    // With its header this chunk takes 24568 bytes, 8 less than the data area. LEAD takes 5008,
    // and both together exceed the area, so HUGE can come through once LEAD has been given back.
    std::vector<uint8_t> big = chunk("HUGE", 24576 - 16, 7);
    put("big.str", join({lead, big, chunk("ENDS", 0)}));
    STREAM_queuefile(stream, "T:\\big.str", 0, tag("ENDS"));
    std::vector<std::string> tags;
    bool intact = true;
    eventually([&] {
        while (uint8_t* c = STREAM_get(stream)) {
            tags.push_back(tagof(c));
            // Compares the header as well as the data, so a size field altered inside the stream
            // would show here.
            if (tags.back() == "HUGE") intact = std::equal(big.begin(), big.end(), c);
            STREAM_release(stream, c);
        }
        return STREAM_isendofstream(stream) == 1;
    });
    EXPECT_EQ(tags, (std::vector<std::string>{"LEAD", "HUGE", "ENDS"}));
    EXPECT_TRUE(intact);
    EXPECT_TRUE(HOST_logtaken().empty());
}

// Many chunks of many sizes through a small buffer: every wrap of the ring
// keeps the chunks whole and in order.
TEST_F(Streams, ChunksStayWholeAcrossWraps)
{
    std::vector<std::vector<uint8_t>> parts;
    uint32_t size = 1;
    for (int i = 0; i < 300; i++) {
        // A fixed sequence, so each run sees the same sizes: 1200, 3697, 3888 and so on. The
        // remainder keeps data below 6000 bytes, so a chunk is at most 6007 bytes and fits the
        // area of 25576.
        size = (size * 1103 + 97) % 6000;
        parts.push_back(chunk("PART", size, static_cast<uint8_t>(i)));
    }
    parts.push_back(chunk("ENDS", 0));
    std::vector<uint8_t> data = join(parts);
    put("many.str", data);
    // The same chunks go through once from memory and once from the file, each time with a new
    // stream. The data is far larger than the buffer, so the memory request reads on as chunks are
    // released, and the vector must live until the loop ends.
    for (bool file : {false, true}) {
        SCOPED_TRACE(file);
        StreamTap* stream = make(2, 1, 1, 24576 + 1000);
        if (file)
            STREAM_queuefile(stream, "T:\\many.str", 0, tag("ENDS"));
        else
            STREAM_queuemem(stream, data.data(), static_cast<int32_t>(data.size()), tag("ENDS"));
        size_t next = 0;
        bool intact = true;
        eventually([&] {
            while (uint8_t* c = STREAM_get(stream)) {
                // The bound is checked before parts is indexed, so a surplus chunk fails the test
                // instead of reading past the end. Here next counts on after a mismatch, which
                // keeps the count check separate from the content check.
                intact = intact && next < parts.size() && std::equal(parts[next].begin(), parts[next].end(), c);
                next++;
                STREAM_release(stream, c);
            }
            return STREAM_isendofstream(stream) == 1;
        });
        EXPECT_EQ(next, parts.size());
        EXPECT_TRUE(intact);
    }
}
