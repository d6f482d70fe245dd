// The playbook slots: set-up and release at game start and teardown, the
// background reads of books into the two buffers, the wait with its one
// check of each image, caller-built images and lists, and which books the
// two teams use.
#include "frontend/frontend.h"
#include "game/state.h"
#include "game/team.h"
#include "onfield/playcall.h"
#include "platform/heap.h"
#include "platform/mode.h"
#include "platform/report.h"
#include "plays/diagram.h"
#include "plays/playbook_internal.h"
#include "plays/profile.h"

#include <atomic>

// Takes each slot from a request to a usable book: PLAY_loadbook starts a background read, and
// PLAY_waitbook waits for it, checks the image and, outside FE_mode, passes it to
// PROF_applyplaybook. All state sits in PLAY_books; a slot's readdone is 0 while its read runs,
// and checked and refused then tell whether the image may be used. PLAY_initbooks must come first.
// Before a slot is reloaded, replaced, turned into a view or freed, a read still running is waited
// out.
PlaybookShared PLAY_books;

namespace {

// The archive counts a finished read here in the background, so the value is loaded atomically; a
// plain load could leave PLAY_waitbook looping on an old 0.
int32_t readcounter(PlaybookSlot& slot)
{
    return std::atomic_ref<int32_t>(slot.readdone).load();
}

void setcounter(PlaybookSlot& slot, int32_t value)
{
    std::atomic_ref<int32_t>(slot.readdone).store(value);
}

void refuse(PlaybookSlot& slot)
{
    // Marked checked as well, so that PLAY_waitbook does not check the bytes again; the cleared
    // check leaves PLAY_grouproom answering 0.
    slot.refused = true;
    slot.checked = true;
    slot.check = {};
}

// The archive forgets the slot's buffer as the entry's memory, unless the
// other slot reads the same entry into its own.
void forgetentry(int32_t index)
{
    PlaybookSlot& slot = PLAY_books.slots[index];
    // A caller's image has no entry, and a view has nothing of its own in the archive.
    if (slot.entry < 0 || slot.viewof >= 0) return;
    const PlaybookSlot& other = PLAY_books.slots[index ^ 1];
    if (other.entry != slot.entry || other.viewof >= 0) ARC_release(PLAY_books.archive, slot.entry);
}

bool badslot(int32_t slot, const char* who)
{
    if (slot == 0 || slot == 1) return false;
    APP_report("%s - BAD SLOT %d\n", who, slot);
    return true;
}

} // namespace

void PLAY_initbooks(uint32_t offencebytes, uint32_t defencebytes, ArchiveHandle archive, int32_t coachentry,
                    int32_t glyphentry)
{
    // A second set-up frees the first one's buffers, since the reset below would lose their
    // pointers.
    if (PLAY_books.active) PLAY_freebooks();
    PLAY_books = {};
    const uint32_t sizes[2] = {offencebytes, defencebytes};
    for (int32_t i = 0; i < 2; ++i) {
        PlaybookSlot& slot = PLAY_books.slots[i];
        slot.image = static_cast<uint8_t*>(MEM_alloc(0, sizes[i]));
        // With no buffer the size stays 0, so PLAY_loadbook refuses whatever entry is asked for.
        slot.size = slot.image != nullptr ? sizes[i] : 0;
        slot.owned = slot.image != nullptr;
        setcounter(slot, 0);
    }
    PLAY_books.archive = archive;
    PLAY_books.coachentry = coachentry;
    PLAY_books.glyphentry = glyphentry;
    if (const uint8_t* coach = ARC_getentry(archive, coachentry))
        PLAY_books.coach = {coach, ARC_entrysize(archive, coachentry)};
    if (const uint8_t* glyphs = ARC_getentry(archive, glyphentry)) {
        ByteSpan entry = {glyphs, ARC_entrysize(archive, glyphentry)};
        // An entry that fails leaves the span empty, and PLAY_diagramglyph then answers empty for
        // every glyph.
        if (PLAY_checkglyphs(entry)) PLAY_books.glyphs = entry;
    }
    // Set before CAI_init, because PLAY_coachblock answers the block only while the books are
    // active.
    PLAY_books.active = true;
    CAI_init();
    PLAY_setdiagramsymbols(1);
}

