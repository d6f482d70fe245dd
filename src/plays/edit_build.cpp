// Saved plays built into play records, summaries and receiver tables, a
// custom pass play's receivers matched to the book, and the converted play
// the game runs.
#include "game/records/state.h"
#include "game/state.h"
#include "onfield/assign.h"
#include "platform/bytes.h"
#include "platform/report.h"
#include "plays/editor.h"
#include "plays/playbook.h"
#include "plays/records.h"

#include <cstring>

namespace {

// Turns a saved play slot into the byte records that the game and the diagrams read.
// EDIT_selectedscript resolves a player's choice to a library script, and the check, the record
// and the summary build on it. EDIT_convertplay builds the record in one shared buffer, matches a
// pass play's receivers to the book, reports a hash and returns the buffer. With no scripts
// loaded, EDIT_buildplayrecord changes the play word alone and EDIT_buildsummary changes nothing.
constexpr uint32_t RECEIVERS = 5;
constexpr uint8_t IDLE_LAST = 0x80; // an empty script: one idle entry
constexpr uint8_t ELIGIBLE = 0xF0, KEPT = 0x30;

// EDIT_convertplay returns this buffer itself, so each call overwrites the play given out by the
// one before.
uint8_t sharedplay[EDIT_RECORDBYTES];

int32_t carrierof(const uint8_t* slot)
{
    return static_cast<int8_t>(slot[3]);
}

LibraryItem itemof(const uint8_t* slot, int32_t player)
{
    return EDIT_choiceitem(EDIT_classof(slot[EDIT_CLASSAT], static_cast<uint32_t>(player)),
                           slot[EDIT_CHOICESAT + player]);
}

// Walks the eleven scripts, each ending at an entry with the top bit set, and skips argument bytes
// by opcode. The result never passes the record's size, even if an end mark is absent.
uint32_t recordlength(const uint8_t* record)
{
    uint32_t at = PLAYREC_SCRIPT;
    for (int32_t p = 0; p < 11; ++p)
        for (;;) {
            if (at >= EDIT_RECORDBYTES) return EDIT_RECORDBYTES;
            const uint8_t byte = record[at++];
            const uint8_t op = byte & 0x7F;
            at += op < ASGN_OPCODES ? ASGN_table.argcount[op] : 0;
            if ((byte & 0x80) != 0) break;
        }
    return at < EDIT_RECORDBYTES ? at : EDIT_RECORDBYTES;
}

uint32_t fnv32(const uint8_t* bytes, uint32_t n)
{
    uint32_t value = 2166136261u;
    for (uint32_t i = 0; i < n; ++i) {
        value ^= bytes[i];
        value *= 16777619u;
    }
    return value;
}

} // namespace

uint32_t EDIT_selectedscript(const uint8_t* slot, int32_t player)
{
    const int32_t carrier = carrierof(slot);
    // Player 0 takes over the carrier's choice and variant: with carrier 4 it gets the same script
    // as player 4. Without a carrier it uses its own.
    const int32_t q = player == 0 && carrier >= 1 && carrier <= 10 ? carrier : player;
    const LibraryItem item = itemof(slot, q);
    const uint16_t script = EDIT_groupscript(item.group, slot[EDIT_VARIANTSAT + q]);
    return script < EDIT_scriptcount() ? script : 0xFFFF;
}

bool EDIT_checkslot(const uint8_t* slot)
{
    const int32_t carrier = carrierof(slot);
    // The class row is tested before the loop, which looks the class up and stops at the first
    // failure.
    bool ok = carrier >= -1 && carrier <= 10 && slot[EDIT_CLASSAT] < EDIT_classrows();
    for (int32_t p = 0; ok && p < 11; ++p) {
        const uint32_t script = EDIT_selectedscript(slot, p);
        ok = script != 0xFFFF && EDIT_scriptname(script) < EDIT_namecount();
    }
    if (!ok)
        APP_report("EDIT_checkslot - SAVED PLAY %.11s BROKEN\n", reinterpret_cast<const char*>(slot + EDIT_NAMEAT));
    return ok;
}

