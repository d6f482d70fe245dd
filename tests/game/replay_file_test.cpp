// The replay file: the "IRSV" chunk written from the game image and the
// recording, shown inside a running game that comes back unchanged, a
// hostile chunk refused with one report and nothing changed, and the other
// program's file, with pair bits, loaded and played on the players.
#include "game/replay.h"
#include "game/replayint.h"

#include "devdata/animbank_writer.h"
#include "frontend/filekinds.h"
#include "game/savedgame.h"
#include "game/setup.h"
#include "game/state.h"
#include "game/team.h"
#include "graphics/object.h"
#include "graphics/objtypes.h"
#include "host/log.h"
#include "league/pythonreader.h"
#include "onfield/actor.h"
#include "onfield/coll.h"
#include "onfield/markers.h"
#include "onfield/records/actor.h"
#include "platform/archive.h"
#include "platform/bytes.h"
#include "platform/save.h"
#include "scene/anim.h"
#include "support/anim_banks.h"
#include "support/heap_fixture.h"
#include "support/irsv_writer.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class ReplayFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        state = GAME_state, play = GAME_play, setup = GAME_setup;
        teams[0] = GAME_teams[0], teams[1] = GAME_teams[1];
        keptslot = FE_saveslots[FE_KIND_REPLAY];
        support::heap_start(8 << 20);
        uint8_t header[SAVE_HEADERBYTES] = {'K', 'V', '9', '8', 0, 32, 0};
        SAVE_openstore(header);
        FE_saveslots[FE_KIND_REPLAY] = SAVE_createimage(&SAVE_replaylayout);
        ASSERT_GE(FE_saveslots[FE_KIND_REPLAY], 0);
        GAME_state = {};
        GAME_play = {};
        GAME_teams[0] = {};
        GAME_teams[1] = {};
        GAME_state.period = 2;
        GAME_state.quarterlength = 300;
        GAME_state.timeleft = 120;
        GAME_state.lineupsource[0] = GAME_state.lineupsource[1] = 1;
        GAME_play.offence = 1;
        GAME_play.defence = 0;
        GAME_teams[1].score = 7;
        std::memset(GAME_state.activecontrollers, 0xFF, sizeof GAME_state.activecontrollers);
        GAME_setup.kind = 1;
        REPLAY_init();
        ASSERT_NE(REPLAY_buffer(), nullptr);
        record(30, 5);
    }
    void TearDown() override
    {
        REPLAY_free();
        SAVE_freeall();
        FE_saveslots[FE_KIND_REPLAY] = keptslot;
        support::heap_stop(true);
        GAME_state = state, GAME_play = play, GAME_setup = setup;
        GAME_teams[0] = teams[0], GAME_teams[1] = teams[1];
    }
    // A play of `frames` frames whose actors drift by `step`.
    static void record(int32_t frames, int32_t step)
    {
        const uint16_t players[REPLAY_PLAYERS] = {3, 4, 5};
        RPB_writeheader(REPLAY_buffer(), 77, GAME_play.offence, 0, 5 << 20, 15 << 20, players);
        ReplayRecorder rec{};
        ReplaySample s{};
        for (uint8_t& c : s.cursors)
            c = REPLAY_NOACTOR;
        s.carrier = REPLAY_NOCARRIER;
        for (int32_t f = 0; f < frames; ++f) {
            for (int32_t a = 0; a < REPLAY_ACTORS; ++a)
                s.actors[a].x = a + f * step;
            RPB_writeframe(REPLAY_buffer(), rec, s, 2);
        }
    }
    static uint8_t* chunk() { return SAVE_chunkdata("IRSV", FE_saveslots[FE_KIND_REPLAY]); }
    static std::vector<uint8_t> live()
    {
        std::vector<uint8_t> bytes(REPLAY_FILEBYTES);
        GAME_buildsavedgame(bytes.data());
        std::memcpy(bytes.data() + SAVEDGAME_BYTES, REPLAY_buffer(), REPLAY_BUFFERBYTES);
        return bytes;
    }
    static size_t reports()
    {
        size_t n = 0;
        for (const std::string& line : HOST_logtaken())
            n += line.find("REPLAY_load") != std::string::npos || line.find("GAME_checkimage") != std::string::npos;
        return n;
    }
    GameState state;
    PlayState play;
    GameSetup setup;
    InGameTeam teams[2];
    int16_t keptslot = -1;
};

