// pigskinsw's controller cursors: a carrier cursor of its own palette per
// colour slot, the active controllers taking colour slots 0, 1, 2... in
// controller order whatever their slot numbers, each slot's edge pointer in
// the slot's palette, the carrier cursor chosen by showing one slot's figure,
// and no figure ever recoloured.
#include "game/state.h"
#include "graphics/object.h"
#include "onfield/actor.h"
#include "onfield/markers.h"
#include "onfield/play.h"
#include "onfield/usercontrol.h"
#include "platform/archive.h"
#include "scene/figure.h"
#include "softbuild/figure.h"
#include "softbuild/pointer.h"
#include "support/play_runner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

// Checks which cursor figures and pointers are shown, and in which palette, as the controllers and
// the carrier change. Each test starts on a field made by the PlayRig with no active controller,
// writes the globals GAME_state, ACT_controlled or ONF_play directly, calls a USER_ function and
// reads the outcome from USER_markers. FIG_soft casts an object's instance without a check, so it
// may be given only figure objects; the edge pointers are read through SW_pointer instead. As all
// this state is global, the destructor has to undo it for the next test.
const SoftFigureInstance* FIG_soft(const DisplayObject* object)
{
    return static_cast<const SoftFigureInstance*>(object->instance);
}

class SoftCursors : public ::testing::Test {
protected:
    SoftCursors()
    {
        rig.setup(support::RunConfig{});
        USER_reset();
        // memset puts the same byte in every entry, so entries a test does not fill stay USER_NONE
        // and count as no controller.
        std::memset(GAME_state.activecontrollers, USER_NONE, sizeof GAME_state.activecontrollers);
        std::memset(ACT_controlled, 0, sizeof ACT_controlled);
        // As game start: the figure palettes before the markers, made
        // while "holding.dat" is open.
        FIG_initpalettes(36);
        holding = ARC_open("holding.dat", 1080);
        USER_createmarkers(rig.players());
    }
    ~SoftCursors() override
    {
        // Nothing of this field is left for the next test.
        ONF_play.carrier = nullptr;
        std::memset(ACT_controlled, 0, sizeof ACT_controlled);
        std::memset(GAME_state.activecontrollers, USER_NONE, sizeof GAME_state.activecontrollers);
        // The markers go before the palettes they were made with, the reverse of the constructor.
        // The rig is a member and is destroyed only after this body, so it still exists here.
        USER_freemarkers();
        FIG_freepalettes();
        if (holding != ARC_NONE) ARC_close(holding);
    }

    // A null object counts as not shown, so a test that needs the object to exist has to check
    // that separately.
    static bool shown(const DisplayObject* object) { return object != nullptr && (object->flags & OBJ_VISIBLE) != 0; }

    support::PlayRig rig;
    ArchiveHandle holding = ARC_NONE;
};

TEST_F(SoftCursors, EveryColourSlotHasACarrierCursorOfItsOwnPalette)
{
    const UserMarkers& m = USER_markers;
    std::set<uint8_t> palettes;
    for (uint32_t slot = 0; slot < USER_CURSORS; ++slot) {
        DisplayObject* carrier = m.slotcarriers[slot];
        ASSERT_NE(carrier, nullptr) << slot;
        EXPECT_FALSE(shown(carrier)) << slot;
        const SoftFigureInstance* figure = FIG_soft(carrier);
        // Entry 0 of the palettes belongs to no colour slot, hence the 1 + slot here and in the
        // tests below.
        EXPECT_EQ(figure->palette, m.palettes[1 + slot]) << slot;
        EXPECT_EQ(figure->alpha, 128) << slot;
        EXPECT_EQ(figure->widthscale, figure->heightscale) << slot;
        palettes.insert(figure->palette);
        EXPECT_NE(m.cursors[slot], nullptr) << slot;
    }
    // The palettes come from the program's own entry, one per slot.
    EXPECT_EQ(palettes.size(), USER_CURSORS);

    // Before any carrier is chosen, the carrier cursor is the default slot's figure.
    EXPECT_EQ(m.cursors[USER_CARRIERCURSOR], m.slotcarriers[USER_CARRIERCURSOR]);
}

TEST_F(SoftCursors, ActiveControllersTakeColourSlotsInControllerOrder)
{
    // Controllers in slots 5, 2 and 7, in that order.
    const uint8_t slots[3] = {5, 2, 7};
    std::memcpy(GAME_state.activecontrollers, slots, sizeof slots);
    UserMarkers& m = USER_markers;
    uint8_t palettes[USER_CURSORS];
    // The palettes are noted before the assignment, so the loop below can tell that cursors are
    // only shown or hidden and keep their palettes.
    for (uint32_t i = 0; i < USER_CURSORS; ++i)
        palettes[i] = FIG_soft(m.cursors[i])->palette;
    // Only three controllers are active, so USER_cursorcolours must hide cursor 6 again and not
    // merely show the first three.
    OBJ_show(m.cursors[6]); // shown from an earlier assignment
    USER_cursorcolours();
    // Controller 5 gets colour slot 0, controller 2 slot 1 and controller 7 slot 2; the rest get
    // USER_NOLABEL. The loop stops before the carrier cursor, which belongs to no single
    // controller.
    for (uint32_t i = 0; i < USER_CARRIERCURSOR; ++i) {
        const bool active = i < 3;
        EXPECT_EQ(m.controllers[i], active ? slots[i] : USER_NOLABEL) << i;
        EXPECT_EQ(shown(m.cursors[i]), active) << i;
        EXPECT_EQ(FIG_soft(m.cursors[i])->palette, palettes[i]) << "not recoloured " << i;
    }
}

