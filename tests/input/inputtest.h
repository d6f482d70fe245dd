// The input tests' world: heap 0, the file layers with a program folder that
// holds "holding.dat" (and in it an effect project), the input machine with
// the devices a test asks for, and the game tick counter moved by hand.
#pragma once

#include "devdata/holding_writer.h"
#include "graphics/display.h"
#include "host/cmdline.h"
#include "host/dinput.h"
#include "host/iforce.h"
#include "input/ctrl.h"
#include "input/device.h"
#include "input/keymap.h"
#include "platform/archive.h"
#include "platform/disc.h"
#include "platform/fileop.h"
#include "platform/filetest.h"
#include "platform/heap.h"
#include "platform/rawfile.h"
#include "support/heap_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace inputtest {

inline HostInputDeviceSpec device(const std::string& kind, const std::string& id, const std::string& product = "",
                                  uint32_t buttons = 0)
{
    HostInputDeviceSpec out;
    EXPECT_TRUE(HOST_inputspec(kind, id, &out));
    if (!product.empty()) out.product = product;
    if (buttons) out.buttons = buttons;
    return out;
}

class InputTest : public filetest::DriveT {
protected:
    void SetUp() override
    {
        DriveT::SetUp();
        HOST_inputreset();
        support::heap_start();
        put("game/holding.dat", devdata::holding_archive(devdata::ff_project(devdata::ff_gameeffects())));
        filetest::startarchives("\"T:\\game\\pigskin3d.exe\"");
        DISP_gameticks = 1000;
        CTRL_started = 0;
    }
    void TearDown() override
    {
        CTRL_devshutdown();
        EXPECT_EQ(HOST_diliveobjects(), 0u);
        EXPECT_EQ(HOST_ifliveprojects(), 0u);
        filetest::stoparchives();
        support::heap_stop(false);
        HOST_inputreset();
        DriveT::TearDown();
    }

    // Attaches the devices and starts input; the slot count.
    static uint32_t start(const std::vector<HostInputDeviceSpec>& devices)
    {
        HOST_inputsetdevices(devices);
        return CTRL_init();
    }
    // The next game tick(s).
    static void tick(uint32_t ticks = 1) { DISP_gameticks += ticks; }
    // Presses or releases a key of the first keyboard of the machine.
    static void key(uint32_t code, bool down) { HOST_inputkey(HOST_inputfind("keyboard"), code, down); }
    // The next tick's press-filtered poll; slot 0's state.
    static ControllerButtons pressed()
    {
        tick();
        CTRL_pollpressed();
        return CTRL_getbuttons(0);
    }
};

} // namespace inputtest
