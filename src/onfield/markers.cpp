// The on-field markers: creating the cursors, edge pointers, arrows, receiver
// icons and landing marker at game start, their colours and shapes, and the
// per-frame routines of the cursors, pointers and landing marker.
#include "onfield/markers.h"

#include "frontend/usersettings.h"
#include "game/state.h"
#include "graphics/object.h"
#include "graphics/sprite.h"
#include "graphics/textobj.h"
#include "input/mouse.h"
#include "onfield/actor.h"
#include "onfield/ball.h"
#include "onfield/camera.h"
#include "onfield/play.h"
#include "onfield/usercontrol.h"
#include "platform/build.h"
#include "platform/bytes.h"
#include "scene/edge.h"
#include "scene/figure.h"

#include <cstring>

// Creates the on-field marker objects once and keeps them in USER_markers, hidden until needed.
// The cursor routine resolves its player and records his label id; the pointer routine reads that
// id to decide whom to point at, so the two work through cursorids. The landing marker instead
// follows the ball state. Indicators being off stops the cursor and pointer routines, and
// USER_freemarkers only drops the references.
UserMarkers USER_markers = {};

const uint8_t USER_CURSORCOLOURS[USER_CURSORS][3] = {{240, 10, 10},  {47, 59, 195},  {21, 177, 0},
                                                     {239, 239, 26}, {161, 0, 255},  {102, 21, 5},
                                                     {255, 83, 0},   {156, 130, 42}, {143, 143, 143}};

namespace {

constexpr int32_t HALFSIZE = -0x8000;
constexpr int32_t PASSERVIEW = 5;
constexpr int32_t SPECIALCALL = 9;
constexpr int32_t CARRIERDOWN = 43; // the carrier's animation that hides his cursor

// The layer the markers were made in (the labels join it).
DisplayLayer* markerlayer = nullptr;

// Returns a hidden object, or null when creation fails, so each use of the result has to allow for
// null.
DisplayObject* makefigure(DisplayLayer* layer, uint16_t type, uint16_t animation, uint8_t palette, uint16_t size)
{
    FigureCreate record = {};
    record.set = SPR_setforid(animation);
    record.selector = animation;
    record.cachewidth = 32;
    record.cacheheight = 32;
    record.animation = animation;
    record.palette = palette;
    record.size = size;
    // The 16-bit texture flag follows a user setting read at creation, so a later change does not
    // reach markers already made.
    record.flags = FE_usersettings.bytes[39] == 1 ? FIGC_TEX16 : 0;
    DisplayObject* object = OBJ_create(layer, type, &record);
    if (object != nullptr) OBJ_hide(object);
    return object;
}

void halfsize(DisplayObject* object, uint8_t alpha)
{
    if (object == nullptr) return;
    FIG_setwidthscale(object, HALFSIZE);
    FIG_setheightscale(object, HALFSIZE);
    FIG_setalpha(object, alpha);
}

// Answers -1 for an object not currently in the cursor table. A slot's carrier cursor that is not
// the one in use gets this and its frame routine does nothing.
int32_t cursorindex(const DisplayObject* cursor)
{
    for (uint32_t i = 0; i < USER_CURSORS; ++i)
        if (USER_markers.cursors[i] == cursor) return static_cast<int32_t>(i);
    return -1;
}

uint8_t labelid(const ActorRecord* actor)
{
    // Team 1, slot 3 becomes 14, which USER_pointerframe splits again as 14 / 11 and 14 % 11.
    // Slots stay below 11 and the highest id is 21, clear of USER_NOLABEL.
    return static_cast<uint8_t>(actor->team * 11 + actor->slot);
}

// The palettes of entry 83; slots stay 0 when the entry is short or missing.
void loadpalettes(ArchiveHandle holding)
{
    // Cleared first so that both early returns leave palette slot 0 everywhere.
    std::memset(USER_markers.palettes, 0, sizeof USER_markers.palettes);
    if (holding == ARC_NONE) return;
    const int32_t entry = BUILD_variant.cursorentry;
    const uint8_t* bytes = ARC_getentry(holding, entry);
    const uint32_t size = ARC_entrysize(holding, entry);
    // All ten palettes must be there, 10 x 32 = 320 bytes; a shorter entry is given back unused
    // rather than read in part.
    if (bytes == nullptr || size < USER_MARKERPALETTES * USER_PALETTEBYTES) {
        if (bytes != nullptr) ARC_release(holding, entry);
        return;
    }
    for (uint32_t p = 0; p < USER_MARKERPALETTES; ++p) {
        uint16_t colours[16];
        for (uint32_t c = 0; c < 16; ++c)
            colours[c] = BYTES_le16(bytes + p * USER_PALETTEBYTES + 2 * c);
        USER_markers.palettes[p] = static_cast<uint8_t>(FIG_addpalette(16, colours));
    }
    ARC_release(holding, entry);
}

} // namespace

