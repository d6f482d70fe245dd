// A whole-program run headless with an input script (PIGSKIN_INPUT), whose
// front-end mode a test's own mode routine takes over.
#pragma once

#include "frontend/frontend.h"
#include "host/inputmachine.h"
#include "host/thread.h"
#include "platform/app.h"
#include "platform/app/gamemain.h"
#include "support/apprun.h"
#include "support/support.h"

#include <cstdlib>
#include <filesystem>
#include <string>

// Run is the program's own run (AppRunTest for pigskin3d, a fixture of
// pigskinsw's tests for it).
template <class Run>
class ScriptedRunOn : public Run {
protected:
    void SetUp() override
    {
        Run::SetUp();
        HOST_inputreset();
        scripts = support::make_temp_dir("headless");
    }
    void TearDown() override
    {
        Run::TearDown();
        unsetenv("PIGSKIN_INPUT");
        HOST_inputreset();
        std::filesystem::remove_all(scripts);
    }

    // Writes the script and names it in PIGSKIN_INPUT.
    void script(const std::string& text) const
    {
        support::write_file(scripts / "input.txt", std::vector<uint8_t>(text.begin(), text.end()));
        setenv("PIGSKIN_INPUT", (scripts / "input.txt").c_str(), 1);
    }

    // An observer for run(): once game main has installed the front end,
    // the mode routine takes its place.
    template <ModeRoutine mode>
    static void takeover(const std::string&)
    {
        if (HOST_currentthreadid() == APP_gamethreadid() && GAME_moderecord.mode == GAME_frontend)
            GAME_moderecord.mode = mode;
    }

    std::filesystem::path scripts;
};

using ScriptedRun = ScriptedRunOn<AppRunTest>;
