// pigskinsw's whole-program runs in the test process: the app run with this
// program's display, and the test-only game entry on its own folder of the
// demo set.
#pragma once

#include "devdata/demoset.h"
#include "softbuild/display.h"
#include "support/apprun.h"
#include "support/game_entry.h"

class SoftAppRun : public AppRunBase {
protected:
    // The program's folder in the demo set.
    static constexpr const char* HOMEFOLDER = devdata::DEMO_SWFOLDER;

    void stopdisplay() override { SW_shutdowndisplay(); }
};

using SoftGameEntry = support::GameEntryOn<SoftAppRun>;
