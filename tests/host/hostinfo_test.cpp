// Processor information, page memory and diagnostic output of the host.
#include "host/cpu.h"
#include "host/log.h"
#include "host/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

TEST(HostCpu, RealProcessorAndInjection)
{
    const HostCpuInfo& real = HOST_cpuinfo();
    EXPECT_EQ(real.vendor[12], '\0');
    EXPECT_GE(real.family, 4u);
    uint32_t words[4];
    HOST_cpuid(0, words);
    // The words are in the order EAX, EBX, EDX, ECX, which lets the twelve vendor bytes be
    // compared in one piece. The usual register order would swap the last two parts of the name.
    EXPECT_EQ(std::memcmp(&words[1], real.vendor, 12), 0);

    HostCpuInfo pentium{};
    std::memcpy(pentium.vendor, "GenuineIntel", 13);
    pentium.family = 5;
    pentium.model = 4;
    pentium.stepping = 3;
    pentium.has_id = true;
    pentium.mmx = true;
    HOST_setcpuinfo(&pentium);
    EXPECT_EQ(HOST_cpuinfo().family, 5u);
    HOST_cpuid(1, words);
    // Family 5, model 4 and stepping 3 are packed as 5 << 8 | 4 << 4 | 3.
    EXPECT_EQ(words[0], 0x543u);
    // Given that word order, index 2 is EDX, whose bit 23 reports MMX.
    EXPECT_NE(words[2] & (1u << 23), 0u);
    HOST_cpuid(7, words);
    EXPECT_EQ(words[0] | words[1] | words[2] | words[3], 0u);

    HostCpuInfo modern = pentium;
    modern.family = 0x19; // 15 + extended family 10
    modern.model = 0x21;
    HOST_setcpuinfo(&modern);
    HOST_cpuid(1, words);
    EXPECT_EQ((words[0] >> 8) & 0xF, 15u);
    EXPECT_EQ((words[0] >> 20) & 0xFF, 10u);
    // A model above 15 is split in two: 0x21 has 2 in the extended field and 1 in the low one, and
    // they are joined again here.
    EXPECT_EQ(((words[0] >> 16) & 0xF) << 4 | ((words[0] >> 4) & 0xF), 0x21u);

    // A null pointer ends the injection and brings the real processor back.
    HOST_setcpuinfo(nullptr);
    EXPECT_STREQ(HOST_cpuinfo().vendor, real.vendor);
    uint64_t first = HOST_readtsc();
    EXPECT_GE(HOST_readtsc(), first);
}

TEST(HostMemory, PagesAndPhysicalSize)
{
    uint32_t page = HOST_pagesize();
    ASSERT_GT(page, 0u);
    EXPECT_EQ(page & (page - 1), 0u);
    // One byte over three pages is rounded up to four: with 4096-byte pages, 12289 bytes become
    // 16384 and the last valid index is 16383.
    unsigned char* block = static_cast<unsigned char*>(HOST_pagealloc(3 * page + 1));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % page, 0u);
    EXPECT_EQ(block[0], 0);
    block[4 * page - 1] = 7; // the last byte of the rounded-up reservation
    HOST_pagefree(block);
    HOST_pagefree(nullptr);
    EXPECT_EQ(HOST_pagealloc(0), nullptr);

    EXPECT_GT(HOST_physicalmemory(), 0u);
    HOST_setphysicalmemory(16u << 20);
    EXPECT_EQ(HOST_physicalmemory(), 16u << 20);
    // Zero removes the override, so the machine's real size is reported again.
    HOST_setphysicalmemory(0);
    EXPECT_NE(HOST_physicalmemory(), 16u << 20);
}

TEST(HostLog, CaptureFromSeveralThreads)
{
    HOST_logcapture(true);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 50; ++i)
                HOST_log("line\n");
        });
    for (std::thread& t : threads)
        t.join();
    // All threads are joined before counting, so 4 * 50 = 200 entries are expected; a smaller
    // number would mean that lines were lost or run together.
    EXPECT_EQ(HOST_logtaken().size(), 200u);
    EXPECT_TRUE(HOST_logtaken().empty()); // taken texts are handed over once
    HOST_logcapture(false);
    // With capture off, a logged text must not show up in the taken list.
    HOST_log("not kept");
    EXPECT_TRUE(HOST_logtaken().empty());
}

} // namespace
