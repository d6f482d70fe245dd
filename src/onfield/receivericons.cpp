// The receiver icons: the button glyph over each receiver while the
// quarterback chooses, or the single pointer over the picked receiver, and
// the glyphs of the offence's controller.
#include "game/state.h"
#include "game/team.h"
#include "graphics/object.h"
#include "graphics/sprite.h"
#include "input/keymap.h"
#include "onfield/actor.h"
#include "onfield/markers.h"
#include "onfield/play.h"
#include "onfield/playcall.h"
#include "onfield/usercontrol.h"
#include "plays/records.h"

namespace {

constexpr int32_t SPECIALCALL = 9;
constexpr int32_t ICONHEIGHT = 0x280000; // 2.5 yards above the receiver's feet
constexpr uint32_t POINTERICON = 1;
// Marks a place with no drawable button: USER_showreceivericons leaves its icon unshown, and
// PLAY_setreceiverbutton gets -1 for it.
constexpr uint8_t NOGLYPH = 0xFF;
// Keyboard and mouse: the glyphs and button numbers of the five receivers.
constexpr uint16_t FIXEDGLYPHS[USER_ICONS] = {256, 257, 258, 260, 261};
constexpr uint8_t FIXEDBUTTONS[USER_ICONS] = {0, 1, 2, 4, 5};
constexpr uint32_t GLYPHTABLE = 9; // glyphs 256..264 by button number

// Chooses between the one pointer and the five glyphs. Call kind 9 keeps the five glyphs even when
// the setting is on.
bool singletarget()
{
    return USER_state.singletarget == 1 && GAME_play.callkind != SPECIALCALL;
}

// Null for an empty place: a slot of 11 or more never reaches ACT_lookup, so callers must test the
// result.
ActorRecord* receiver(uint32_t icon)
{
    const uint8_t slot = USER_markers.iconslots[icon];
    return slot < 11 ? ACT_lookup(GAME_play.offence, slot) : nullptr;
}

// The passer the picked receiver is measured from.
ActorRecord* passer()
{
    if (ONF_play.carrier != nullptr) return ONF_play.carrier;
    return ACT_lookup(GAME_play.offence, 0);
}

void follow(DisplayObject* icon, const ActorRecord* player)
{
    icon->x = player->figure->x;
    icon->y = player->figure->y;
    icon->z = player->figure->z + ICONHEIGHT;
}

} // namespace

// PLAY_RECEIVERICONS makes repeat calls return at once until USER_removereceivericons clears it.
// The glyphs shown depend on iconbuttons, which USER_receiverbuttons fills, so that must have run
// for the current controller.
void USER_showreceivericons()
{
    if (USER_handsoff() || (GAME_play.flags & PLAY_RECEIVERICONS) != 0) return;
    // A new throw's choice: the receiver button an earlier play's throw used
    // would keep the quarterback's buttons from throwing again.
    USER_state.receiverbuttons = 0;
    UserMarkers& m = USER_markers;
    bool onebutton = false;
    if ((GAME_play.flags & PLAY_HUMANOFFENCE) != 0) {
        USER_findteamcontrollers();
        const uint8_t* flag = USER_controllerflag(CAI_offencecontroller & 0x3F);
        onebutton = CAI_offencecontroller != 0 && flag != nullptr && *flag == 1;
    }
    const ByteSpan play = GAME_teams[GAME_play.offence & 1].currentplay;
    for (uint32_t place = 0; place < USER_ICONS; ++place) {
        const uint8_t byte = PLAY_receiver(play, place);
        // The low four bits are the field slot and the high four must not be zero: 0x23 gives slot
        // 3, while 0x03 and 0x2C (slot 12) give USER_NONE. The slot is stored before any skip
        // below because receiver() reads it here and on later frames.
        m.iconslots[place] = ((byte & 0xF0) != 0 && (byte & 0x0F) < 11) ? (byte & 0x0F) : USER_NONE;
        DisplayObject* icon = m.icons[place];
        const ActorRecord* player = receiver(place);
        if (icon == nullptr || player == nullptr) continue;
        if (singletarget()) continue;
        // Before the snap a hidden figure still gets its icon; afterwards only a visible one does.
        const bool eligible = (player->figure->flags & OBJ_VISIBLE) != 0 || (GAME_play.flags & PLAY_PRESNAP) != 0;
        if (!onebutton && eligible && m.iconbuttons[place] != NOGLYPH) {
            follow(icon, player);
            OBJ_show(icon);
        }
    }
    if (singletarget()) {
        if (ActorRecord* from = passer()) USER_pickreceiver(from);
        // The pointer is not placed here; USER_iconframe moves it over the picked receiver.
        if (m.icons[POINTERICON] != nullptr) OBJ_show(m.icons[POINTERICON]);
    }
    GAME_play.flags |= PLAY_RECEIVERICONS;
}

