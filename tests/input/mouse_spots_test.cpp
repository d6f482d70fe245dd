// Tests of the pointer's hot spots on a fixture prim set: which spot gets a
// press, second presses, spots of destroyed prm objects, and drag and drop.
#include "mousetest.h"

namespace {

using namespace mousetest;

using MouseSpots = MouseTest;

// Two overlapping items of two prm objects; the one of the smaller depth has
// the smaller sort key.
struct OverlapCase {
    // What the front item's press routine answers. 1 passes the press on to the next spot below; 0
    // and 2 end the search and become the result of MOUSE_updatehotspots.
    int32_t frontanswer;
    std::vector<std::string> calls;
    int32_t result;
};

TEST_F(MouseSpots, TheSmallerSortKeyIsOfferedThePressFirst)
{
    const OverlapCase cases[] = {
        {0, {"press 2"}, 0},
        {2, {"press 2"}, 2},
        {1, {"press 2", "press 1"}, 0},
    };
    // Item 1 covers x 300 to 339 and y 220 to 259, item 2 x 310 to 349 and y 230 to 269, so the
    // pointer's starting place (320, 240) lies in both.
    loadprims({{0, itemprim({item(1, 300, 220, 40, 40)})}, {1, itemprim({item(2, 310, 230, 40, 40)})}});
    DisplayObject* back = create(0, 100);
    DisplayObject* front = create(1, 50);
    install(back, 1, 1, 0);
    install(front, 2, 2, 0);
    // The back item's answer stays 0, which is why the case with front answer 1 still results in
    // 0: the last routine asked decides.
    answers[1] = 0;
    startpointer();
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.frontanswer);
        answers[2] = c.frontanswer;
        // A tick with the buttons up lets the enter calls happen first; taken() then drops them,
        // so that only the press calls are compared.
        step();
        MOUSE_updatehotspots();
        taken();
        step(0, 0, true, false);
        EXPECT_EQ(MOUSE_updatehotspots(), c.result);
        EXPECT_EQ(taken(), c.calls);
        step();   // released
        tick(30); // no second press
    }
    ASSERT_NE(MOUSE_firsthotspot(), nullptr);
    EXPECT_EQ(MOUSE_firsthotspot()->key, 2);
    EXPECT_EQ(MOUSE_firsthotspot()->sortkey, (52 << 16) + 1) << "the prim's depth word, group -1";
}

TEST_F(MouseSpots, ASecondPressWithin20TicksGoesToTheSecondPressRoutine)
{
    loadprims({{0, itemprim({item(1, 300, 220, 40, 40)})}});
    install(create(0, 100), 1, 5, 0);
    answers[5] = 0;
    startpointer();
    step(0, 0, true, false);
    MOUSE_updatehotspots();
    EXPECT_EQ(taken(), (std::vector<std::string>{"enter 5", "press 5"}));
    // The button has to come up between two presses, or the next step would be a held button and
    // no new press.
    step();
    MOUSE_updatehotspots();
    step(0, 0, true, false);
    MOUSE_updatehotspots();
    EXPECT_EQ(taken(), (std::vector<std::string>{"second 5"}));
    // This third press comes two ticks after the second, well within the 20, yet it is ordinary: a
    // second press completes the pair and does not start another.
    step();
    MOUSE_updatehotspots();
    step(0, 0, true, false);
    MOUSE_updatehotspots();
    EXPECT_EQ(taken(), (std::vector<std::string>{"press 5"})) << "a third press is ordinary";

    // More than 20 ticks later a press is ordinary again.
    step();
    tick(25);
    step(0, 0, true, false);
    MOUSE_updatehotspots();
    EXPECT_EQ(taken(), (std::vector<std::string>{"press 5"}));
}

TEST_F(MouseSpots, LeavingAnItemCallsItsLeaveRoutineAndStayingItsEnterWithFlag2)
{
    loadprims({{0, itemprim({item(1, 300, 220, 40, 40), item(2, 0, 0, 10, 10)})}});
    DisplayObject* object = create(0, 100);
    install(object, 1, 1, PRM_ITEMSTAY);
    startpointer();
    step();
    MOUSE_updatehotspots();
    step();
    MOUSE_updatehotspots();
    EXPECT_EQ(taken(), (std::vector<std::string>{"enter 1", "enter 1"}));
    // The item starts at (300, 220) and is 40 by 40, so its right and bottom bounds, 340 and 260,
    // are already outside. The pointer is placed directly, without a poll.
    pointat(339, 259); // the last pixel inside
    MOUSE_updatehotspots();
    pointat(340, 259);
    MOUSE_updatehotspots();
    EXPECT_EQ(taken(), (std::vector<std::string>{"enter 1", "leave 1"}));
    EXPECT_EQ(MOUSE_firsthotspot(), nullptr);
}

