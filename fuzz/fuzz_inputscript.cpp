// Scripted input: a hostile script read as PIGSKIN_INPUT is read, its events
// played on the virtual host clock, and the input machine reset again.
#include "host/clock.h"
#include "host/inputmachine.h"
#include "host/inputscript.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool virtualclock = (HOST_clocksetvirtual(true, 5000), true);
    (void)virtualclock;
    if (size > (1 << 16)) return 0;
    HOST_inputreset();
    std::string error;
    if (HOST_inputscriptparse(std::string(reinterpret_cast<const char*>(data), size), &error))
        for (int step = 0; step < 8 && HOST_inputscriptpending() > 0; step++) {
            HOST_clockadvance(250 << step);
            HOST_inputscriptrun();
        }
    HOST_inputreset();
    return 0;
}
