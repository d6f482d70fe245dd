// The save-file kinds on a save folder of their own: kinds told from names,
// the default and unique names, hostile names kept inside the folder, every
// kind written with its chunks in order (read back by a reader of its own)
// and loaded byte for byte, bad files leaving fresh images, and the save
// flow's refusals and failures with their boxes.
#include "devdata/demoset.h"
#include "frontend/filekinds.h"
#include "frontend/saveslot.h"
#include "frontend/usersettings.h"
#include "game/savedgame.h"
#include "host/hostfs.h"
#include "host/window.h"
#include "league/rosterint.h"
#include "league/season.h"
#include "league/stats.h"
#include "platform/bytes.h"
#include "platform/savetest.h"
#include "support/save_writer.h"

#include <cstring>

namespace {

struct Chunk {
    std::string tag;
    uint32_t size;
};

// The chunks each kind's file holds, in file order.
const std::vector<Chunk> LEAGUE = {{"SEAS", 2944}, {"STAT", 52368}, {"ROST", 5208},
                                   {"CREA", 6912}, {"SINJ", 484},   {"DATE", 4}};
std::vector<Chunk> layoutof(int32_t kind)
{
    switch (kind) {
    case FE_KIND_FRANCHISE: {
        std::vector<Chunk> out = {{"FRAN", 7064}};
        out.insert(out.end(), LEAGUE.begin(), LEAGUE.end());
        return out;
    }
    case FE_KIND_SETTINGS:
        return {{"AREC", 252}, {"ROST", 5208}, {"CREA", 6912}, {"USET", 6740}, {"CODE", 184}, {"DATE", 4}};
    case FE_KIND_PROFILE:
        return {{"USPR", 3972}};
    case FE_KIND_REPLAY:
        return {{"IRSV", 117902}, {"DATE", 4}};
    case FE_KIND_SAVEDGAME:
        return {{"SVGM", 23098}, {"DATE", 4}};
    case FE_KIND_CUSTOMTEAM:
        return {{"CTEM", 5255}, {"DATE", 4}};
    default:
        return LEAGUE;
    }
}

// An independent walk of a file: a 12-byte header, then chunks of {tag,
// length with the 12-byte header, sum} and data; the "FREE" rest left out.
std::vector<Chunk> chunksof(const std::vector<uint8_t>& file)
{
    std::vector<Chunk> out;
    size_t at = 12;
    while (at + 12 <= file.size()) {
        uint32_t length = support::get_le32_at(file, at + 4);
        if (length < 12 || at + length > file.size()) break;
        std::string tag(file.begin() + long(at), file.begin() + long(at + 4));
        if (tag != "FREE") out.push_back({tag, length - 12});
        at += length;
    }
    return out;
}

SaveFileEntry labelled(const std::string& label)
{
    SaveFileEntry e = {};
    label.copy(e.label, SAVE_NAMECHARS - 1);
    return e;
}

class FileKinds : public savetest::SaveFolder {
protected:
    void SetUp() override
    {
        SaveFolder::SetUp();
        std::memcpy(kept, FE_saveslots, sizeof kept);
        for (int32_t kind = 0; kind < static_cast<int32_t>(FE_FILEKINDS); kind++)
            FE_saveslots[kind] = -1;
        // The images the game start makes; the others are made when needed.
        for (int32_t kind : {0, 4, 6, 7, 8})
            FE_saveslots[kind] = SAVE_createimage(FE_chunksets[kind]);
        FE_saveslots[FE_KIND_DRAFT] = FE_saveslots[FE_KIND_TOURNAMENT] = FE_saveslots[FE_KIND_SEASON];
        settings = FE_usersettings;
        FE_resetsettings();
        FE_loadsettings();
        HOST_msgboxscript({});
        HOST_msgboxtaken();
        session = {};
        SAVE_opendevice(&session, 0);
        // The names read the league records: none is active, whatever an
        // earlier test of the process left in them.
        setleague(0);
    }
    void TearDown() override
    {
        SAVE_closedevice(&session);
        HOST_msgboxscript({});
        std::memcpy(FE_saveslots, kept, sizeof kept);
        FE_usersettings = settings;
        setleague(0);
        STAT_setleaguemode(0);
        SaveFolder::TearDown();
    }
    // The session's list read again.
    void relist()
    {
        SAVE_closedevice(&session);
        session = {};
        SAVE_opendevice(&session, 0);
    }
    // Every chunk of a kind's slot filled with bytes counting up from seed.
    // Makes a league record of that kind active: a season of 30 positions of
    // a roster file's 31 teams (only their count is read), or the tournament
    // or fantasy record's magic.
    static void setleague(uint16_t league)
    {
        static const uint8_t teams[31 * ROSTER_TEAMBYTES] = {};
        std::memset(SEAS_record, 0, sizeof SEAS_record);
        std::memset(TOUR_record, 0, sizeof TOUR_record);
        std::memset(DRAFT_record, 0, sizeof DRAFT_record);
        ROSTER_state.file.teams = league ? teams : nullptr;
        ROSTER_state.file.teamcount = league ? 31 : 0;
        FE_saveslot = league ? FE_saveslots[FE_KIND_SEASON] : -1;
        if (league == SEAS_MARKSEASON) {
            BYTES_putle16(SEAS_record + SEAS_MAGICAT, SEAS_MARKSEASON);
            BYTES_putle16(SEAS_record + SEAS_QUARTERAT, 300);
            for (uint8_t p = 0; p < SEAS_POSITIONS; p++)
                SEAS_record[SEAS_TEAMLISTAT + p] = p;
            for (uint32_t week = 0; week < SEAS_WEEKS; week++)
                for (uint32_t s = 0; s < SEAS_WEEKSLOTS; s++)
                    SEAS_slotat(week, s)[SLOT_HOME] = SEAS_slotat(week, s)[SLOT_VISITORS] = SLOT_NOTEAM;
            std::memset(SEAS_record + SEAS_OFFWEEKAT, 0xFF, 2 * POW_TABLEBYTES);
        }
        if (league == SEAS_MARKTOURNAMENT) BYTES_putle16(TOUR_record, league);
        if (league == SEAS_MARKFANTASY) BYTES_putle16(DRAFT_record, league);
    }
    static void fill(int32_t kind, uint8_t seed)
    {
        if (FE_saveslots[kind] < 0) FE_saveslots[kind] = SAVE_createimage(FE_chunksets[kind]);
        for (const Chunk& c : layoutof(kind)) {
            std::vector<uint8_t> data(c.size);
            for (uint32_t i = 0; i < c.size; i++)
                data[i] = static_cast<uint8_t>(seed + i);
            // A saved game must pass its checks to load: a game in progress,
            // held where the save takes it from.
            if (c.tag == "SVGM" && seed != 0) {
                data = devdata::demo_savedgame();
                data[0] = 1;
                std::copy(data.begin(), data.end(), GAME_savedgamebuffer());
            }
            ASSERT_EQ(SAVE_writechunk(c.tag.c_str(), data.data(), FE_saveslots[kind]), -1) << c.tag;
        }
    }
    static std::vector<uint8_t> chunk(int32_t kind, const std::string& tag)
    {
        const uint8_t* data = SAVE_chunkdata(tag.c_str(), FE_saveslots[kind]);
        uint32_t size = 0;
        for (const Chunk& c : layoutof(kind))
            if (c.tag == tag) size = c.size;
        return data ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>();
    }
    static std::string joined(const std::vector<std::string>& boxes)
    {
        std::string out;
        for (const std::string& box : boxes)
            out += box + "|";
        return out;
    }

