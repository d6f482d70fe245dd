// Processor information for the game's probes: read from the real processor
// where it has the identification instruction, replaceable by tests.
#include "host/cpu.h"

#include <atomic>
#include <chrono>
#include <cstring>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace {

// Bit positions in the edx word of leaf 1; the MMX bit is both read from the processor and written
// into the answers of HOST_cpuid.
constexpr uint32_t kMmxBit = 1u << 23;
constexpr uint32_t kTscBit = 1u << 4;
constexpr uint32_t kFpuBit = 1u << 0;

HostCpuInfo cpu_generic()
{
    // Fields not set below, such as model, stepping and avx2, stay zero or false.
    HostCpuInfo info{};
    // The 13 bytes take in the terminator.
    std::memcpy(info.vendor, "GenuineIntel", 13);
    info.family = 6;
    info.has_id = true;
    info.mmx = true;
    return info;
}

HostCpuInfo cpu_read()
{
#if defined(__i386__) || defined(__x86_64__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(0, &eax, &ebx, &ecx, &edx)) return cpu_generic();
    HostCpuInfo info{};
    // The instruction returns the vendor text in the order ebx, edx, ecx, hence the words' order
    // here.
    std::memcpy(info.vendor + 0, &ebx, 4);
    std::memcpy(info.vendor + 4, &edx, 4);
    std::memcpy(info.vendor + 8, &ecx, 4);
    info.vendor[12] = '\0';
    info.has_id = true;
    info.cyrix = std::strcmp(info.vendor, "CyrixInstead") == 0;
    // At this point eax still holds the highest leaf from the first call; the second call
    // overwrites it.
    if (eax >= 1 && __get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
        uint32_t base_family = (eax >> 8) & 0xF;
        uint32_t base_model = (eax >> 4) & 0xF;
        info.stepping = eax & 0xF;
        // The extended family counts only when the base is 15: base 15 and extension 8 give 23.
        info.family = base_family == 15 ? base_family + ((eax >> 20) & 0xFF) : base_family;
        // The shift by 12 brings bits 16 to 19 down to bits 4 to 7. For eax 0x906EA the base model
        // 0xE and the extension 0x90 give 0x9E.
        info.model = base_family == 6 || base_family == 15 ? base_model | ((eax >> 12) & 0xF0) : base_model;
        info.mmx = (edx & kMmxBit) != 0;
    }
    info.avx2 = __builtin_cpu_supports("avx2");
    return info;
#else
    return cpu_generic();
#endif
}

std::atomic<bool> g_injected_on{false};
HostCpuInfo g_injected{};

} // namespace

const HostCpuInfo& HOST_cpuinfo()
{
    // The processor is read once, on the first call, even if an injected answer is in force then.
    static const HostCpuInfo real = cpu_read();
    return g_injected_on.load() ? g_injected : real;
}

void HOST_setcpuinfo(const HostCpuInfo* info)
{
    if (!info) {
        g_injected_on.store(false);
        return;
    }
    g_injected = *info;
    // The caller's 13 bytes may lack a terminator, so one is forced.
    g_injected.vendor[12] = '\0';
    // Set after the data, so that a first injection is complete before HOST_cpuinfo starts to hand
    // it out.
    g_injected_on.store(true);
}

void HOST_cpuid(uint32_t leaf, uint32_t out[4])
{
    out[0] = out[1] = out[2] = out[3] = 0;
    const HostCpuInfo& info = HOST_cpuinfo();
    if (!info.has_id) return;
    if (leaf == 0) {
        // The vendor text reads in order from the second word: ebx, edx, ecx.
        out[0] = 1;
        std::memcpy(&out[1], info.vendor + 0, 4);
        std::memcpy(&out[2], info.vendor + 4, 4);
        std::memcpy(&out[3], info.vendor + 8, 4);
    } else if (leaf == 1) {
        // Undoes the sum made in cpu_read: family 23 is split into base 15 and extension 8, while
        // 6 stays 6 with extension 0.
        uint32_t family = info.family > 15 ? 15 : info.family;
        uint32_t ext_family = info.family > 15 ? info.family - 15 : 0;
        out[0] = (info.stepping & 0xF) | (info.model & 0xF) << 4 | family << 8 | (info.model >> 4 & 0xF) << 16 |
                 (ext_family & 0xFF) << 20;
        out[2] = kFpuBit | kTscBit | (info.mmx ? kMmxBit : 0);
    }
}

uint64_t HOST_readtsc()
{
    // Reads the steady clock directly, so this counter goes on in real time even when the host
    // clock is virtual.
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
}
