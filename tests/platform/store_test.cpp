// Tests of device sessions and the settings file: polling the change stamp,
// counting files by kind, closing, stepping past an unusable device, the
// settings load and save with the front end's steps, and a whole program
// run that writes the settings file and reads it back on the next run.
#include "frontend/filekinds.h"
#include "frontend/frontend.h"
#include "frontend/usersettings.h"
#include "platform/bytes.h"
#include "savetest.h"
#include "support/apprun.h"
#include "support/save_writer.h"

#include <cstring>

namespace {

using Entries = std::vector<std::string>;
using savetest::SaveFolder;

// The front end's calls among the entries.
Entries frontend(const Entries& entries)
{
    Entries out;
    for (const std::string& entry : entries)
        if (entry.rfind("FE_", 0) == 0) out.push_back(entry);
    return out;
}

// Marks a slot's "USET" and "CODE" so that the defaults path shows.
void scribble(int16_t slot)
{
    std::vector<uint8_t> junk(6740, 0x77);
    SAVE_writechunk("USET", junk.data(), slot);
    SAVE_writechunk("CODE", junk.data(), slot);
}

// What the defaults path leaves: the default record stored and live, the
// codes cleared and the all-time records reset.
bool defaultsapplied(int16_t slot)
{
    UserSettings expected;
    FE_defaultrecord(&expected);
    std::vector<uint8_t> uset(6740), codes(184);
    SAVE_readchunk("USET", uset.data(), slot, 6740);
    SAVE_readchunk("CODE", codes.data(), slot, 184);
    uint8_t* records = SAVE_chunkdata("AREC", slot);
    return std::equal(uset.begin(), uset.end(), expected.bytes) && USET_u16(USET_QUARTERLENGTH) == 300 &&
           std::all_of(codes.begin(), codes.begin() + 181, [](uint8_t b) { return b == 0; }) && records &&
           std::memcmp(records, "CPU", 4) == 0;
}

class Sessions : public SaveFolder {
protected:
    void SetUp() override
    {
        SaveFolder::SetUp();
        slot = SAVE_createimage(&SAVE_settingslayout);
        keptslot = FE_saveslots[FE_KIND_SETTINGS];
        FE_saveslots[FE_KIND_SETTINGS] = slot;
    }
    void TearDown() override
    {
        PENDING_taken();
        FE_saveslots[FE_KIND_SETTINGS] = keptslot;
        SaveFolder::TearDown();
    }
    int16_t slot = -1;
    int16_t keptslot = -1;
};

} // namespace

TEST_F(Sessions, TheStampIsPolledFirstAndThenEveryFifteenthCall)
{
    setfree(1 << 20);
    DeviceSession session = {};
    SAVE_opendevice(&session, 0);
    EXPECT_EQ(session.flags, SAVE_SESSIONOPEN | SAVE_SESSIONLIST);
    EXPECT_EQ(session.polls, 15);
    EXPECT_EQ(session.status, SAVE_USABLE);
    EXPECT_EQ(session.stamp, SAVE_USABLE);

    setfree(1024);
    EXPECT_EQ(SAVE_pollchange(&session), 1) << "the first poll reads the stamp";
    setfree(1 << 20);
    for (int call = 1; call < 15; call++)
        EXPECT_EQ(SAVE_pollchange(&session), 0) << call;
    EXPECT_EQ(SAVE_pollchange(&session), 1) << "the 15th call reads it again";
    EXPECT_EQ(session.stamp, SAVE_USABLE);
    SAVE_closedevice(&session);
    EXPECT_EQ(session.flags, 0);
}

TEST_F(Sessions, FilesAreCountedByKind)
{
    put("KRVK99 SETTINGS", {1});
    put("OLD.STG0", {1});
    put("KRVK99 WK 3.SEA0", {1});
    put("notes.txt", {1});
    DeviceSession session = {};
    SAVE_opendevice(&session, 0);
    EXPECT_EQ(session.filecount, 4);
    EXPECT_EQ(SAVE_countfiles(&session, 9), 4);
    EXPECT_EQ(SAVE_countfiles(&session, FE_KIND_SETTINGS), 2);
    EXPECT_EQ(SAVE_countfiles(&session, FE_KIND_SEASON), 1);
    EXPECT_EQ(SAVE_countfiles(&session, FE_KIND_REPLAY), 0);
    EXPECT_EQ(SAVE_hassettings(&session), 1);
    // In name order, ignoring case.
    std::vector<int32_t> settings;
    for (int32_t i = 0; i < 4; i++)
        settings.push_back(SAVE_issettings(&session, i));
    EXPECT_EQ(settings, (std::vector<int32_t>{1, 0, 0, 1}));
    SAVE_closedevice(&session);

    // Kind 9 takes the session's count as it is; other kinds read the list.
    DeviceSession fresh = {};
    EXPECT_EQ(SAVE_countfiles(&fresh, 9), 0);
    EXPECT_EQ(fresh.flags, 0);
    EXPECT_EQ(SAVE_countfiles(&fresh, FE_KIND_SETTINGS), 2);
    EXPECT_EQ(fresh.flags, SAVE_SESSIONLIST);
    SAVE_closedevice(&fresh);
}