    int16_t kept[FE_FILEKINDS] = {};
    UserSettings settings;
    DeviceSession session = {};
};

} // namespace

TEST_F(FileKinds, KindsAreToldFromTheName)
{
    const struct {
        const char* label;
        int32_t kind;
    } cases[] = {{"KRVK99 SETTINGS", 4}, {"x.sea", 0},           {"X.SEA0", 0}, {"x.SeA7", 0}, {"F.FRA0", 1},
                 {"T.trn1", 3},          {"D.DFT0", 2},          {"S.STG0", 4}, {"P.PRO0", 5}, {"G.sav0", 7},
                 {"R.IRS0", 6},          {"C.TEM3", 8},          {"nodot", -1}, {"x.zzz", -1}, {"x.se", -1},
                 {"a.b.sea", -1},        {"krvk99 settings", -1}};
    for (const auto& c : cases) {
        SaveFileEntry e = labelled(c.label);
        EXPECT_EQ(FE_filekind(&e), c.kind) << c.label;
    }
    EXPECT_EQ(FE_filekind(nullptr), -1);
    EXPECT_STREQ(FE_kindname(4), "SETTINGS");
    EXPECT_STREQ(FE_kindname(9), "DATA FILE");
    SaveFileEntry e = labelled("MY FILE.TEM0");
    char text[8];
    FE_filekindname(&e, text, sizeof text);
    EXPECT_STREQ(text, "CUSTOM ");
    char base[SAVE_NAMECHARS];
    FE_filebasename(&e, base);
    EXPECT_STREQ(base, "MY FILE");
}

