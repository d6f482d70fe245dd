// Profile files: one "USPR" chunk in a PLAYBOOK PROFILE file, loaded at
// start-up and by the profile screens, every record checked and repaired
// before the store holds it.
#include "frontend/filekinds.h"
#include "platform/bytes.h"
#include "platform/report.h"
#include "platform/save.h"
#include "plays/profile.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr char CHUNK[] = "USPR";
constexpr uint32_t CHUNKSUMAT = 8; // in the chunk's 12-byte header
constexpr int32_t DAMAGED = PROF_DAMAGED;
constexpr uint8_t LASTTEAM = 29;

int16_t profileimage()
{
    int16_t& slot = FE_saveslots[FE_KIND_PROFILE];
    if (slot < 0 || SAVE_image(slot) == nullptr) slot = SAVE_createimage(FE_chunksets[FE_KIND_PROFILE]);
    return slot;
}

bool namechar(char c)
{
    return c == ' ' || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The user name: ended by a NUL inside its field, at most nine letters from
// the name entry's set, never empty.
int32_t checkname(UserProfile* p, int32_t slot)
{
    int32_t repairs = 0;
    char* name = reinterpret_cast<char*>(p->bytes + PROF_NAMEAT);
    size_t length = strnlen(name, PROF_NAMEBYTES);
    if (length > PROF_NAMELETTERS) {
        APP_report("PROF_check - PROFILE %d: NAME CUT TO %u LETTERS\n", slot, PROF_NAMELETTERS);
        length = PROF_NAMELETTERS;
        repairs++;
    }
    bool blanked = false;
    for (size_t i = 0; i < length; i++)
        if (!namechar(name[i])) {
            name[i] = ' ';
            blanked = true;
        }
    if (blanked) {
        APP_report("PROF_check - PROFILE %d: NAME LETTERS BLANKED\n", slot);
        repairs++;
    }
    std::memset(name + length, 0, PROF_NAMEBYTES - length);
    if (length == 0) {
        APP_report("PROF_check - PROFILE %d: EMPTY NAME\n", slot);
        // Slots are 0-3: one digit.
        std::snprintf(name, PROF_NAMEBYTES, "PROFILE %u", static_cast<unsigned>(slot + 1) % 10u);
        repairs++;
    }
    return repairs;
}

int32_t checkflag(UserProfile* p, uint32_t at, const char* what, int32_t slot)
{
    if (p->bytes[at] <= 1) return 0;
    APP_report("PROF_check - PROFILE %d: %s %u READ AS 1\n", slot, what, p->bytes[at]);
    p->bytes[at] = 1;
    return 1;
}

int32_t checkplays(UserProfile* p, int32_t slot)
{
    int32_t repairs = 0;
    for (int32_t side = 0; side < 2; side++)
        for (uint32_t n = 0; n < PROF_SAVEDPLAYS; n++) {
            uint8_t* name = p->bytes + PROF_PLAYSAT[side] + PROF_PLAYBYTES * n + PROF_PLAYNAMEAT;
            size_t length = strnlen(reinterpret_cast<const char*>(name), PROF_PLAYNAMEBYTES);
            bool good = length > 0 && length < PROF_PLAYNAMEBYTES;
            for (size_t i = 0; good && i < length; i++)
                good = name[i] >= 0x20 && name[i] < 0x7F;
            if (good) continue;
            APP_report("PROF_check - PROFILE %d: SAVED PLAY %d/%u NAME READ AS EMPTY\n", slot, side, n);
            std::memset(name, 0, PROF_PLAYNAMEBYTES);
            std::memcpy(name, "EMPTY", 5);
            repairs++;
        }
    return repairs;
}

// The custom tables: nodes within the table, their entries within theirs,
// and each link above the play level naming a node below the count.
bool customvalid(const UserProfile* p)
{
    uint8_t count = p->bytes[PROF_CUSTOMCOUNTAT];
    uint8_t base = p->bytes[PROF_CUSTOMBASEAT];
    if (count > PROF_NODES) return false;
    const uint8_t* nodes = p->bytes + PROF_NODESAT;
    const uint8_t* entries = p->bytes + PROF_ENTRIESAT;
    for (uint32_t k = 0; k < count; k++)
        if (uint32_t(nodes[2 * k + 1]) + nodes[2 * k] > PROF_ENTRIES) return false;
    if (count == 0) return true;
    // Node 0 is the formation list, its children the sets, theirs the plays.
    uint32_t level[PROF_NODES] = {};
    bool seen[PROF_NODES] = {};
    uint32_t todo[PROF_NODES] = {0};
    uint32_t pending = 1;
    seen[0] = true;
    while (pending > 0) {
        uint32_t k = todo[--pending];
        if (level[k] >= 2) continue;
        for (uint32_t e = 0; e < nodes[2 * k]; e++) {
            int32_t child = int32_t(entries[2 * (nodes[2 * k + 1] + e) + 1]) - base;
            if (child < 0 || child >= count) return false;
            if (seen[child]) continue;
            seen[child] = true;
            level[child] = level[k] + 1;
            todo[pending++] = static_cast<uint32_t>(child);
        }
    }
    return true;
}

} // namespace

