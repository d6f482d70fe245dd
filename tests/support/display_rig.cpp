// The clock and display machine around the display tests.
#include "support/display_rig.h"

#include "graphics/d3d.h"
#include "graphics/render.h"
#include "host/clock.h"
#include "host/ddmachine.h"
#include "host/framesink.h"
#include "host/registry.h"

namespace support {

void VirtualClock::start(uint32_t ms)
{
    // Remembered for stop, so each start needs its own stop; a second start in between would
    // remember the virtual mode.
    was = HOST_clockisvirtual();
    HOST_clocksetvirtual(true, ms);
}

void VirtualClock::stop()
{
    HOST_clocksetvirtual(was, 0);
}

void display_machine_start()
{
    HOST_ddresetmachine();
    HOST_framereset();
    HOST_regsetvalue("3D_DEVICE", "");
}

void display_machine_stop()
{
    // The render core goes before the back end, and both before the machine is reset.
    RENDER_shutdown();
    D3D_close();
    HOST_ddresetmachine();
    HOST_regsetvalue("3D_DEVICE", nullptr);
    HOST_framereset();
}

} // namespace support
