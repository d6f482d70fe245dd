// The on-field event queue: pop order with the injury wait, the hold, the
// message timer, and the refused 25th event.
#include "game/eventqueue.h"
#include "host/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Argument words of the events whose handlers have run, in order. It sits at file scope because a
// handler receives nothing but its event.
std::vector<int32_t> ran;

void noting(FieldEvent* event)
{
    ran.push_back(event->args[0]);
}

void holding(FieldEvent* event)
{
    ran.push_back(event->args[0]);
    event->ticks = 99; // a handler's own display time wins
    // Raised from inside the handler, the hold makes the next MSG_pumpevent leave the queue alone
    // until it is set back to 0.
    MSG_sethold(1);
}

FieldEvent event(void (*handler)(FieldEvent*), int32_t word, int16_t ticks = 175)
{
    return {handler, {word, 0, 0}, ticks};
}

class EventQueue : public ::testing::Test {
protected:
    void SetUp() override
    {
        MSG_resetqueue();
        ran.clear();
    }
    void TearDown() override { MSG_resetqueue(); }
    // The first words of the events popped until the queue is empty.
    static std::vector<int32_t> drain()
    {
        std::vector<int32_t> order;
        // The comma pops first and tests afterwards, so a null handler marks the empty queue. The
        // popped handlers are not called here, and ran stays as it was.
        for (FieldEvent out; MSG_popevent(&out), out.handler != nullptr;)
            order.push_back(out.handler == MSG_injurywait ? -1 : out.args[0]);
        return order;
    }
};

TEST_F(EventQueue, AnInjuryWaitWaitsForEverythingBehindIt)
{
    const struct {
        std::vector<int32_t> queued; // -1 an injury wait
        std::vector<int32_t> popped;
    } cases[] = {
        {{-1, 1, 2}, {1, 2, -1}},
        {{1, -1}, {1, -1}},
        {{-1}, {-1}},
        {{-1, -1, 3}, {-1, 3, -1}}, // only the front one moves back
        {{}, {}},
    };
    for (const auto& c : cases) {
        for (int32_t word : c.queued) {
            // The wait carries 360 as its word, but drain() knows it by its handler and reports
            // -1, matching the tables.
            FieldEvent e = word < 0 ? event(MSG_injurywait, 360, 1) : event(noting, word);
            EXPECT_EQ(MSG_queueevent(&e), 18);
        }
        EXPECT_EQ(drain(), c.popped);
        EXPECT_EQ(MSG_eventspending(), 0);
    }
}

TEST_F(EventQueue, ThePumpHoldsAndLoadsTheMessageTimer)
{
    MSG_pumpevent();
    EXPECT_EQ(MSG_messagetimer(), 1) << "an empty queue releases the next frame";
    // Event a asks for 45 ticks and its handler writes 99. Reading 99 below shows that the timer
    // is loaded after the handler has run; b leaves its 175 alone.
    FieldEvent a = event(holding, 7, 45), b = event(noting, 8, 175);
    MSG_queueevent(&a);
    MSG_queueevent(&b);
    MSG_pumpevent();
    EXPECT_EQ(ran, std::vector<int32_t>{7});
    EXPECT_EQ(MSG_messagetimer(), 99);
    EXPECT_EQ(MSG_gethold(), 1);
    MSG_pumpevent();
    EXPECT_EQ(ran.size(), 1u) << "held: nothing is popped";
    MSG_sethold(0);
    MSG_pumpevent();
    EXPECT_EQ(ran, (std::vector<int32_t>{7, 8}));
    EXPECT_EQ(MSG_messagetimer(), 175);
    // An event is waiting and the hold is up, so the clear has both to undo.
    MSG_queueevent(&b);
    MSG_sethold(1);
    MSG_clearevents();
    EXPECT_EQ(MSG_eventspending(), 0);
    EXPECT_EQ(MSG_gethold(), 0);
}

TEST_F(EventQueue, ATwentyFifthEventIsRefusedWithAReport)
{
    HOST_logcapture(true);
    for (int32_t i = 0; i < 24; ++i) {
        FieldEvent e = event(noting, i);
        ASSERT_EQ(MSG_queueevent(&e), 18);
    }
    FieldEvent extra = event(noting, 24);
    EXPECT_EQ(MSG_queueevent(&extra), 0);
    std::vector<std::string> log = HOST_logtaken();
    // Capture ends before the size check, which can leave the test early.
    HOST_logcapture(false);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("QUEUE FULL"), std::string::npos);
    // The words 0 to 23 went in. A last word of 23 shows that the refused 24 neither joined the
    // queue nor replaced its newest event.
    std::vector<int32_t> order = drain();
    ASSERT_EQ(order.size(), 24u);
    EXPECT_EQ(order.back(), 23);
}

} // namespace