uint32_t EDIT_appendscripts(const uint8_t* slot, uint8_t* record)
{
    uint32_t at = PLAYREC_SCRIPT, receivers = 0;
    std::memset(record + PLAYREC_RECEIVERS, 0, RECEIVERS);
    for (int32_t p = 0; p < 11; ++p) {
        const uint32_t script = EDIT_selectedscript(slot, p);
        const ByteSpan bytes = script != 0xFFFF ? EDIT_scriptbytes(script) : ByteSpan{};
        // Eleven scripts of ten entries fit; anything else is refused
        // rather than written past the buffer.
        const size_t room = EDIT_RECORDBYTES - at - static_cast<size_t>(10 - p);
        // room holds back one byte for each later player, seven when p is 3, so that their idle
        // entries still fit after a long script.
        if (bytes.size == 0 || bytes.size > room) {
            if (bytes.size != 0) APP_report("EDIT_appendscripts - NO ROOM FOR SCRIPT %u\n", script);
            record[at++] = IDLE_LAST;
        } else {
            std::memcpy(record + at, bytes.data, bytes.size);
            at += static_cast<uint32_t>(bytes.size);
        }
        // Receivers are listed in player order, up to five: player 6 is stored as 0xF6, and 0
        // marks an unused place. Player 0 is never listed.
        if (p != 0 && itemof(slot, p).role == EDIT_ROLEROUTE && receivers < RECEIVERS)
            record[PLAYREC_RECEIVERS + receivers++] = static_cast<uint8_t>(p | ELIGIBLE);
    }
    return at;
}

uint8_t* EDIT_buildplayrecord(const uint8_t* slot, uint8_t* buffer, int32_t offence)
{
    // Outside the game start's build the library is not loaded: a record
    // built then keeps its scripts and only takes the slot's play word.
    if (EDIT_scriptcount() == 0) {
        buffer[2] = slot[0];
        buffer[3] = static_cast<uint8_t>((buffer[3] & 0x80) | (slot[1] & 0x7F));
        return buffer;
    }
    std::memset(buffer, 0, EDIT_RECORDBYTES);
    buffer[2] = slot[0];
    buffer[3] = slot[1];
    if (!EDIT_checkslot(slot)) {
        // Not a full play: nothing is drawn or run from it.
        buffer[3] &= 0x7F;
        for (int32_t p = 0; p < 11; ++p)
            buffer[PLAYREC_SCRIPT + p] = IDLE_LAST;
        return buffer;
    }
    EDIT_appendscripts(slot, buffer);
    if (offence != 0) {
        // The kind in bits 13 and 14 becomes 1, a pass, without a carrier and 2 with one; the low
        // five bits of the byte belong to the formation and are kept.
        if (carrierof(slot) == -1) {
            buffer[3] = static_cast<uint8_t>((buffer[3] & 0x1F) | 0xA0);
        } else {
            buffer[3] = static_cast<uint8_t>((buffer[3] & 0x1F) | 0xC0);
            buffer[PLAYREC_RECEIVERS] = 0;
        }
    }
    buffer[3] |= 0x80;
    return buffer;
}

void EDIT_buildsummary(const uint8_t* slot, uint8_t* summary)
{
    if (EDIT_scriptcount() == 0) return;
    std::memset(summary, 0, PLAYSUMMARY_BYTES);
    if (!EDIT_checkslot(slot)) {
        std::memset(summary, 0xFF, 11);
        return;
    }
    for (int32_t p = 0; p < 11; ++p)
        summary[p] = EDIT_scriptglyph(EDIT_selectedscript(slot, p));
    const int32_t carrier = carrierof(slot);
    if (carrier >= 0) {
        summary[11] = static_cast<uint8_t>(carrier | 0x80);
        // Player 0 shares the carrier's script, so the same route glyph would show twice.
        if (carrier != 0) summary[0] = 0xFF;
    }
}