void USER_createmarkers(DisplayLayer* layer)
{
    // The reset comes before the palettes are loaded, as it would wipe their slots, and the
    // figures below need them.
    USER_markers = {};
    markerlayer = layer;
    loadpalettes(ARC_findbyname("holding.dat"));
    UserMarkers& m = USER_markers;
    for (uint32_t i = 0; i < USER_CURSORS; ++i) {
        const bool carrier = i == USER_CARRIERCURSOR;
        const uint16_t shape = carrier ? USER_ANIMCARRIER : USER_ANIMMARKER;
        m.cursorshape[i] = shape;
        m.cursorids[i] = USER_NOLABEL;
        m.controllers[i] = USER_NOLABEL;
        std::memcpy(m.colours[i], USER_CURSORCOLOURS[i], 3);
        // Per colour slot, a carrier cursor of the slot's palette; the
        // default slot's is the carrier cursor to begin with.
        if (BUILD_variant.slotcursors) {
            // Palette 0 belongs to the icons and landing marker, so cursor i takes 1 + i, and the
            // carrier cursor, 8, takes the last one, 9.
            m.slotcarriers[i] = makefigure(layer, SPR_FLAT, USER_ANIMCARRIER, m.palettes[1 + i], 256);
            halfsize(m.slotcarriers[i], 128);
            if (m.slotcarriers[i] != nullptr) m.slotcarriers[i]->callback = USER_cursorframe;
            if (carrier) {
                // The default slot's figure doubles as the carrier cursor; going on would create a
                // second one and lose this reference.
                m.cursors[i] = m.slotcarriers[i];
                continue;
            }
        }
        m.cursors[i] = makefigure(layer, SPR_FLAT, shape, m.palettes[1 + i], 256);
        halfsize(m.cursors[i], carrier ? 170 : 150);
        if (m.cursors[i] != nullptr) m.cursors[i]->callback = USER_cursorframe;
    }
    for (uint32_t i = 0; i < USER_POINTERS; ++i) {
        DisplayObject* pointer = OBJ_create(layer, EDGE_TYPE, nullptr);
        m.pointers[i] = pointer;
        if (pointer == nullptr) continue;
        OBJ_hide(pointer);
        // Each pointer gets a slightly smaller box than the one before: 136 by 96 for the first,
        // 115 by 82 for the eighth.
        EDGE_setbox(pointer, static_cast<int16_t>(136 - 3 * i), static_cast<int16_t>(96 - 2 * i));
        // White, in the default slot's palette until a controller takes it.
        EDGE_setcolour(pointer, EDGE_NOIMAGE, {255, 255, 255, FIG_palette(m.palettes[1 + USER_CARRIERCURSOR])});
        pointer->callback = USER_pointerframe;
    }
    m.arrows[0] = makefigure(layer, SPR_FLAT, USER_ANIMARROW, m.palettes[1], 256);
    m.arrows[1] = makefigure(layer, SPR_FLAT, USER_ANIMMARKER, m.palettes[1], 256);
    halfsize(m.arrows[0], 150);
    halfsize(m.arrows[1], 150);
    for (uint32_t i = 0; i < USER_ICONS; ++i) {
        m.icons[i] = makefigure(layer, SPR_UPRIGHT, static_cast<uint16_t>(USER_ANIMICON + i), m.palettes[0], 256);
        if (m.icons[i] != nullptr) m.icons[i]->callback = USER_iconframe;
        m.iconslots[i] = USER_NONE;
        // Icons start out showing buttons in order, matching the glyph animations 256 to 260 they
        // were created with.
        m.iconbuttons[i] = static_cast<uint8_t>(i);
    }
    m.landing = makefigure(layer, SPR_FLAT, USER_ANIMLANDING, m.palettes[0], 1536);
    if (m.landing != nullptr) {
        FIG_setalpha(m.landing, 148);
        m.landing->callback = USER_landingframe;
    }
    // Must agree with the animation just given to the figure, because USER_landingframe changes it
    // only when this value differs.
    m.landingshape = USER_ANIMLANDING;
    m.indicators = 0;
    m.carriercolour = USER_CARRIERCURSOR;
    m.carrierid = USER_NOLABEL;
    for (DisplayObject*& label : m.namelabels)
        label = nullptr;
}

DisplayLayer* USER_markerlayer()
{
    return markerlayer;
}

void USER_freemarkers()
{
    TXT_init(nullptr, nullptr);
    // With the table empty, a cursor routine still called finds no index and a pointer routine
    // finds the indicators off, so both return early.
    USER_markers = {};
    markerlayer = nullptr;
}

void USER_showindicators()
{
    if (!USER_handsoff()) USER_markers.indicators = 1;
}

int32_t USER_hideindicators(int32_t value)
{
    USER_markers.indicators = 0;
    // placeholder
    return value;
}

// ---- colours and shapes ------------------------------------------------------------