TEST_F(ReplayFile, SavingWritesTheGameImageThenTheRecording)
{
    const std::vector<uint8_t> want = live();
    ASSERT_EQ(REPLAY_save(), 1);
    ASSERT_NE(chunk(), nullptr);
    EXPECT_EQ(std::memcmp(chunk(), want.data(), REPLAY_FILEBYTES), 0);
    // Without a buffer, or without the chunk's image, nothing is written.
    REPLAY_free();
    EXPECT_EQ(REPLAY_save(), 0);
    REPLAY_init();
    FE_saveslots[FE_KIND_REPLAY] = -1;
    EXPECT_EQ(REPLAY_save(), 0);
}

// An outside reader of the chunk finds the game image's teams and clock, the
// recording's header and each written frame where the layout puts them.
TEST_F(ReplayFile, AnOutsideReaderFindsTheImageAndTheRecording)
{
    GAME_teams[0].info[0] = 12;
    GAME_teams[1].info[0] = 3;
    std::memcpy(GAME_teams[0].info + 1, "BEARS", 6);
    std::memcpy(GAME_teams[1].info + 1, "OWLS", 5);
    ASSERT_EQ(REPLAY_save(), 1);
    const std::filesystem::path dir = support::make_temp_dir("irsv");
    support::write_file(dir / "irsv.bin", std::vector<uint8_t>(chunk(), chunk() + REPLAY_FILEBYTES));
    leaguetest::Lines lines = leaguetest::readwithpython("irsv.py", dir / "irsv.bin");
    std::filesystem::remove_all(dir);
    if (lines.empty()) GTEST_SKIP() << "python3 is not there";
    using V = std::vector<long>;
    EXPECT_EQ(lines["team0 -"], (V{12, 0}));
    EXPECT_EQ(lines["team1 -"], (V{3, 7}));
    EXPECT_EQ(lines["name0 -"], (V{'B', 'E', 'A', 'R', 'S'}));
    EXPECT_EQ(lines["name1 -"], (V{'O', 'W', 'L', 'S'}));
    EXPECT_EQ(lines["clock -"], (V{2, 120}));
    EXPECT_EQ(lines["header -"], (V{77, 1, 0, 0, 30, 5 << 20, 15 << 20}));
    V players(REPLAY_PLAYERS, 0);
    players[0] = 3, players[1] = 4, players[2] = 5;
    EXPECT_EQ(lines["players -"], players);
    // Frame f: keyframe or not, ticks covered, the record's all-ones bits,
    // actor 0's x (whole in a keyframe, the step in a delta) and facing.
    for (long f = 0; f < 30; ++f) {
        const bool key = f % 8 == 0;
        EXPECT_EQ(lines["frame " + std::to_string(f)], (V{key ? 1 : 0, 2, 1023, key ? 5 * f : 5, 0})) << f;
        EXPECT_EQ(lines["carrier " + std::to_string(f)], V{3}) << f;
    }
    EXPECT_EQ(lines.count("frame 30"), 0u);
}

