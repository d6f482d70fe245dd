// ALL - TIMErecords pushed over a screen: the built-in records in its list,
// one drawn frame against its golden image, ESC back.
#include "frontend/feprims.h"
#include "frontend/recordsview.h"
#include "frontend/saveslot.h"
#include "frontscreens.h"
#include "host/log.h"
#include "input/keymap.h"
#include "league/record.h"
#include "support/golden.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using frontscreens::FrontScreens;

// Fixture that points the global save slot at the settings kind and resets the all-time records,
// so that the list and its golden image don't depend on what ran before. TearDown puts the earlier
// slot back.
class RecordsScreen : public FrontScreens {
protected:
    void SetUp() override
    {
        FrontScreens::SetUp();
        saveslot = FE_saveslot;
        FE_saveslot = FE_saveslots[FE_KIND_SETTINGS];
        RECORD_resetalltime();
    }
    void TearDown() override
    {
        FE_saveslot = saveslot;
        FrontScreens::TearDown();
    }
    int16_t saveslot = -1;
};

TEST_F(RecordsScreen, TheRecordsOpenOverAScreenAndESCGoesBack)
{
    ASSERT_NE(RECORD_mapalltime(), nullptr);
    SCREEN_create(screenview, screenview->layer, &frontscreens::BASE, 80, 2048, 20);
    running();
    HOST_logcapture(true);
    // Drops what was logged so far, so the reports taken below cover only the opening of the
    // records screen.
    HOST_logtaken();
    FE_recordsopen(0);
    running();
    ASSERT_EQ(SCREEN_current(), &FE_recordsscreen);
    std::vector<std::string> reports = HOST_logtaken();
    // Other lines may be logged during the opening, so one match anywhere is enough.
    EXPECT_TRUE(std::any_of(reports.begin(), reports.end(),
                            [](const std::string& r) { return r.find("SCREEN ALL - TIMErecords") != r.npos; }));
    // Lets the screen draw for 30 steps before its last frame is compared.
    steps(30);
    support::expectlastframe(std::filesystem::path(__FILE__).parent_path() / "golden", "alltime_records",
                             screentest::WIDTH, screentest::HEIGHT);
    key(CTRL_KEY_ESCAPE, 40);
    running();
    EXPECT_EQ(SCREEN_current(), &frontscreens::BASE);
    HOST_logcapture(false);
}

} // namespace
