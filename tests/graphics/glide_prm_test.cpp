// The prim screen of the golden test drawn through the Glide table with a
// board forced on records the triangles, colours and texture pages that the
// Direct3D run records.
#include "glide_window.h"
#include "graphics/glide.h"
#include "prm_screen.h"

#include <algorithm>
#include <cmath>

namespace {

using prmscreen::PrmScreen;

// What the render core hands a back end: each triangle with the texture page
// of state 36 at the time.
struct Drawn {
    ScreenVertex v[3];
    uint32_t page;
};

// A display table put in front of a real one. ops is a copy of the inner table with two entries
// replaced, so the remaining calls reach the back end unrecorded. page starts at 0xFFFFFFFF, the
// value that stands for no page.
struct Recorder {
    const DisplayOps* inner = nullptr;
    DisplayOps ops = {};
    uint32_t page = 0xFFFFFFFFu;
    std::vector<Drawn> drawn;
};
Recorder recorder;

uint32_t recordstate(uint32_t state, uint32_t value)
{
    if (state == 36) recorder.page = value;
    return recorder.inner->setstate(state, value);
}

uint32_t recorddraw(ScreenVertex* vertices, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        Drawn d;
        // count is in triangles, so triangle i takes vertices 3i to 3i + 2. They are copied before
        // the call is passed on, so nothing the back end does to its buffer can reach the record.
        std::copy(vertices + 3 * i, vertices + 3 * i + 3, d.v);
        d.page = recorder.page;
        recorder.drawn.push_back(d);
    }
    return recorder.inner->drawtriangles(vertices, count);
}

// The replaced entries are plain functions and find the inner table through the global recorder. A
// call here empties the record and overwrites the previous table, so just one wrapped table can be
// in use at a time.
const DisplayOps* recording(const DisplayOps* inner)
{
    recorder = Recorder{};
    recorder.inner = inner;
    recorder.ops = *inner;
    recorder.ops.setstate = recordstate;
    recorder.ops.drawtriangles = recorddraw;
    return &recorder.ops;
}

class GlidePrmScreen : public PrmScreen {
protected:
    // Draws the screen at 640 x 480 through the table, two frames.
    void drawscreen(uint8_t kind, const DisplayOps* ops)
    {
        startdisplay(kind, recording(ops), 640, 480);
        compose(640, 480);
        VIEW_renderframe();
        VIEW_renderframe();
        EXPECT_TRUE(reports().empty());
    }
};

TEST_F(GlidePrmScreen, TheGlideTableDrawsWhatTheDirect3DTableDraws)
{
    drawscreen(DISP_KIND_DIRECT3D, D3D_displayops());
    // A copy, because the second drawscreen empties the recorder.
    std::vector<Drawn> direct3d = recorder.drawn;
    ASSERT_FALSE(direct3d.empty());
    // Run by hand, these give the second run a fixture as fresh as the first one had.
    TearDown();
    SetUp();

    HostGlideMachine machine;
    machine.boards.push_back(HostGlideBoard{});
    HOST_glidesetmachine(machine);
    ASSERT_EQ(GLIDE_load(), 1u);
    {
        support::WindowThread window(true);
        drawscreen(DISP_KIND_GLIDE, GLIDE_displayops());
    }
    std::vector<HostGlideCall> calls = HOST_glidecalls();
    std::vector<HostGlideCall> triangles;
    uint32_t sourced = 0xFFFFFFFFu;
    for (const HostGlideCall& c : calls) {
        if (c.name == "grTexSource") sourced = static_cast<uint32_t>(c.args[1]);
        if (c.name != "grDrawTriangle") continue;
        // Both lists are in draw order, so the number of triangles so far, less one, is the index
        // of the matching entry in recorder.drawn.
        triangles.push_back(c);
        // Each textured triangle draws from its page's range.
        uint32_t page = recorder.drawn[triangles.size() - 1].page;
        if (page != 0xFFFFFFFFu && TEX_gliderecords[page]) {
            EXPECT_EQ(sourced, TEX_gliderecords[page]->start[TEX_gliderecords[page]->unit]) << "page " << page;
        }
    }
    ASSERT_EQ(triangles.size(), direct3d.size());
    EXPECT_TRUE(std::any_of(direct3d.begin(), direct3d.end(), [](const Drawn& d) { return d.page != 0xFFFFFFFFu; }))
        << "the screen draws from texture pages";
    EXPECT_TRUE(
        std::any_of(calls.begin(), calls.end(), [](const HostGlideCall& c) { return c.name == "grTexSource"; }));
    ASSERT_EQ(recorder.drawn.size(), direct3d.size());
    for (size_t i = 0; i < direct3d.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(recorder.drawn[i].page, direct3d[i].page);
        for (int k = 0; k < 3; ++k) {
            const ScreenVertex& want = direct3d[i].v[k];
            const HostGrVertex& got = triangles[i].vertices[k];
            // The Glide path snaps positions to eighths of a pixel, hence the tolerance of 0.125.
            // Colour bytes run alpha, red, green, blue from the top and must match exactly.
            EXPECT_LE(std::fabs(got.x - want.x), 0.125f);
            EXPECT_LE(std::fabs(got.y - want.y), 0.125f);
            EXPECT_EQ(got.r, static_cast<float>((want.colour >> 16) & 0xFF));
            EXPECT_EQ(got.g, static_cast<float>((want.colour >> 8) & 0xFF));
            EXPECT_EQ(got.b, static_cast<float>(want.colour & 0xFF));
            EXPECT_EQ(got.a, static_cast<float>(want.colour >> 24));
        }
    }
}

} // namespace