// Clearing the flag also stops USER_iconframe from moving icons. The value is handed back
// unchanged.
int32_t USER_removereceivericons(int32_t value)
{
    UserMarkers& m = USER_markers;
    for (DisplayObject* icon : m.icons)
        if (icon != nullptr) OBJ_hide(icon);
    m.namelabelsmade = 0;
    GAME_play.flags &= ~PLAY_RECEIVERICONS;
    return value;
}

void USER_iconframe(DisplayObject* icon)
{
    if ((GAME_play.flags & PLAY_RECEIVERICONS) == 0) return;
    const UserMarkers& m = USER_markers;
    uint32_t index = USER_ICONS;
    for (uint32_t k = 0; k < USER_ICONS; ++k)
        if (m.icons[k] == icon) index = k;
    if (index == USER_ICONS) return;
    if (singletarget()) {
        if (index != POINTERICON) return;
        // The pick is renewed only while someone holds the ball; after that the pointer stays with
        // the last receiver picked.
        if (ONF_play.carrier != nullptr) USER_pickreceiver(ONF_play.carrier);
        const ActorRecord* picked = USER_state.picked < 11 ? ACT_lookup(GAME_play.offence, USER_state.picked) : nullptr;
        if (picked != nullptr) follow(icon, picked);
        return;
    }
    if (const ActorRecord* player = receiver(index)) follow(icon, player);
}

// Works out each receiver's button, then stores it for the icons, sets the glyph and passes it to
// the play. With no human controller the earlier values stay.
void USER_receiverbuttons()
{
    USER_findteamcontrollers();
    if (CAI_offencecontroller == 0) return;
    // Zero has to be ruled out first, because 64 also masks to slot 0; 66 gives slot 2.
    const uint32_t slot = static_cast<uint32_t>(CAI_offencecontroller & 0x3F);
    UserMarkers& m = USER_markers;
    // A slot out of range counts as a keyboard, so it never reaches the key map lookups below.
    const uint8_t kind = slot < CTRL_slotcount ? CTRL_getkind(slot) : CTRL_KINDKEYBOARD;
    for (uint32_t i = 0; i < USER_ICONS; ++i) {
        uint16_t glyph = FIXEDGLYPHS[i];
        uint8_t button = FIXEDBUTTONS[i];
        if (kind == CTRL_KINDJOYSTICK || kind == CTRL_KINDGAMEPAD) {
            button = NOGLYPH;
            const KeyMap* map = CTRL_getkeymap(slot, CTRL_MODEFIELD);
            const bool generic = CTRL_joystickmodel(slot) == CTRL_MODELOTHER;
            // The first entry from 8 on that outputs this receiver's button wins. Entry 10 means
            // button 2, except on a generic model, where the entry's own bit is the number.
            for (uint32_t e = 8; map != nullptr && e < CTRL_KEYMAPENTRIES; ++e) {
                const KeyMapEntry& entry = map->entries[e];
                if (entry.section == -1 || (entry.output & USER_RECEIVERBUTTONS[i]) == 0) continue;
                const uint32_t number = generic ? entry.bit : e - 8;
                // Numbers of 9 or more have no glyph in the table, so the place is left without a
                // button and the search still ends.
                button = number < GLYPHTABLE ? static_cast<uint8_t>(number) : NOGLYPH;
                break;
            }
            glyph = static_cast<uint16_t>(USER_ANIMICON + (button == NOGLYPH ? 0 : button));
        }
        m.iconbuttons[i] = button;
        if (button != NOGLYPH && m.icons[i] != nullptr) SPR_setanimation(m.icons[i], glyph);
        PLAY_setreceiverbutton(static_cast<int32_t>(i), button == NOGLYPH ? -1 : button);
    }
}
