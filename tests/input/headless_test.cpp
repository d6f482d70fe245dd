// The whole program run headless with an input script: the scripted keys
// arrive in slot 0's state mask frame by frame, through game main's poll.
#include "host/inputscript.h"
#include "input/ctrl.h"
#include "support/scriptrun.h"

namespace {

struct Frame {
    uint32_t slots;
    ControllerButtons state;
};

std::vector<Frame> frames; // written on the game thread during the run
constexpr size_t kFrames = 60;

// Stands in for the front end: notes what game main's poll left in slot 0,
// lets a frame pass, and ends the run after kFrames frames.
intptr_t recordingmode(int32_t slots)
{
    frames.push_back(Frame{static_cast<uint32_t>(slots), CTRL_getbuttons(0)});
    if (frames.size() >= kFrames) GAME_moderecord.mode = nullptr;
    DISP_waitframe();
    return 0;
}

using HeadlessRun = ScriptedRun;

TEST_F(HeadlessRun, ScriptedKeysArriveInSlotZero)
{
    std::string text = "# RETURN held for 200 ms, then a tap of SPACE\n"
                       "200 keyboard down RETURN\n"
                       "400 keyboard up RETURN\n"
                       "550 keyboard down SPACE\n"
                       "700 keyboard up SPACE\n";
    script(text);

    frames.clear();
    ASSERT_EQ(run(0, takeover<recordingmode>), 0);
    ASSERT_EQ(frames.size(), kFrames);

    // Menus map RETURN to button 2, reported while held; SPACE is PAUSE,
    // which game main makes press-only.
    size_t firstreturn = kFrames, returns = 0, pause = kFrames, pauses = 0;
    for (size_t i = 0; i < frames.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frames[i].slots, 2u) << "the default machine: a keyboard and a mouse";
        ControllerButtons state = frames[i].state;
        EXPECT_TRUE(state == 0 || state == CTRL_BUTTON2 || state == CTRL_PAUSE) << std::hex << state;
        if (state == CTRL_BUTTON2) {
            if (firstreturn == kFrames) firstreturn = i;
            returns++;
        }
        if (state == CTRL_PAUSE) {
            pause = i;
            pauses++;
        }
    }
    EXPECT_GT(firstreturn, 0u) << "nothing before the script's first key";
    EXPECT_GE(returns, 10u) << "about 200 ms of 17-ms frames";
    EXPECT_LE(returns, 13u);
    for (size_t i = firstreturn; i < firstreturn + returns && i < kFrames; i++)
        EXPECT_EQ(frames[i].state, CTRL_BUTTON2) << "held without a break, frame " << i;
    EXPECT_EQ(pauses, 1u) << "a press-only bit is reported once";
    EXPECT_GT(pause, firstreturn + returns);
    EXPECT_EQ(HOST_inputscriptpending(), 0u);
}

} // namespace
