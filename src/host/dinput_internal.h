// The DirectInput stand-in's objects as its own files see them: the device
// object, which the effect objects (dieffect.cpp) are made on.
#pragma once

#include "host/dinput.h"
#include "host/inputmachine.h"

struct HostDirectInput {
    uint32_t refs;
};

struct HostDIDevice {
    uint32_t refs = 1;
    int index = -1;          // in the machine's device list
    uint32_t generation = 0; // of that list
    HostInputDeviceSpec desc;
    const HostDIDataFormat* format = nullptr;
    uint32_t cooplevel = HOST_DISCL_NONEXCLUSIVE | HOST_DISCL_BACKGROUND;
    bool acquired = false;
    uint32_t losses = 0; // the machine's count when acquired
    int32_t rangemin[HOST_AXES];
    int32_t rangemax[HOST_AXES];
    uint32_t deadzone[HOST_AXES];
    uint32_t saturation[HOST_AXES];
    uint32_t axismode = HOST_DIPROPAXISMODE_ABS;
    uint32_t buffersize = 0;
    HostInputLive polled{};   // a polled device's state as of its last poll
    int32_t position[3] = {}; // a mouse in absolute mode
};