// The fixture writer lays a recording out as the recorder does, a clamped
// jump and the ball and carrier included, and the demo's recorded play passes
// the checks a loaded file gets.
TEST(ReplayFixture, TheWriterLaysARecordingOutAsTheRecorderDoes)
{
    support::ReplayDesc desc;
    desc.starttick = 412;
    desc.offence = 1;
    desc.line = -7 << 20;
    desc.firstdown = -17 << 20;
    uint16_t players[REPLAY_PLAYERS];
    for (int32_t i = 0; i < REPLAY_PLAYERS; ++i)
        players[i] = desc.players[i] = static_cast<uint16_t>(i % 11 + 2);
    std::vector<uint8_t> want(REPLAY_BUFFERBYTES, 0);
    RPB_writeheader(want.data(), desc.starttick, 1, 0, desc.line, desc.firstdown, players);
    ReplayRecorder rec{};
    for (int32_t f = 0; f < 40; ++f) {
        support::ReplayFrameDesc frame;
        ReplaySample s{};
        for (uint8_t& c : s.cursors)
            c = REPLAY_NOACTOR;
        for (int32_t a = 0; a < REPLAY_ACTORS; ++a) {
            // Actor 3 jumps 50 sixteenths at frame 13, beyond a delta's reach.
            const int32_t x = a * 40 - 500 + f * (a % 5) + (a == 3 && f >= 13 ? 50 : 0);
            const int32_t y = 300 - a * 7 - f * 3, z = f % 4;
            const uint16_t heading = static_cast<uint16_t>((a * 300 + f * 64) & 0xFFF);
            // Poses of three bank slots, turn-idle every other frame.
            const uint32_t pose = static_cast<uint32_t>(a % 3) << 16 | static_cast<uint32_t>(f * 7 + a * 31) % 1024;
            const bool idle = (a + f) % 2 == 0;
            frame.actors[a] = {x, y, z, heading, pose, idle};
            s.actors[a] = {x, y, z, pose, idle ? uint8_t{1} : uint8_t{0}, heading, REPLAY_NOACTOR};
        }
        frame.ticks = static_cast<uint8_t>(1 + f % 3);
        s.ballvisible = 1;
        frame.ballx = s.ballx = -f * 5;
        frame.bally = s.bally = 100 + f;
        frame.ballz = s.ballz = f;
        frame.carrier = s.carrier = f < 10 ? REPLAY_NOCARRIER : static_cast<uint8_t>(1 | 4 << 2);
        desc.frames.push_back(frame);
        RPB_writeframe(want.data(), rec, s, frame.ticks);
    }
    for (int32_t slot = 0; slot < REPLAY_ANIMSLOTS; ++slot)
        BYTES_putle16(want.data() + RPB_ANIMSLOTS + 5 * slot, 0xFFFF);
    const std::vector<uint8_t> got = support::write_replaybuffer(desc);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ(got[i], want[i]) << "byte " << i;
    const std::vector<uint8_t> demo = support::demo_replay();
    ASSERT_EQ(demo.size(), REPLAY_FILEBYTES);
    EXPECT_TRUE(GAME_checkimage({demo.data(), SAVEDGAME_BYTES}));
    EXPECT_TRUE(RPB_check({demo.data() + SAVEDGAME_BYTES, REPLAY_BUFFERBYTES}));
}

TEST_F(ReplayFile, AReplayShownInsideAGameGivesTheRunningGameBack)
{
    ASSERT_EQ(REPLAY_save(), 1);
    // The game goes on: another score, another play recorded.
    GAME_teams[1].score = 14;
    GAME_play.offence = 0;
    GAME_play.defence = 1;
    record(12, -3);
    REPLAY_stoprecording();
    const std::vector<uint8_t> before = live();
    HOST_logcapture(true);
    EXPECT_EQ(REPLAY_load(), 1);
    EXPECT_EQ(reports(), 0u);
    HOST_logcapture(false);
    EXPECT_EQ(live(), before);
    EXPECT_EQ(GAME_teams[1].score, 14);
    EXPECT_EQ(GAME_setup.kind, 1) << "the game keeps its kind";
}

// A replay file pigskinsw writes, with a pair in its frames, loads here as
// any other: the pair bits are read by nobody in this program.
TEST_F(ReplayFile, AFileWithPairBitsLoadsAsAnyOther)
{
    ASSERT_EQ(REPLAY_save(), 1);
    const std::vector<uint8_t> file =
        support::write_replayfile(devdata::demo_savedgame(), support::replay_withpair(3, 7));
    ASSERT_EQ(file.size(), size_t{REPLAY_FILEBYTES});
    EXPECT_EQ(BYTES_le32(file.data() + SAVEDGAME_BYTES + RPB_FRAMES + 12) >> 22, 3u | 7u << 5);
    std::memcpy(chunk(), file.data(), file.size());
    SAVE_sealchunk("IRSV", FE_saveslots[FE_KIND_REPLAY]);
    HOST_logcapture(true);
    EXPECT_EQ(REPLAY_load(), 1);
    EXPECT_EQ(reports(), 0u);
    HOST_logcapture(false);
}

