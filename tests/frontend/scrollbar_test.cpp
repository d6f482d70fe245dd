// Tests of the scroll bars on the demo slider: the value's limits, the thumb's
// place and visibility, a drag on a larger display, track clicks, and bars
// whose sub-prims are missing.
#include "frontend/scrollbar.h"
#include "input/mouse.h"
#include "menutest.h"

namespace {

using namespace menutest;

// The track in layout coordinates: the thumb stands at TRACKX for the minimum and at TRACKX +
// LENGTH for the maximum.
constexpr int16_t TRACKX = devdata::DEMO_SLIDERX;
constexpr int16_t LENGTH = devdata::DEMO_TRACKLENGTH;

// Calls of the bar's routine, set back to 0 for each test.
int32_t moved = 0;

void barmoved(ScrollBar*, intptr_t)
{
    moved++;
}

class ScrollBars : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        moved = 0;
        slider = prim(devdata::DEMO_SLIDER, 0);
    }
    // Makes a horizontal bar on the slider, with sub-prim 8 as track and 9 as thumb. The bar gets
    // the address of value, so a test changes the value directly and then calls
    // UI_scrollbarupdate. Creating the bar already limits the value and places the thumb.
    ScrollBar* make(int16_t minimum, int16_t maximum, uint16_t flags)
    {
        ScrollBarSetup desc;
        desc.prim = slider;
        desc.track = 8;
        desc.thumb = 9;
        desc.value = &value;
        desc.minimum = minimum;
        desc.maximum = maximum;
        desc.flags = static_cast<uint16_t>(flags | UI_BARHORIZONTAL);
        desc.routine = barmoved;
        return UI_scrollbarcreate(&desc);
    }
    // The low 16 bits of the packed position are x. They are not sign-extended, so a negative x
    // would read as a large number.
    int32_t thumbx() { return prmGetSubPrimPosition(PRM_instance(slider), 9) & 0xFFFF; }
    bool thumbshown() { return prmFindSubPrim(PRM_instance(slider), 9)->flags & PRM_VISIBLE; }

    DisplayObject* slider = nullptr;
    int16_t value = 0;
};

TEST_F(ScrollBars, TheValueIsLimitedAndPlacesTheThumb)
{
    value = 12;
    ScrollBar* bar = make(0, 10, 0);
    ASSERT_NE(bar, nullptr);
    // The limited value is written back through the pointer, not just used for the thumb.
    EXPECT_EQ(value, 10);
    EXPECT_EQ(thumbx(), TRACKX + LENGTH);
    EXPECT_FALSE(prmFindSubPrim(PRM_instance(slider), 8)->flags & PRM_VISIBLE) << "the track is hidden";
    value = 5;
    EXPECT_EQ(UI_scrollbarupdate(bar), 1);
    // The fraction is in 256ths: 5 of 10 is 128, which puts the thumb halfway along the track.
    EXPECT_EQ(thumbx(), TRACKX + (LENGTH * 128) / 256);
    value = -3;
    UI_scrollbarupdate(bar);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(thumbx(), TRACKX);
    EXPECT_EQ(moved, 0) << "updates do not call the routine";
    UI_scrollbardestroy(bar);
    EXPECT_EQ(UI_scrollbarupdate(nullptr), 0);
    UI_scrollbardestroy(nullptr);
}

TEST_F(ScrollBars, AnEmptyRangeHidesTheThumbUnlessItStretches)
{
    value = 4;
    ScrollBar* bar = make(0, 0, UI_BARNORANGE);
    // The range 0 to 0 leaves 0 as the one possible value, so the 4 is replaced.
    EXPECT_EQ(value, 0);
    EXPECT_EQ(thumbx(), TRACKX);
    EXPECT_FALSE(thumbshown());
    UI_scrollbardestroy(bar);

    const uint8_t* item = prmGetItems(prmFindSubPrim(PRM_instance(slider), 9)->prim);
    // The height is stored low byte first. It is read before the stretching bar changes the item,
    // to compare with after the bar is gone.
    int32_t height = item[PRM_ITEMHEIGHT] | item[PRM_ITEMHEIGHT + 1] << 8;
    bar = make(0, 0, UI_BARNORANGE | UI_BARSTRETCH);
    EXPECT_TRUE(thumbshown());
    value = 0;
    UI_scrollbarsetrange(bar, 0, 10);
    value = 10;
    UI_scrollbarupdate(bar);
    // A full value stretches the item to the whole track. The height field is the one that
    // changes, although the bar is horizontal.
    EXPECT_EQ(item[PRM_ITEMHEIGHT], LENGTH) << "the thumb's item stretches with the value";
    UI_scrollbardestroy(bar);
    EXPECT_EQ(item[PRM_ITEMHEIGHT] | item[PRM_ITEMHEIGHT + 1] << 8, height) << "and comes back";
}