TEST_F(SoftCursors, EachPointerTakesItsColourSlotsPaletteAndTheDefaultSlotsWhileNobodyHasIt)
{
    UserMarkers& m = USER_markers;
    // A pointer holds a palette handle while the markers hold palette numbers, so FIG_palette has
    // to translate before the two can be compared. The check against -1 keeps a failed lookup from
    // serving as the expected value.
    const PaletteHandle fallback = FIG_palette(m.palettes[1 + USER_CARRIERCURSOR]);
    ASSERT_NE(fallback, -1);
    for (DisplayObject* pointer : m.pointers) {
        ASSERT_NE(pointer, nullptr);
        EXPECT_EQ(SW_pointer(pointer)->palette, fallback);
    }
    const uint8_t slots[3] = {5, 2, 7};
    std::memcpy(GAME_state.activecontrollers, slots, sizeof slots);
    USER_cursorcolours();
    for (uint32_t i = 0; i < USER_POINTERS; ++i)
        EXPECT_EQ(SW_pointer(m.pointers[i])->palette, i < 3 ? FIG_palette(m.palettes[1 + i]) : fallback) << i;
    // A controller gone gives its pointer the default slot's palette again.
    GAME_state.activecontrollers[2] = USER_NONE;
    USER_cursorcolours();
    EXPECT_EQ(SW_pointer(m.pointers[2])->palette, fallback);
}

TEST_F(SoftCursors, TheCarrierCursorIsTheChosenSlotsFigureShownAlone)
{
    UserMarkers& m = USER_markers;
    // Indexes 9 and -1 both end on slot 8. The cases share one set of markers, so each also proves
    // that the figure shown by the case before it is hidden again.
    const struct {
        int32_t index;
        uint32_t slot;
    } cases[] = {{2, 2}, {0, 0}, {8, 8}, {9, 8}, {-1, 8}, {7, 7}};
    for (const auto& c : cases) {
        USER_cursorcolour(c.index);
        EXPECT_EQ(m.cursors[USER_CARRIERCURSOR], m.slotcarriers[c.slot]) << c.index;
        EXPECT_EQ(m.carriercolour, c.slot) << c.index;
        for (uint32_t slot = 0; slot < USER_CURSORS; ++slot)
            EXPECT_EQ(shown(m.slotcarriers[slot]), slot == c.slot) << c.index << " " << slot;
    }
}

TEST_F(SoftCursors, AHumanCarrierGetsHisSlotsCarrierCursorAndAComputerOneTheDefault)
{
    UserMarkers& m = USER_markers;
    ActorRecord* runner = ACT_lookup(0, 6);
    ActorRecord* other = ACT_lookup(0, 2);
    ASSERT_NE(runner, nullptr);
    // Controller 4 is first in the list and takes colour slot 0; controller 1 is second and takes
    // slot 1, so the runner's cursor must be that of slot 1.
    GAME_state.activecontrollers[0] = 4;
    GAME_state.activecontrollers[1] = 1;
    GAME_state.controllerside[4] = 0;
    GAME_state.controllerside[1] = 0;
    // An actor's controller field holds 64 plus the controller number, 68 here and 65 for the
    // runner, while ACT_controlled is indexed by the plain number. The two have to agree.
    other->controller = 64 + 4;
    runner->controller = 64 + 1;
    ACT_controlled[4] = other;
    ACT_controlled[1] = runner;
    ONF_play.carrier = runner;
    USER_showindicators();
    // The index is signed because the countdown ends at -1; an unsigned one would wrap round and
    // never end the loop.
    for (int32_t i = USER_CURSORS - 1; i >= 0; --i)
        USER_cursorframe(m.cursors[i]);
    EXPECT_EQ(m.cursors[USER_CARRIERCURSOR], m.slotcarriers[1]);
    EXPECT_EQ(m.carriercolour, 1);

    // The runner is still the carrier but has no controller now, and a single frame of the carrier
    // cursor must be enough to bring back the default figure.
    runner->controller = 0;
    ACT_controlled[1] = nullptr;
    USER_cursorframe(m.cursors[USER_CARRIERCURSOR]);
    EXPECT_EQ(m.cursors[USER_CARRIERCURSOR], m.slotcarriers[USER_CARRIERCURSOR]);
    EXPECT_EQ(m.carriercolour, USER_CARRIERCURSOR);
}

} // namespace