void PLAY_freebooks()
{
    if (!PLAY_books.active) return;
    // A read still going into a buffer must end before the buffer goes.
    ARC_waitreads(0);
    for (int32_t i = 0; i < 2; ++i)
        forgetentry(i);
    // An image put in by PLAY_replacebook is not owned and stays with its caller.
    for (PlaybookSlot& slot : PLAY_books.slots)
        if (slot.owned) MEM_free(0, slot.image);
    ARC_release(PLAY_books.archive, PLAY_books.glyphentry);
    ARC_release(PLAY_books.archive, PLAY_books.coachentry);
    PLAY_books = {};
    CAI_init();
}

int32_t PLAY_booksactive()
{
    return PLAY_books.active ? 1 : 0;
}

void PLAY_loadbook(int32_t index, int32_t entry, uint32_t groups, uint8_t bookid)
{
    if (badslot(index, "PLAY_loadbook") || !PLAY_books.active) return;
    PlaybookSlot& slot = PLAY_books.slots[index];
    if (groups != 0) APP_report("PLAY_loadbook - GROUP WORD %u IGNORED\n", groups);
    // A new read never goes into a buffer an earlier one may still fill.
    if (slot.entry >= 0 && readcounter(slot) == 0) ARC_waitreads(0);
    // The id counts as well as the entry: profile changes are applied to the image under one id,
    // so the same entry for the other team is read afresh.
    if (slot.viewof < 0 && entry == slot.entry && bookid == slot.bookid) return;

    forgetentry(index);
    slot.entry = entry;
    slot.bookid = bookid;
    slot.viewof = -1;
    slot.groups = {};
    slot.saved = {};
    slot.checked = false;
    slot.refused = false;
    slot.reported = false;
    slot.used = 0;
    // Zeroed before the read is queued; done afterwards, it could wipe out the count of a read
    // that had already ended.
    setcounter(slot, 0);
    const uint32_t size = ARC_entrysize(PLAY_books.archive, entry);
    if (size == 0 || size > slot.size || slot.image == nullptr) {
        APP_report("PLAY_loadbook - ENTRY %d OF %u BYTES DOES NOT FIT SLOT %d\n", entry, size, index);
        if (slot.image != nullptr) ARC_refused(PLAY_books.archive, entry);
        refuse(slot);
        // No read was queued, so the count is set by hand or PLAY_waitbook would look for one.
        setcounter(slot, 1);
        return;
    }
    // Only the entry's own bytes belong to the book: 15000 bytes in an 18000-byte buffer are
    // checked and served as 15000.
    slot.used = size;
    ARC_setreadnotify(ARC_NOTIFYADD, &slot.readdone);
    if (!ARC_readasync(PLAY_books.archive, entry, slot.image)) {
        ARC_setreadnotify(ARC_NOTIFYNONE, nullptr);
        APP_report("PLAY_loadbook - ENTRY %d COULD NOT BE READ\n", entry);
        refuse(slot);
        setcounter(slot, 1);
    }
}

void PLAY_waitbook(int32_t index)
{
    if (badslot(index, "PLAY_waitbook")) return;
    PlaybookSlot& slot = PLAY_books.slots[index];
    if (slot.entry < 0 && readcounter(slot) == 0) return; // nothing read yet
    while (readcounter(slot) == 0) {
        if (ARC_waitreads(1) == 0) {
            // No read is pending: one that ended has counted by now.
            if (readcounter(slot) != 0) break;
            APP_report("PLAY_waitbook - READ OF ENTRY %d NEVER ENDED\n", slot.entry);
            refuse(slot);
            setcounter(slot, 1);
            return;
        }
        ARC_waitreads(0);
    }
    if (slot.checked) return;
    // Set before PROF_applyplaybook runs, so an accessor called from there returns from this wait
    // at once.
    slot.checked = true;
    if (!PLAY_checkbook({slot.image, slot.used}, &slot.check)) {
        // A book from the archive is damaged data: the game cannot be played
        // without it.
        ARC_refused(PLAY_books.archive, slot.entry);
        refuse(slot);
        return;
    }
    // Runs only on an image that passed, once per load; the second argument is 1 for slot 0 and 0
    // for slot 1, as in PLAY_loaddefaultaudibles.
    if (GAME_moderecord.mode != FE_mode) PROF_applyplaybook(slot.bookid, index == 0 ? 1 : 0, slot.image);
}