TEST_F(ScrollBars, ADragOnALargerDisplayUsesTheLayout)
{
    MOUSE_pushcontext(0, MOUSE_MODESCREEN);
    PointerContext* context = MOUSE_context();
    ASSERT_NE(context, nullptr);
    ScrollBar* bar = make(0, 10, 0);
    uint32_t width = DISP_settings.width, height = DISP_settings.height;
    DISP_settings.width = 800;
    DISP_settings.height = 600;
    // The layout's x 350 is 80 further right on an 800-wide display.
    context->x = 350 + 80;
    // The 640 x 480 layout is centred on the display: (800 - 640) / 2 = 80 across and (600 - 480)
    // / 2 = 60 down.
    context->y = 240 + 60;
    context->events = MOUSE_B1DOWN;
    EXPECT_EQ(press(slider, 9), 2);
    // Pressing the thumb starts the drag and already applies the pointer's place once, hence the
    // value 5 and the first call of the routine.
    EXPECT_EQ(context->dragitem, &bar->drag);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(thumbx(), 350);
    EXPECT_EQ(moved, 1);
    // This is x 720 in the layout, past the end of the track, so the value stops at the maximum.
    context->x = 800;
    context->drag(0, 0, context->dragitem);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(thumbx(), TRACKX + LENGTH);
    // With no button event left the next call finishes the drag: it returns 1 and takes itself out
    // of the context.
    context->events = 0;
    EXPECT_EQ(context->drag(0, 0, context->dragitem), 1);
    EXPECT_EQ(context->drag, nullptr);
    EXPECT_EQ(moved, 2);
    // The display settings are global and go back to the fixture's size.
    DISP_settings.width = width;
    DISP_settings.height = height;
    UI_scrollbardestroy(bar);
    MOUSE_popcontext(MOUSE_ANYCONTEXT);
}

TEST_F(ScrollBars, TrackClicksStepOrJump)
{
    MOUSE_pushcontext(0, MOUSE_MODESCREEN);
    PointerContext* context = MOUSE_context();
    // Pointer places are display coordinates. The display is narrower than the layout, so this
    // offset is negative: (256 - 640) / 2 = -192.
    int32_t centrex = (WIDTH - 640) / 2;
    value = 5;
    ScrollBar* bar = make(0, 10, UI_BARJUMP);
    ASSERT_EQ(thumbx(), TRACKX + 50);
    // A jump that comes out at the same value moves one toward the pointer.
    context->x = static_cast<int16_t>(TRACKX + 52 + centrex);
    EXPECT_EQ(press(slider, 8), 2);
    // 52 along the track is 52 x 256 / 100 = 133, and 133 x 10 / 256 = 5, the value it already
    // has. The pointer is right of the thumb at 50, so the value goes up to 6.
    EXPECT_EQ(value, 6);
    EXPECT_EQ(moved, 1);
    context->x = static_cast<int16_t>(TRACKX + 20 + centrex);
    press(slider, 8);
    EXPECT_EQ(value, 1); // (20 x 256 / 100) x 10 / 256
    UI_scrollbardestroy(bar);

    // Without the jump a click steps, by the step with flag 0x40.
    bar = make(0, 10, UI_BARSTEP);
    // The setup does not give the step here, so it is set on the finished bar.
    bar->step = 3;
    context->x = static_cast<int16_t>(TRACKX + 90 + centrex);
    press(slider, 8);
    // One step from 1 toward the pointer. A jump to 90 would have given 230 x 10 / 256 = 8.
    EXPECT_EQ(value, 4);
    UI_scrollbardestroy(bar);
    bar = make(0, 10, UI_BARNOPOINTER);
    EXPECT_EQ(press(slider, 8), -1) << "no pointer routines";
    UI_scrollbardestroy(bar);
    MOUSE_popcontext(MOUSE_ANYCONTEXT);
}

TEST_F(ScrollBars, MissingSubPrimsGiveNull)
{
    ScrollBarSetup desc;
    desc.prim = slider;
    desc.track = 8;
    desc.thumb = 40;
    desc.value = &value;
    // The slider has the track but no sub-prim 40: creation fails as a whole and returns null, so
    // there is nothing to destroy.
    EXPECT_EQ(UI_scrollbarcreate(&desc), nullptr);
    desc.prim = prim(devdata::DEMO_POPUPFRAME, 12);
    desc.track = 21; // an entry band, with an item
    desc.thumb = 0;  // the top edge, without one
    EXPECT_EQ(UI_scrollbarcreate(&desc), nullptr);
    desc.prim = nullptr;
    EXPECT_EQ(UI_scrollbarcreate(&desc), nullptr);
}

} // namespace
