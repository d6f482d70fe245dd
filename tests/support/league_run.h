// The whole-program runs of the league's modes (season, tournament, fantasy
// league) in-process: a keyboard walk that starts once the test-only entry
// has run the mode's launcher from the main menu, and the one file of a kind
// the walk saved, taken out of the save folder.
#pragma once

#include "frontend/filekinds.h"
#include "host/clock.h"
#include "host/inputmachine.h"
#include "platform/report.h"
#include "platform/save.h"
#include "platform/task.h"
#include "support/game_entry.h"
#include "support/program_walk.h"
#include "support/save_writer.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace support {

// The main menu has run the launcher and the mode's first screen has settled.
constexpr uint32_t LEAGUE_FIRSTKEY = 5000;

class LeagueRun : public GameEntry {
protected:
    // The keys from the start of the input script and of the virtual clock;
    // the launcher runs the visit-th time MAINmenu runs.
    int runkeys(const std::vector<WalkKey>& keys, uint32_t frames, void (*launcher)(), int visit = 1)
    {
        startkeys(keys);
        return launch(frames, launcher, visit);
    }
    // The same keys' script for a run the test starts itself.
    void startkeys(const std::vector<WalkKey>& keys)
    {
        HOST_inputreset();
        HOST_clocksetvirtual(true, 1000);
        script(walk_keyboard(LEAGUE_FIRSTKEY, keys));
    }

    // The one file with that extension (".SEA0" ...) in the save folder,
    // moved to saved(extension): its bytes, none unless there is one.
    std::vector<uint8_t> takesaved(const std::string& extension)
    {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(set))
            if (entry.path().extension() == extension) files.push_back(entry.path());
        EXPECT_EQ(files.size(), 1u) << "one " << extension << " file saved";
        if (files.size() != 1) return {};
        std::vector<uint8_t> bytes = read_file(files[0]);
        savedat = files[0];
        std::filesystem::rename(files[0], saved(extension));
        return bytes;
    }
    std::filesystem::path saved(const std::string& extension) const { return scripts / ("saved" + extension); }
    // Puts the file taken back where it was saved, for a run that loads it.
    void putback(const std::string& extension) const { std::filesystem::copy_file(saved(extension), savedat); }
    // The one file of a kind (".SEA", ".DFT") saved beside the one put back,
    // numbered 1: its bytes, none unless there is exactly one.
    std::vector<uint8_t> newfile(const std::string& kind) const
    {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(set))
            if (entry.path().extension().string().rfind(kind, 0) == 0 && entry.path() != savedat)
                files.push_back(entry.path());
        EXPECT_EQ(files.size(), 1u) << "one " << kind << " file saved again";
        if (files.size() != 1) return {};
        EXPECT_EQ(files[0].extension(), kind + "1");
        return read_file(files[0]);
    }
    // The chunks of a file saved again are those of the first, each byte for
    // byte.
    static void expectsamechunks(const std::vector<uint8_t>& first, const std::vector<uint8_t>& again)
    {
        const std::vector<size_t> places = save_chunkplaces(first);
        EXPECT_FALSE(places.empty());
        EXPECT_EQ(save_chunkplaces(again).size(), places.size());
        for (size_t at : places) {
            const std::string tag(first.begin() + static_cast<std::ptrdiff_t>(at),
                                  first.begin() + static_cast<std::ptrdiff_t>(at + 4));
            EXPECT_EQ(save_chunkdata(again, tag), save_chunkdata(first, tag)) << tag;
        }
    }

    std::filesystem::path savedat; // where the last file taken was saved
};

} // namespace support
