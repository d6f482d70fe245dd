// The control-manager tests' world: the input tests' machine, a manager of
// 20 events whose every control type is a recording control, and controller
// slots whose masks a test sets by hand.
#pragma once

#include "frontend/controls.h"
#include "input/inputtest.h"
#include "input/keymap.h"
#include "input/pointer.h"
#include "scene/frame.h"
#include "support/trace.h"

#include <map>
#include <string>
#include <vector>

namespace controlstest {

// One call of a recording control's event operation, with the codes queued
// at that moment.
struct Seen {
    Control* control;
    int32_t code;
    std::vector<int32_t> queue;
};

inline std::vector<Seen> seen;
inline std::map<const Control*, int32_t> replies; // the event result by control (default: the code)
inline std::vector<const Control*> destroyed;

inline std::vector<int32_t> queuecodes()
{
    std::vector<int32_t> out;
    for (const InputEvent* event = UI_firstevent(); event; event = UI_nextevent(event))
        out.push_back(event->code);
    return out;
}

inline void recordcreate(Control*, const void*) {}
inline void recorddestroy(Control* control)
{
    destroyed.push_back(control);
}
inline int32_t recordevent(Control* control, int32_t code)
{
    seen.push_back({control, code, queuecodes()});
    auto reply = replies.find(control);
    return reply == replies.end() ? code : reply->second;
}

inline const ControlTypeOps RECORDING = {recordcreate, recorddestroy, recordevent, nullptr};
inline const ControlTypeOps* const RECORDINGTABLE[UI_TYPES] = {&RECORDING, &RECORDING, &RECORDING, &RECORDING,
                                                               &RECORDING};

class ControlsTest : public inputtest::InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        seen.clear();
        replies.clear();
        destroyed.clear();
        VIEW_frameticks = 1;
        ASSERT_NE(UI_createcontrols(20), nullptr);
        UI_manager->ops = RECORDINGTABLE;
        PENDING_record();
    }
    void TearDown() override
    {
        UI_destroycontrols();
        MOUSE_shutdown();
        PENDING_taken();
        CTRL_slotcount = 0;
        for (ControllerSlot& slot : CTRL_slots)
            slot = {};
        InputTest::TearDown();
    }

    // Slots set by hand: kind and this frame's mask.
    static void slots(const std::vector<std::pair<uint8_t, ControllerButtons>>& kindsandmasks)
    {
        CTRL_slotcount = static_cast<uint16_t>(kindsandmasks.size());
        for (size_t i = 0; i < kindsandmasks.size(); i++) {
            CTRL_slots[i].kind = kindsandmasks[i].first;
            CTRL_slots[i].state = kindsandmasks[i].second;
        }
    }

    static Control* control(uint8_t type, uint8_t flags = 0)
    {
        Control* made = UI_createcontrol(type, nullptr);
        UI_controlflags(made, flags, 0);
        return made;
    }

    // The codes each control saw, in order, since the last look.
    static std::vector<int32_t> sawby(const Control* control)
    {
        std::vector<int32_t> out;
        for (const Seen& s : seen)
            if (s.control == control) out.push_back(s.code);
        return out;
    }
    static std::vector<std::string> notes()
    {
        std::vector<std::string> out = PENDING_taken();
        PENDING_record();
        return out;
    }
};

} // namespace controlstest
