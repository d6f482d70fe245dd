// The roster module's shared state and its checked reading of roster archives.
#pragma once

#include "league/roster.h"
#include "platform/archive.h"

#include <cstdint>

// One roster archive whose header, counts and keys passed the checks.
struct RosterFile {
    ArchiveHandle archive;  // ARC_NONE when not open
    const uint8_t* teams;   // the pinned team entry (kept files only)
    const uint8_t* players; // the pinned player entry (kept files only)
    uint32_t teamcount;
    RosterHeader header;
};

struct RosterState {
    RosterFile file;
    uint32_t date;                   // the current roster date: the open file's, or a save's after a switch
    char names[2][ROSTER_NAMEBYTES]; // the name buffer and the one a switch opens into
    uint8_t name;                    // which of the two is the name buffer
    char teamnames[ROSTER_MAXTEAMS][TEAM_NAMEBYTES + 1];
};

extern RosterState ROSTER_state;

// Opens the archive and checks it: 1 with out filled, else 0 (reported, and
// nothing stays open).  With keep the team and player entries stay pinned
// and the archive open; otherwise everything is released again.
int32_t ROSTER_readfile(const char* name, int32_t keep, RosterFile* out);
// Releases the entries and closes the archive of a kept file.
void ROSTER_releasefile(RosterFile* file);

inline uint32_t ROSTER_le16(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
}

inline uint32_t ROSTER_le32(const uint8_t* p)
{
    return ROSTER_le16(p) | ROSTER_le16(p + 2) << 16;
}

inline void ROSTER_putle32(uint8_t* p, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}
