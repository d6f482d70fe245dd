// A profile applied to a freshly read playbook: the custom playbook filters
// the play-calling tree, and the saved plays take the book's reserved plays
// and names and show as the user's own formation.
#include "game/records/state.h"
#include "game/records/team.h"
#include "platform/bytes.h"
#include "platform/report.h"
#include "plays/editor.h"
#include "plays/playbook_internal.h"
#include "plays/profile.h"
#include "plays/records.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t RECORDBYTES = EDIT_RECORDBYTES; // the longest record the play editor builds
constexpr uint32_t ROOTGROUP = 1;                  // the ordinary downs' families
constexpr uint8_t STYLE_ARCADE = 1;
constexpr int32_t TREEDEPTH = 2; // families, sets, plays

// Per side, side of ball and slot: the records the saved plays become.
uint8_t records[2][2][PROF_SAVEDPLAYS][RECORDBYTES];
uint8_t summaries[2][2][PROF_SAVEDPLAYS][PLAYSUMMARY_BYTES];

// The group lists of a book image, read and written in place.
struct Tree {
    uint8_t* image = nullptr;
    uint32_t size = 0;
    uint32_t table = 0;
    uint32_t lists = 0;
    const BookCheck* check = nullptr;

    bool open(uint8_t* at, uint32_t bytes, const BookCheck* c)
    {
        image = at;
        size = bytes;
        check = c;
        ByteSpan span{image, size};
        table = BYTES_le32(span, PLAYBOOK_GROUPS);
        lists = BYTES_fits(span, table, 2) ? BYTES_le16(span, table) + 1u : 0;
        return lists > ROOTGROUP + 1 && c != nullptr && c->lists == lists;
    }
    // Where group g's list starts (its count), 0 when there is no such group.
    uint32_t at(uint32_t group) const
    {
        if (group + 1 >= lists) return 0;
        return BYTES_le32(ByteSpan{image, size}, table + 4 + 4 * (group + 1));
    }
    uint32_t count(uint32_t group) const { return BYTES_le16(ByteSpan{image, size}, at(group)); }
    // The items a group may hold: its own and the room the book leaves after them.
    uint32_t capacity(uint32_t group) const { return count(group) + check->room[group + 1]; }
    uint8_t* item(uint32_t group, uint32_t i) const { return image + at(group) + 4 + 4 * i; }
    void setcount(uint32_t group, uint32_t n) const { BYTES_putle16(image + at(group), n); }
};

struct Custom {
    const uint8_t* nodes;
    const uint8_t* entries;
    uint8_t base;
    uint8_t count;
};

void filtertree(const Tree& tree, const Custom& p, uint32_t row, uint32_t index, int32_t depth)
{
    if (tree.at(row) == 0 || index >= p.count) return;
    uint32_t c = tree.count(row);
    uint32_t n = p.nodes[2 * index], first = p.nodes[2 * index + 1];
    n = std::min<uint32_t>(n, PROF_ENTRIES - std::min<uint32_t>(first, PROF_ENTRIES));
    if (depth == TREEDEPTH) {
        // A custom set may have grown past its stock set: only the set's own
        // places are written.
        if (n > c) {
            APP_report("PROF_filtertree - CUSTOM SET OF %u PLAYS CUT TO %u\n", n, c);
            n = c;
        }
        for (uint32_t i = 0; i < n; i++) {
            uint8_t* child = tree.item(row, i);
            child[1] = p.entries[2 * (first + i)];
            BYTES_putle16(child + 2, p.entries[2 * (first + i) + 1]);
        }
        tree.setcount(row, n);
        return;
    }
    uint32_t total = c;
    for (uint32_t k = 0; k < c; k++) {
        uint8_t* child = tree.item(row, k);
        child[0] = 0;
        for (uint32_t e = first; e < first + n; e++) {
            if (p.entries[2 * e] != child[1]) continue;
            child[0] = 1;
            int32_t next = int32_t(p.entries[2 * e + 1]) - p.base;
            if (next >= 0) filtertree(tree, p, BYTES_le16(child + 2), static_cast<uint32_t>(next), depth + 1);
            break;
        }
    }
    if (depth == 0 && c > 0) {
        // The last family stays, and the place past it for the user's formation
        // when the book leaves room for one.
        tree.item(row, c - 1)[0] = 1;
        if (tree.capacity(row) > c) {
            tree.item(row, c)[0] = 1;
            total = c + 1;
        }
    }
    uint32_t kept = 0;
    for (uint32_t k = 0; k < total; k++) {
        if (tree.item(row, k)[0] == 0) continue;
        if (kept != k) std::memcpy(tree.item(row, kept), tree.item(row, k), 4);
        kept++;
    }
    // The hidden place is kept but not counted.
    tree.setcount(row, total > c ? kept - 1 : kept);
}

bool hasname(const uint8_t* play)
{
    return std::strncmp(reinterpret_cast<const char*>(play + PROF_PLAYNAMEAT), "EMPTY", PROF_PLAYNAMEBYTES) != 0;
}

void buildslot(int32_t side, int32_t ball, uint32_t slot, const uint8_t* play)
{
    EDIT_buildplayrecord(play, records[side][ball][slot], ball == 0 ? 1 : 0);
    EDIT_buildsummary(play, summaries[side][ball][slot]);
}