TEST_F(MouseSpots, DestroyingAStackedObjectDropsItsSpotsAndRekeysTheMovedOne)
{
    loadprims({{0, itemprim({item(1, 300, 220, 40, 40)})}});
    DisplayObject* objects[3];
    // All three objects show the same prim at the same place, so the pointer is on each of them
    // and only the user values 0 to 2 tell their spots apart.
    for (int i = 0; i < 3; i++) {
        objects[i] = create(0, static_cast<int16_t>(10 * (i + 1)));
        install(objects[i], 1, i, 0);
    }
    startpointer();
    MOUSE_updatehotspots();
    taken();
    OBJ_destroy(screen, objects[0]);
    // The leave routine runs from the destruction itself, without waiting for the next
    // MOUSE_updatehotspots.
    EXPECT_EQ(taken(), (std::vector<std::string>{"leave 0"}));
    // User value to prim index. The last object fills the freed index 0, so value 2 is now found
    // there while value 1 keeps index 1. This local map hides the fixture's archive handle of the
    // same name.
    std::map<intptr_t, int16_t> prims;
    for (const HotSpot* spot = MOUSE_firsthotspot(); spot; spot = spot->next)
        prims[spot->record->value] = spot->prim;
    EXPECT_EQ(prims, (std::map<intptr_t, int16_t>{{1, 1}, {2, 0}}));
    // A spot left with an outdated index would show up here as a further leave or enter call.
    MOUSE_updatehotspots();
    EXPECT_TRUE(taken().empty()) << "the re-keyed spots are still found";
}

// ---- drag and drop ----------------------------------------------------------------------------

int32_t dragbegin(int32_t reference, int32_t key, DragItem* item)
{
    calls.push_back("begin");
    return MOUSE_begindrag(reference, key, item);
}
int32_t dragmove(int32_t reference, int32_t key, DragItem* item)
{
    calls.push_back("move");
    return MOUSE_dragmove(reference, key, item);
}
int32_t dragdrop(int32_t reference, int32_t key, DragItem* item)
{
    // Noted before MOUSE_enddrag runs, so that "drop" stands ahead of anything noted during that
    // call.
    calls.push_back("drop");
    return MOUSE_enddrag(reference, key, item);
}
int32_t droppedon(int32_t, int32_t key, DragItem*)
{
    calls.push_back("dropped on " + std::to_string(key));
    return 0;
}

TEST_F(MouseSpots, ADragFromASourceOntoATargetRunsBeginMoveAndDrop)
{
    loadprims({{0, itemprim({item(1, 300, 220, 40, 40), item(2, 400, 220, 40, 40)})}});
    DisplayObject* object = create(0, 100);
    DragRoutines routines = {dragbegin, dragmove, dragdrop};
    DragItem* drag = MOUSE_newdragitem(&routines, 0);
    // Neither item gets enter, leave or press routines, so the call list holds drag notes alone.
    PrimOverride source;
    source.drag = drag;
    source.flags = PRM_ITEMDRAGSOURCE;
    prmSetOverrideByKey(&PRM_instance(object)->head, 1, &source);
    PrimOverride target;
    target.drag = drag;
    target.drop = droppedon;
    target.flags = PRM_ITEMDROPTARGET;
    prmSetOverrideByKey(&PRM_instance(object)->head, 2, &target);
    startpointer();

    step(0, 0, true, false);
    EXPECT_EQ(MOUSE_updatehotspots(), 0);
    EXPECT_EQ(taken(), (std::vector<std::string>{"begin"}));
    EXPECT_EQ(drag->flags, MOUSE_DRAGGING);
    EXPECT_EQ(drag->grabx, 320) << "from the group's place, the object's (0, 0)";
    EXPECT_EQ(context().cursor, MOUSE_shape(MOUSE_SHAPEDRAG));
    // The button stays down, since letting go would drop the item. The pointer passes 345, 370 and
    // 395, which lie outside both items, and the move routine still runs each tick; 420 is inside
    // item 2 (400 to 439).
    for (int i = 0; i < 4; i++) {
        step(50, 0, true, false); // 25 pixels a tick
        MOUSE_updatehotspots();
    }
    EXPECT_EQ(context().x, 420);
    EXPECT_EQ(taken(), (std::vector<std::string>(4, "move")));
    // The tick of the release still makes one last move before the drop, and the target's own
    // routine comes after both.
    step(0, 0, false, false);
    EXPECT_EQ(MOUSE_updatehotspots(), 1);
    EXPECT_EQ(taken(), (std::vector<std::string>{"move", "drop", "dropped on 2"}));
    EXPECT_EQ(drag->target, prmSetOverrideByKey(&PRM_instance(object)->head, 2, nullptr));
    EXPECT_EQ(drag->flags, 0);
    EXPECT_EQ(context().drag, nullptr);
    EXPECT_EQ(context().cursor, MOUSE_shape(0));
    // Freed only once the drag has ended and the context no longer points to it.
    MOUSE_freedragitem(drag);
}

} // namespace