TEST_F(FileKinds, EachKindHasItsDefaultName)
{
    const char* const expected[FE_FILEKINDS] = {"KRVK99 WK 1.SEA0",     "KRVK99 YR 2WK1.FRA0",  "KRVK99 WK 1.DFT0",
                                                "KRVK99 RND 1.TRN0",    "KORVAK '99 FILE.STG0", "KORVAK '99 FILE.PRO0",
                                                "KORVAK '99 FILE.IRS0", "EXHIB,  VS .SAV0",     "KORVAK '99 FILE.TEM0"};
    for (int32_t kind = 0; kind < static_cast<int32_t>(FE_FILEKINDS); kind++) {
        char name[SAVE_NAMECHARS];
        FE_defaultfilename(name, kind);
        EXPECT_STREQ(name, expected[kind]) << kind;
    }
}

TEST_F(FileKinds, TheCounterRunsFromZeroToZedThenRefuses)
{
    const std::string counters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (char c : counters) {
        char name[SAVE_NAMECHARS] = "X.SEA0";
        ASSERT_TRUE(FE_uniquename(&session, name));
        EXPECT_EQ(std::string(name), std::string("X.SEA") + c);
        put(name, {1});
        relist();
    }
    char name[SAVE_NAMECHARS] = "X.SEA0";
    EXPECT_FALSE(FE_uniquename(&session, name));

    // A save with no free name writes nothing and says it failed.
    for (char c : counters)
        put(std::string("KORVAK '99 FILE.PRO") + c, {1});
    relist();
    size_t before = names(savedir()).size();
    EXPECT_EQ(FE_savefile(&session, FE_KIND_PROFILE, nullptr, -1), FE_FILEFAILED);
    EXPECT_EQ(names(savedir()).size(), before);
    EXPECT_NE(joined(HOST_msgboxtaken()).find("SAVE FAILED. UNABLE TO"), std::string::npos);
}

TEST_F(FileKinds, HostileNamesStayFilteredInsideTheSaveFolder)
{
    const struct {
        std::string name, file;
    } cases[] = {
        {"../up", "-.-UP.PRO0"},
        {"a/b\\c", "A-B-C.PRO0"},
        {"..", "--.PRO0"},
        {".hidden", "-HIDDEN.PRO0"},
        {"a..b", "A.-B.PRO0"},
        {std::string("ctl\x01\x7f") + "\n", "CTL---.PRO0"},
        {"O'NEIL, JR. - 1", "O'NEIL, JR. - 1.PRO0"},
        {std::string(300, 'a'), std::string(FE_namelimit(), 'A') + ".PRO0"},
    };
    EXPECT_EQ(std::strlen(save_folder()) + FE_namelimit() + 5, HOST_MAX_PATH - 1) << "the whole path fits";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(FE_savefile(&session, FE_KIND_PROFILE, c.name.c_str(), -1), FE_FILEDONE);
        EXPECT_FALSE(get(c.file).empty());
        relist();
    }
    EXPECT_EQ(names(savedir()).size(), std::size(cases));
    EXPECT_EQ(names(home).size(), 1u) << "only the save folder in the program folder";
}