// The 22 players on a field of their own, on the demo's animation banks,
// with a recording buffer to play on them.
class ReplayFileOnTheField : public ::testing::Test {
protected:
    void SetUp() override
    {
        support::heap_start(16 << 20, 4096);
        banks = std::make_unique<support::AnimBanks>();
        OBJ_settypetable(&OBJ_gametypetable);
        DisplayLayer* layer = OBJ_createlayer(0, 0, nullptr);
        COLL_createpool(COLL_RECORDS);
        ACT_createall(22, layer);
        REPLAY_init();
        ASSERT_NE(REPLAY_buffer(), nullptr);
    }
    void TearDown() override
    {
        REPLAY_free();
        ACT_freeall();
        COLL_destroypool();
        OBJ_shutdown();
        banks.reset();
        support::heap_stop(true);
    }
    // The recording the frames are played from.
    static void record(const support::ReplayDesc& desc)
    {
        const std::vector<uint8_t> buffer = support::write_replaybuffer(desc);
        ASSERT_EQ(buffer.size(), size_t{REPLAY_BUFFERBYTES});
        std::copy(buffer.begin(), buffer.end(), REPLAY_buffer());
    }
    std::unique_ptr<support::AnimBanks> banks;
};

// Played on this program's players, a frame of that file puts each of them
// where it was recorded, and nothing reads its pair.
TEST_F(ReplayFileOnTheField, AFrameWithPairBitsPlacesThePlayersAsRecorded)
{
    constexpr int32_t FRAME = 40; // the backs have run on from the snap
    const support::ReplayDesc desc = support::replay_withpair(3, 7);
    record(desc);
    HOST_logcapture(true);
    REPLAY_g.position = FRAME * desc.frames[FRAME].ticks * 256;
    REPLAY_applyframe();
    EXPECT_TRUE(HOST_logtaken().empty());
    HOST_logcapture(false);
    for (int32_t i = 0; i < REPLAY_PLAYERS; ++i) {
        const ActorRecord* player = ACT_lookup(i / 11, i % 11);
        ASSERT_NE(player, nullptr) << i;
        ASSERT_NE(player->figure, nullptr) << i;
        const devdata::ReplayActorPlace& place = desc.frames[FRAME].actors[i];
        EXPECT_EQ(player->figure->x, place.x * 65536) << i;
        EXPECT_EQ(player->figure->y, place.y * 65536) << i;
    }
}

// The controllers' cursors of a recorded frame: controller 1's under team
// 0's fourth player throughout, the carrier's under team 1's sixth while he
// carries the ball (frames 30 on), in controller 1's colour; an entry of 31
// or of an official shows none.  What the scene had comes back after.
TEST_F(ReplayFileOnTheField, TheRecordedCursorsStandUnderTheirPlayers)
{
    constexpr uint8_t CONTROLLED = 3, CARRIER = 11 + 5, OFFICIAL = 23;
    support::ReplayDesc desc = support::replay_withoutpairs();
    for (size_t f = 0; f < desc.frames.size(); ++f) {
        devdata::ReplayFrameDesc& frame = desc.frames[f];
        frame.cursors[1] = CONTROLLED;
        frame.cursors[2] = OFFICIAL;
        frame.cursors[8] = CARRIER;
        frame.cursorcolour = 1;
        frame.carrier = f >= 30 ? static_cast<uint8_t>(1 | 5 << 2) : REPLAY_NOCARRIER;
    }
    record(desc);
    std::fill(std::begin(USER_markers.cursorids), std::end(USER_markers.cursorids), USER_NOLABEL);
    USER_markers.cursorids[0] = 7;
    USER_markers.carriercolour = USER_CARRIERCURSOR;
    REPLAY_savescene();
    struct Case {
        int32_t frame;
        uint8_t carriercursor;
    } const cases[] = {{10, USER_NOLABEL}, {40, CARRIER}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        REPLAY_g.position = c.frame * desc.frames[0].ticks * 256;
        REPLAY_applyframe();
        for (uint32_t k = 0; k < USER_CURSORS; ++k) {
            const uint8_t want = k == 1 ? CONTROLLED : k == USER_CARRIERCURSOR ? c.carriercursor : USER_NOLABEL;
            EXPECT_EQ(USER_markers.cursorids[k], want) << "cursor " << k;
        }
        EXPECT_EQ(USER_markers.carriercolour, 1);
    }
    REPLAY_restorescene();
    EXPECT_EQ(USER_markers.cursorids[0], 7);
    EXPECT_EQ(USER_markers.cursorids[1], USER_NOLABEL);
    EXPECT_EQ(USER_markers.carriercolour, USER_CARRIERCURSOR);
}

