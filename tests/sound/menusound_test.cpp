// The menus' clicks as the effect layer plays them: sound 35 placed left and
// sound 36 placed right, both at volume 70, each leaving the other playing.
#include "gamesound.h"

#include "frontend/helpers.h"
#include "sound/driver.h"

namespace {

class MenuSound : public GameSoundTest {
protected:
    void SetUp() override
    {
        GameSoundTest::SetUp();
        SND_setoutputmode(0); // placed in software
    }
};

TEST_F(MenuSound, TheClicksPlayTheirSoundsPlacedLeftAndRight)
{
    start(FX_FRONTENDSET);
    struct Case {
        void (*click)();
        int32_t sound;
        uint16_t angle;
    };
    for (const Case& c : {Case{MENU_soundmove, 35, 0xF800}, Case{MENU_soundselect, 36, 2048}}) {
        SCOPED_TRACE(c.sound);
        c.click();
        ASSERT_GE(SND_fx.handles[c.sound], 0);
        int32_t slot = SND_voiceresolve(SND_fx.handles[c.sound]);
        ASSERT_GE(slot, 0);
        EXPECT_EQ(SND_voices[slot].sample, SND_soundtable[c.sound].patch);
        EXPECT_EQ(SND_voices[slot].volume, 70 * 127 >> 7);
        EXPECT_EQ(SND_channels[slot].angle, c.angle);
        EXPECT_EQ(SND_channels[slot].panFromVoice, 0);
    }
    EXPECT_EQ(SND_fxplaying(35), 1) << "the select click leaves the move click playing";
    VoiceHandle first = SND_fx.handles[35];
    MENU_soundmove();
    EXPECT_NE(SND_fx.handles[35], first);
    EXPECT_EQ(SND_voicealive(first), 0) << "a second click leaves the first playing";
}

} // namespace