TEST_F(Sessions, AnEmptyListHasNoSettingsAndClosingWithoutAListFreesNothing)
{
    put("KRVK99 SETTINGS", {1});
    ASSERT_EQ(SAVE_listfiles(), 1); // a list that belongs to someone else
    std::filesystem::remove(savedir() / "KRVK99 SETTINGS");
    DeviceSession session = {};
    session.flags = SAVE_SESSIONOPEN | SAVE_SESSIONREINSERTED | SAVE_SESSIONINTERACTIVE;
    SAVE_closedevice(&session);
    EXPECT_EQ(session.flags, SAVE_SESSIONINTERACTIVE);
    EXPECT_NE(SAVE_fileentry(0), nullptr) << "the store's list was not freed";

    SAVE_opendevice(&session, 0);
    EXPECT_EQ(SAVE_countfiles(&session, FE_KIND_SETTINGS), 0);
    EXPECT_EQ(SAVE_hassettings(&session), 0);
    SAVE_closedevice(&session);
}

TEST_F(Sessions, AFullDeviceLeavesTheSessionOpenWithoutAList)
{
    put("KRVK99 SETTINGS", {1});
    setfree(100);
    DeviceSession session = {};
    SAVE_opendevice(&session, 0);
    EXPECT_EQ(session.flags, SAVE_SESSIONOPEN);
    EXPECT_EQ(session.status, SAVE_FULL);
    EXPECT_EQ(session.filecount, 0);
    EXPECT_EQ(session.device, 1) << "the other device was looked at";
    EXPECT_EQ(SAVE_openedbefore, 1);

    setfree(1 << 20);
    SAVE_switchdevice(&session, 0);
    EXPECT_EQ(session.device, 0);
    EXPECT_EQ(session.status, SAVE_USABLE);
    EXPECT_EQ(session.filecount, 1);
    SAVE_stepdevice(&session, 1);
    EXPECT_EQ(session.device, 1);
    EXPECT_EQ(session.flags, SAVE_SESSIONOPEN | SAVE_SESSIONLIST);
    SAVE_closedevice(&session);

    char name[17];
    SAVE_devicename(3, name);
    EXPECT_STREQ(name, "CONTROLLER PAK 4");
}

TEST_F(Sessions, AnInteractiveOpenLeavesNoBusyOverlay)
{
    PENDING_record();
    DeviceSession session = {};
    SAVE_opendevice(&session, 1);
    SAVE_closedevice(&session);
    // Outside the front end the busy overlay has nothing to stand on.
    EXPECT_EQ(frontend(PENDING_taken()), Entries{});
    EXPECT_FALSE(FE_overlayopen());
    EXPECT_EQ(session.flags, SAVE_SESSIONINTERACTIVE);
}

TEST_F(Sessions, WithoutASettingsFileTheDefaultsApply)
{
    put("TEAM.TEM0", {1});
    scribble(slot);
    PENDING_record();
    EXPECT_EQ(SAVE_loadsettingsfile(), 0);
    EXPECT_EQ(frontend(PENDING_taken()), Entries{});
    EXPECT_TRUE(defaultsapplied(slot));
    EXPECT_EQ(SAVE_openedbefore, 0);
    EXPECT_EQ(SAVE_fileentry(0), nullptr) << "the list went with the session";
}

TEST_F(Sessions, TheFirstSettingsFileIsLoaded)
{
    // A record of its own that passes the load's checks.
    UserSettings mine;
    FE_defaultrecord(&mine);
    mine.bytes[USET_VOLUME1] = 33;
    mine.bytes[USET_SKILL] = 2;
    std::vector<uint8_t> uset(mine.bytes, mine.bytes + 6740);
    support::SaveImage file = support::make_save(support::save_chunks(
        {{"AREC", 252}, {"ROST", 5208}, {"CREA", 6912}, {"USET", 6740}, {"CODE", 184}, {"DATE", 4}}, 5));
    std::copy(uset.begin(), uset.end(), file.bytes.begin() + file.chunk_at[3] + 12);
    support::put_le32_at(file.bytes, file.chunk_at[3] + 8, support::byte_sum(uset.data(), uset.size()));
    support::reseal_save(file.bytes);
    put("A.SEA0", {1});
    put("B.STG0", file.bytes);
    put("C.STG0", {1});

    PENDING_record();
    SAVE_loadsettingsfile();
    // The front end's load is built: no placeholder stands in, and the
    // record of the first settings file is the live one.
    EXPECT_EQ(frontend(PENDING_taken()), Entries{});
    EXPECT_EQ(USET_u8(USET_VOLUME1), 33) << "loaded into the live settings";
    std::vector<uint8_t> back(6740);
    EXPECT_EQ(SAVE_readchunk("USET", back.data(), FE_saveslots[FE_KIND_SETTINGS], 6740), -1);
    EXPECT_EQ(back, uset);
}