uint8_t* PLAY_replacebook(uint8_t* image, uint32_t size, int32_t index, bool freeold)
{
    if (badslot(index, "PLAY_replacebook")) return nullptr;
    PlaybookSlot& slot = PLAY_books.slots[index];
    if (slot.entry >= 0 && readcounter(slot) == 0) ARC_waitreads(0);
    forgetentry(index);
    uint8_t* previous = slot.image;
    // Only a buffer the slot owns is freed; otherwise its pointer goes back to the caller, who
    // then has charge of it.
    if (freeold && slot.owned && previous != nullptr) {
        MEM_free(0, previous);
        previous = nullptr;
    }
    slot.image = image;
    slot.size = size;
    slot.used = size;
    slot.owned = false;
    slot.entry = -1;
    slot.viewof = -1;
    slot.groups = {};
    slot.saved = {};
    slot.checked = false;
    slot.refused = false;
    slot.reported = false;
    setcounter(slot, 1);
    // Checked now: an image has no read to wait for.
    slot.checked = true;
    // A null image fails here too and leaves the slot refused.
    if (!PLAY_checkbook({image, size}, &slot.check)) refuse(slot);
    return previous;
}

void PLAY_viewbook(int32_t index, int32_t from)
{
    if (badslot(index, "PLAY_viewbook") || badslot(from, "PLAY_viewbook") || index == from) return;
    PLAY_waitbook(from);
    PlaybookSlot& slot = PLAY_books.slots[index];
    if (slot.entry >= 0 && readcounter(slot) == 0) ARC_waitreads(0);
    forgetentry(index);
    // The slot's own image pointer and size are kept, so a later PLAY_loadbook can read into that
    // buffer again.
    slot.entry = -1;
    slot.viewof = from;
    slot.groups = {};
    slot.checked = true;
    slot.refused = false;
    slot.reported = false;
    setcounter(slot, 1);
}

int32_t PLAY_bookentry(int32_t slot)
{
    return slot == 0 || slot == 1 ? PLAY_books.slots[slot].entry : -1;
}

bool PLAY_bookrefused(int32_t index)
{
    PlaybookSlot* slot = PLAY_readyslot(index);
    // Also true for a bad slot, for one nothing was read into and while the books are inactive.
    return slot == nullptr || PLAY_imageof(*slot).data == nullptr;
}

// ---- the teams' books ---------------------------------------------------------

void PLAY_chooseteamplaybooks()
{
    const bool arcade = GAME_state.style == 1;
    for (InGameTeam& team : GAME_teams) {
        int32_t offence = team.info[109];
        // The override's low byte is the book number, so 0x105 picks book 5; -1 means no override.
        if (team.bookteam != -1) offence = team.bookteam & 0xFF;
        if (offence >= PLAY_BOOKS) {
            APP_report("PLAY_chooseteamplaybooks - OFFENSIVE BOOK %d\n", offence);
            offence = 0;
        }
        int32_t defence = team.info[110];
        if (defence >= (arcade ? PLAY_DEFENCEBOOKCOUNT - 1 : PLAY_DEFENCEBOOKCOUNT)) {
            APP_report("PLAY_chooseteamplaybooks - DEFENSIVE BOOK %d\n", defence);
            defence = 0;
        }
        // The entry ranges touch, which is why the numbers are limited above: book 30 gives 72 +
        // 30 = 102, but 31 would give 103, the first defensive book.
        team.offencebook = static_cast<uint32_t>((arcade ? PLAY_ARCADEOFFENCE : PLAY_OFFENCEBOOKS) + offence);
        team.defencebook = static_cast<uint32_t>((arcade ? PLAY_ARCADEDEFENCE : PLAY_DEFENCEBOOKS) + defence);
        team.offencegroups = 0;
        team.defencegroups = 0;
    }
}

void PLAY_loadteamoffense(int32_t team)
{
    if (team != 0 && team != 1) return;
    const InGameTeam& t = GAME_teams[team];
    // The team number serves as the book id, which tells the two teams apart when they use the
    // same entry.
    PLAY_loadbook(0, static_cast<int32_t>(t.offencebook), t.offencegroups, static_cast<uint8_t>(team));
}

void PLAY_loadteamdefense(int32_t team)
{
    if (team != 0 && team != 1) return;
    const InGameTeam& t = GAME_teams[team];
    PLAY_loadbook(1, static_cast<int32_t>(t.defencebook), t.defencegroups, static_cast<uint8_t>(team));
}