// The user's plays as the root's extra family: its formation takes the
// first saved play's formation record, its play list the saved plays.
void addfamily(const Tree& tree, uint32_t formations, uint32_t formationlist, uint16_t remembered,
               const uint32_t* playids, const uint8_t* const* plays, uint32_t used)
{
    uint32_t root = tree.count(ROOTGROUP);
    if (tree.capacity(ROOTGROUP) <= root) return;
    uint32_t n = BYTES_le16(tree.item(ROOTGROUP, root) + 2);
    if (tree.at(n) == 0 || tree.capacity(n) == 0) return;
    const uint8_t* head = tree.item(n, 0);
    uint32_t f = head[1], r = BYTES_le16(head + 2);
    if (tree.at(r) == 0 || tree.capacity(r) == 0 || f >= formations || remembered >= formations) return;
    uint8_t* target = tree.image + formationlist + 4 + FORMATION_BYTES * f;
    const uint8_t* source = tree.image + formationlist + 4 + FORMATION_BYTES * remembered;
    if (target != source) std::memmove(target + 2, source + 2, FORMATION_BYTES - 2);
    uint32_t room = tree.capacity(r), placed = 0;
    for (uint32_t i = 0; i < used && placed < room; i++, placed++) {
        uint8_t* child = tree.item(r, placed);
        child[0] = 0;
        child[1] = plays[i][0];
        BYTES_putle16(child + 2, playids[i]);
    }
    if (placed < used) APP_report("PROF_applyplaybook - %u SAVED PLAYS CUT TO %u\n", used, placed);
    tree.setcount(r, placed);
    tree.setcount(ROOTGROUP, root + 1);
}

} // namespace

void PROF_applyplaybook(uint8_t bookid, int32_t offence, uint8_t* image)
{
    if (bookid > 1 || image == nullptr) return;
    if (GAME_state.kind == GAMEKIND_PRACTICE && (GAME_state.practiceeditor == 1 || GAME_state.practiceeditor == 2))
        return;
    const InGameTeam& team = GAME_teams[bookid];
    const UserProfile* p = (team.profileflags & 1) ? PROF_get(team.profileslot) : nullptr;
    if (p == nullptr || GAME_state.style == STYLE_ARCADE) return;
    PlaybookSlot& slot = PLAY_books.slots[offence ? 0 : 1];
    if (slot.image != image || slot.groups.data != nullptr) return;
    Tree tree;
    if (!tree.open(image, slot.used, &slot.check)) return;

    if (p->bytes[PROF_CUSTOMFLAGAT] && offence) {
        Custom custom{p->bytes + PROF_NODESAT, p->bytes + PROF_ENTRIESAT, p->bytes[PROF_CUSTOMBASEAT],
                      p->bytes[PROF_CUSTOMCOUNTAT]};
        filtertree(tree, custom, ROOTGROUP, 0, 0);
    }

    ByteSpan span{image, slot.used};
    const uint32_t playcount = BYTES_le32(span, BYTES_le32(span, PLAYBOOK_PLAYS));
    const uint32_t stringcount = BYTES_le32(span, BYTES_le32(span, PLAYBOOK_STRINGS));
    const uint32_t formationlist = BYTES_le32(span, PLAYBOOK_FORMATIONS);
    const uint32_t formations = BYTES_le16(span, formationlist);
    if (playcount < PROF_SAVEDPLAYS || stringcount < PROF_SAVEDPLAYS) return;
    const int32_t ball = offence ? 0 : 1;
    uint32_t playids[PROF_SAVEDPLAYS];
    const uint8_t* plays[PROF_SAVEDPLAYS];
    uint32_t used = 0;
    uint16_t remembered = 0;
    for (uint32_t i = 0; i < PROF_SAVEDPLAYS; i++) {
        const uint8_t* play = PROF_playof(p, ball, static_cast<int32_t>(i));
        if (!hasname(play)) continue;
        const uint32_t k = playcount - PROF_SAVEDPLAYS + i;
        const uint32_t name = stringcount - PROF_SAVEDPLAYS + i;
        uint16_t word = BYTES_le16(play);
        if (offence && (word & PROF_PASSPLAY)) buildslot(bookid, ball, i, play);
        uint8_t* record = records[bookid][ball][i];
        BYTES_putle16(record, name);
        slot.saved.records[i] = {record, RECORDBYTES};
        slot.saved.summaries[i] = {summaries[bookid][ball][i], PLAYSUMMARY_BYTES};
        slot.saved.names[i] = reinterpret_cast<const char*>(play + PROF_PLAYNAMEAT);
        if (used == 0) remembered = word & 0x1FFF;
        playids[used] = k;
        plays[used++] = play;
    }
    if (used > 0) addfamily(tree, formations, formationlist, remembered, playids, plays, used);
}

void PROF_buildplays()
{
    for (int32_t side = 0; side < 2; side++) {
        const InGameTeam& team = GAME_teams[side];
        const UserProfile* p = (team.profileflags & 1) ? PROF_get(team.profileslot) : nullptr;
        if (p == nullptr) continue;
        for (int32_t ball = 0; ball < 2; ball++)
            for (uint32_t i = 0; i < PROF_SAVEDPLAYS; i++) {
                const uint8_t* play = PROF_playof(p, ball, static_cast<int32_t>(i));
                if (hasname(play)) buildslot(side, ball, i, play);
            }
    }
}
