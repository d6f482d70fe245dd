// The editor's steps on the play being designed: the choice and the
// variant stepped, the assignment lines, and the play rebuilt into the edit
// record that both team records call.
#include "game/state.h"
#include "game/team.h"
#include "platform/bytes.h"
#include "plays/editor.h"
#include "plays/records.h"

#include <cstdio>
#include <cstring>

// State shared by the steps and the panel on the field. A step changes the choice or variant bytes
// in EDIT_practicestate->slot, EDIT_showassignment turns them into the texts held here, and
// EDIT_applyedit builds the playable record from the same bytes. The usual order is therefore
// step, show, apply, and a step alone changes neither the panel's texts nor the play on the field.
EditorPanel EDIT_panel = {};
int32_t EDIT_cameraview = 0;
uint8_t EDIT_receivers[5] = {};

namespace {

// Both teams' currentplay point into this buffer after EDIT_applyedit, so it has to outlive the
// call and is overwritten by the next one.
uint8_t editrecord[EDIT_RECORDBYTES];
int32_t currentclass = 0;

uint8_t* slotof()
{
    return EDIT_practicestate != nullptr ? EDIT_practicestate->slot : nullptr;
}

int32_t carrierof(const uint8_t* slot)
{
    // The byte is read as signed, so 0xFF gives -1 and fails the tests for a carrier of 1 or more.
    return static_cast<int8_t>(slot[3]);
}

uint32_t classof(const uint8_t* slot, int32_t player)
{
    return EDIT_classof(slot[EDIT_CLASSAT], static_cast<uint32_t>(player));
}

// A group whose last variants repeat the same script loses the repeats:
// its count ends after the latest earlier variant with the last script.
void trim(uint32_t group)
{
    const uint32_t count = EDIT_groupvariants(group);
    if (count < 2) return;
    const uint16_t last = EDIT_groupscript(group, count - 1);
    // The test runs before the decrement, so the unsigned index goes from count - 2 down to 0
    // without wrapping. Scripts 4, 7, 7, 7 go from a count of 4 to 3, and the next call makes it
    // 2.
    for (uint32_t j = count - 1; j-- > 0;)
        if (EDIT_groupscript(group, j) == last) {
            EDIT_setgroupvariants(group, static_cast<uint8_t>(j + 1));
            return;
        }
}

bool allowed(const EditedPlay& play, int32_t player, int16_t role)
{
    // A role of 0 or more makes its player the carrier. A pass allows none, and in other plays a
    // second player other than 0 cannot take one while the carrier flag is set.
    if ((play.playtype == EDIT_TYPEPASS || (player != 0 && EDIT_panel.carrier != 0)) && role >= 0) return false;
    return play.playtype != EDIT_TYPERUN || role != EDIT_ROLEROUTE;
}

void settext(char* to, size_t bytes, const char* text)
{
    std::snprintf(to, bytes, "%s", text);
}

} // namespace

uint8_t* EDIT_editrecord()
{
    return editrecord;
}

void EDIT_cyclechoice(int32_t player, int32_t step)
{
    uint8_t* slot = slotof();
    if (slot == nullptr || player < 0 || player > 10) return;
    const EditedPlay& play = *EDIT_practicestate;
    const uint32_t cls = classof(slot, player);
    uint8_t& choice = slot[EDIT_CHOICESAT + player];
    const LibraryItem current = EDIT_choiceitem(cls, choice);
    // The carrier gives up the ball before the list is built. Otherwise the carrier flag would
    // filter out the player's own carrying choices, the current one included.
    if (current.role >= 0 && player == carrierof(slot)) {
        slot[3] = 0;
        EDIT_panel.carrier = 0;
    } else if (player == 0 && carrierof(slot) >= 1) {
        // While another player carries, player 0 has no choice of his own: EDIT_showassignment
        // shows the default line for him.
        return;
    }
    // A choice count is a single byte, so at most 255 items can land in here.
    uint8_t list[256];
    int32_t count = 0, at = -1;
    const uint32_t items = EDIT_choicecount(cls);
    for (uint32_t k = 0; k < items; ++k) {
        if (!allowed(play, player, EDIT_choiceitem(cls, k).role)) continue;
        if (k == choice) at = count;
        list[count++] = static_cast<uint8_t>(k);
    }
    if (count == 0) return;
    // A stored choice that the filter dropped has no place to step from, so the first allowed one
    // is taken and the step is ignored.
    if (at < 0 || count == 1) {
        choice = list[0];
        return;
    }
    // With 4 allowed choices, position 0 and step -1 give (-1 + 4) % 4 = 3, the last one.
    const int32_t moved = ((at + step) % count + count) % count;
    choice = list[moved];
    if (EDIT_choiceitem(cls, choice).role >= 0 && EDIT_panel.carrier == 0 && player != 0) {
        slot[3] = static_cast<uint8_t>(player);
        EDIT_panel.carrier = 1;
    }
}

void EDIT_cyclevariant(int32_t player, int32_t step)
{
    uint8_t* slot = slotof();
    if (slot == nullptr || player < 0 || player > 10) return;
    if (player == 0 && carrierof(slot) >= 1) return;
    const LibraryItem item = EDIT_choiceitem(classof(slot, player), slot[EDIT_CHOICESAT + player]);
    if (item.group >= EDIT_groupcount()) return;
    // Trimming comes before the count is read, so that the wrap below uses the shortened group.
    trim(item.group);
    const int32_t count = EDIT_groupvariants(item.group);
    int32_t variant = slot[EDIT_VARIANTSAT + player] + step;
    // In a group of 3, variant 2 stepped forward gives 3 and wraps to 0, and variant 0 stepped
    // back gives -1 and wraps to 2.
    if (variant >= count) variant = 0;
    if (variant < 0) variant = count - 1;
    slot[EDIT_VARIANTSAT + player] = static_cast<uint8_t>(variant);
}

