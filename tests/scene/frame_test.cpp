// The frame render over the recording back end: viewports in priority order
// with their cameras, layers and tables, the steps of a frame with a quit
// request and with the program inactive, the frame-tick clamp, and the end
// of the root layer's objects.
#include "game/setup.h"
#include "graphics/hw/ordertable.h"
#include "graphics/object.h"
#include "graphics/render_fixture.h"
#include "platform/app.h"
#include "platform/app/loading.h"
#include "scene/frame.h"
#include "scene/hooks.h"

#include <atomic>
#include <thread>

namespace {

using namespace support;

constexpr ViewportInit SCREEN = {640, 480, 16, 7, 56, 72, 600, 3};

// A type that marks what happens to it; its instance holds its tag.
const char* tagof(void* object)
{
    return *static_cast<const char**>(static_cast<DisplayObject*>(object)->instance);
}

void markcreate(DisplayObject* object, const void* parameters)
{
    *static_cast<const char**>(object->instance) = static_cast<const char*>(parameters);
}

void markdestroy(DisplayObject* object)
{
    PENDING_mark(std::string("destroy ") + tagof(object) + " after " + std::to_string(VIEW_frameticks) + " ticks");
}

// Objects whose callback moves them into the root layer: they are done with.
DisplayLayer* discardfrom = nullptr;

void markcallback(void* object)
{
    auto* o = static_cast<DisplayObject*>(object);
    PENDING_mark(std::string("callback ") + tagof(object));
    if (o->user != nullptr) { // marked to leave
        OBJ_unlink(discardfrom, o);
        OBJ_link(OBJ_rootlayer, o);
    }
}

void markdraw(DisplayObject* object, OrderingTable* table)
{
    std::string where = VIEW_current && VIEW_current->table == table ? "" : " (not the current view)";
    PENDING_mark(std::string("draw ") + tagof(object) + where);
    RENDER_adddrawcallback(table, markcallback, object, 0);
}

void markcamera(Viewport* view)
{
    PENDING_mark(std::string("camera ") + static_cast<const char*>(view->cameradata));
}

DisplayObjectTypeTable marktable()
{
    DisplayObjectTypeTable table = {16, 8, {}};
    table.types[0] = {16, sizeof(const char*), markcreate, markdestroy, nullptr, markdraw};
    return table;
}

const DisplayObjectTypeTable MARKTABLE = marktable();

// The recording back end, with presents marked among the other device calls.
DisplayOps markingops;
uint32_t markpresent()
{
    PENDING_mark("present");
    return recording_ops()->present();
}

void markhook(int32_t resumed)
{
    PENDING_mark(resumed ? "hook 1" : "hook 0");
}

void noteloadingstep(const char* step)
{
    PENDING_note("%s", step);
}

class FrameTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        savedstate = AppState;
        saveddisplay = DISP_settings;
        AppState = APP_RUNNING;
        markingops = *recording_ops();
        markingops.present = markpresent;
        ASSERT_EQ(RENDER_initwith(&markingops), 1u);
        DisplayModeRequest request = {1, 640, 480, 16};
        ASSERT_EQ(RENDER_setmode(&request), 1u);
        VIEW_init(&SCREEN);
        OBJ_settypetable(&MARKTABLE);
        // One game tick a frame unless a test says otherwise.
        DISP_settings.fixedmode = 1;
        DISP_settings.fixedstep = 1;
        DISP_settings.interval = 1;
        VIEW_tickstamp = DISP_gameticks;
        LOAD_stephook = noteloadingstep;
        trace();
    }

    void TearDown() override
    {
        OBJ_shutdown();
        VIEW_shutdown();
        APP_pausehook = nullptr;
        LOAD_stephook = nullptr;
        AppState = savedstate;
        DISP_settings = saveddisplay;
        RenderTest::TearDown();
    }

    // A viewport with a layer holding one object of the tag.
    Viewport* view(uint16_t priority, const char* tag)
    {
        Viewport* v = VIEW_create(priority, 4);
        VIEW_setposition(v, 0, 0);
        VIEW_setsize(v, 640, 480);
        DisplayLayer* layer = OBJ_createlayer(1, 0, tag);
        VIEW_setdisplaylayer(v, layer);
        return v;
    }

    // The entries of the trace that start with one of the prefixes.
    Entries only(const Entries& entries, std::initializer_list<std::string> prefixes)
    {
        Entries kept;
        for (const std::string& e : entries)
            for (const std::string& p : prefixes)
                if (e.rfind(p, 0) == 0) {
                    kept.push_back(e);
                    break;
                }
        return kept;
    }

private:
    int32_t savedstate = 0;
    DisplaySettings saveddisplay = {};
};

TEST_F(FrameTest, ViewportsAreDrawnInPriorityOrder)
{
    view(5, "five");
    view(2, "two");
    view(2, "two again");
    view(0, "zero");
    VIEW_deactivate(view(1, "inactive"));
    Viewport* bare = VIEW_create(3, 4); // set up with its camera, nothing to draw
    static char name[] = "bare";
    VIEW_setcallback(bare, markcamera, name);
    VIEW_renderframe();
    EXPECT_EQ(only(trace(), {"draw", "callback", "camera", "present"}),
              (Entries{"draw zero", "callback zero", "draw two", "callback two", "draw two again", "callback two again",
                       "camera bare", "draw five", "callback five", "present"}));
    EXPECT_EQ(VIEW_current, nullptr);
}

