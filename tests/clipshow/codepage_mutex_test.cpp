// The host services the clip library takes beside the media stand-in: the
// system code page's conversions and kernel mutexes.
#include "host/clock.h"
#include "host/codepage.h"
#include "host/hostfs.h"
#include "host/mutex.h"
#include "host/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(CodePage, EightBitTextBecomesWideAndBack)
{
    // Each row pairs UTF-8 bytes with the UTF-16 units expected, terminator included. The last row
    // needs a surrogate pair: U+1F3C8 less 0x10000 is 0xF3C8, whose top bits 0x3C give 0xD83C and
    // low ten bits 0x3C8 give 0xDFC8.
    const struct {
        const char* text;
        std::vector<uint16_t> wide;
    } table[] = {
        {"", {0}},
        {"clip.avi", {'c', 'l', 'i', 'p', '.', 'a', 'v', 'i', 0}},
        {"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9, 0}},
        {"\xE2\x82\xAC", {0x20AC, 0}},
        {"\xF0\x9F\x8F\x88", {0xD83C, 0xDFC8, 0}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.text);
        // With no output buffer the call only measures, and the count includes the terminator:
        // "clip.avi" gives 9.
        EXPECT_EQ(HOST_multibytetowide(row.text, nullptr, 0), static_cast<int>(row.wide.size()));
        // Filled with 0xFFFF so that a unit left unwritten, the final zero included, fails the
        // comparison.
        std::vector<uint16_t> out(row.wide.size(), 0xFFFF);
        EXPECT_EQ(HOST_multibytetowide(row.text, out.data(), static_cast<int>(out.size())),
                  static_cast<int>(row.wide.size()));
        EXPECT_EQ(out, row.wide);
        std::string back;
        EXPECT_TRUE(HOST_widetomultibyte(out.data(), &back));
        EXPECT_EQ(back, row.text);
    }
}

TEST(CodePage, TextIsRefusedRatherThanCut)
{
    uint16_t out[4];
    // Four characters need five units with the terminator, so four are too few, while "abc" below
    // fits exactly.
    EXPECT_EQ(HOST_multibytetowide("abcd", out, 4), 0);
    EXPECT_EQ(HOST_lasterror(), HOST_ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(HOST_multibytetowide("abc", out, 4), 4);
    // In turn: a lead byte alone, an overlong zero, a stray continuation byte, an encoded
    // surrogate, a value above U+10FFFF, and a sequence cut after good text.
    for (const char* bad : {"\xC3", "\xC0\x80", "\x80", "\xED\xA0\x80", "\xF5\x80\x80\x80", "a\xE2\x82"}) {
        EXPECT_EQ(HOST_multibytetowide(bad, out, 4), 0) << bad;
        EXPECT_EQ(HOST_lasterror(), HOST_ERROR_NO_UNICODE_TRANSLATION);
    }
    EXPECT_EQ(HOST_multibytetowide(nullptr, out, 4), 0);
    // A low surrogate with no high one before it has no UTF-8 form.
    const uint16_t lone[] = {'a', 0xDC00, 0};
    std::string text;
    EXPECT_FALSE(HOST_widetomultibyte(lone, &text));
}

TEST(Mutex, OwnedByOneThreadAndTakenAgainByIt)
{
    HostMutex* mutex = HOST_mutexcreate(true);
    ASSERT_NE(mutex, nullptr);
    // This second take must be matched by a second release below before another thread can own the
    // mutex.
    EXPECT_EQ(HOST_mutexwait(mutex, 0), HOST_WAIT_OBJECT_0); // the owner again

    std::atomic<uint32_t> other{0};
    std::thread([&] {
        other = HOST_mutexwait(mutex, 0);
        EXPECT_FALSE(HOST_mutexrelease(mutex)) << "not the owner";
    }).join();
    EXPECT_EQ(other, HOST_WAIT_TIMEOUT);

    EXPECT_TRUE(HOST_mutexrelease(mutex));
    EXPECT_TRUE(HOST_mutexrelease(mutex));
    EXPECT_FALSE(HOST_mutexrelease(mutex)) << "released as often as taken";
    std::thread([&] {
        other = HOST_mutexwait(mutex, HOST_INFINITE);
        HOST_mutexrelease(mutex);
    }).join();
    EXPECT_EQ(other, HOST_WAIT_OBJECT_0);
    HOST_mutexclose(mutex);
    EXPECT_EQ(HOST_mutexwait(nullptr, 0), HOST_WAIT_FAILED);
}

TEST(Mutex, AWaitThatTimesOutCostsItsTime)
{
    // On the virtual clock the timed-out wait itself must advance the time: 500 + 250 gives
    // exactly 750.
    HOST_clocksetvirtual(true, 500);
    HostMutex* mutex = HOST_mutexcreate(false);
    std::atomic<bool> held{false};
    std::atomic<bool> done{false};
    std::thread owner([&] {
        HOST_mutexwait(mutex, HOST_INFINITE);
        held = true;
        while (!done)
            std::this_thread::yield();
        HOST_mutexrelease(mutex);
    });
    // The timed wait may start only once the other thread owns the mutex, or it would succeed at
    // once.
    while (!held)
        std::this_thread::yield();
    EXPECT_EQ(HOST_mutexwait(mutex, 250), HOST_WAIT_TIMEOUT);
    EXPECT_EQ(HOST_tickcount(), 750u);
    // Must precede the join, as the owner spins until it is set.
    done = true;
    owner.join();
    EXPECT_EQ(HOST_mutexwait(mutex, 250), HOST_WAIT_OBJECT_0);
    HOST_mutexrelease(mutex);
    HOST_mutexclose(mutex);
}

} // namespace