// The players' heads of a recorded frame: team 0's fourth player looks at
// team 1's second in the first two keyframes' frames and at nobody after;
// team 0's fifth looks at nobody throughout.  Each frame puts his head on
// its target (a chain of his own, aimed at the target's figure), and the
// head the scene had comes back after.
TEST_F(ReplayFileOnTheField, ARecordedHeadFollowsItsTarget)
{
    constexpr uint8_t LOOKER = 3, TARGET = 11 + 1, OTHER = 4;
    support::ReplayDesc desc = support::replay_withoutpairs();
    for (size_t f = 0; f < desc.frames.size(); ++f)
        desc.frames[f].actors[LOOKER].lookat = f < 16 ? TARGET : REPLAY_NOACTOR;
    record(desc);
    ActorRecord* looker = ACT_lookup(0, LOOKER);
    ActorRecord* other = ACT_lookup(0, OTHER);
    const ActorRecord* target = ACT_lookup(1, TARGET - 11);
    ASSERT_TRUE(looker != nullptr && other != nullptr && target != nullptr);
    REPLAY_savescene();
    struct Case {
        int32_t frame;
        const DisplayObject* looking;
    } const cases[] = {{4, target->figure}, {10, target->figure}, {20, nullptr}, {2, target->figure}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        REPLAY_g.position = c.frame * desc.frames[0].ticks * 256;
        REPLAY_applyframe();
        EXPECT_EQ(ANIM_lookattarget(&looker->lookat), c.looking);
        EXPECT_EQ(looker->lookat.chain != nullptr, c.looking != nullptr);
        EXPECT_EQ(ANIM_lookattarget(&other->lookat), nullptr);
    }
    REPLAY_restorescene();
    EXPECT_EQ(looker->lookat.chain, nullptr) << "no head was turned before";
}

