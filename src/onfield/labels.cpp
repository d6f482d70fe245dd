// The labels over the marked players (name, jersey number or position) and
// the per-frame placing of the cursors and labels.
#include "game/state.h"
#include "game/team.h"
#include "graphics/object.h"
#include "graphics/textobj.h"
#include "input/mouse.h"
#include "league/roster.h"
#include "onfield/actor.h"
#include "onfield/markers.h"
#include "onfield/play.h"
#include "onfield/usercontrol.h"
#include "platform/bytes.h"
#include "scene/figure.h"
#include "scene/view.h"

#include <cstdio>
#include <cstring>

namespace {

// Places the cursors and text labels that mark players on the field. USER_createlabels builds the
// label objects once; after that USER_updatemarkers hides each marker and shows again those whose
// player is wanted and visible. A player is known by one id, side * 11 + slot, which playerof and
// recordof turn into an actor or a roster record. USER_markers holds the shared state, including
// the id whose text each label now carries, so text is set again only when that id changes.
// Whatever else alters the text must therefore go through USER_clearlabels first.
const char* const POSITIONS[25] = {"QB",  "HB", "FB", "WR", "TE",   "LT",   "LG",   "C",    "RG",
                                   "RT",  "LE", "RE", "DT", "LOLB", "LILB", "RILB", "ROLB", "LCB",
                                   "RCB", "FS", "SS", "K",  "P",    "KR",   "PR"};

// Splits the id into side and slot: 14 gives side 1, slot 3. Ids outside 0 to 21 give null, which
// callers take as nobody to mark.
ActorRecord* playerof(int32_t id)
{
    if (id < 0 || id >= 22) return nullptr;
    return ACT_lookup(id / 11, id % 11);
}

// The player record behind a label id, or null.
const uint8_t* recordof(int32_t id)
{
    const ActorRecord* actor = playerof(id);
    // Team and slot index the tables below, so larger values end here. The actor's own team and
    // slot are used, not the ones split from the id.
    if (actor == nullptr || actor->team > 1 || actor->slot >= 11) return nullptr;
    const InGameTeam& team = GAME_teams[actor->team];
    const uint16_t roster = team.fieldroster[actor->slot];
    return roster < TEAM_ROSTER ? team.players[roster] : nullptr;
}

// Markers follow the figure's own visible bit, so a hidden player gets neither cursor nor label.
// The actor and its figure must both exist.
bool figureshown(const ActorRecord* actor)
{
    return (actor->figure->flags & OBJ_VISIBLE) != 0;
}

// Hides the label, or shows it over the player and sets its text when the id
// changed.
void placelabel(uint32_t index, int32_t id)
{
    DisplayObject* label = USER_markers.labels[index];
    if (label == nullptr) return;
    // Hiding first means each early return below leaves the label off the screen.
    OBJ_hide(label);
    ActorRecord* player = playerof(id);
    if (player == nullptr) return;
    char text[16];
    if (!USER_labeltext(id, USER_markers.labelmode, text, sizeof text)) return;
    if (figureshown(player)) OBJ_show(label);
    // The same id keeps its anchor and text. The check comes after the show, because visibility
    // can change while the id does not.
    if (USER_markers.labelids[index] == id) return;
    TXT_setanchor(label, player->figure);
    TXT_settext(label, text, 0);
    USER_markers.labelids[index] = static_cast<int16_t>(id);
}

// The rotation of a turning cursor from the mouse's stick.
int32_t cursorrotation()
{
    const int32_t slot = MOUSE_getcontrollerslot();
    // A stick at rest reads 16 on both axes. Then, or without a valid slot, the heading stays 0.
    int32_t h = 0;
    if (slot >= 0 && slot < static_cast<int32_t>(CTRL_slotcount)) {
        int32_t x = 16, y = 16;
        CTRL_getstick(slot, &x, &y);
        if (x != 16 || y != 16) h = USER_fieldheading(PHYS_vectorangle({(x - 16) << 16, (16 - y) << 16}));
    }
    // In a flipped view the result equals 0x7FF - h in 12 bits: h = 0x123 gives 0x6DC. Otherwise h
    // is negated, giving 0xEDD.
    if (GAME_mainview != nullptr && VIEW_isflipped(GAME_mainview)) return ((7 - (h >> 8)) << 8 | (~h & 0xFF)) & 0xFFF;
    return -h & 0xFFF;
}

} // namespace