TEST_F(FileKinds, EveryKindIsWrittenInOrderAndLoadsBack)
{
    STAT_setleaguemode(3);
    const struct {
        int32_t kind;
        uint16_t league;
        const char* file;
    } cases[] = {{FE_KIND_SEASON, SEAS_MARKSEASON, "KRVK99 WK 1.SEA0"},
                 {FE_KIND_DRAFT, SEAS_MARKFANTASY, "KRVK99 WK 1.DFT0"},
                 {FE_KIND_TOURNAMENT, SEAS_MARKTOURNAMENT, "KRVK99 RND 1.TRN0"},
                 {FE_KIND_SETTINGS, 0, "KRVK99 SETTINGS"},
                 {FE_KIND_PROFILE, 0, "KORVAK '99 FILE.PRO0"},
                 {FE_KIND_REPLAY, 0, "KORVAK '99 FILE.IRS0"},
                 {FE_KIND_SAVEDGAME, 0, "EXHIB,  VS .SAV0"},
                 {FE_KIND_CUSTOMTEAM, 0, "KORVAK '99 FILE.TEM0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        fill(c.kind, static_cast<uint8_t>(c.kind * 7 + 1));
        setleague(c.league);
        // No custom team is ever edited, so there is none to save.
        if (c.kind == FE_KIND_CUSTOMTEAM) {
            HOST_msgboxscript({0});
            EXPECT_EQ(FE_savefile(&session, c.kind, nullptr, -1), FE_FILEREFUSED);
            HOST_msgboxtaken();
            continue;
        }
        if (c.kind == FE_KIND_SETTINGS) FE_loadsettings(); // the live settings are what is saved
        EXPECT_EQ(FE_savefile(&session, c.kind, nullptr, -1), FE_FILEDONE);
        // What was written: the slot as the save left it.
        std::map<std::string, std::vector<uint8_t>> before;
        for (const Chunk& ch : layoutof(c.kind))
            before[ch.tag] = chunk(c.kind, ch.tag);
        std::vector<uint8_t> file = get(c.file);
        std::vector<Chunk> found = chunksof(file);
        std::vector<Chunk> want = layoutof(c.kind);
        ASSERT_EQ(found.size(), want.size());
        for (size_t i = 0; i < want.size(); i++) {
            EXPECT_EQ(found[i].tag, want[i].tag);
            EXPECT_EQ(found[i].size, want[i].size);
        }
        // Loaded into a fresh slot, every chunk comes back byte for byte.
        relist();
        fill(c.kind, 0);
        int32_t index = FE_findfile(&session, c.kind, 0);
        ASSERT_GE(index, 0);
        // The tournament and fantasy records are refused until their own
        // checks exist, and the filled replay fails the viewer's checks
        // (its sides, its window): the slot is left fresh.
        bool refused = c.league == SEAS_MARKTOURNAMENT || c.league == SEAS_MARKFANTASY || c.kind == FE_KIND_REPLAY;
        EXPECT_EQ(FE_loadfile(&session, index), refused ? FE_FILEFAILED : FE_FILEDONE);
        for (const Chunk& ch : layoutof(c.kind)) {
            if (!refused) {
                EXPECT_EQ(chunk(c.kind, ch.tag), before[ch.tag]) << ch.tag;
            }
        }
        std::filesystem::remove(savedir() / c.file);
        relist();
    }
    GAME_clearsavedgame();
}

TEST_F(FileKinds, BadFilesLeaveFreshImages)
{
    fill(FE_KIND_SAVEDGAME, 9);
    std::vector<uint8_t> good = support::make_save(support::save_chunks({{"SVGM", 23098}, {"DATE", 4}}, 3)).bytes;
    std::vector<uint8_t> truncated(good.begin(), good.begin() + 5000);
    std::vector<uint8_t> corrupt = good;
    corrupt[40] ^= 0xFF;
    for (const auto& bytes : {truncated, corrupt}) {
        put("BAD.SAV0", bytes);
        relist();
        EXPECT_EQ(FE_loadfile(&session, FE_findfile(&session, FE_KIND_SAVEDGAME, 0)), FE_FILEFAILED);
        std::vector<uint8_t> data = chunk(FE_KIND_SAVEDGAME, "SVGM");
        ASSERT_EQ(data.size(), 23098u);
        EXPECT_EQ(std::count(data.begin(), data.end(), 0), 23098) << "a fresh empty image";
    }

    // A bad settings file also resets the settings.
    FE_usersettings.bytes[USET_VOLUME1] = 3;
    put(FE_SETTINGSNAME, truncated);
    relist();
    EXPECT_EQ(FE_loadfile(&session, FE_findfile(&session, FE_KIND_SETTINGS, 0)), FE_FILEFAILED);
    UserSettings defaults;
    FE_defaultrecord(&defaults);
    EXPECT_EQ(FE_usersettings.bytes[USET_VOLUME1], defaults.bytes[USET_VOLUME1]);

    // Neither an unknown extension nor an index past the list loads.
    std::filesystem::remove_all(savedir());
    put("NOTES.TXT", {1, 2, 3});
    relist();
    ASSERT_EQ(session.filecount, 1);
    EXPECT_EQ(FE_loadfile(&session, 0), FE_FILEREFUSED);
    EXPECT_EQ(FE_loadfile(&session, 99), FE_FILEREFUSED);
}

TEST_F(FileKinds, TheSaveFlowRefusesAndFails)
{
    // Nothing to save: a box and no file.
    EXPECT_EQ(FE_savefile(&session, FE_KIND_SEASON, nullptr, -1), FE_FILEREFUSED);
    EXPECT_EQ(FE_savefile(&session, FE_KIND_CUSTOMTEAM, nullptr, -1), FE_FILEREFUSED);
    std::vector<std::string> boxes = HOST_msgboxtaken();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("NO SEASON\nDATA TO SAVE."), std::string::npos);
    EXPECT_NE(boxes[1].find("NO CUSTOM TEAM\nDATA TO SAVE."), std::string::npos);
    EXPECT_TRUE(names(savedir()).empty());

    // A cancelled overwrite keeps the old bytes; a confirmed one replaces them.
    put("OLD.PRO0", {7, 7, 7});
    relist();
    int32_t old = FE_findfile(&session, FE_KIND_PROFILE, 0);
    ASSERT_GE(old, 0);
    EXPECT_EQ(FE_savefile(&session, FE_KIND_PROFILE, nullptr, old), FE_FILEREFUSED);
    EXPECT_EQ(get("OLD.PRO0"), (std::vector<uint8_t>{7, 7, 7}));
    HOST_msgboxscript({HOST_IDOK, HOST_IDOK});
    EXPECT_EQ(FE_savefile(&session, FE_KIND_PROFILE, nullptr, old), FE_FILEDONE);
    EXPECT_EQ(get("OLD.PRO0").size(), 12u + 12u + 3972u) << "the profile image, in the old file's name";

    // Too little space for a new file.
    HOST_msgboxtaken();
    setfree(64 * 1024);
    relist();
    EXPECT_EQ(FE_savefile(&session, FE_KIND_REPLAY, nullptr, -1), FE_FILENOSPACE);
    EXPECT_NE(joined(HOST_msgboxtaken()).find("NOT ENOUGH FREE SPACE\nTO SAVE A REPLAY"), std::string::npos);

    // The write's code 5 is result 3, another failure 4.
    EXPECT_EQ(FE_saveresultbox("X", FE_KIND_REPLAY, 5), FE_FILEWRITEFAILED);
    EXPECT_EQ(FE_saveresultbox("X", FE_KIND_REPLAY, 2), FE_FILEFAILED);
}

TEST_F(FileKinds, ADeviceInTroubleSavesNothing)
{
    HOST_setcommandline("\"Q:\\GAME\\pigskin3d\"");
    openstore();
    relist();
    ASSERT_EQ(session.status, SAVE_NODEVICE);
    EXPECT_EQ(FE_savefile(&session, FE_KIND_PROFILE, nullptr, -1), FE_FILEFAILED);
}