uint16_t USER_cursorshape(int32_t cursor, int32_t controller)
{
    // No controller (-1) gives USER_NONE, which falls through to the plain shapes. The slot is
    // checked against the controller count before its kind and buttons are read.
    const uint8_t slot = controller >= 0 ? USER_listslot(static_cast<uint32_t>(controller)) : USER_NONE;
    bool steering = false;
    if (slot != USER_NONE && slot < CTRL_slotcount && CTRL_getkind(slot) == CTRL_KINDMOUSE)
        steering = (CTRL_getbuttons(slot) & CTRL_MOUSESTICK) != 0 && (GAME_play.flags & PLAY_KICKMETER) == 0;
    if (steering) return USER_ANIMARROW;
    return cursor == static_cast<int32_t>(USER_CARRIERCURSOR) ? USER_ANIMCARRIER : USER_ANIMMARKER;
}

// ---- per frame -----------------------------------------------------------------

void USER_cursorframe(DisplayObject* cursor)
{
    const int32_t i = cursorindex(cursor);
    if (i < 0) return;
    UserMarkers& m = USER_markers;
    // Cleared on each frame before the checks, so an early return leaves no stale id for the
    // pointer of this cursor.
    m.cursorids[i] = USER_NOLABEL;
    if (!m.indicators) return;
    const ActorRecord* carrier = ONF_play.carrier;
    if (i == static_cast<int32_t>(USER_CARRIERCURSOR)) {
        if (carrier == nullptr || carrier->currentanim == CARRIERDOWN) return;
        // A carrier under human control passes on his controller's list position. With none, -1,
        // the cursor goes back to its default colour here; a human's colour is set when his own
        // cursor runs.
        const int32_t controller = ACT_human(carrier) ? USER_controllerindex(USER_actorslot(carrier)) : -1;
        USER_setplayercursor(i, controller);
        if (controller < 0) USER_cursorcolour(USER_CARRIERCURSOR);
        m.carrierid = labelid(carrier);
        m.cursorids[i] = m.carrierid;
        return;
    }
    const uint8_t slot = USER_listslot(static_cast<uint32_t>(i));
    if (slot == USER_NONE) return;
    const ActorRecord* player = ACT_controlled[slot];
    if (player == nullptr) return;
    m.cursorids[i] = labelid(player);
    // When the player also carries the ball, the carrier cursor holds the id. Clearing it here
    // avoids a second label and also removes his edge pointer, since USER_pointerframe skips
    // cursors without an id.
    if (player == carrier && carrier->currentanim != CARRIERDOWN) {
        m.cursorids[i] = USER_NOLABEL;
        USER_cursorcolour(i);
    }
    USER_setplayercursor(i, i);
}

void USER_pointerframe(DisplayObject* pointer)
{
    // Hidden first, so each return below leaves it hidden and only a full pass shows it again.
    OBJ_hide(pointer);
    const UserMarkers& m = USER_markers;
    // View 5 shows no pointers except under call kind 9.
    if ((CAM_getview() == PASSERVIEW && GAME_play.callkind != SPECIALCALL) || !m.indicators) return;
    int32_t i = -1;
    for (uint32_t k = 0; k < USER_POINTERS; ++k)
        if (m.pointers[k] == pointer) i = static_cast<int32_t>(k);
    if (i < 0) return;
    const DisplayObject* cursor = m.cursors[i];
    const uint8_t id = m.cursorids[i];
    // The pointer depends on its cursor: one that is not visible or has no id this frame has
    // nobody to point at.
    if (cursor == nullptr || (cursor->flags & OBJ_VISIBLE) == 0 || id == USER_NOLABEL) return;
    ActorRecord* player = ACT_lookup(id / 11, id % 11);
    if (player == nullptr) return;
    if (GAME_play.down == -1 && (GAME_play.flags & PLAY_PRESNAP) == 0 && player->team == GAME_play.offence) return;
    // The target and figure are set before the pointer is shown, so it does not appear aimed at
    // its previous player.
    SCENE_setpointertarget(pointer, player->figure);
    EDGE_setfigure(pointer, player->figure);
    OBJ_show(pointer);
}

void USER_landingframe(DisplayObject* marker)
{
    // In practice the flag alone decides, and the marker's position is left as it is.
    if (GAME_state.kind == GAMEKIND_PRACTICE) {
        if (GAME_state.practiceflag)
            OBJ_show(marker);
        else
            OBJ_hide(marker);
        return;
    }
    OBJ_hide(marker);
    const int16_t state = ONF_play.ballstate;
    // Only a pass, kickoff or punt with a known landing point shows the marker.
    if ((state != BALL_PASSED && state != BALL_KICKOFF && state != BALL_PUNTED) || !ONF_play.landingset) return;
    marker->x = ONF_play.landing.x;
    marker->y = ONF_play.landing.y;
    marker->z = 0;
    const int32_t left = BALL_state.flightleft;
    // The shape steps through four stages as the ball comes down: 35 ticks left gives 268, 25
    // gives 269, 12 gives 270 and 4 gives 271.
    const uint16_t shape = left >= 30 ? 268 : left >= 20 ? 269 : left >= 10 ? 270 : 271;
    // The animation is set only on a change, not again on every frame.
    if (USER_markers.landingshape != shape) SPR_setanimation(marker, shape);
    USER_markers.landingshape = shape;
    OBJ_show(marker);
}
