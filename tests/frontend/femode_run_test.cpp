// The front-end mode in the whole program, run in the test process on the
// demo data set: the team-select pictures are preloaded once for both splash
// screens, and only the two demo teams get helmets.  Beside it, the screen
// resolutions are detected once and kept.
#include "devdata/demoset.h"
#include "frontend/femode.h"
#include "frontend/mainmenu.h"
#include "frontend/usersettings.h"
#include "graphics/display.h"
#include "host/hostfs.h"
#include "platform/task.h"
#include "support/scriptrun.h"
#include "support/support.h"

#include <cstring>

namespace {

namespace fs = std::filesystem;

class FrontEndModeRun : public ScriptedRun {
protected:
    void SetUp() override
    {
        original = HOST_settings();
        set = support::make_temp_dir("femoderun");
        std::string error;
        ASSERT_TRUE(support::write_demo_set(set, &error)) << error;
        // The run's program folder and disc: the demo set's.
        HostSettings settings = original;
        settings.home = set.string();
        settings.disc = (set / devdata::DEMO_DISC).string();
        settings.disc_label = devdata::DEMO_DISC;
        HOST_setsettings(settings);
        HOST_fsreset(); // the drives: the disc in its drive
        ScriptedRun::SetUp();
        // The fixture writes its own start-up pictures; the demo set's have
        // the team-select pictures too.
        support::write_file(set / "pix01.dat", devdata::demo_pix01());
        GAME_frontend = FE_mode;
    }
    void TearDown() override
    {
        ScriptedRun::TearDown();
        HOST_setsettings(original);
        HOST_fsreset();
        fs::remove_all(set);
    }

    HostSettings original;
    fs::path set;
};

// What the observer saw on the game thread.
struct Seen {
    int preloads = 0;
    uint8_t* blockbefore = nullptr; // after the first splash screen's preload
    uint8_t* blockafter = nullptr;  // after the second one's
    bool after = false;
    uint32_t pictures = 0;         // of the block's pictures, those read
    std::vector<uint32_t> helmets; // the teams with a helmet, while the front end is up
};
Seen seen;

void lookathelmets()
{
    if (!FE_state.helmettable) return;
    seen.helmets.clear();
    for (uint32_t team = 0; team < FE_HELMETS; team++)
        if (FE_state.helmettable[team]) seen.helmets.push_back(team);
}

// Once, after the second splash screen's preload: the block and its pictures.
void lookatblock()
{
    if (seen.preloads != 2 || seen.after) return;
    seen.blockafter = FE_teampicsblock();
    seen.after = true;
    auto** heads = reinterpret_cast<uint8_t**>(seen.blockafter);
    for (uint32_t i = 0; heads && i < FE_TEAMPICS; i++)
        if (heads[i]) seen.pictures++;
}

// Each frame once the splash screens are done, the front end's helmets.
void helmettask(Task*)
{
    lookatblock();
    lookathelmets();
}

void observe(const std::string& entry)
{
    if (entry.rfind("FE_preloadteampics(", 0) == 0) {
        if (++seen.preloads == 2) {
            seen.blockbefore = FE_teampicsblock();
            TASK_removebyroutine(helmettask);
            TASK_add(helmettask, 1, 0);
        }
    } else {
        lookatblock();
    }
    lookathelmets();
}

TEST_F(FrontEndModeRun, TeamPicturesArePreloadedOnceAndOnlyTheDemoTeamsHaveHelmets)
{
    script("");
    seen = Seen{};
    ASSERT_EQ(run(200, observe), 0);
    EXPECT_EQ(seen.preloads, 2) << "both splash screens";
    ASSERT_NE(seen.blockbefore, nullptr);
    EXPECT_EQ(seen.blockafter, seen.blockbefore) << "the second preload keeps the block";
    EXPECT_EQ(seen.pictures, FE_TEAMPICS);
    EXPECT_EQ(seen.helmets, (std::vector<uint32_t>{3, 19}));
    TASK_removebyroutine(helmettask);
}

// The main menu detects the screen resolutions each time it is ready; only
// the first time does it look, later it answers the stored width, even when a
// display is named that would make it test the modes.
TEST(ResolutionDetection, RunsOnceAndKeepsItsAnswer)
{
    UserSettings kept = FE_usersettings;
    FE_defaultrecord(&FE_usersettings);
    USET_setu16(USET_SCREENSIZE, 0xFFFF);
    int32_t width = FE_detectresolutions();
    EXPECT_TRUE(width == 640 || width == 800 || width == 1024) << width;
    EXPECT_EQ(static_cast<int16_t>(USET_u16(USET_SCREENSIZE)), width);

    std::memset(FE_usersettings.bytes + USET_DISPLAYID, 0x5A, USET_DISPLAYIDBYTES);
    uint32_t ticks = DISP_gameticks;
    EXPECT_EQ(FE_detectresolutions(), width);
    EXPECT_EQ(DISP_gameticks, ticks) << "no modes tested, no frames waited";
    EXPECT_EQ(static_cast<int16_t>(USET_u16(USET_SCREENSIZE)), width);
    FE_usersettings = kept;
}

} // namespace
