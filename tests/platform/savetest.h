// The fixture of the saved-data store's tests: a program folder of its own
// (PIGSKIN_HOME) whose "save" folder the store uses, heap 0, and an open
// store with the game's header.
#pragma once

#include "host/cmdline.h"
#include "host/hostfs.h"
#include "host/settings.h"
#include "platform/heap.h"
#include "platform/save.h"
#include "support/heap_fixture.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace savetest {

class SaveFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = HOST_settings();
        home = support::make_temp_dir("save");
        HostSettings settings = saved;
        settings.home = home.string();
        HOST_setsettings(settings);
        HOST_setcommandline(nullptr);
        HOST_fsreset();
        support::heap_start();
        openstore();
    }
    void TearDown() override
    {
        SAVE_freeall();
        SAVE_freelist();
        support::heap_stop(false);
        HOST_setcommandline(nullptr);
        HOST_setsettings(saved);
        HOST_fsreset();
        std::filesystem::remove_all(home);
    }
    static void openstore()
    {
        uint8_t header[SAVE_HEADERBYTES] = {'K', 'V', '9', '8', 0, 32, 0};
        SAVE_openstore(header);
    }
    // The free space the store sees on the program folder's drive.
    static void setfree(uint64_t bytes)
    {
        HostDriveInfo c;
        ASSERT_TRUE(HOST_fsdrive('C', &c));
        c.free_bytes = bytes;
        ASSERT_TRUE(HOST_fsadddrive(c));
    }
    std::filesystem::path savedir() const { return home / "save"; }
    void put(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        support::write_file(savedir() / name, bytes);
    }
    std::vector<uint8_t> get(const std::string& name) const { return support::read_file(savedir() / name); }
    // The names in a folder, sorted.
    static std::vector<std::string> names(const std::filesystem::path& folder)
    {
        std::vector<std::string> out;
        if (!std::filesystem::exists(folder)) return out;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // An entry as the listing would give it.
    static SaveFileEntry entry(const std::string& name, const std::string& extension)
    {
        SaveFileEntry e = {};
        name.copy(e.name, SAVE_NAMECHARS - 1);
        extension.copy(e.extension, SAVE_NAMECHARS - 1);
        name.copy(e.namecopy, SAVE_NAMECHARS - 1);
        extension.copy(e.extensioncopy, SAVE_NAMECHARS - 1);
        return e;
    }

    HostSettings saved;
    std::filesystem::path home;
};

} // namespace savetest