void USER_createlabels()
{
    UserMarkers& m = USER_markers;
    const ArchiveHandle holding = ARC_findbyname("holding.dat");
    GlyphSet fonts[2] = {};
    const int32_t entries[2] = {USER_LABELFONTENTRY, USER_LABELFONTDATAENTRY};
    // Without the archive both glyph sets stay empty, and an entry that cannot be pinned gets size
    // 0, so pointer and size agree.
    for (int32_t f = 0; f < 2 && holding != ARC_NONE; ++f) {
        fonts[f].bytes = ARC_pinentry(holding, entries[f]);
        fonts[f].size = fonts[f].bytes != nullptr ? ARC_entrysize(holding, entries[f]) : 0;
    }
    TXT_init(&fonts[0], &fonts[1]);
    std::memset(m.labelpalette, 0, sizeof m.labelpalette);
    if (holding != ARC_NONE) {
        const uint8_t* palette = ARC_pinentry(holding, USER_LABELPALETTEENTRY);
        // Sixteen colours of two bytes need 32 bytes; with a shorter entry the palette stays all
        // zero. Colour 3 is read from bytes 6 and 7.
        if (palette != nullptr && ARC_entrysize(holding, USER_LABELPALETTEENTRY) >= 32)
            for (uint32_t c = 0; c < 16; ++c)
                m.labelpalette[c] = BYTES_le16(palette + 2 * c);
    }
    DisplayLayer* layer = USER_markerlayer();
    m.labelgroup = layer != nullptr ? OBJ_create(layer, OBJ_GROUP, nullptr) : nullptr;
    DisplayLayer* group = m.labelgroup != nullptr ? GROUP_layer(m.labelgroup) : nullptr;
    for (uint32_t i = 0; i < USER_LABELS; ++i) {
        // Without a layer or group the label stays null, and the code that places or clears labels
        // skips null entries.
        m.labels[i] = group != nullptr ? OBJ_create(group, TXT_TYPE, nullptr) : nullptr;
        if (m.labels[i] == nullptr) continue;
        OBJ_hide(m.labels[i]);
        // Label 0 takes the palette from memory and the later ones copy it from him, so label 0
        // has to be made first.
        if (i == 0)
            TXT_setpalette(m.labels[0], m.labelpalette);
        else if (m.labels[0] != nullptr)
            TXT_copypalette(m.labels[0], m.labels[i]);
    }
    m.labelmode = USER_LABELNAME;
    USER_clearlabels();
}

void USER_clearlabels()
{
    for (uint32_t i = 0; i < USER_LABELS; ++i) {
        // No player has id -1, so the next placelabel sets anchor and text afresh.
        USER_markers.labelids[i] = -1;
        if (USER_markers.labels[i] != nullptr) TXT_settext(USER_markers.labels[i], nullptr, 0);
    }
}

void USER_setlabelmode(int32_t mode)
{
    USER_markers.labelmode = static_cast<int16_t>(mode);
    // Without this, a label whose player stayed the same would keep the text of the old mode.
    USER_clearlabels();
    USER_updatemarkers();
}

// False means size 0 or an unknown mode. A player without a record still gives true, with an empty
// text.
bool USER_labeltext(int32_t id, int32_t mode, char* out, uint32_t size)
{
    if (size == 0) return false;
    out[0] = 0;
    const uint8_t* record = recordof(id);
    switch (mode) {
    case USER_LABELNAME:
        if (record != nullptr) {
            uint32_t n = 0;
            // The name may fill its field without a closing zero, so both lengths limit the copy.
            // One byte is kept for the zero: a 16-byte buffer takes at most 15 characters.
            while (n < PLAYER_NAMEBYTES && n + 1 < size && record[PLAYER_NAME + n] != 0) {
                out[n] = static_cast<char>(record[PLAYER_NAME + n]);
                ++n;
            }
            out[n] = 0;
        }
        return true;
    case USER_LABELNUMBER:
        if (record != nullptr) std::snprintf(out, size, "%d", record[PLAYER_JERSEY]);
        return true;
    case USER_LABELPOSITION:
        if (record != nullptr) {
            const uint8_t code = record[PLAYER_POSITION] & PLAYER_POSITIONMASK;
            // Code 0 gives QB and 24 gives PR; higher codes leave the text empty.
            if (code < 25) std::snprintf(out, size, "%s", POSITIONS[code]);
        }
        return true;
    default:
        return false;
    }
}

void USER_updatemarkers()
{
    UserMarkers& m = USER_markers;
    for (uint32_t c = 0; c < USER_CURSORS; ++c) {
        DisplayObject* cursor = m.cursors[c];
        if (cursor == nullptr) continue;
        OBJ_hide(cursor);
        const ActorRecord* player = m.cursorids[c] != USER_NOLABEL ? playerof(m.cursorids[c]) : nullptr;
        if (player == nullptr) continue;
        cursor->x = player->figure->x;
        cursor->y = player->figure->y;
        // The figure's height is not copied, so the cursor stays at height 0.
        cursor->z = 0;
        if (figureshown(player)) OBJ_show(cursor);
        if ((FIG_getflags(cursor) & FIG_FACECAMERA) == 0) FIG_setheading(cursor, cursorrotation());
    }
    for (uint32_t c = 0; c < USER_CURSORS; ++c) {
        // The first USER_CURSORS labels belong to the cursors, the rest to the receiver icons. A
        // cursor without a player does not reach placelabel, so its label is hidden here.
        if (m.labels[c] != nullptr) OBJ_hide(m.labels[c]);
        if (m.cursorids[c] != USER_NOLABEL) placelabel(c, m.cursorids[c]);
    }
    for (uint32_t r = 0; r < USER_ICONS; ++r) {
        DisplayObject* label = m.labels[USER_CURSORS + r];
        if (label != nullptr) OBJ_hide(label);
        if ((GAME_play.flags & PLAY_RECEIVERICONS) == 0 || m.iconslots[r] >= 11) continue;
        // With offence 1, slot 4 becomes id 15, which playerof splits back the same way.
        const int32_t id = GAME_play.offence * 11 + m.iconslots[r];
        // A player under a cursor already has a label from the loop above; this avoids a second
        // one over him.
        bool marked = false;
        for (uint8_t cursorid : m.cursorids)
            marked = marked || cursorid == id;
        if (!marked) placelabel(USER_CURSORS + r, id);
    }
}
