// Processor classes from the family and the MMX flag the processor reports.
#include <gtest/gtest.h>

#include <cstring>

#include "host/cpu.h"
#include "raster/cpuclass.h"

namespace {

struct Case {
    uint32_t family;
    bool mmx;
    bool hasId;
    uint32_t soundClass, mmxFlag, spanClass;
};

class CpuClass : public ::testing::TestWithParam<Case> {
protected:
    void TearDown() override { HOST_setcpuinfo(nullptr); }
};

TEST_P(CpuClass, FamilyAndMmxGiveTheClasses)
{
    const Case& c = GetParam();
    HostCpuInfo info{};
    std::memcpy(info.vendor, "GenuineIntel", 13);
    info.family = c.family;
    info.mmx = c.mmx;
    info.has_id = c.hasId;
    HOST_setcpuinfo(&info);
    CPU_soundclass();
    CPU_spanclass();
    EXPECT_EQ(RAST_soundclass, c.soundClass);
    EXPECT_EQ(RAST_mmx, c.mmxFlag);
    EXPECT_EQ(RAST_spanclass & 0xFF, c.spanClass);
}

INSTANTIATE_TEST_SUITE_P(Table, CpuClass,
                         ::testing::Values(Case{4, false, true, 1, 0, 1},   // 486
                                           Case{5, false, true, 1, 0, 1},   // Pentium
                                           Case{5, true, true, 1, 1, 2},    // Pentium MMX: the flag, not the class
                                           Case{6, false, true, 2, 0, 4},   // Pentium Pro
                                           Case{6, true, true, 4, 1, 8},    // Pentium II
                                           Case{15, true, true, 4, 1, 8},   // family 15 counts as 6 or higher
                                           Case{15, false, true, 2, 0, 4},  //
                                           Case{23, true, true, 4, 1, 8},   // an extended family reads as 15
                                           Case{6, true, false, 1, 0, 1})); // no identification: an old processor

TEST(CpuClassHost, TheRealProcessorGetsAClass)
{
    HOST_setcpuinfo(nullptr);
    CPU_soundclass();
    CPU_spanclass();
    EXPECT_TRUE(RAST_soundclass == 1 || RAST_soundclass == 2 || RAST_soundclass == 4);
    EXPECT_TRUE(RAST_mmx == 0 || RAST_mmx == 1);
    EXPECT_TRUE(RAST_spanclass == 1 || RAST_spanclass == 2 || RAST_spanclass == 4 || RAST_spanclass == 8);
}

} // namespace
