// A profile's depth charts and audibles: the 6-bit packed tables and the
// copies between a profile and a team record.
#include "game/records/state.h"
#include "game/records/team.h"
#include "platform/bytes.h"
#include "plays/profile.h"

#include <cstring>

namespace {

// Moves line-up charts, depth ranks and audibles between a team record and a profile's bytes.
// tablesof lists the address of each value in the profile's order, and PROF_pack and PROF_unpack
// walk that list, so both directions share one order. PROF_storesubs and PROF_applysubs work on
// the current profile, while PROF_applyaudibles and PROF_applysubsingame take a memory slot and
// leave the team alone when their conditions fail.
constexpr uint32_t OFFFORMATIONS = 50, DEFFORMATIONS = 25, SLOTS = 11;
// 550 values make 138 groups of three bytes, 414 in all, which fills the profile from 96 to 510;
// 275 values make 69 groups, 207 bytes, up to 717.
constexpr uint32_t OFFVALUES = OFFFORMATIONS * SLOTS, DEFVALUES = DEFFORMATIONS * SLOTS;
constexpr uint32_t DEPTHVALUES = 56;
constexpr uint8_t EMPTY = 255, PACKEDEMPTY = 63;
constexpr uint8_t FIRSTBAD = 55; // no roster slot or rank is 55 or more
constexpr int16_t GAMEKIND_PROFILESCENE = 2;
constexpr uint8_t STYLE_ARCADE = 1;

// The three tables of a team record in the order the profile stores them.
struct Tables {
    uint8_t* offence[OFFVALUES];
    uint8_t* defence[DEFVALUES];
    uint8_t* depth[DEPTHVALUES];
};

// Only the second eleven entries of each chart, 11 to 21, are listed.
void tablesof(InGameTeam* team, Tables* t)
{
    uint32_t n = 0;
    for (uint32_t f = 0; f < OFFFORMATIONS; f++)
        for (uint32_t s = 0; s < SLOTS; s++)
            t->offence[n++] = &team->offencecharts[f][SLOTS + s];
    // The defence is stored backwards: its first value is chart 24, entry 21. The counters are
    // signed so that they can pass below 0 and end the loops.
    n = 0;
    for (int32_t f = DEFFORMATIONS - 1; f >= 0; f--)
        for (int32_t s = SLOTS - 1; s >= 0; s--)
            t->defence[n++] = &team->defencecharts[f][SLOTS + s];
    // Ranks of roster slots 0..51, then one group of slots 51..54.
    for (n = 0; n < 52; n++)
        t->depth[n] = &team->depthrank[n];
    // Slot 51 is listed twice, at 51 and 52; on unpacking, the later value stands.
    for (uint32_t k = 0; k < 4; k++)
        t->depth[52 + k] = &team->depthrank[51 + k];
}

void packall(UserProfile* p, const InGameTeam* team)
{
    Tables t;
    // The const is cast away only because Tables holds writable pointers; PROF_pack just reads
    // through them.
    tablesof(const_cast<InGameTeam*>(team), &t);
    PROF_pack(p->bytes + PROF_OFFSLOTSAT, t.offence, OFFVALUES);
    PROF_pack(p->bytes + PROF_DEFSLOTSAT, t.defence, DEFVALUES);
    PROF_pack(p->bytes + PROF_DEPTHAT, t.depth, DEPTHVALUES);
}

void unpackall(const UserProfile* p, InGameTeam* team)
{
    Tables t;
    tablesof(team, &t);
    PROF_unpack(p->bytes + PROF_OFFSLOTSAT, t.offence, OFFVALUES);
    PROF_unpack(p->bytes + PROF_DEFSLOTSAT, t.defence, DEFVALUES);
    PROF_unpack(p->bytes + PROF_DEPTHAT, t.depth, DEPTHVALUES);
}

void audiblesto(const UserProfile* p, InGameTeam* team)
{
    for (uint32_t n = 0; n < 9; n++)
        for (uint32_t k = 0; k < 2; k++) {
            // Four bytes a pair, defence first: the offence play of pair 3 is at 24 + 12 + 2 = 38.
            team->audibleplays[n][k] = BYTES_les16(p->bytes + PROF_AUDIBLEPLAYSAT + 4 * n + 2 * k);
            team->audibleformations[n][k] = BYTES_les16(p->bytes + PROF_AUDIBLEFORMATIONSAT + 4 * n + 2 * k);
        }
}

void audiblesfrom(UserProfile* p, const InGameTeam* team)
{
    for (uint32_t n = 0; n < 9; n++)
        for (uint32_t k = 0; k < 2; k++) {
            BYTES_putle16(p->bytes + PROF_AUDIBLEPLAYSAT + 4 * n + 2 * k,
                          static_cast<uint16_t>(team->audibleplays[n][k]));
            BYTES_putle16(p->bytes + PROF_AUDIBLEFORMATIONSAT + 4 * n + 2 * k,
                          static_cast<uint16_t>(team->audibleformations[n][k]));
        }
}

// Turns the packed 63 back into 255, along with any other value from 55 up.
uint8_t readvalue(uint8_t v)
{
    return v >= FIRSTBAD ? EMPTY : v;
}

} // namespace

