// pigskinsw's kick meter paints the aim and power bars of the prim it reads
// in the program's red; the third bar, the coordinates and what the meter
// takes from them stay as they were.
#include "devdata/demoset.h"
#include "graphics/prm.h"
#include "onfield/kick.h"
#include "platform/archive.h"
#include "platform/filetest.h"

#include <gtest/gtest.h>

#include <array>

namespace {

class SoftKickMeter : public filetest::DriveT {
protected:
    void SetUp() override
    {
        DriveT::SetUp();
        filetest::startheaparchives("pigskinsw.exe", true, 16 << 20, 4096);
        put("holding.dat", devdata::demo_holding());
        holding = ARC_open("holding.dat", 1080);
        ASSERT_NE(holding, ARC_NONE);
        ASSERT_NE(prmLoadPrims(holding, devdata::DEMO_GAMEPRIMS), nullptr);
    }
    void TearDown() override
    {
        prmFreePrims();
        filetest::stopheaparchives(true, false);
        DriveT::TearDown();
    }
    ArchiveHandle holding = ARC_NONE;
};

// The colour right in front of a rectangle's coordinates.
std::array<uint8_t, 3> colourbefore(const uint8_t* coordinates)
{
    return {coordinates[-3], coordinates[-2], coordinates[-1]};
}

TEST_F(SoftKickMeter, TheAimAndPowerBarsTakeTheProgramsRed)
{
    ASSERT_EQ(KICK_loadmeterdata(), 1);
    const std::array<uint8_t, 3> red = {206, 16, 12};
    EXPECT_EQ(colourbefore(KICK_meter.aimbase), red);
    EXPECT_EQ(colourbefore(KICK_meter.powerbase - 6), red);
    EXPECT_EQ(colourbefore(KICK_meter.thirdbase), (std::array<uint8_t, 3>{200, 200, 200}));
    // The demo prim's bars: aim 240..400, power 460 up to 380.
    EXPECT_EQ(KICK_meter.aimbasevalue, 240);
    EXPECT_EQ(KICK_meter.aimlength, 160);
    EXPECT_EQ(KICK_meter.powerbasevalue, 460);
    EXPECT_EQ(KICK_meter.powerlength, 80);
    // A second look finds the same bars and leaves them red.
    ASSERT_EQ(KICK_loadmeterdata(), 1);
    EXPECT_EQ(colourbefore(KICK_meter.aimbase), red);
    EXPECT_EQ(KICK_meter.aimbasevalue, 240);
}

} // namespace
