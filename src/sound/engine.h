// The sound engine's start: the driver probe, and the driver start and stop
// that run on the window thread.
#pragma once

#include <cstdint>

// Chooses the output rate and checks that the sound driver has a device.
void SND_probe();
// The window procedure's handler of the driver message: lParam 0 starts the
// driver, 1 stops it; sets the done flag the requesting thread waits on.
intptr_t SND_driverstartstop(uint32_t message, uintptr_t wparam, intptr_t lparam);