// A settings file whose "CODE" chunk was renamed "DATE" (sums made good
// again) walks well but is not the layout: it is refused and the defaults
// apply, so no reader of "DATE" is handed 184 bytes.
TEST_F(Sessions, ASettingsFileOffTheLayoutIsRefused)
{
    support::SaveImage file = support::make_save(support::save_chunks(
        {{"AREC", 252}, {"ROST", 5208}, {"CREA", 6912}, {"USET", 6740}, {"DATE", 184}, {"DATE", 4}}, 5));
    put("B.STG0", file.bytes);

    PENDING_record();
    SAVE_loadsettingsfile();
    std::vector<std::string> taken = PENDING_taken();
    EXPECT_EQ(frontend(taken), Entries{});
    EXPECT_TRUE(defaultsapplied(FE_saveslots[FE_KIND_SETTINGS]));
    uint8_t date[4] = {};
    EXPECT_EQ(SAVE_readchunk("DATE", date, FE_saveslots[FE_KIND_SETTINGS], sizeof date), -1);
    EXPECT_EQ(std::vector<uint8_t>(date, date + 4), std::vector<uint8_t>(4, 0)) << "a fresh image";
}

TEST_F(Sessions, TheSettingsAreWrittenOnlyToAUsableDevice)
{
    setfree(4000);
    SAVE_savesettingsfile();
    EXPECT_EQ(names(savedir()), std::vector<std::string>{});

    setfree(1 << 20);
    PENDING_record();
    SAVE_savesettingsfile();
    EXPECT_EQ(frontend(PENDING_taken()), Entries{});
    EXPECT_EQ(names(savedir()), std::vector<std::string>{"KRVK99 SETTINGS"});
    std::vector<uint8_t> written = get("KRVK99 SETTINGS");
    EXPECT_EQ(written, std::vector<uint8_t>(SAVE_image(slot), SAVE_image(slot) + 19384));
    EXPECT_EQ(SAVE_openedbefore, 0);
}

namespace {

// Whole program runs with a program folder of their own.
class SettingsRun : public AppRunTest {
protected:
    void SetUp() override
    {
        original = HOST_settings();
        home = support::make_temp_dir("settingsrun");
        HostSettings settings = original;
        settings.home = home.string();
        HOST_setsettings(settings);
        HOST_setcommandline(nullptr);
        HOST_fsreset();
        AppRunTest::SetUp();
    }
    void TearDown() override
    {
        AppRunTest::TearDown();
        HOST_setsettings(original);
        HOST_fsreset();
        std::filesystem::remove_all(home);
    }

    HostSettings original;
    std::filesystem::path home;
};

// A record of the test's own that passes the load's checks.
std::vector<uint8_t> marks()
{
    UserSettings record;
    FE_defaultrecord(&record);
    record.bytes[USET_VOLUME1] = 13;
    record.bytes[USET_VOLUME2] = 26;
    record.bytes[USET_SKILL] = 0;
    BYTES_putle16(record.bytes + USET_QUARTERLENGTH, 480);
    return std::vector<uint8_t>(record.bytes, record.bytes + 6740);
}

} // namespace

// The first run finds no settings file, applies the defaults and writes one
// at shutdown; the second run loads it back.
TEST_F(SettingsRun, TheSettingsFileIsWrittenAtShutdownAndReadOnTheNextStart)
{
    bool defaults = false;
    ASSERT_EQ(run(12, at("FE_mode",
                         [&defaults] {
                             defaults = defaultsapplied(FE_saveslots[FE_KIND_SETTINGS]);
                             std::vector<uint8_t> mine = marks();
                             std::copy(mine.begin(), mine.end(), FE_usersettings.bytes);
                         })),
              0);
    EXPECT_TRUE(defaults);
    std::vector<uint8_t> file = support::read_file(home / "save" / "KRVK99 SETTINGS");
    ASSERT_EQ(file.size(), 19384u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "KV98");
    // The default single-game records: "AREC", the first chunk, behind the two headers.
    EXPECT_EQ(std::string(file.begin() + 12, file.begin() + 16), "AREC");
    EXPECT_EQ(std::string(file.begin() + 24, file.begin() + 27), "CPU");
    EXPECT_EQ(file[24 + 182], 76);

    std::vector<uint8_t> loaded;
    ASSERT_EQ(run(12, at("FE_mode",
                         [&loaded] {
                             loaded.resize(6740);
                             SAVE_readchunk("USET", loaded.data(), FE_saveslots[FE_KIND_SETTINGS], 6740);
                         })),
              0);
    EXPECT_EQ(loaded, marks());
    EXPECT_EQ(USET_u16(USET_QUARTERLENGTH), 480);
}
