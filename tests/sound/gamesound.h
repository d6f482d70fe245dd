// The game's sound layer on the demo sound archive: heap 0, the file layer
// and archives on drive T: holding "snddata.dat", the window thread of the
// driver message and the driver paced by hand.
#pragma once

#include "devdata/demoset.h"
#include "game/records/state.h"
#include "host/sounddrv.h"
#include "league/records/week.h"
#include "onfield/records/actor.h"
#include "onfield/records/camera.h"
#include "onfield/records/play.h"
#include "platform/filetest.h"
#include "platform/rand.h"
#include "platform/task.h"
#include "raster/cpuclass.h"
#include "sound/crowd.h"
#include "sound/fx.h"
#include "support/sound_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>

class GameSoundTest : public filetest::DriveT {
protected:
    void SetUp() override
    {
        DriveT::SetUp();
        put("snddata.dat", devdata::demo_archive("snddata.dat"));
        filetest::startheaparchives("\"T:\\pigskin3d.exe\"", false, 16 << 20);
        TASK_init(16);
        RAST_mmx = 0;
        window = std::make_unique<support::SoundWindow>();
        HOST_sounddrvregister();
        HOST_sounddrvsetpacing(HOST_SNDDRV_MANUAL);
        HOST_sounddrvsetcaps(HOST_SNDDRV_CAPS);
        HOST_sounddrvsetoutput(output());
        present(SND_DRIVER3D | SND_SOFTPLACE);
        SND_setoutputmode(1);
        SND_setratecode(3);
        SND_setfxvolume(127);
        RAND_setseed(1234);
        // The game the crowd reads: no carrier, no human player, a camera
        // that rides with nobody.
        GAME_state = {};
        GAME_play = {};
        ONF_play.carrier = nullptr;
        std::fill(std::begin(ACT_controlled), std::end(ACT_controlled), nullptr);
        CAM_main.mode = 0;
        CAM_main.followed = nullptr;
        SEAS_fieldweek = 0;
        CROWD_state = {};
    }
    void TearDown() override
    {
        SND_shutdown();
        SND_state.devicePresent = 0;
        SND_state.outputMode = 0;
        HOST_sounddrvsetoutput(nullptr);
        window.reset();
        TASK_shutdown();
        filetest::stopheaparchives(false, true);
        DriveT::TearDown();
    }
    virtual const char* output() const { return "null"; }
    // As the probe finds a device: 44100 Hz by default, 16-bit stereo.
    static void present(uint32_t placement)
    {
        SND_state.devicePresent = 1;
        SND_state.defaultRate = SND_RATE_44100;
        SND_state.formatBits = SND_FMT_16STEREO;
        SND_state.placement = placement;
    }
    void start(int32_t set)
    {
        ASSERT_EQ(SND_start("snddata.dat", 204), 0);
        ASSERT_TRUE(SND_state.started);
        if (set == FX_GAMESET) CROWD_setup();
        SND_loadset(set);
    }
    std::unique_ptr<support::SoundWindow> window;
};