// A quit request is put to the user first; nothing pauses.
TEST_F(FrameTest, AQuitRequestIsAnsweredBeforeTheFrame)
{
    view(1, "view");
    OBJ_create(OBJ_rootlayer, 0, "transient");
    APP_pausehook = markhook;
    AppState = APP_QUITREQUESTED;
    DISP_settings.fixedstep = 4;
    const SceneHooks hooks = SCENE_hooks;
    SCENE_hooks.quitcheck = [] {
        PENDING_mark("PAUSE_check");
        return PAUSE_check();
    };
    VIEW_renderframe();
    SCENE_hooks = hooks;
    EXPECT_EQ(only(trace(), {"PAUSE_check", "draw", "callback", "present", "hook", "LOAD_", "destroy"}),
              (Entries{"PAUSE_check", "draw view", "callback view", "present", "destroy transient after 4 ticks"}));
}

// With no game flow in the program the quit hook is unset: the request stays
// for whoever can answer it, and the frame is drawn as any other.  Unset, the
// geometry the scene asks of the field answers 0 and the zero vector.
TEST_F(FrameTest, WithTheSceneHooksUnsetAQuitRequestStaysAndTheGeometryIsZero)
{
    const SceneHooks hooks = SCENE_hooks;
    SCENE_hooks = {};
    view(1, "view");
    AppState = APP_QUITREQUESTED;
    VIEW_renderframe();
    EXPECT_EQ(only(trace(), {"PAUSE_check", "draw", "callback", "present"}),
              (Entries{"draw view", "callback view", "present"}));
    EXPECT_EQ(AppState, APP_QUITREQUESTED);
    FieldVector out = {5, 5};
    EXPECT_EQ(SCENE_anglevector(1024, &out, 1 << 20), 0);
    EXPECT_EQ(out.x, 0);
    EXPECT_EQ(out.y, 0);
    EXPECT_EQ(SCENE_vectorangle({0, 1 << 20}), 0);
    EXPECT_EQ(SCENE_vectorlength({3, 4}), 0);
    SCENE_hooks = hooks;
}

// While the program is inactive the frame waits, after it was presented,
// with the device and the sound driver let go; then the frame's ticks are
// counted and the root layer's objects end.
TEST_F(FrameTest, AnInactiveProgramWaitsAfterThePresent)
{
    view(1, "view");
    OBJ_create(OBJ_rootlayer, 0, "transient");
    APP_pausehook = markhook;
    std::atomic<bool> waiting{false};
    PENDING_taken();
    PENDING_record([&waiting](const std::string& entry) {
        if (entry == "LOAD_suspend") waiting = true;
    });
    APP_activate(0); // this thread plays the window thread: it holds the pause lock
    ASSERT_EQ(AppState, APP_INACTIVE);
    std::thread game(VIEW_renderframe);
    while (!waiting)
        std::this_thread::yield();
    PENDING_mark("reactivating");
    APP_activate(1);
    game.join();
    EXPECT_EQ(only(trace(), {"draw", "callback", "present", "releasemode", "hook", "LOAD_", "reactivating", "setmode",
                             "destroy"}),
              (Entries{"draw view", "callback view", "present", "releasemode", "hook 0", "LOAD_suspend", "reactivating",
                       "hook 1", "setmode 640x480x16", "LOAD_resume", "destroy transient after 1 ticks"}));
    EXPECT_EQ(AppState, APP_RUNNING);
}

TEST_F(FrameTest, FrameTicksAreClampedToOneToFifteen)
{
    struct Case {
        uint32_t advance;
        uint16_t ticks;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{3, 3}, Case{15, 15}, Case{20, 15}, Case{70000, 15}}) {
        DISP_settings.fixedstep = c.advance;
        VIEW_renderframe();
        EXPECT_EQ(VIEW_frameticks, c.ticks) << c.advance;
        EXPECT_EQ(VIEW_tickstamp, DISP_gameticks);
    }
}

// An object moved into the root layer while its frame is drawn is destroyed
// at the end of that frame, after the draw; the next frame does not show it.
TEST_F(FrameTest, RootLayerObjectsLiveForOneFrame)
{
    Viewport* v = view(1, "kept");
    discardfrom = VIEW_getdisplaylayer(v);
    DisplayObject* leaving = OBJ_create(discardfrom, 0, "leaving");
    leaving->user = &discardfrom;
    uint32_t parity = VIEW_frameparity;
    VIEW_renderframe();
    EXPECT_EQ(only(trace(), {"draw", "callback", "present", "destroy"}),
              (Entries{"draw leaving", "draw kept", "callback kept", "callback leaving", "present",
                       "destroy leaving after 1 ticks"}));
    ASSERT_NE(OBJ_rootlayer, nullptr);
    EXPECT_EQ(OBJ_rootlayer->first, nullptr);
    EXPECT_EQ(OBJ_layers, OBJ_rootlayer); // the new root is the newest layer
    EXPECT_EQ(OBJ_rootlayer->older, discardfrom);
    EXPECT_EQ(VIEW_frameparity, parity ^ 1);

    VIEW_renderframe();
    EXPECT_EQ(only(trace(), {"draw", "destroy"}), (Entries{"draw kept"}));

    OBJ_create(OBJ_rootlayer, 0, "between screens");
    VIEW_cleartransient();
    EXPECT_EQ(only(trace(), {"destroy"}), (Entries{"destroy between screens after 1 ticks"}));
    EXPECT_EQ(OBJ_rootlayer->first, nullptr);
}

// Without viewports, tables or a display-object layer a frame still paces.
TEST_F(FrameTest, AFrameWithoutSetUpStillPaces)
{
    OBJ_shutdown();
    VIEW_shutdown();
    VIEW_renderframe();
    EXPECT_EQ(only(trace(), {"present"}), (Entries{"present"}));
    EXPECT_EQ(OBJ_rootlayer, nullptr);
    VIEW_init(&SCREEN);
}

} // namespace
