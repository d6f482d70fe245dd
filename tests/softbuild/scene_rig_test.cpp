// pigskinsw's ground and props from the kick-off camera on the demo set:
// built with no report, drawn the same by two rigs of one seed, and equal to
// this program's own golden images after 30 frames of rain and of snow.
#include "host/log.h"
#include "softbuild/scene_rig.h"
#include "support/golden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr uint16_t W = 160, H = 120;
constexpr int FRAMES = 30;

std::vector<uint8_t> run(const swtest::SoftSceneConditions& c, std::vector<std::string>* reports = nullptr)
{
    HOST_logcapture(true);
    std::vector<uint8_t> last;
    {
        swtest::SoftSceneRig rig(W, H);
        EXPECT_TRUE(rig.build(c)) << rig.failed;
        for (int f = 0; f < FRAMES; ++f)
            rig.frame();
        last = rig.rgb();
    }
    if (reports) *reports = HOST_logtaken();
    HOST_logcapture(false);
    return last;
}

TEST(SoftSceneRig, TheKickOffSceneIsBuiltQuietlyAndDrawnTheSameEveryRun)
{
    struct Case {
        const char* golden;
        uint8_t precipitation;
        uint16_t sky;
    } cases[] = {{"sw_field_rain", WX_RAIN, uint16_t(devdata::DEMO_SWSKIES + 1)},
                 {"sw_field_snow", WX_SNOW, uint16_t(devdata::DEMO_SWSKIES + 4)}};
    for (const Case& c : cases) {
        swtest::SoftSceneConditions conditions;
        conditions.precipitation = c.precipitation;
        conditions.sky = c.sky;
        std::vector<std::string> reports;
        const std::vector<uint8_t> first = run(conditions, &reports);
        EXPECT_TRUE(reports.empty()) << c.golden << ": " << (reports.empty() ? "" : reports.front());
        EXPECT_EQ(run(conditions), first) << c.golden;
        support::expectgolden(std::filesystem::path(__FILE__).parent_path() / "golden", c.golden,
                              swtest::SoftSceneRig::packed(first), W, H);
    }
}

} // namespace
