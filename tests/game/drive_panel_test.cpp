// The drive summary's panel over the demo set's in-game prims: the mouse's
// up and down buttons and its help and leave spots answer through the
// pointer-event word and the exit flag, the scroll bar follows the chosen
// play and a press on its track chooses a play, the backdrop comes from
// "pix01.dat" with the field's picture archive kept, and the help box goes
// again when no help button is held.
#include "devdata/demoset.h"
#include "game/drive.h"
#include "game/pstat.h"
#include "graphics/prm.h"
#include "overlay_fixture.h"

#include <gtest/gtest.h>

namespace {

using overlaytest::OverlayTest;

constexpr uint32_t UP = 0x100000, DOWN = 0x400000, HELP = 0x10000000;

class DrivePanel : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        GAME_field.toplayer = layer;
        PSTAT_reset();
        PSTAT_drive.side = 0;
        for (const DrivePlayEntry& e : std::vector<DrivePlayEntry>{{1, 4, 5, 255}, {2, 12, 7, 5}, {9, -5, 5, 6}})
            PSTAT_pushplay(e);
    }
    void TearDown() override
    {
        PSTAT_reset();
        OverlayTest::TearDown();
    }
    // The press routine the panel put on an item of a sub-prim (-1: the
    // panel's own items, by key), called as the pointer's dispatch does.
    static int32_t press(DriveSummary* d, int32_t reference, int32_t key)
    {
        PrmInstance* instance = PRM_instance(d->panel);
        SubPrim* group = reference == -1 ? &instance->head : prmFindSubPrim(instance, reference);
        if (group == nullptr || group->overrides == nullptr) return -1;
        for (uint32_t i = 0; i < group->itemcount; ++i) {
            const PrimOverride& record = group->overrides[i];
            if (record.item != nullptr && PRM_itemkey(record.item) == key && record.press != nullptr)
                return record.press(reference, key, record.value);
        }
        return -1;
    }
    static uint32_t count(const DisplayLayer* l)
    {
        uint32_t n = 0;
        for (const DisplayObject* o = l->first; o != nullptr; o = o->next)
            ++n;
        return n;
    }
    static int32_t thumbx(DriveSummary* d) { return prmGetSubPrimPosition(PRM_instance(d->panel), 31) & 0xFFFF; }
};

TEST_F(DrivePanel, TheMouseButtonsScrollBarAndBackdrop)
{
    const ArchiveHandle pictures = PIC_getarchive();
    const uint32_t objects = count(layer);
    DriveSummary* d = DRIVE_build();
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->panel, nullptr);
    EXPECT_EQ(PIC_getarchive(), pictures) << "the field's picture archive is given back";
    ASSERT_NE(d->backdrop, nullptr);
    EXPECT_EQ(PIC_instance(d->backdrop)->entry, int32_t(devdata::DEMO_DRIVEBACKDROP));

    // Button 0 asks for the previous play, button 1 the next, key 3 the
    // help; key 4 ends the showing.  The arrow prim's item has key 1.
    const std::pair<int32_t, uint32_t> buttons[] = {{0, UP}, {1, DOWN}};
    for (const auto& [button, mask] : buttons) {
        d->pointerevents = 0;
        EXPECT_EQ(press(d, button, 1), 2) << "button " << button;
        EXPECT_EQ(d->pointerevents, mask) << "button " << button;
    }
    d->pointerevents = 0;
    EXPECT_EQ(press(d, -1, 3), 2);
    EXPECT_EQ(d->pointerevents, HELP);
    EXPECT_EQ(d->exit, 0);
    EXPECT_EQ(press(d, -1, 4), 2);
    EXPECT_EQ(d->exit, 1);

    // The bar's thumb stands on the chosen play, from the track's start for
    // the first to its end for the last.
    ASSERT_NE(d->bar, nullptr);
    DRIVE_select(d, 0);
    const int32_t first = thumbx(d);
    DRIVE_select(d, 1);
    const int32_t second = thumbx(d);
    DRIVE_select(d, 2);
    const int32_t last = thumbx(d);
    EXPECT_LT(first, second);
    EXPECT_LT(second, last);
    EXPECT_EQ(last - first, devdata::DEMO_TRACKLENGTH);
    // A press on the track with no pointer is at the track's start: the
    // first play is chosen, and the thumb goes there.
    EXPECT_EQ(press(d, 30, 1), 2);
    EXPECT_EQ(d->selected, 0);
    EXPECT_EQ(thumbx(d), first);

    // No help button is held: the box comes and goes at once.
    DRIVE_help();
    EXPECT_EQ(count(layer), objects + 2) << "the panel and the backdrop, no help box left";

    DRIVE_free(d);
    EXPECT_EQ(count(layer), objects);
}

// The help box's prim is in the in-game set, with a slot for each line.
TEST_F(DrivePanel, TheHelpBoxPrimIsInTheGameSet)
{
    EXPECT_EQ(DRIVE_HELPPRIM, devdata::DEMO_DRIVEHELPPRIM);
    PrmCreate create;
    create.prim = DRIVE_HELPPRIM;
    DisplayObject* box = OBJ_create(layer, PRM_TYPE, &create);
    ASSERT_NE(box, nullptr);
    EXPECT_GT(PRM_instance(box)->head.streambytes, 1u);
    OBJ_destroy(layer, box);
}

} // namespace
