// The saved form of an in-game team record: every field at its offset,
// little-endian, with handles for what the record points at.
#include "game/team.h"

#include "platform/report.h"

#include <cstring>

namespace {

// Converts an in-game team to and from a fixed little-endian record. fields names each plain
// member and its offset once, and the Writer or Reader given to it sets the direction, so both
// ways share one layout. Pointers are not stored: the current play becomes an index plus one, and
// the spot table and pictures are written as zero. TEAM_read checks the record and resolves the
// play before it fills anything, so a refused record leaves the team as it was.
constexpr uint32_t AT_INFO = 0, AT_OFFBOOK = 111, AT_DEFBOOK = 115, AT_OFFGROUPS = 119, AT_DEFGROUPS = 123;
constexpr uint32_t AT_BOOKTEAM = 127, AT_PROFILEFLAGS = 129, AT_PROFILESLOT = 131, AT_KEYS = 133;
// Offsets are running sums without padding: 50 offence rows of 22 bytes lead from 3433 to 4533,
// and 25 defence rows from there to 5083. Lengthening one field moves all that follow it.
constexpr uint32_t AT_PLAYERS = 243, AT_GAME = 3213, AT_OFFCHARTS = 3433, AT_DEFCHARTS = 4533;
constexpr uint32_t AT_FORMATIONS = 5083, AT_DEPTHRANK = 5085, AT_FIELDROSTER = 5140, AT_STATS = 5162;
constexpr uint32_t AT_PLAYSTATCOUNT = 11102, AT_PLAYSTATS = 11104, AT_TEAMSTATS = 11224;
constexpr uint32_t AT_PLAYTEAMSTATS = 11270, AT_PASSZONES = 11316, AT_INJURIES = 11322, AT_SCORE = 11338;
constexpr uint32_t AT_TIMEOUTS = 11340, AT_AUDIBLES = 11342, AT_AUDIBLEFORMS = 11382, AT_PENALTYYARDS = 11422;
constexpr uint32_t AT_SPOTTABLE = 11424, AT_PLAY = TEAM_PLAYAT, AT_FORMATION = 11432, AT_PLAYCALLRATINGS = 11434;
constexpr uint32_t AT_UNUSED = 11436;
constexpr uint32_t AT_PICTURES = 11472, AT_UNIFORM = 11488;
constexpr uint32_t PLAYINDEX_LIMIT = TEAM_PLAYHANDLES; // play indexes are 13 bits
// The ranges a record's own fields keep: the formation rows in use, roster
// slots (255 none) and depth ranks (255 none after a profile's lineup),
// the pending play statistics and the timeouts of a half.
constexpr uint32_t OFFENCEROWS = 50, DEFENCEROWS = 25, CHARTBYTES = 22, CHARTSLOTS = 11;
constexpr uint8_t NOSLOT = 255;
constexpr uint16_t PLAYSTATLIMIT = 30;
constexpr int16_t TIMEOUTLIMIT = 3;

// One routine per direction walks the same list of fields.
template <typename Field>
void fields(Field field, InGameTeam& t)
{
    // The spot table, current play, play index and pictures are absent from this list; TEAM_write
    // and TEAM_read handle them.
    field.bytes(AT_INFO, t.info, sizeof t.info);
    field.u32(AT_OFFBOOK, t.offencebook);
    field.u32(AT_DEFBOOK, t.defencebook);
    field.u32(AT_OFFGROUPS, t.offencegroups);
    field.u32(AT_DEFGROUPS, t.defencegroups);
    field.u16(AT_BOOKTEAM, t.bookteam);
    field.u16(AT_PROFILEFLAGS, t.profileflags);
    field.u16(AT_PROFILESLOT, t.profileslot);
    for (uint32_t i = 0; i < TEAM_ROSTER; ++i) {
        field.u16(AT_KEYS + 2 * i, t.keys[i]);
        field.bytes(AT_PLAYERS + TEAM_PLAYERBYTES * i, t.players[i], TEAM_PLAYERBYTES);
        // Copied member by member, so the record does not depend on how the compiler lays out the
        // struct.
        field.bytes(AT_GAME + 4 * i, &t.game[i].fatigue, 1);
        field.bytes(AT_GAME + 4 * i + 1, &t.game[i].dirt, 1);
        field.bytes(AT_GAME + 4 * i + 2, &t.game[i].rest, 1);
        field.bytes(AT_GAME + 4 * i + 3, &t.game[i].spare, 1);
        // 54 values of 2 bytes make the stride of 108: value 3 of player 2 lies at 5162 + 216 + 6
        // = 5384.
        for (uint32_t k = 0; k < 54; ++k)
            field.u16(AT_STATS + 108 * i + 2 * k, t.stats[i][k]);
    }
    field.bytes(AT_OFFCHARTS, &t.offencecharts[0][0], sizeof t.offencecharts);
    field.bytes(AT_DEFCHARTS, &t.defencecharts[0][0], sizeof t.defencecharts);
    field.bytes(AT_FORMATIONS, t.formations, 2);
    field.bytes(AT_DEPTHRANK, t.depthrank, TEAM_ROSTER);
    for (uint32_t i = 0; i < 11; ++i)
        field.u16(AT_FIELDROSTER + 2 * i, t.fieldroster[i]);
    field.u16(AT_PLAYSTATCOUNT, t.playstatcount);
    for (uint32_t i = 0; i < 30; ++i) {
        field.bytes(AT_PLAYSTATS + 4 * i, &t.playstats[i].rosterslot, 1);
        field.bytes(AT_PLAYSTATS + 4 * i + 1, &t.playstats[i].stat, 1);
        field.u16(AT_PLAYSTATS + 4 * i + 2, t.playstats[i].value);
    }
    for (uint32_t i = 0; i < 23; ++i) {
        field.u16(AT_TEAMSTATS + 2 * i, t.teamstats[i]);
        field.u16(AT_PLAYTEAMSTATS + 2 * i, t.playteamstats[i]);
    }
    field.bytes(AT_PASSZONES, t.passzones, 6);
    field.bytes(AT_INJURIES, t.injuries, 16);
    field.u16(AT_SCORE, t.score);
    field.u16(AT_TIMEOUTS, t.timeouts);
    for (uint32_t i = 0; i < 10; ++i)
        for (uint32_t k = 0; k < 2; ++k) {
            field.u16(AT_AUDIBLES + 4 * i + 2 * k, t.audibleplays[i][k]);
            field.u16(AT_AUDIBLEFORMS + 4 * i + 2 * k, t.audibleformations[i][k]);
        }
    field.u16(AT_PENALTYYARDS, t.penaltyyards);
    field.u16(AT_FORMATION, t.currentformation);
    field.bytes(AT_PLAYCALLRATINGS, t.playcallratings, 2);
    field.bytes(AT_UNUSED, t.unused, sizeof t.unused);
    field.u16(AT_UNIFORM, t.uniformset);
}

// Stores fields into out, which must hold TEAM_BYTES. u16 is a template so that signed and
// unsigned members share it: -1 is stored as 0xFFFF, and Reader's cast turns it back into -1.
struct Writer {
    uint8_t* out;
    void bytes(uint32_t at, const uint8_t* p, size_t n) const { std::memcpy(out + at, p, n); }
    template <typename T>
    void u16(uint32_t at, const T& v) const
    {
        BYTES_putle16(out + at, static_cast<uint16_t>(v));
    }
    void u32(uint32_t at, uint32_t v) const { BYTES_putle32(out + at, v); }
};

// Reads without testing bounds, so TEAM_check has to accept the span first.
struct Reader {
    const uint8_t* in;
    void bytes(uint32_t at, uint8_t* p, size_t n) const { std::memcpy(p, in + at, n); }
    template <typename T>
    void u16(uint32_t at, T& v) const
    {
        v = static_cast<T>(BYTES_le16(in + at));
    }
    void u32(uint32_t at, uint32_t& v) const { v = BYTES_le32(in + at); }
};

} // namespace