// The poses' timing.  Team 0's fourth player, turn-idle throughout, holds
// pose B from frame 10 to 20 (turning on the spot) between runs of pose A;
// team 1's third, whose every step turned, changes pose each frame.  Frame
// 12 covers 5 ticks, every other 2.  A pair inside a hold blends by the share
// of the whole hold passed at each of its frames (the ticks held before it,
// its step, the ticks held after it), the hold bounded by the window start
// and the newest frame; a pair where the pose changes starts at the share of
// the hold passed and ends at 4096.  The player whose step turned shows his
// next pose on both sides, blended by the step.
TEST_F(ReplayFileOnTheField, APoseHeldOverFramesBlendsByTheTicksItWasHeld)
{
    constexpr uint8_t TURNER = 3, TURNED = 11 + 2;
    CharacterAnimState* turner = RPB_anim(ACT_lookup(0, TURNER)->figure);
    CharacterAnimState* turned = RPB_anim(ACT_lookup(1, TURNED - 11)->figure);
    ASSERT_TRUE(turner != nullptr && turned != nullptr);
    // Four frames of the players' own bank.
    const uint32_t slot = ANIM_getpose(turner) & 0xF0000;
    const uint32_t A = slot | 1, B = slot | 2, C = slot | 3, D = slot | 4;
    support::ReplayDesc desc = support::replay_withoutpairs();
    for (size_t f = 0; f < desc.frames.size(); ++f) {
        devdata::ReplayActorPlace& p = desc.frames[f].actors[TURNER];
        p.pose = f >= 10 && f <= 20 ? B : A;
        p.turnidle = true;
        desc.frames[f].actors[TURNED].pose = f % 2 == 0 ? C : D;
    }
    desc.frames[12].ticks = 5;
    record(desc);
    const auto last = static_cast<int32_t>(desc.frames.size()) - 1;
    // The playback position of frame f and b/256 of the step after it.
    const auto at = [&desc, last](int32_t frame, int32_t b) {
        int32_t ticks = 0;
        for (int32_t f = 1; f <= frame; ++f)
            ticks += desc.frames[static_cast<size_t>(f)].ticks;
        return ticks * 256 + (frame < last ? b * desc.frames[static_cast<size_t>(frame) + 1].ticks : 0);
    };
    struct Case {
        const char* what;
        int32_t frame, b;
        uint32_t prev, pose;
        uint16_t blend;
        uint32_t turnedpose;
        uint16_t turnedblend;
    } const cases[] = {
        // 11 * 4096 / 23 = 1958 to 13 * 4096 / 23 = 2315.
        {"inside the hold: 11 ticks before, 2 in the step, 10 after", 14, 128, B, B, 2136, D, 2048},
        // 0 to 2 * 4096 / 23 = 356.
        {"the hold's first frame", 10, 64, B, B, 89, D, 1024},
        // 23 * 4096 / 25 = 3768 to 4096.
        {"the hold ends in the step", 20, 128, B, A, 3932, D, 2048},
        // 6 * 4096 / 18 = 1365 to 8 * 4096 / 18 = 1820.
        {"held from the window start", 3, 0, A, A, 1365, C, 0},
        // 146 * 4096 / 148 = 4040 to 4096.
        {"held to the newest frame", 94, 128, A, A, 4068, D, 2048},
        {"past the newest frame", last, 0, A, A, 4096, D, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        REPLAY_g.position = c.frame == last ? 1 << 24 : at(c.frame, c.b);
        REPLAY_applyframe();
        EXPECT_EQ(REPLAY_g.seek.current, c.frame);
        EXPECT_EQ(REPLAY_g.seek.fraction, c.b);
        EXPECT_EQ(ANIM_getprevpose(turner), c.prev);
        EXPECT_EQ(ANIM_getpose(turner), c.pose);
        EXPECT_EQ(ANIM_getblend(turner), c.blend);
        EXPECT_EQ(ANIM_getprevpose(turned), c.turnedpose);
        EXPECT_EQ(ANIM_getpose(turned), c.turnedpose);
        EXPECT_EQ(ANIM_getblend(turned), c.turnedblend);
    }
    // A recording of one frame: a hold of no ticks has run its course.
    desc.frames.resize(1);
    record(desc);
    REPLAY_g.position = 0;
    REPLAY_applyframe();
    EXPECT_EQ(ANIM_getpose(turner), A);
    EXPECT_EQ(ANIM_getblend(turner), 4096);
    EXPECT_EQ(ANIM_getblend(turned), 0);
}

// A recording made with other banks in the swappable slots than the game
// has there shows its poses from its own: they go into their slots for the
// playback (the demo's step and ready banks in place of two idle groups),
// and the game's come back after it.
TEST_F(ReplayFileOnTheField, APlayRecordedOnOtherBanksShowsItsPosesFromThem)
{
    constexpr uint16_t GAMEBANKS[2] = {53, 20}, RECORDEDBANKS[2] = {0, 4};
    const auto bankbytes = [](uint16_t bank) {
        for (const auto& [entry, bytes] : devdata::demo_animbanks())
            if (entry == bank) return bytes;
        return std::vector<uint8_t>();
    };
    // What slot s holds: its bank and its bytes.
    const auto holds = [&](uint32_t s, uint16_t bank) {
        const AnimSlot& slot = ANIM_slots[s];
        const std::vector<uint8_t> bytes = bankbytes(bank);
        return slot.bank == bank && slot.state == SLOT_READY && slot.size == bytes.size() &&
               std::equal(bytes.begin(), bytes.end(), slot.buffer);
    };
    for (uint32_t s = 0; s < 2; ++s)
        ANIM_loadinto(s, GAMEBANKS[s]);
    ARC_waitreads(0);
    for (uint32_t s = 0; s < 2; ++s) {
        ANIM_fixbank(s);
        ANIM_setslotusers(s, 5);
        ASSERT_TRUE(holds(s, GAMEBANKS[s])) << s;
        ASSERT_NE(bankbytes(GAMEBANKS[s]), bankbytes(RECORDEDBANKS[s])) << "two banks that differ";
    }
    const uint16_t third = ANIM_slots[2].bank;
    support::ReplayDesc desc = support::replay_withoutpairs();
    desc.banks[0] = RECORDEDBANKS[0];
    desc.banks[1] = RECORDEDBANKS[1];
    record(desc);
    RPV_loadbanks();
    for (uint32_t s = 0; s < 2; ++s)
        EXPECT_TRUE(holds(s, RECORDEDBANKS[s])) << "slot " << s << " holds bank " << ANIM_slots[s].bank;
    EXPECT_EQ(ANIM_slots[2].bank, third) << "a slot recorded empty keeps its bank";
    // The players' recorded poses (slot 0's first frame) read the
    // recorded bank's bytes.
    REPLAY_g.position = 10 * 256;
    REPLAY_applyframe();
    const ActorRecord* player = ACT_lookup(0, 3);
    ASSERT_NE(player, nullptr);
    const CharacterAnimState* anim = RPB_anim(player->figure);
    ASSERT_NE(anim, nullptr);
    const uint8_t* pose = ANIM_posedata(ANIM_getpose(anim));
    ASSERT_NE(pose, nullptr);
    EXPECT_EQ(ANIM_getpose(anim) >> 16, 0u);
    EXPECT_GE(pose, ANIM_slots[0].buffer);
    EXPECT_LT(pose, ANIM_slots[0].buffer + ANIM_slots[0].size);
    RPV_restorebanks();
    for (uint32_t s = 0; s < 2; ++s) {
        EXPECT_TRUE(holds(s, GAMEBANKS[s])) << "slot " << s << " back to bank " << GAMEBANKS[s];
        EXPECT_EQ(ANIM_slots[s].users, 5) << s;
    }
}

TEST_F(ReplayFile, AHostileReplayIsRefusedAndNothingChanges)
{
    struct Case {
        const char* what;
        uint32_t at;
        uint32_t value;
        bool reseal;
        bool cut = false;  // the chunk's length says it ends at `at`
        bool wide = false; // a 32-bit field
    };
    const uint32_t b = SAVEDGAME_BYTES;
    const Case cases[] = {
        {"next frame 600", b + RPB_NEXT, 600, true},
        {"window start 5", b + RPB_WINDOW, 5, true},
        {"player identifier 70", b + RPB_PLAYERS + 4, 70, true},
        {"mirrored 3", b + RPB_MIRRORED, 3, true},
        {"damaged checksum", b + RPB_NEXT, 3, false},
        {"unknown bank", b + RPB_ANIMSLOTS + 5, 65, true},
        {"line at the 32-bit low end", b + RPB_LINE, 0x80000000u, true, false, true},
        {"first down at the 32-bit low end", b + RPB_FIRSTDOWN, 0x80000000u, true, false, true},
        {"first down at the 32-bit high end", b + RPB_FIRSTDOWN, 0x7FFFFFFFu, true, false, true},
        {"line 61 yards back", b + RPB_LINE, static_cast<uint32_t>(-61 << 20), true, false, true},
        {"truncated chunk", b + 1000, 0, false, true}, // last: the chunk stays cut
    };
    for (const Case& c : cases) {
        ASSERT_EQ(REPLAY_save(), 1);
        if (c.wide)
            BYTES_putle32(chunk() + c.at, c.value);
        else
            BYTES_putle16(chunk() + c.at, static_cast<uint16_t>(c.value));
        if (c.reseal) SAVE_sealchunk("IRSV", FE_saveslots[FE_KIND_REPLAY]);
        if (c.cut) SAVE_makechunk(chunk() - SAVE_CHUNKHEADER, "IRSV", SAVE_CHUNKHEADER + c.at);
        GAME_teams[1].score = 21;
        const std::vector<uint8_t> before = live();
        HOST_logcapture(true);
        EXPECT_EQ(REPLAY_load(), 0) << c.what;
        EXPECT_EQ(reports(), 1u) << c.what;
        HOST_logcapture(false);
        EXPECT_EQ(live(), before) << c.what;
    }
    // No replay image at all.
    FE_saveslots[FE_KIND_REPLAY] = -1;
    HOST_logcapture(true);
    EXPECT_EQ(REPLAY_load(), 0);
    EXPECT_EQ(reports(), 1u);
    HOST_logcapture(false);
}

} // namespace