int32_t EDIT_showassignment(int32_t player, int32_t choice, int32_t variant)
{
    uint8_t* slot = slotof();
    if (slot == nullptr || player < 0 || player > 10) return 0;
    const uint32_t cls = classof(slot, player);
    currentclass = static_cast<int32_t>(cls);
    if (choice < 0 || static_cast<uint32_t>(choice) >= EDIT_choicecount(cls)) return 0;
    LibraryItem item = EDIT_choiceitem(cls, static_cast<uint32_t>(choice));
    // A choice that names no existing group is pointed at the last one. The change is written into
    // the loaded library, so later lookups of this choice find it too.
    if (item.group >= EDIT_groupcount()) {
        item.group = static_cast<uint16_t>(EDIT_groupcount() - 1);
        EDIT_setchoicegroup(cls, static_cast<uint32_t>(choice), item.group);
    }
    const int32_t variants = EDIT_groupvariants(item.group);
    // The limit applies to the text shown. The number stored in the slot is left alone, and
    // EDIT_cyclevariant corrects that one.
    if (variant > variants - 1) variant = variants - 1;
    if (variant < 0) variant = 0;
    EditorPanel& panel = EDIT_panel;
    const int32_t carrier = carrierof(slot);
    if (player == 0 && carrier >= 1 && carrier <= 10) {
        settext(panel.assignment, sizeof panel.assignment, "QB DEFAULTED TO");
        // The default line is built from the carrier's own choice and variant, not from the
        // arguments passed in.
        const LibraryItem own = EDIT_choiceitem(classof(slot, carrier), slot[EDIT_CHOICESAT + carrier]);
        if (own.group < EDIT_groupcount()) trim(own.group);
        const uint32_t script = EDIT_groupscript(own.group, slot[EDIT_VARIANTSAT + carrier]);
        // A script outside the list, such as the 0xFFFF returned for a bad group or variant, is
        // caught first, and a script without a usable name gives the same text.
        const bool pitch = script >= EDIT_scriptcount() || EDIT_scriptname(script) >= EDIT_namecount();
        settext(panel.script, sizeof panel.script, pitch ? "PITCH" : EDIT_name(EDIT_scriptname(script)));
        std::snprintf(panel.variant, sizeof panel.variant, "%d.", 1);
    } else {
        settext(panel.assignment, sizeof panel.assignment, EDIT_name(EDIT_groupname(item.group)));
        const uint32_t script = EDIT_groupscript(item.group, static_cast<uint32_t>(variant));
        settext(panel.script, sizeof panel.script, EDIT_name(EDIT_scriptname(script)));
        std::snprintf(panel.variant, sizeof panel.variant, "%d.", variant + 1);
    }
    EDIT_refreshpanel();
    return 1;
}

void EDIT_applyedit(int32_t team, int32_t selected)
{
    uint8_t* slot = slotof();
    if (slot == nullptr || (team != 0 && team != 1)) return;
    InGameTeam& record = GAME_teams[team];
    if (record.currentplay.data == nullptr) return;
    EditedPlay& play = *EDIT_practicestate;
    // The low 13 bits keep the formation, and EDIT_FULLPLAY is set on top of them.
    const uint16_t word = static_cast<uint16_t>((record.currentformation & 0x1FFF) | EDIT_FULLPLAY);
    BYTES_putle16(slot, word);
    slot[2] = static_cast<uint8_t>(record.currentformation);
    play.edited = play.changed = 1;
    // This must be read before the clearing below: after an earlier edit currentplay already
    // points at editrecord, and the called word would be lost.
    const uint16_t called = BYTES_le16(record.currentplay, PLAYREC_WORD);
    std::memset(editrecord, 0, PLAYREC_SCRIPT);
    BYTES_putle16(editrecord + PLAYREC_WORD, called);
    EDIT_appendscripts(slot, editrecord);
    for (InGameTeam& t : GAME_teams)
        t.currentplay = {editrecord, EDIT_RECORDBYTES};
    const int32_t side = play.offensive != 0 ? 1 : 0;
    PLAY_hideart(side);
    PLAY_showart(side, selected);
    if (team == 0 && play.playtype == EDIT_TYPEPASS) {
        BYTES_putle16(editrecord + PLAYREC_WORD, BYTES_le16(slot));
        slot[1] |= 0x20;
        EDIT_matchreceivers(slot, editrecord);
        // The low 5 bits are kept and the top 3 become 101, so 0x5F turns into 0xBF. The receivers
        // are then matched again with the new flags in place.
        editrecord[PLAYREC_FLAGS] = static_cast<uint8_t>((editrecord[PLAYREC_FLAGS] & 0x1F) | 0xA0);
        EDIT_matchreceivers(slot, editrecord);
        for (int32_t n = 0; n < 5; ++n)
            EDIT_receivers[n] = editrecord[PLAYREC_RECEIVERS + n] & 0x0F;
    }
    if (selected >= 0 && selected <= 10) currentclass = static_cast<int32_t>(classof(slot, selected));
}