void PROF_pack(uint8_t* out, const uint8_t* const* values, uint32_t count)
{
    // Declared outside the loop so that a short group keeps old values. With 275 values the last
    // group holds 272 to 274, and its fourth place repeats value 271.
    uint8_t group[4] = {};
    for (uint32_t g = 0; g * 4 < count; g++) {
        // A short last group keeps the previous group's values in its spare places.
        for (uint32_t k = 0; k < 4 && g * 4 + k < count; k++)
            group[k] = *values[g * 4 + k];
        uint8_t v[4];
        for (uint32_t k = 0; k < 4; k++)
            v[k] = group[k] == EMPTY ? PACKEDEMPTY : static_cast<uint8_t>(group[k] & 63);
        uint8_t* b = out + 3 * g;
        // The fourth value is split over the top two bits of the three bytes. Values 1, 2, 3 and
        // 45 (binary 10 11 01) give 129, 194 and 67.
        b[0] = static_cast<uint8_t>(v[0] | ((v[3] >> 4) & 3) << 6);
        b[1] = static_cast<uint8_t>(v[1] | ((v[3] >> 2) & 3) << 6);
        b[2] = static_cast<uint8_t>(v[2] | (v[3] & 3) << 6);
    }
}

void PROF_unpack(const uint8_t* in, uint8_t* const* values, uint32_t count)
{
    for (uint32_t g = 0; g * 4 < count; g++) {
        const uint8_t* b = in + 3 * g;
        uint8_t v[4] = {static_cast<uint8_t>(b[0] & 63), static_cast<uint8_t>(b[1] & 63),
                        static_cast<uint8_t>(b[2] & 63),
                        static_cast<uint8_t>((b[0] >> 6) << 4 | (b[1] >> 6) << 2 | (b[2] >> 6))};
        // The spare places of a short last group name the previous group's
        // destinations again; their values are those already there.
        for (uint32_t k = 0; k < 4 && g * 4 + k < count; k++)
            *values[g * 4 + k] = readvalue(v[k]);
    }
}

void PROF_applyaudibles(InGameTeam* team, int32_t slot)
{
    const UserProfile* p = PROF_get(slot);
    if (team == nullptr || p == nullptr || GAME_state.style == STYLE_ARCADE) return;
    audiblesto(p, team);
}

// Both lineupsource entries are set from the one stored mode when it is applied, so only entry 0
// is kept.
void PROF_storesubs(const InGameTeam* team)
{
    UserProfile* p = PROF_current();
    if (team == nullptr || p == nullptr) return;
    p->bytes[PROF_SAVEDAT] = 0;
    packall(p, team);
    p->bytes[PROF_DEPTHMODEAT] = GAME_state.lineupsource[0];
    audiblesfrom(p, team);
}

void PROF_applysubs(InGameTeam* team)
{
    const UserProfile* p = PROF_current();
    if (team == nullptr || p == nullptr) return;
    unpackall(p, team);
    GAME_state.lineupsource[0] = GAME_state.lineupsource[1] = p->bytes[PROF_DEPTHMODEAT];
    audiblesto(p, team);
}

void PROF_applysubsingame(InGameTeam* team, int32_t slot)
{
    const UserProfile* p = PROF_get(slot);
    if (team == nullptr || p == nullptr) return;
    // The charts and ranks refer to roster slots, so they fit only the team they were made for.
    if (team->info[0] != p->bytes[PROF_TEAMAT]) return;
    // A bookteam of -1 accepts a profile with any playbook.
    if (team->bookteam != -1 && team->bookteam != PROF_bookteamof(p)) return;
    if (GAME_state.style == STYLE_ARCADE) return;
    if (GAME_state.kind != GAMEKIND_PROFILESCENE && GAME_state.kind != GAMEKIND_PRACTICE) return;
    unpackall(p, team);
}

uint8_t PROF_sidedepthmode(int32_t side)
{
    if (side != 0 && side != 1) return 1;
    const InGameTeam& team = GAME_teams[side];
    // The slot is read only when bit 0 is set; a slot no longer held gives null and so the default
    // 1.
    const UserProfile* p = (team.profileflags & 1) ? PROF_get(team.profileslot) : nullptr;
    return p ? p->bytes[PROF_DEPTHMODEAT] : 1;
}
