// The viewport and stack set-up shared by the projection and clipping tests.
#pragma once

#include "scene/matrix.h"
#include "scene/proj.h"
#include "scene/view.h"

#include <gtest/gtest.h>

#include <cmath>

namespace scenetest {

inline int32_t fix(double value)
{
    return static_cast<int32_t>(std::lround(value * 65536.0));
}

// A 640x480 view with focal length 600 is current, the near planes are 225 and 100.0 and stack A holds one
// identity matrix.
class ProjFixture : public ::testing::Test {
protected:
    Viewport view = {nullptr, 600, 640, 480, 0, 0, 640, 480};
    Viewport* saved = nullptr;

    void SetUp() override
    {
        saved = VIEW_current;
        VIEW_current = &view;
        PROJ_setnearplane(225, 100.0f);
        PROJ_clipright = 640;
        PROJ_clipbottom = 480;
        MTX_resetlibrary();
        MTX_beginframe();
    }
    void TearDown() override { VIEW_current = saved; }

    // A view-space point projected by PROJ_project, carrying u and v.
    static ProjectedVertex vertex(double x, double y, double z, int16_t u = 0, int16_t v = 0)
    {
        const FixVec p = {fix(x), fix(y), fix(z)};
        ProjectedVertex out{};
        out.u = u;
        out.v = v;
        PROJ_project(&p, &out);
        return out;
    }
};

} // namespace scenetest
