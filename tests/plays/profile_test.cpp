// User profiles: the "USPR" file written from a profile built through the
// setters and read by a reader of its own, loaded back byte for byte; the
// packed tables; hostile files repaired or skipped; the store's slots and
// owners; and applying a profile to team records and to a playbook.
#include "frontend/filekinds.h"
#include "game/state.h"
#include "game/team.h"
#include "host/log.h"
#include "host/window.h"
#include "league/pythonreader.h"
#include "platform/bytes.h"
#include "platform/saveint.h"
#include "platform/savetest.h"
#include "plays/playbook.h"
#include "plays/profile.h"
#include "plays/records.h"
#include "support/books.h"
#include "support/data_drive.h"
#include "support/profiles.h"
#include "support/save_writer.h"

#include <cstring>

namespace {

using Bytes = std::vector<uint8_t>;

// A saved play of that word and name.
Bytes savedplay(uint16_t word, const char* name)
{
    // The word is stored low byte first, so 0x2001 becomes 01 20, and the name starts at byte 4,
    // closed by the zeros already in the buffer. Ten letters is the longest name that fits: an
    // eleventh would fill byte 14 and leave no closing zero before the numbering starts.
    Bytes play(PROF_PLAYBYTES, 0);
    BYTES_putle16(play.data(), word);
    std::memcpy(play.data() + PROF_PLAYNAMEAT, name, std::strlen(name));
    // Each byte from 15 on holds its own index, so a play that is copied with a shift or cut short
    // no longer compares equal.
    for (uint32_t i = 15; i < PROF_PLAYBYTES; i++)
        play[i] = static_cast<uint8_t>(i);
    return play;
}

// A team record whose depth charts and ranks count through 0..54 with an
// empty place now and then, and whose audibles are numbered.
void filltables(InGameTeam& team, uint32_t seed)
{
    // Columns 11 to 21 hold the players; 0 to 10 are left alone. With seed 0, formation 0 gives
    // slot 0 the sum 0, a multiple of 13 and so 255, and slot 1 the value 1; formation 1, slot 2
    // gives 13 and is empty again. The remainder by 55 keeps the rest in 0..54, clear of 63, which
    // stands for an empty place once packed in six bits.
    for (uint32_t f = 0; f < 50; f++)
        for (uint32_t s = 0; s < 11; s++)
            team.offencecharts[f][11 + s] = (f * 11 + s + seed) % 13 == 0 ? 255 : (f * 11 + s + seed) % 55;
    // Other steps and another period than the offence, so that one table read in place of the
    // other shows up. With seed 0, formation 2, slot 1 gives 14 + 3 = 17 and is therefore empty.
    for (uint32_t f = 0; f < 25; f++)
        for (uint32_t s = 0; s < 11; s++)
            team.defencecharts[f][11 + s] = (f * 7 + s * 3 + seed) % 17 == 0 ? 255 : (f * 7 + s * 3 + seed) % 55;
    for (uint32_t n = 0; n < TEAM_ROSTER; n++)
        team.depthrank[n] = static_cast<uint8_t>((n * 5 + seed) % 55);
    // The two halves of a pair differ in tens and in the 0x2000 bit, so a swap is visible: audible
    // 1 holds 11 and 0x2000 | 21. Its formations cycle with periods 3 and 5, which gives audible 4
    // the pair 1 and 4.
    for (int16_t n = 0; n < 9; n++) {
        team.audibleplays[n][0] = static_cast<int16_t>(10 + n);
        team.audibleplays[n][1] = static_cast<int16_t>(0x2000 | (20 + n));
        team.audibleformations[n][0] = static_cast<int16_t>(n % 3);
        team.audibleformations[n][1] = static_cast<int16_t>(n % 5);
    }
}

// Gives each test an empty profile store, cleared team records, a captured log and a device
// session of its own on the save folder. The save code works on globals, so whatever a test can
// change there is reset in SetUp and put back or emptied in TearDown.
class Profiles : public savetest::SaveFolder {
protected:
    void SetUp() override
    {
        SaveFolder::SetUp();
        // The remembered save slots are global and outlive the test, so they are copied here, all
        // set to -1 for the run, and restored in TearDown.
        std::memcpy(kept, FE_saveslots, sizeof kept);
        for (int16_t& slot : FE_saveslots)
            slot = -1;
        HOST_msgboxscript({});
        // Taking the messages and the log lines empties their lists, so counts made later cover
        // only what this test caused.
        HOST_msgboxtaken();
        HOST_logcapture(true);
        HOST_logtaken();
        GAME_state = {};
        GAME_teams[0] = {};
        GAME_teams[1] = {};
        PROF_resetstore();
        relist();
    }
    void TearDown() override
    {
        // The session is closed while its folder still exists; the base class's TearDown comes
        // last for that reason.
        SAVE_closedevice(&session);
        PROF_resetstore();
        HOST_logcapture(false);
        HOST_msgboxscript({});
        std::memcpy(FE_saveslots, kept, sizeof kept);
        SaveFolder::TearDown();
    }
    void relist()
    {
        // Opens the device afresh so that the session lists the folder as it now stands. Call it
        // after files are put, saved or deleted and before a file is looked up by number, since
        // those numbers are positions in the session's list.
        SAVE_closedevice(&session);
        session = {};
        SAVE_opendevice(&session, 0);
    }
    static Bytes bytesof(const UserProfile* p) { return Bytes(p->bytes, p->bytes + PROF_BYTES); }
    // A profile as a file of the save folder.
    void putprofile(const std::string& name, const UserProfile& p) { put(name, support::profile_file(p)); }
    size_t reports(const std::string& what)
    {
        // Counting takes the captured log with it. A second call for another text therefore finds
        // only lines logged since the first, and a test that wants to count one load must empty
        // the log just before it.
        size_t n = 0;
        for (const std::string& line : HOST_logtaken())
            if (line.find(what) != std::string::npos) n++;
        return n;
    }