// Has to follow EDIT_buildsummary, which clears the summary; byte 11 then holds the count 5 in
// place of any carrier. A place of 0xF6 becomes 0x6FFF and an empty one 0x7FFF, slot 7, which the
// diagram reads as no receiver.
void EDIT_buildreceivertable(const uint8_t* record, uint8_t* summary)
{
    static constexpr uint32_t ORDER[RECEIVERS] = {3, 0, 1, 2, 4};
    summary[11] = 5;
    summary[12] = 0x1F;
    for (uint32_t n = 0; n < RECEIVERS; ++n) {
        const uint8_t place = record[PLAYREC_RECEIVERS + ORDER[n]];
        const uint16_t code = (place & 0xF0) != 0 ? static_cast<uint16_t>(((place & 0x0F) << 12) | 0x0FFF) : 0x7FFF;
        BYTES_putle16(summary + 13 + 2 * n, code);
    }
    summary[0] = 0xFF;
}

void EDIT_matchreceivers(const uint8_t*, uint8_t* record)
{
    const int32_t book = GAME_play.offence;
    if (book != 0 && book != 1) return;
    const uint32_t formation = BYTES_le16(record + PLAYREC_WORD) & 0x1FFF;
    const uint32_t plays = PLAY_playcount(book);
    int32_t reference = -1;
    uint32_t remembered = 0;
    bool anypass = false;
    // The first pass play with the record's formation ends the search. Failing that, a pass play
    // of another formation serves, and without any pass play the record is left as it was.
    for (uint32_t i = 0; i < plays && reference < 0; ++i) {
        const uint16_t word = PLAY_playword(PLAY_getplay(book, static_cast<int32_t>(i)));
        if (((word >> 13) & 3) != 1) continue;
        anypass = true;
        if ((word & 0x1FFFu) == formation)
            reference = static_cast<int32_t>(i);
        else if (remembered == 0)
            remembered = i;
    }
    if (reference < 0) {
        if (!anypass) return;
        reference = static_cast<int32_t>(remembered);
    }
    const ByteSpan play = PLAY_getplay(book, reference);
    // The record's own receivers are noted before the second loop overwrites them. The book then
    // sets the players and their order: if 6 was a receiver, a book slot 6 becomes 0x36, while a
    // slot 4 that was not becomes 0x04.
    bool kept[16] = {};
    for (uint32_t n = 0; n < RECEIVERS; ++n) {
        const uint8_t place = record[PLAYREC_RECEIVERS + n];
        if ((place & 0xF0) != 0) kept[place & 0x0F] = true;
    }
    for (uint32_t n = 0; n < RECEIVERS; ++n) {
        const uint8_t slot = PLAY_receiver(play, n) & 0x0F;
        record[PLAYREC_RECEIVERS + n] = static_cast<uint8_t>(slot | (kept[slot] ? KEPT : 0));
    }
}

uint8_t* EDIT_convertplay(const uint8_t* slot, int32_t defence)
{
    EDIT_buildplayrecord(slot, sharedplay, defence == 0 ? 1 : 0);
    // 0x20 in the high byte is bit 13 of the play word, the low bit of the kind, which is set for
    // a pass. The slot's own word is tested, not the built record's.
    if ((slot[1] & 0x20) != 0) EDIT_matchreceivers(slot, sharedplay);
    char name[EDIT_NAMEBYTES + 1] = {};
    std::memcpy(name, slot + EDIT_NAMEAT, EDIT_NAMEBYTES);
    APP_report("EDITPLAY %s %s %08x\n", defence != 0 ? "defence" : "offence", name,
               fnv32(sharedplay, recordlength(sharedplay)));
    return sharedplay;
}
