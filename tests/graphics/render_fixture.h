// The render tests' fixture: heap 0, the virtual clock and the render device
// opened over the recording back end, with the placeholder record running.
#pragma once

#include "graphics/display.h"
#include "graphics/render.h"
#include "graphics/texpage.h"
#include "host/clock.h"
#include "platform/heap.h"
#include "recording_ops.h"
#include "support/display_rig.h"
#include "support/heap_fixture.h"
#include "support/trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace support {

using Entries = std::vector<std::string>;

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock.start();
        support::heap_start();
        recording_reset();
        TEX_refusebackend = false;
        TEX_tracehook = [](const char* call) { PENDING_mark(call); };
        DISP_settings.present = 1;
        PENDING_record();
    }

    void TearDown() override
    {
        RENDER_shutdown();
        TEX_refusebackend = false;
        TEX_tracehook = nullptr;
        DISP_settings.present = 1;
        PENDING_taken();
        support::heap_stop(true);
        clock.stop();
    }

    // The device calls since the last look.
    Entries trace()
    {
        Entries now = PENDING_taken();
        PENDING_record();
        return now;
    }

    // Opens the device over the recording back end and sets 640 x 480 x 16.
    void ready()
    {
        ASSERT_EQ(RENDER_initwith(recording_ops()), 1u);
        DisplayModeRequest request = {1, 640, 480, 16};
        ASSERT_EQ(RENDER_setmode(&request), 1u);
        ASSERT_EQ(RENDER_device.state, RENDER_READY);
        trace();
        recording.states.clear();
    }

private:
    VirtualClock clock;
};

// A vertex at (x, y) at depth d, with colour and texels.
inline ScreenVertex vertex(float x, float y, float depth = 100.0f, uint32_t colour = 0xFFFFFFFFu, float u = 0.0f,
                           float v = 0.0f)
{
    return {x, y, depth / 30000.0f, 1.0f / depth, colour, 0, u, v};
}

// Draws one triangle through the primitive interface.
inline void triangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c)
{
    ScreenVertex* out = RENDER_beginprims(RENDER_TRIANGLE);
    out[0] = a;
    out[1] = b;
    out[2] = c;
    RENDER_endprims();
}

} // namespace support
