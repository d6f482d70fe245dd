// The host around a test that opens the game's display: the virtual clock,
// and the display machine as at start with an empty frame sink.
#pragma once

#include <cstdint>

namespace support {

// The virtual clock for one test, from ms; stop gives back the mode the
// clock had before.
class VirtualClock {
public:
    void start(uint32_t ms = 1000);
    void stop();

private:
    bool was = false;
};

// The display machine as at start, an empty frame sink and no preferred 3D
// device (every device takes part).
void display_machine_start();
// Closes the render device and the Direct3D back end and resets the machine,
// the preference and the frame sink.
void display_machine_stop();

} // namespace support
