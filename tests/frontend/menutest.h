// The menu and list tests' world: the screen tests' display with the control
// layouts of the fixture's prim set, a control manager, prm objects with
// string tables of their own, and the queue fed by hand.
#pragma once

#include "frontend/menuctl.h"
#include "scene/view.h"
#include "screentest.h"
#include "support/trace.h"

#include <algorithm>
#include <list>
#include <string>
#include <vector>

namespace menutest {

using namespace screentest;

class MenuTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        layer = OBJ_createlayer(0, 0, nullptr);
        VIEW_setdisplaylayer(screenview, layer);
        ASSERT_NE(UI_createcontrols(40), nullptr);
        UI_setmenuflags(0);
        PENDING_record();
    }
    void TearDown() override
    {
        UI_destroycontrols();
        for (DisplayObject* object : objects)
            OBJ_destroy(layer, object);
        objects.clear();
        OBJ_destroylayer(layer);
        PENDING_taken();
        UI_setmenuflags(0);
        ScreenTest::TearDown();
    }

    // A prm object of the prim with a string table of slots entries.
    DisplayObject* prim(uint16_t number, uint32_t slots)
    {
        tables.emplace_back();
        Table& table = tables.back();
        table.texts.assign(slots, nullptr);
        table.strings = {slots, table.texts.data()};
        PrmCreate create;
        create.prim = number;
        create.strings = &table.strings;
        DisplayObject* object = OBJ_create(layer, PRM_TYPE, &create);
        objects.push_back(object);
        return object;
    }

    static std::vector<int32_t> queue()
    {
        std::vector<int32_t> out;
        for (const InputEvent* event = UI_firstevent(); event; event = UI_nextevent(event))
            out.push_back(event->code);
        return out;
    }
    static void clearqueue()
    {
        while (InputEvent* event = UI_firstevent())
            UI_removeevent(event);
    }
    // One event handed to the control as the dispatch hands it: alone in the queue.
    static int32_t send(Control* control, int32_t code)
    {
        clearqueue();
        UI_postevent(0, code, nullptr);
        return UI_sendevent(control, code);
    }
    // The noted calls of the placeholders with this start, since the last look.
    static int32_t notes(const std::string& start)
    {
        std::vector<std::string> taken = PENDING_taken();
        PENDING_record();
        return static_cast<int32_t>(
            std::count_if(taken.begin(), taken.end(), [&](const std::string& s) { return s.rfind(start, 0) == 0; }));
    }
    // The colour set of an own string slot.
    static int32_t colour(DisplayObject* object, int32_t slot)
    {
        return PRM_instance(object)->ownflags[slot] & PRM_SLOTCOLOURSET;
    }
    static const char* text(DisplayObject* object, int32_t slot) { return *prmGetSlotText(object, slot); }
    // Presses the pointer routine of the sub-prim's first item.
    static int32_t press(DisplayObject* object, int32_t reference)
    {
        SubPrim* sub = prmFindSubPrim(PRM_instance(object), reference);
        if (!sub || !sub->overrides || !sub->overrides[0].press) return -1;
        return sub->overrides[0].press(reference, 1, sub->overrides[0].value);
    }

    struct Table {
        std::vector<const char*> texts;
        PrmStringTable strings;
    };
    std::list<Table> tables;
    DisplayLayer* layer = nullptr;
    std::vector<DisplayObject*> objects;
};

} // namespace menutest