    DeviceSession session = {};
    int16_t kept[FE_FILEKINDS] = {};
};

TEST_F(Profiles, AProfileSavesAsOneChunkAndLoadsBackUnchanged)
{
    ASSERT_NE(PROF_new(), nullptr);
    PROF_setname("ALICE");
    PROF_setteam(3);
    PROF_setplaybook(7);
    PROF_setcustomflag(1);
    PROF_setcustombase(2);
    PROF_setcustomcount(1);
    // Node 0 has no children, hence no links that could lead outside the table of one. That lets
    // these values pass the check on loading, where a repair would change the bytes being
    // compared.
    PROF_customnodes()[0] = 0;
    PROF_customnodes()[1] = 3;
    PROF_customentries()[0] = 9;
    PROF_customentries()[1] = 2;
    PROF_storeplay(0, 5, savedplay(0x2001, "SLANT").data());
    PROF_storeplay(1, 23, savedplay(0x0002, "BLITZ").data());
    filltables(GAME_teams[0], 0);
    // These four come after filltables, which would overwrite them. They make up the first packed
    // group: 45 is 101101 in binary, and its pairs 10, 11 and 01 all differ, so a wrong order of
    // the pairs cannot go unseen.
    GAME_teams[0].offencecharts[0][11] = 5;
    GAME_teams[0].offencecharts[0][12] = 255;
    GAME_teams[0].offencecharts[0][13] = 54;
    GAME_teams[0].offencecharts[0][14] = 45;
    GAME_state.lineupsource[0] = 0;
    PROF_storesubs(&GAME_teams[0]);
    // The records block is carried as it stands.
    uint8_t* records = PROF_current()->bytes + PROF_RECORDSAT;
    // The 1 at offset 4 has to come back as the third of the three win counts, and the opponent's
    // name begins at 16.
    records[0] = 2;
    records[4] = 1;
    std::memcpy(records + 16, "BOB", 3);
    EXPECT_EQ(PROF_isunsaved(0), 1);

    ASSERT_EQ(PROF_save(&session, 0, -1), FE_FILEDONE);
    EXPECT_EQ(PROF_isunsaved(0), 0);
    EXPECT_EQ(names(savedir()), (std::vector<std::string>{"ALICE.PRO0"}));
    // The copy is taken after the save because saving changes the profile itself: it sets the
    // saved flag, which the file holds as 1. A copy from before would differ from what is loaded
    // below.
    const Bytes saved = bytesof(PROF_get(0));

    // One group packed by hand: 5, empty, 54 and 45 (10 11 01 in its top bits).
    const Bytes file = get("ALICE.PRO0");
    // Two headers of twelve bytes, the image's and the chunk's, come before the profile, so a
    // profile offset is found in the file 24 bytes further on.
    ASSERT_EQ(file.size(), 12u + 12u + PROF_BYTES);
    // Three bytes carry four values: the low six bits of each are the first three, and the two top
    // bits together form the fourth. The first byte is 5 with the pair 10 above it, and the empty
    // place is written as 63, not 255.
    EXPECT_EQ(Bytes(file.begin() + 24 + 96, file.begin() + 24 + 99), (Bytes{5 | 2 << 6, 63 | 3 << 6, 54 | 1 << 6}));

    leaguetest::Lines lines = leaguetest::readwithpython("userprofile.py", savedir() / "ALICE.PRO0");
    // No lines means that Python could not be run. The skip leaves the test here, so the loading
    // back at the end is not exercised on such a machine either.
    if (lines.empty()) GTEST_SKIP() << "python3 is not there";
    const InGameTeam& t = GAME_teams[0];
    using V = std::vector<long>;
    EXPECT_EQ(lines["image sum"], V{1});
    EXPECT_EQ(lines["chunk tag"], (V{'U', 'S', 'P', 'R'}));
    EXPECT_EQ(lines["chunk length"], V{3972});
    EXPECT_EQ(lines["chunk sum"], V{1});
    EXPECT_EQ(lines["user name"], (V{'A', 'L', 'I', 'C', 'E', 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(lines["custom flag"], V{1});
    EXPECT_EQ(lines["playbook team"], V{7});
    EXPECT_EQ(lines["saved flag"], V{1});
    EXPECT_EQ(lines["team and"], (V{3, 0, 2, 1}));
    EXPECT_EQ(lines["audible plays"], (V{10, 0x2000 | 20, 11, 0x2000 | 21}));
    EXPECT_EQ(lines["audible formations"], (V{0, 0, 1, 1}));
    EXPECT_EQ(lines["offence group"], (V{5, 255, 54, 45}));
    // The defence is packed backwards: the first value is formation 24's last slot, column 11 + 10
    // = 21, followed by 20, 19 and 18. The offence starts at formation 0, slot 0 and counts up.
    EXPECT_EQ(lines["defence group"],
              (V{t.defencecharts[24][21], t.defencecharts[24][20], t.defencecharts[24][19], t.defencecharts[24][18]}))
        << "formation 24 first, slots from the last";
    EXPECT_EQ(lines["depth group"], (V{t.depthrank[0], t.depthrank[1], t.depthrank[2], t.depthrank[3]}));
    EXPECT_EQ(lines["offence play5"], (V{0x2001, 'S', 'L', 'A', 'N', 'T'}));
    EXPECT_EQ(lines["defence play23"], (V{2, 'B', 'L', 'I', 'T', 'Z'}));
    EXPECT_EQ(lines.count("offence play0"), 0u) << "the other slots read EMPTY";
    EXPECT_EQ(lines["custom node"], (V{0, 3}));
    EXPECT_EQ(lines["custom entry"], (V{9, 2}));
    EXPECT_EQ(lines["records wins"], (V{2, 0, 1}));
    EXPECT_EQ(lines["records opponent"], (V{'B', 'O', 'B', 0, 0, 0, 0, 0, 0, 0, 0}));

    // Loaded into the next slot: the same bytes.
    relist();
    // The second argument is the store slot, the third the file's number in the session's list.
    // Slot 1 equals the count here, so the load appends and the profile in slot 0 stays.
    ASSERT_EQ(PROF_load(&session, 1, 0), FE_FILEDONE);
    ASSERT_EQ(PROF_count(), 2);
    EXPECT_EQ(bytesof(PROF_get(1)), saved);
    EXPECT_EQ(reports("PROF_check"), 0u);
}

TEST_F(Profiles, PackedTablesComeBackWhole)
{
    for (uint32_t seed : {0u, 4u, 9u}) {
        SCOPED_TRACE(seed);
        support::make_profiles({"X"});
        PROF_select(0);
        filltables(GAME_teams[0], seed);
        // 54 is the highest roster place, put near the end of the table so that the top of the
        // range is packed there whatever the seed.
        GAME_teams[0].depthrank[51] = 54;
        GAME_state.lineupsource[0] = 1;
        PROF_storesubs(&GAME_teams[0]);
        InGameTeam back = {};
        // The filler shows which bytes PROF_applysubs writes: columns 11 to 21 must lose it, and
        // columns 0 to 10 must keep it.
        std::memset(back.offencecharts, 0xAA, sizeof back.offencecharts);
        PROF_applysubs(&back);
        for (uint32_t f = 0; f < 50; f++)
            EXPECT_EQ(0, std::memcmp(back.offencecharts[f] + 11, GAME_teams[0].offencecharts[f] + 11, 11)) << f;
        for (uint32_t f = 0; f < 25; f++)
            EXPECT_EQ(0, std::memcmp(back.defencecharts[f] + 11, GAME_teams[0].defencecharts[f] + 11, 11)) << f;
        EXPECT_EQ(0, std::memcmp(back.depthrank, GAME_teams[0].depthrank, TEAM_ROSTER));
        EXPECT_EQ(back.offencecharts[0][0], 0xAA) << "the slot codes are not the profile's";
        // Nine audibles of two 16-bit plays each, hence 9 * 4 bytes.
        EXPECT_EQ(0, std::memcmp(back.audibleplays, GAME_teams[0].audibleplays, 9 * 4));
    }
    // The short last group of the offensive table repeats the group before it.
    const uint8_t* packed = PROF_get(0)->bytes + PROF_OFFSLOTSAT;
    // Fifty formations of eleven slots make 550 values. Groups 0 to 136 hold 548 of them, so group
    // 137 has only two of its own, and its third value is the one that stands third in group 136.
    EXPECT_EQ(packed[3 * 137 + 2] & 63, packed[3 * 136 + 2] & 63);
    // Values 55-62 name no roster slot: they read as empty.
    UserProfile* p = PROF_get(0);
    // Only the low six bits, the first rank, become 57. The two top bits belong to the group's
    // fourth rank and have to be kept, or that one would change too.
    p->bytes[PROF_DEPTHAT] = static_cast<uint8_t>((p->bytes[PROF_DEPTHAT] & 0xC0) | 57);
    InGameTeam back = {};
    PROF_applysubs(&back);
    EXPECT_EQ(back.depthrank[0], 255);
}

TEST_F(Profiles, HostileFilesAreRepairedFieldByField)
{
    // The undamaged profile is copied out of the store because the store is reset before each
    // case, which would leave a pointer into it useless.
    UserProfile good;
    support::make_profiles({"GOOD"});
    good = *PROF_get(0);
    struct Case {
        // The text is both the trace and the log message looked for, so it must match the wording
        // that the repair logs.
        const char* what;
        void (*damage)(UserProfile&);
        void (*check)(const UserProfile&);
    };
    // Each case damages one field and tells what is left of it. Numbers go to a bound or a
    // default: flag 7 and mode 200 become 1, team 30 becomes 0, and playbook 31 becomes 30. A name
    // of eleven letters without an end keeps nine, letters outside the alphabet turn into blanks,
    // and an empty name becomes PROFILE 1. A saved play whose name has no end or holds a control
    // character reads EMPTY.
    const Case cases[] = {
        {"NAME CUT", [](UserProfile& p) { std::memcpy(p.bytes, "ABCDEFGHIJK", 11); },
         [](const UserProfile& p) { EXPECT_STREQ(PROF_name(&p), "ABCDEFGHI"); }},
        {"NAME LETTERS BLANKED", [](UserProfile& p) { std::memcpy(p.bytes, "al\x01\xC3./", 7); },
         [](const UserProfile& p) { EXPECT_STREQ(PROF_name(&p), "      "); }},
        {"EMPTY NAME", [](UserProfile& p) { std::memset(p.bytes, 0, 11); },
         [](const UserProfile& p) { EXPECT_STREQ(PROF_name(&p), "PROFILE 1"); }},
        {"CUSTOM FLAG", [](UserProfile& p) { p.bytes[PROF_CUSTOMFLAGAT] = 7; },
         [](const UserProfile& p) { EXPECT_EQ(p.bytes[PROF_CUSTOMFLAGAT], 1); }},
        {"DEPTH-CHART MODE", [](UserProfile& p) { p.bytes[PROF_DEPTHMODEAT] = 200; },
         [](const UserProfile& p) { EXPECT_EQ(p.bytes[PROF_DEPTHMODEAT], 1); }},
        {"TEAM 30", [](UserProfile& p) { p.bytes[PROF_TEAMAT] = 30; },
         [](const UserProfile& p) { EXPECT_EQ(p.bytes[PROF_TEAMAT], 0); }},
        {"PLAYBOOK 31", [](UserProfile& p) { BYTES_putle16(p.bytes + PROF_BOOKTEAMAT, 31); },
         [](const UserProfile& p) { EXPECT_EQ(PROF_bookteamof(&p), 30); }},
        {"SAVED PLAY 0/4", [](UserProfile& p) { std::memset(p.bytes + 762 + 38 * 4 + 4, 'Z', 11); },
         [](const UserProfile& p) { EXPECT_STREQ(reinterpret_cast<const char*>(PROF_playof(&p, 0, 4) + 4), "EMPTY"); }},
        {"SAVED PLAY 1/0", [](UserProfile& p) { std::memcpy(p.bytes + 1674 + 4, "A\nB", 4); },
         [](const UserProfile& p) { EXPECT_STREQ(reinterpret_cast<const char*>(PROF_playof(&p, 1, 0) + 4), "EMPTY"); }},
        {"CUSTOM PLAYBOOK DROPPED",
         [](UserProfile& p) {
             // A count of 50 does not fit the node table, and the custom playbook goes as a whole:
             // the flag is cleared along with the count.
             p.bytes[PROF_CUSTOMFLAGAT] = 1;
             p.bytes[PROF_CUSTOMCOUNTAT] = 50;
         },
         [](const UserProfile& p) {
             EXPECT_EQ(p.bytes[PROF_CUSTOMFLAGAT], 0);
             EXPECT_EQ(p.bytes[PROF_CUSTOMCOUNTAT], 0);
         }},
        {"CUSTOM PLAYBOOK DROPPED",
         [](UserProfile& p) {
             // Node 0's one child links to node 7 of a table of one.
             p.bytes[PROF_CUSTOMCOUNTAT] = 1;
             // A node is a pair of bytes that starts with its number of children. An entry is a
             // pair too, formation then link, so the link of entry 0 is the byte at + 1.
             p.bytes[PROF_NODESAT] = 1;
             p.bytes[PROF_ENTRIESAT + 1] = 7;
         },
         [](const UserProfile& p) { EXPECT_EQ(p.bytes[PROF_CUSTOMCOUNTAT], 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PROF_resetstore();
        UserProfile bad = good;
        c.damage(bad);
        putprofile("BAD.PRO0", bad);
        relist();
        // Drops what was logged before the load, so that the single report expected below belongs
        // to this case alone.
        HOST_logtaken();
        ASSERT_EQ(PROF_load(&session, 0, 0), FE_FILEDONE);
        ASSERT_EQ(PROF_count(), 1);
        c.check(*PROF_get(0));
        EXPECT_EQ(reports(c.what), 1u);
        // A second check that returns 0 shows that each repaired value is itself valid; otherwise
        // a profile would be reported again at every load.
        EXPECT_EQ(PROF_check(PROF_get(0), 0), 0) << "repaired once and for all";
    }
    // Records are never looked at: any bytes come in unchanged.
    PROF_resetstore();
    UserProfile odd = good;
    std::memset(odd.bytes + PROF_RECORDSAT, 0xEE, PROF_RECORDBYTES);
    putprofile("BAD.PRO0", odd);
    relist();
    ASSERT_EQ(PROF_load(&session, 0, 0), FE_FILEDONE);
    EXPECT_EQ(0, std::memcmp(PROF_get(0)->bytes + PROF_RECORDSAT, odd.bytes + PROF_RECORDSAT, PROF_RECORDBYTES));
}

TEST_F(Profiles, ADamagedChunkIsSkippedAndHostileNamesStayInTheFolder)
{
    support::make_profiles({"GOOD"});
    UserProfile good = *PROF_get(0);
    Bytes damaged = support::profile_file(good);
    // Byte 100 of the profile, past the two headers. With the image's sum made good again, the
    // reader gets as far as the chunk and must refuse it there.
    damaged[24 + 100] ^= 0x40; // the chunk's sum no longer holds; the image's is made to
    support::reseal_save(damaged);
    put("A DAMAGED.PRO0", damaged);
    putprofile("B GOOD.PRO0", good);
    PROF_loadall();
    // The damaged file's name sorts first, yet the good profile lands in slot 0: a skipped file
    // uses up no slot.
    ASSERT_EQ(PROF_count(), 1);
    EXPECT_STREQ(PROF_name(PROF_get(0)), "GOOD");
    EXPECT_EQ(reports("PROFILE CHUNK DAMAGED"), 1u);

    // The folder itself goes too, so it has to be made again before the first of these saves can
    // succeed.
    std::filesystem::remove_all(savedir());
    relist();
    const struct {
        std::string name, file;
    } cases[] = {
        {"../X", "-.-X.PRO0"},
        {"\\", "-.PRO0"},
        {"A\x01\x1F", "A--.PRO0"},
        {std::string(300, 'Q'), std::string(10, 'Q') + ".PRO0"},
    };
    // A leading dot, slashes, backslashes and control characters each turn into a dash, while a
    // later dot stays: "../X" gives "-.-X". The three hundred letters come out as ten. The store
    // is reset each time so that slot 0 is always the profile just named.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        PROF_resetstore();
        PROF_new();
        PROF_setname(c.name.c_str());
        EXPECT_EQ(PROF_save(&session, 0, -1), FE_FILEDONE);
        EXPECT_FALSE(get(c.file).empty());
        relist();
    }
    // One file for each case means that no save wrote over another, and the single entry in the
    // program folder means that "../X" did not climb out of the save folder.
    EXPECT_EQ(names(savedir()).size(), std::size(cases));
    EXPECT_EQ(names(home).size(), 1u) << "only the save folder in the program folder";
}

TEST_F(Profiles, SavingOverAFileWritesFirstAndDeletesAfter)
{
    support::make_profiles({"ANN"});
    UserProfile old = *PROF_get(0);
    putprofile("OLD.PRO0", old);
    putprofile("ANN.PRO0", old);
    relist();
    PROF_select(0);
    PROF_setteam(9);
    // The list now holds ANN.PRO0 and OLD.PRO0, so number 1 is the old file. The label is asserted
    // because a wrong number here would have the save delete the other file.
    const int32_t oldfile = FE_findfile(&session, FE_KIND_PROFILE, 1);
    ASSERT_GE(oldfile, 0);
    char label[SAVE_NAMECHARS];
    FE_filelabel(SAVE_fileentry(oldfile), label);
    ASSERT_STREQ(label, "OLD.PRO0");

    // Another name: the profile's file is new (unique), the old one goes after.
    ASSERT_EQ(PROF_save(&session, 0, oldfile), FE_FILEDONE);
    // ANN.PRO0 is taken, so the new file gets the next free ending and becomes ANN.PRO1. Only the
    // file passed as the old one is deleted; the other ANN stays although it has the same name.
    EXPECT_EQ(names(savedir()), (std::vector<std::string>{"ANN.PRO0", "ANN.PRO1"}));
    EXPECT_EQ(get("ANN.PRO1")[24 + PROF_TEAMAT], 9);

    // The same name, a write that fails: the old file stays, the flag stays clear.
    relist();
    PROF_setteam(10);
    const int32_t same = FE_findfile(&session, FE_KIND_PROFILE, 0);
    FE_filelabel(SAVE_fileentry(same), label);
    ASSERT_STREQ(label, "ANN.PRO0");
    const Bytes before = get("ANN.PRO0");
    // The replacement fails without writing a byte. The routine is a global pointer, so it must be
    // put back right after the save, before anything that could leave the test, or later saves
    // would fail as well.
    SAVE_writeroutine = [](HostFile*, const void*, uint32_t, uint32_t*) { return false; };
    // A failed save puts up message boxes, and each needs a scripted answer.
    HOST_msgboxscript({HOST_IDOK, HOST_IDOK});
    EXPECT_NE(PROF_save(&session, 0, same), FE_FILEDONE);
    SAVE_writeroutine = HOST_filewrite;
    EXPECT_EQ(get("ANN.PRO0"), before);
    EXPECT_EQ(PROF_isunsaved(0), 1);
}

TEST_F(Profiles, StoreSlotsAppendReplaceAndMoveDown)
{
    PROF_loadall();
    EXPECT_EQ(PROF_count(), 0) << "no files";
    support::make_profiles({"P"});
    UserProfile p = *PROF_get(0);
    for (char c : std::string("ABCDEF")) {
        // All name bytes are cleared first, so the one letter is followed by zeros and nothing of
        // the old name remains.
        std::memset(p.bytes, 0, PROF_NAMEBYTES);
        p.bytes[0] = static_cast<uint8_t>(c);
        putprofile(std::string(1, c) + ".PRO0", p);
    }
    PROF_loadall();
    // Six files, but the store holds four profiles: A to D are loaded, and E and F stay in the
    // folder.
    ASSERT_EQ(PROF_count(), 4);
    relist();
    for (int32_t n = 0; n < 4; n++) {
        char label[SAVE_NAMECHARS];
        FE_filebasename(SAVE_fileentry(FE_findfile(&session, FE_KIND_PROFILE, n)), label);
        EXPECT_STREQ(PROF_name(PROF_get(n)), label) << "file order";
    }
    EXPECT_EQ(PROF_get(4), nullptr);
    EXPECT_EQ(PROF_anyunsaved(), 0);

    // Into slot count: appends; into a used slot: replaces.
    PROF_remove(3);
    // File numbers count from 0, so 5 is F and 4 is E. Slot 3 equals the count after the removal
    // and appends; slot 1 is in use, so E takes B's place and the count stays at 4.
    ASSERT_EQ(PROF_load(&session, 3, 5), FE_FILEDONE);
    EXPECT_EQ(PROF_count(), 4);
    ASSERT_EQ(PROF_load(&session, 1, 4), FE_FILEDONE);
    EXPECT_EQ(PROF_count(), 4);
    EXPECT_STREQ(PROF_name(PROF_get(1)), "E");
    EXPECT_STREQ(PROF_name(PROF_get(3)), "F");
    EXPECT_NE(PROF_load(&session, 4, 0), FE_FILEDONE) << "no fifth";

    // Removing slot 1 of three: slot 2 moves down, the owners stay.
    PROF_remove(3);
    // The arguments are controller and slot. The store holds A, E and C: controller 5 takes C's
    // slot, and controller 7 takes E's, the one about to be removed.
    PROF_assign(5, 2);
    PROF_assign(7, 1);
    PROF_select(2);
    PROF_remove(1);
    EXPECT_EQ(PROF_count(), 2);
    EXPECT_STREQ(PROF_name(PROF_get(1)), "C");
    EXPECT_EQ(PROF_currentslot(), 1) << "the current profile follows its record";
    // Owners belong to slot numbers, not to profiles. After the removal controller 7 owns slot 1,
    // where C now is, and slot 2 still names controller 5 although the count is 2.
    EXPECT_EQ(PROF_owner(1), 7);
    EXPECT_EQ(PROF_owner(2), 5);
    EXPECT_EQ(PROF_new() != nullptr, true);
    EXPECT_EQ(PROF_anyunsaved(), 1);
    support::make_profiles({"A", "B", "C", "D"});
    EXPECT_EQ(PROF_new(), nullptr) << "never a fifth";
}

TEST_F(Profiles, InGameSubstitutionsNeedEveryCondition)
{
    support::make_profiles({"A"});
    PROF_select(0);
    PROF_setteam(3);
    PROF_setplaybook(7);
    filltables(GAME_teams[0], 2);
    PROF_storesubs(&GAME_teams[0]);
    // Substitutions apply when the team is the profile's, the book is -1 or the profile's 7, the
    // style is not 1, and the kind is 2 or 11. Each refused case breaks just one of these, so a
    // failure points to its condition.
    const struct {
        const char* what;
        uint8_t team;
        int16_t bookteam;
        uint8_t style;
        int16_t kind;
        bool applies;
    } cases[] = {
        {"profile scene", 3, -1, 0, 2, true},  {"practice", 3, 7, 0, 11, true}, {"other team", 4, -1, 0, 2, false},
        {"other playbook", 3, 8, 0, 2, false}, {"arcade", 3, -1, 1, 11, false}, {"season game", 3, -1, 0, 1, false},
        {"one button", 3, 7, 2, 11, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InGameTeam team = {};
        team.info[0] = c.team;
        team.bookteam = c.bookteam;
        // The style and the kind are read from the global state, not passed, so they must be set
        // before the call.
        GAME_state.style = c.style;
        GAME_state.kind = c.kind;
        PROF_applysubsingame(&team, 0);
        // The fresh record's ranks are all zero and the stored ones are not, so the tables can
        // only be equal if the profile was applied.
        EXPECT_EQ(std::memcmp(team.depthrank, GAME_teams[0].depthrank, TEAM_ROSTER) == 0, c.applies);
        EXPECT_EQ(team.audibleplays[0][1], 0) << "never the audibles";
    }
    // ARCADE takes no audibles either.
    InGameTeam team = {};
    GAME_state.style = 1;
    PROF_applyaudibles(&team, 0);
    EXPECT_EQ(team.audibleplays[0][1], 0);
    GAME_state.style = 0;
    PROF_applyaudibles(&team, 0);
    EXPECT_EQ(team.audibleplays[0][1], GAME_teams[0].audibleplays[0][1]);
    PROF_applyaudibles(&team, 3);
    PROF_applysubsingame(&team, 3); // no such profile: nothing happens
}

TEST_F(Profiles, TeamSelectBindsEachSidesFirstProfile)
{
    support::make_profiles({"A", "B", "C"});
    PROF_select(1);
    PROF_setplaybook(12);
    PROF_select(2);
    PROF_setplaybook(30);
    PROF_deselect();
    GAME_teams[1].profileflags = 1;
    // All bytes 0xFF make each entry -1, a controller on neither side; plain zeros would put them
    // all on side 0.
    std::memset(GAME_state.controllers, 0xFF, sizeof GAME_state.controllers);
    GAME_state.controllers[2] = 0;
    GAME_state.controllers[4] = 0;
    GAME_state.controllers[6] = 1;
    // Controller 4 is assigned before 2 on purpose: the side must follow the order of the
    // controllers, not that of the assignments. Had 4 won, the playbook would be 30 instead of 12.
    PROF_assign(4, 2);
    PROF_assign(2, 1);
    PROF_assign(6, 0);
    PROF_assign(6, -1); // changed its mind
    PROF_bindsides();
    EXPECT_EQ(GAME_teams[0].profileflags & 1, 1);
    EXPECT_EQ(GAME_teams[0].profileslot, 1) << "controller 2 comes before 4";
    EXPECT_EQ(GAME_teams[0].bookteam, 12);
    // The flag was set before the call. Its only controller gave its profile back, so binding must
    // also clear what an earlier one left.
    EXPECT_EQ(GAME_teams[1].profileflags & 1, 0);
    EXPECT_EQ(PROF_countused(), 2);
    EXPECT_EQ(PROF_findbyid(4), PROF_get(2));
    EXPECT_EQ(PROF_findbyid(6), nullptr);
    // The record is found through the controller: 2 owns slot 1. Entries are 40 bytes long, so
    // entry 1 starts at 40.
    EXPECT_EQ(PROF_recordentry(PROF_getrecord(2), 1), PROF_get(1)->bytes + PROF_RECORDSAT + 40);
    PROF_clearslots();
    EXPECT_EQ(PROF_countused(), 0);
}

// ---- a profile applied to a book ------------------------------------------------------

class ProfileBooks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The heap and the data drive must stand before a book is loaded. TearDown goes the other
        // way: books first, then the drive, then the heap they lived in.
        support::heap_start(16 << 20, 4096);
        drive = std::make_unique<support::DataDrive>();
        GAME_state = {};
        GAME_teams[0] = {};
        GAME_teams[1] = {};
        HOST_logcapture(true);
        support::make_profiles({"ALICE"});
        // Side 0 is bound by hand to profile 0, as PROF_bindsides would do it; side 1 has no
        // profile.
        GAME_teams[0].profileflags = 1;
        GAME_teams[0].profileslot = 0;
    }
    void TearDown() override
    {
        HOST_logcapture(false);
        PROF_resetstore();
        support::books_release();
        drive.reset();
        support::heap_stop(true);
    }
    // Families A, B and a last A at the root, with one hidden place that
    // leads to the user's formation CUSTOM and its play list.
    static support::PlaybookDesc book()
    {
        support::PlaybookDesc b;
        support::BookFormation a, f, custom;
        a.prefix = "PRO";
        a.label = "SET";
        f.prefix = "SHOT";
        f.label = "GUN";
        f.layout.kind = 2;
        f.roles[4] = 0x33;
        custom.prefix = "USER";
        custom.label = "CUSTOM";
        b.formations = {a, f, custom};
        support::BookPlay run, pass, screen;
        run.name = "DIVE";
        run.script.word = 0x4000;
        pass.name = "SLANT";
        pass.script.word = 0x2001;
        screen.name = "SCREEN";
        screen.script.word = 0x2001;
        b.plays = {run, pass, screen};
        // Each item is a formation and a link, which names another group or, in the last groups, a
        // play. Family B runs from {1, 4} in group 1 to {1, 7} in group 4 and on to plays 1 and 2
        // in group 7. The hidden place {2, 5} leads through group 5 to group 8, the user's list.
        b.groups = {{{0, 3}}, {{0, 3}, {1, 4}, {0, 3}}, {{0, 3}}, {{0, 6}}, {{1, 7}}, {{2, 8}},
                    {{0, 0}}, {{1, 1}, {1, 2}},         {{2, 0}}};
        b.spare = {{}, {{2, 5}}, {}, {}, {}, {}, {}, {}, {{2, 0}, {2, 0}}};
        return b;
    }
    void install()
    {
        // The profile is worked into a book while it loads, so a change to the profile or the
        // style shows only after the old books are freed and loaded again.
        PLAY_freebooks();
        support::install_books(book(), book());
        PLAY_waitbook(0);
    }
    std::vector<std::pair<uint8_t, uint16_t>> group(uint32_t g)
    {
        std::vector<std::pair<uint8_t, uint16_t>> out;
        // The book's calls number the groups one higher than the description does, hence g + 1.
        for (uint32_t i = 0; i < PLAY_groupcount(0, g + 1); i++) {
            GroupItem item = PLAY_groupitem(0, g + 1, i);
            out.push_back({item.formation, item.link});
        }
        return out;
    }
    std::unique_ptr<support::DataDrive> drive;
};

TEST_F(ProfileBooks, SavedPlaysTakeTheReservedPlacesAndShowAsCustomLast)
{
    PROF_select(0);
    PROF_storeplay(0, 0, savedplay(0x2001, "MINE").data());
    PROF_storeplay(0, 3, savedplay(0x2001, "ALSO").data());
    PROF_deselect();
    install();
    // The last 24 plays and the last 24 strings are the places reserved for the user's plays, so
    // slot n is found at count - 24 + n: slot 0 at - 24 and slot 3 at - 21.
    const uint32_t plays = PLAY_playcount(0), strings = PLAY_stringcount(0);
    using G = std::vector<std::pair<uint8_t, uint16_t>>;
    EXPECT_EQ(group(1), (G{{0, 3}, {1, 4}, {0, 3}, {2, 5}})) << "the user's family last";
    EXPECT_STREQ(PLAY_formationlabel(0, 2), "CUSTOM");
    ByteSpan user = PLAY_getformation(0, 2), gun = PLAY_getformation(0, 1);
    ASSERT_EQ(user.size, FORMATION_BYTES);
    EXPECT_EQ(0, std::memcmp(user.data + 2, gun.data + 2, FORMATION_BYTES - 2)) << "formation 1's record";
    EXPECT_NE(0, std::memcmp(user.data, gun.data, 2)) << "with its own labels";
    EXPECT_EQ(group(8), (G{{0x01, uint16_t(plays - 24)}, {0x01, uint16_t(plays - 21)}}));
    EXPECT_STREQ(PLAY_getstring(0, static_cast<int32_t>(strings - 24)), "MINE");
    EXPECT_STREQ(PLAY_getstring(0, static_cast<int32_t>(strings - 21)), "ALSO");
    ByteSpan record = PLAY_getplay(0, static_cast<int32_t>(plays - 21));
    ASSERT_GE(record.size, 4u);
    // A play record starts with the number of its name string, and the play's word follows at 2.
    // In a saved play the word comes first, so it has moved by two bytes.
    EXPECT_EQ(BYTES_le16(record, 0), strings - 21) << "its name";
    EXPECT_EQ(BYTES_le16(record, 2) & 0x1FFF, 1u);
    EXPECT_STRNE(PLAY_getstring(0, static_cast<int32_t>(strings - 23)), "MINE") << "empty slots keep the book's";
    EXPECT_STRNE(PLAY_getstring(1, static_cast<int32_t>(strings - 24)), "MINE") << "the defence has its own";
}

TEST_F(ProfileBooks, EmptyPlaysLeaveTheBookButTheFilter)
{
    install();
    using G = std::vector<std::pair<uint8_t, uint16_t>>;
    EXPECT_EQ(group(1), (G{{0, 3}, {1, 4}, {0, 3}}));
    EXPECT_EQ(group(7), (G{{1, 1}, {1, 2}}));

    // The custom playbook keeps family B with its set and play 1 only.
    PROF_select(0);
    PROF_setcustomflag(1);
    PROF_setcustombase(2);
    PROF_setcustomcount(3);
    // Nodes are pairs of child count and first entry, entries pairs of formation and link. Links
    // count from the base 2: entry 0 links to 3, node 1, whose entry links to 4, node 2, whose
    // entry names play 1 of formation 1. That is family B with one play.
    const uint8_t nodes[] = {1, 0, 1, 1, 1, 2};
    const uint8_t entries[] = {1, 3, 1, 4, 1, 1};
    std::memcpy(PROF_customnodes(), nodes, sizeof nodes);
    std::memcpy(PROF_customentries(), entries, sizeof entries);
    PROF_deselect();
    install();
    EXPECT_EQ(group(1), (G{{1, 4}, {0, 3}})) << "B, then the last family";
    EXPECT_EQ(group(7), (G{{1, 1}}));
    EXPECT_EQ(group(6), (G{{0, 0}})) << "A's plays are not walked";

    // A custom set larger than its stock set is cut to the set's own places.
    PROF_get(0)->bytes[PROF_NODESAT + 4] = 3;
    // Node 2 now has three children from entry 2 on, so entries 3 and 4 are needed and start at
    // byte 6. The stock set has two places, so play 0, the third, is dropped.
    const uint8_t more[] = {1, 2, 1, 0};
    std::memcpy(PROF_get(0)->bytes + PROF_ENTRIESAT + 6, more, sizeof more);
    HOST_logtaken();
    install();
    EXPECT_EQ(group(7), (G{{1, 1}, {1, 2}}));
    size_t cuts = 0;
    for (const std::string& line : HOST_logtaken())
        cuts += line.find("CUT TO 2") != std::string::npos ? 1 : 0;
    EXPECT_EQ(cuts, 1u);

    // ARCADE, or no profile: the book as written.
    GAME_state.style = 1;
    install();
    // The style can go back before the check because the book was built while it was 1.
    GAME_state.style = 0;
    EXPECT_EQ(group(1), (G{{0, 3}, {1, 4}, {0, 3}}));
}

} // namespace