void TEAM_write(const InGameTeam& team, uint8_t* out)
{
    // Cleared first, so any byte that no field covers comes out as 0.
    std::memset(out, 0, TEAM_BYTES);
    // fields takes a non-const team because Reader fills it; Writer only reads, so casting const
    // away changes nothing.
    fields(Writer{out}, const_cast<InGameTeam&>(team));
    BYTES_putle32(out + AT_SPOTTABLE, 0);
    // Play 0 is stored as 1, which leaves 0 free to mean no play. Both the data and a non-negative
    // index are needed for a handle.
    BYTES_putle32(out + AT_PLAY, team.currentplay.data != nullptr && team.playindex >= 0 ? team.playindex + 1u : 0);
    std::memset(out + AT_PICTURES, 0, 16);
}

bool TEAM_check(ByteSpan in)
{
    // The length comes first because the tests below read at fixed offsets.
    if (!BYTES_fits(in, 0, TEAM_BYTES)) {
        APP_report("TEAM_check - RECORD CUT SHORT\n");
        return false;
    }
    const uint8_t* r = in.data;
    if (r[AT_FORMATIONS] > OFFENCEROWS || r[AT_FORMATIONS + 1] > DEFENCEROWS) {
        APP_report("TEAM_check - %u AND %u FORMATIONS IN USE\n", r[AT_FORMATIONS], r[AT_FORMATIONS + 1]);
        return false;
    }
    auto rosterslot = [](uint8_t slot) { return slot < TEAM_ROSTER || slot == NOSLOT; };
    // Both chart blocks are walked as one, since the defence rows follow directly: row 50 starts
    // at 3433 + 22 * 50 = 4533. Rows beyond the formations in use are tested too, and within a row
    // only the second eleven bytes are taken as roster slots.
    for (uint32_t row = 0; row < OFFENCEROWS + DEFENCEROWS; ++row) {
        const uint8_t* chart = r + AT_OFFCHARTS + CHARTBYTES * row;
        for (uint32_t slot = 0; slot < CHARTSLOTS; ++slot)
            if (!rosterslot(chart[CHARTSLOTS + slot])) {
                APP_report("TEAM_check - ROSTER SLOT %u IN DEPTH CHART ROW %u\n", chart[CHARTSLOTS + slot], row);
                return false;
            }
    }
    // Ranks keep the same range as roster slots, below TEAM_ROSTER or 255, so the same test
    // serves.
    for (uint32_t player = 0; player < TEAM_ROSTER; ++player)
        if (!rosterslot(r[AT_DEPTHRANK + player])) {
            APP_report("TEAM_check - DEPTH RANK %u OF ROSTER SLOT %u\n", r[AT_DEPTHRANK + player], player);
            return false;
        }
    const uint16_t playstats = BYTES_le16(r + AT_PLAYSTATCOUNT);
    if (playstats > PLAYSTATLIMIT) {
        APP_report("TEAM_check - %u PENDING PLAY STATISTICS\n", playstats);
        return false;
    }
    // Read as signed, so a stored 0xFFFF is seen as -1 and refused.
    const int16_t timeouts = BYTES_les16(r + AT_TIMEOUTS);
    if (timeouts < 0 || timeouts > TIMEOUTLIMIT) {
        APP_report("TEAM_check - %d TIMEOUTS LEFT\n", timeouts);
        return false;
    }
    return true;
}

bool TEAM_read(InGameTeam& team, ByteSpan in, ByteSpan (*resolve)(int32_t index))
{
    if (!TEAM_check(in)) return false;
    uint32_t handle = BYTES_le32(in.data + AT_PLAY);
    ByteSpan play = {};
    if (handle != 0) {
        // Valid handles run from 1 to PLAYINDEX_LIMIT, and handle 1 asks for play 0. The order of
        // the tests keeps resolve from being called when it is null or the handle is out of range;
        // empty data from it refuses the record.
        if (handle > PLAYINDEX_LIMIT || resolve == nullptr ||
            (play = resolve(static_cast<int32_t>(handle - 1))).data == nullptr) {
            APP_report("TEAM_read - PLAY %u NOT FOUND\n", handle - 1);
            return false;
        }
    }
    fields(Reader{in.data}, team);
    team.spottable = nullptr;
    team.currentplay = play;
    // With handle 0 the index becomes -1 and the play stays empty, which TEAM_write turns back
    // into 0.
    team.playindex = static_cast<int16_t>(handle != 0 ? handle - 1 : -1);
    for (DisplayObject*& picture : team.pictures)
        picture = nullptr;
    return true;
}