int32_t PROF_check(UserProfile* p, int32_t slot)
{
    int32_t repairs = checkname(p, slot);
    repairs += checkflag(p, PROF_CUSTOMFLAGAT, "CUSTOM FLAG", slot);
    repairs += checkflag(p, PROF_DEPTHMODEAT, "DEPTH-CHART MODE", slot);
    if (p->bytes[PROF_TEAMAT] > LASTTEAM) {
        APP_report("PROF_check - PROFILE %d: TEAM %u READ AS 0\n", slot, p->bytes[PROF_TEAMAT]);
        p->bytes[PROF_TEAMAT] = 0;
        repairs++;
    }
    if (PROF_bookteamof(p) > PROF_GLOBALBOOK) {
        APP_report("PROF_check - PROFILE %d: PLAYBOOK %u READ AS GLOBAL\n", slot, PROF_bookteamof(p));
        BYTES_putle16(p->bytes + PROF_BOOKTEAMAT, PROF_GLOBALBOOK);
        repairs++;
    }
    repairs += checkplays(p, slot);
    if (!customvalid(p)) {
        APP_report("PROF_check - PROFILE %d: CUSTOM PLAYBOOK DROPPED\n", slot);
        p->bytes[PROF_CUSTOMFLAGAT] = 0;
        p->bytes[PROF_CUSTOMCOUNTAT] = 0;
        repairs++;
    }
    return repairs;
}

int32_t PROF_save(DeviceSession* session, int32_t slot, int32_t replace)
{
    UserProfile* p = PROF_get(slot);
    if (session == nullptr || p == nullptr) return FE_FILEREFUSED;
    int16_t image = profileimage();
    if (image < 0) return FE_FILEFAILED;
    // The file holds the saved copy, flag set, so that a load equals it.
    UserProfile copy = *p;
    copy.bytes[PROF_SAVEDAT] = 1;
    if (SAVE_writechunk(CHUNK, copy.bytes, image) == 0) return FE_FILEFAILED;

    char filtered[SAVE_NAMECHARS] = {}, tag[8] = {};
    FE_filtername(PROF_name(p), filtered);
    FE_kindtag(tag, FE_KIND_PROFILE);
    const std::string label = std::string(filtered) + "." + tag;
    const SaveFileEntry* listed = replace >= 0 && replace < session->filecount ? SAVE_fileentry(replace) : nullptr;
    SaveFileEntry old = listed ? *listed : SaveFileEntry{};

    int32_t result;
    if (listed && BYTES_iequal(old.label, label)) {
        // The same name: the write replaces the file, a failed one keeps it.
        result = FE_savefile(session, FE_KIND_PROFILE, nullptr, replace);
    } else {
        // A new file first; the old one goes only once the new one is written.
        result = FE_savefile(session, FE_KIND_PROFILE, PROF_name(p), -1);
        if (result == FE_FILEDONE && listed) SAVE_deletefile(&old);
    }
    if (result == FE_FILEDONE) p->bytes[PROF_SAVEDAT] = 1;
    return result;
}

int32_t PROF_load(DeviceSession* session, int32_t slot, int32_t n)
{
    if (session == nullptr || slot < 0 || slot > PROF_count() || slot >= static_cast<int32_t>(PROF_MAX))
        return FE_FILEREFUSED;
    int32_t index = FE_findfile(session, FE_KIND_PROFILE, n);
    if (index < 0) return FE_FILEREFUSED;
    profileimage();
    int32_t result = FE_loadfile(session, index);
    if (result != FE_FILEDONE) return result;
    int16_t image = FE_saveslots[FE_KIND_PROFILE];
    const uint8_t* bytes = SAVE_image(image);
    uint32_t at = bytes ? SAVE_findchunk(bytes, CHUNK) : 0;
    const uint8_t* data = SAVE_chunkdata(CHUNK, image);
    // A damaged chunk would read as zeros: such a file is not loaded.
    if (at == 0 || data == nullptr || SAVE_checksum(data, PROF_BYTES) != BYTES_le32(bytes + at + CHUNKSUMAT)) {
        APP_report("PROF_load - FILE %d: PROFILE CHUNK DAMAGED, NOT LOADED\n", n);
        return DAMAGED;
    }
    UserProfile scratch;
    std::memcpy(scratch.bytes, data, PROF_BYTES);
    PROF_check(&scratch, slot);
    PROF_install(slot, scratch);
    return FE_FILEDONE;
}

void PROF_loadall()
{
    PROF_resetstore();
    DeviceSession session = {};
    SAVE_opendevice(&session, 0);
    SAVE_pollchange(&session);
    int32_t files = SAVE_countfiles(&session, FE_KIND_PROFILE);
    for (int32_t n = 0; n < files && PROF_count() < static_cast<int32_t>(PROF_MAX); n++)
        PROF_load(&session, PROF_count(), n);
    FE_closedevice(&session);
    SAVE_closedevice(&session);
}
