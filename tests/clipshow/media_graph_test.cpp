// The media stand-in's filter graph with a probe renderer: time stamps
// against the media clock, the rate, the filter states, seeking in frames
// and media time, the end of the stream, references and refusals.
#include "host/clock.h"
#include "host/media.h"
#include "host/media_graph.h"
#include "host/media_renderer.h"
#include "support/avi_writer.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A renderer that records what reaches it.
struct Probe {
    // One delivered sample: its frame number taken from the media time, its time stamps in units
    // of 100 ns, the clock's tick when it was rendered, and a copy of the pixels that stays valid
    // after the sample has gone back to the stream.
    struct Seen {
        int64_t frame;
        int64_t start;
        int64_t stop;
        uint32_t tick;
        std::vector<uint8_t> bytes;
    };

    // Lambdas without captures serve as plain function pointers, and each finds its probe again
    // through the owner argument, which is this object. The base is given the address of hooks,
    // and a test clears a hook after construction and counts on that taking effect, so hooks must
    // stay in place as long as the base lives.
    Probe()
    {
        // Reads accept at the time of the call, so a test can choose the type after construction,
        // before it renders a file.
        hooks.checkmediatype = [](void* owner, const HostMediaType* type) {
            auto* probe = static_cast<Probe*>(owner);
            return HOST_guidequal(type->subtype, probe->accept) ? HOST_S_OK : HOST_E_INVALIDARG;
        };
        hooks.dorendersample = [](void* owner, HostMediaSample* sample) {
            auto* probe = static_cast<Probe*>(owner);
            // The start and end notices to the base bracket the work on the sample and both must
            // be sent.
            HOST_rendereronrenderstart(probe->base, sample);
            Seen seen{};
            int64_t ignored;
            HOST_samplegetmediatime(sample, &seen.frame, &ignored);
            HOST_samplegettime(sample, &seen.start, &seen.stop);
            seen.tick = HOST_tickcount();
            uint8_t* buffer = nullptr;
            HOST_samplegetpointer(sample, &buffer);
            seen.bytes.assign(buffer, buffer + HOST_samplegetactualdatalength(sample));
            {
                // The sample is fully copied before the lock is taken, and the waiting test is
                // notified after the lock is dropped, so it can take the lock as soon as it wakes.
                std::lock_guard guard(probe->lock);
                probe->seen.push_back(seen);
            }
            probe->changed.notify_all();
            HOST_rendereronrenderend(probe->base, sample);
            return HOST_S_OK;
        };
        hooks.endofstream = [](void* owner) {
            auto* probe = static_cast<Probe*>(owner);
            {
                std::lock_guard guard(probe->lock);
                ++probe->ends;
            }
            probe->changed.notify_all();
            return HOST_S_OK;
        };
        hooks.destroy = [](void* owner) {
            auto* probe = static_cast<Probe*>(owner);
            HOST_rendererdestroy(probe->base);
            // Cleared so that the destructor does not release a renderer that is already
            // destroyed.
            probe->base = nullptr;
        };
        HostResult result;
        base = HOST_renderercreate(HOST_guid(1, 2, 3, 4), nullptr, nullptr, &hooks, this, &result);
        // The probe's own reference. It keeps the renderer alive after the graph lets go, which
        // lets a test ask for its state once the graph is gone.
        HOST_rendereraddref(base);
    }

    ~Probe()
    {
        if (base) HOST_rendererrelease(base);
    }

    // Waits until count samples (and, with ended, the end) arrived.
    bool wait(size_t count, bool ended)
    {
        std::unique_lock guard(lock);
        // The limit is in real time, independent of the virtual clock, so a stalled stream makes
        // the test fail instead of hang. The result is the condition's value: false after a
        // timeout, and true also when more than count samples have arrived.
        return changed.wait_for(guard, std::chrono::seconds(30),
                                [&] { return seen.size() >= count && (!ended || ends > 0); });
    }

    std::vector<Seen> taken()
    {
        // Returns a copy made under the lock, so a test can examine it while the stream is still
        // adding samples.
        std::lock_guard guard(lock);
        return seen;
    }

    HostRendererHooks hooks{};
    HostBaseRenderer* base = nullptr;
    HostGuid accept = HOST_MEDIASUBTYPE_RGB32;
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Seen> seen;
    // Counts ends of stream. Like seen, it is written under lock.
    int ends = 0;
};

std::vector<uint16_t> wide(const std::string& text)
{
    return std::vector<uint16_t>(text.begin(), text.end() + 1);
}

// Prepares a clip of ten 2 x 2 frames at 25 a second, so each lasts 400000 units of 100 ns, or 40
// ms. A test may change the clip or the probes first, then calls build for a graph that is ready
// to run, and TearDown releases whatever graph is left.
class MediaGraph : public testing::Test {
protected:
    void SetUp() override
    {
        // The virtual clock is set before a graph exists, so all of a test's ticks come from the
        // same clock.
        HOST_clocksetvirtual(true, 1000);
        // Creating the graph in build fails unless the component library has been started.
        HOST_coinitialize();
        dir = support::make_temp_dir("mediagraph");
        clip = support::avi_clip(support::AviFormat::rgb32, 2, 2);
        clip.rate = 25;
        for (uint32_t n = 0; n < 10; ++n)
            clip.frames.push_back(support::avi_patternframe(clip, n));
    }

    void TearDown() override
    {
        // The graph goes before the component library is shut down. A test that has released it
        // already sets the pointer to null.
        if (graph) HOST_graphrelease(graph);
        HOST_couninitialize();
        std::filesystem::remove_all(dir);
    }

    // A graph with the probe, rendering the clip.
    HostResult build()
    {
        // Written here and not in SetUp, so that changes a test makes to the clip, such as adding
        // a sound stream, reach the file.
        support::avi_write(dir / "clip.avi", clip);
        EXPECT_EQ(HOST_cocreateinstance(HOST_CLSID_FILTERGRAPH, nullptr, HOST_CLSCTX_INPROC_SERVER,
                                        HOST_IID_FILTERGRAPH, &graph),
                  HOST_S_OK);
        EXPECT_EQ(HOST_graphaddfilter(graph, probe.base, wide("probe").data()), HOST_S_OK);
        // The result is left to the caller, since some tests expect a partial render or a refusal.
        // The graph exists in either case and can be used further.
        return HOST_graphrenderfile(graph, wide((dir / "clip.avi").string()).data(), nullptr);
    }

    std::filesystem::path dir;
    support::AviClip clip;
    Probe probe; // the probes outlive the graph, which holds references to them
    Probe second;
    HostFilterGraph* graph = nullptr;
};

TEST_F(MediaGraph, StreamsEveryFrameOnTheMediaClockThenEnds)
{
    ASSERT_EQ(build(), HOST_S_OK);
    // Read before the graph runs, so the measured delay is never shorter than the real one. Frame
    // 9 may not appear before 9 * 40 = 360 ms; appearing later is allowed.
    uint32_t start = HOST_tickcount();
    ASSERT_EQ(HOST_graphrun(graph), HOST_S_OK);
    ASSERT_TRUE(probe.wait(10, true));
    std::vector<Probe::Seen> seen = probe.taken();
    ASSERT_EQ(seen.size(), 10u);
    for (int64_t n = 0; n < 10; ++n) {
        EXPECT_EQ(seen[n].frame, n);
        EXPECT_EQ(seen[n].start, n * 400000);
        EXPECT_EQ(seen[n].stop, (n + 1) * 400000);
        EXPECT_GE(seen[n].tick - start, n * 40) << "a frame shown before its time";
        EXPECT_EQ(seen[n].bytes, clip.frames[n]);
    }
    EXPECT_EQ(HOST_rendererframesrendered(probe.base), 10u);
    int64_t position = 0;
    // From here positions are frame numbers. After the end the position is still that of the last
    // frame shown, 9, and not the length, 10.
    ASSERT_EQ(HOST_graphsettimeformat(graph, HOST_TIME_FORMAT_FRAME), HOST_S_OK);
    EXPECT_EQ(HOST_graphgetcurrentposition(graph, &position), HOST_S_OK);
    EXPECT_EQ(position, 9);
}

TEST_F(MediaGraph, TheRateDividesTheTimeStamps)
{
    ASSERT_EQ(build(), HOST_S_OK);
    EXPECT_EQ(HOST_graphsetrate(graph, 0.0), HOST_E_INVALIDARG);
    EXPECT_EQ(HOST_graphsetrate(graph, -1.0), HOST_E_INVALIDARG);
    ASSERT_EQ(HOST_graphsetrate(graph, 2.0), HOST_S_OK);
    double rate = 0;
    EXPECT_EQ(HOST_graphgetrate(graph, &rate), HOST_S_OK);
    EXPECT_EQ(rate, 2.0);
    ASSERT_EQ(HOST_graphrun(graph), HOST_S_OK);
    ASSERT_TRUE(probe.wait(10, true));
    std::vector<Probe::Seen> seen = probe.taken();
    // At double rate each 400000 becomes 200000, so frame 9 starts at 1,800,000.
    for (int64_t n = 0; n < 10; ++n)
        EXPECT_EQ(seen[n].start, n * 200000);
}

TEST_F(MediaGraph, PausedHoldsTheStreamUntilRunAndStopKeepsThePlace)
{
    ASSERT_EQ(build(), HOST_S_OK);
    HostFilterState state;
    ASSERT_EQ(HOST_graphpause(graph), HOST_S_OK);
    EXPECT_EQ(HOST_graphgetstate(graph, &state), HOST_S_OK);
    EXPECT_EQ(state, HOST_STATE_PAUSED);
    EXPECT_EQ(HOST_rendererstate(probe.base), HOST_STATE_PAUSED);
    // A real pause, as the clock is virtual: it gives a stream that wrongly ignores the paused
    // state time to deliver something.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(probe.taken().empty());

    ASSERT_EQ(HOST_graphrun(graph), HOST_S_OK);
    EXPECT_EQ(HOST_rendererstate(probe.base), HOST_STATE_RUNNING);
    // At least three samples; the stream may get further before the stop below takes effect, so
    // the checks that follow use the number actually shown.
    ASSERT_TRUE(probe.wait(3, false));
    ASSERT_EQ(HOST_graphstop(graph), HOST_S_OK);
    EXPECT_EQ(HOST_rendererstate(probe.base), HOST_STATE_STOPPED);
    // Counted after the stop, when nothing more is added. Counted earlier, it could miss a sample
    // and the index used below would be wrong.
    size_t shown = probe.taken().size();
    int64_t position = 0;
    ASSERT_EQ(HOST_graphsettimeformat(graph, HOST_TIME_FORMAT_FRAME), HOST_S_OK);
    ASSERT_EQ(HOST_graphgetcurrentposition(graph, &position), HOST_S_OK);
    EXPECT_EQ(position, probe.taken().back().frame);

    // Running again shows the frame on show again, then the rest.
    ASSERT_EQ(HOST_graphrun(graph), HOST_S_OK);
    // The frame at position is repeated, so 10 - position samples follow. Stopped after frames 0
    // to 2, shown is 3 and position 2, which makes 3 + 8 = 11 in all.
    ASSERT_TRUE(probe.wait(shown + 10 - static_cast<size_t>(position), true));
    std::vector<Probe::Seen> seen = probe.taken();
    EXPECT_EQ(seen[shown].frame, position);
    // Time stamps restart from 0 with each run, whatever frame it begins at.
    EXPECT_EQ(seen[shown].start, 0);
    EXPECT_EQ(seen.back().frame, 9);
}

TEST_F(MediaGraph, SeeksInFramesAndMediaTime)
{
    ASSERT_EQ(build(), HOST_S_OK);
    int64_t value = 0;
    ASSERT_EQ(HOST_graphgetduration(graph, &value), HOST_S_OK);
    EXPECT_EQ(value, 10 * 400000);
    ASSERT_EQ(HOST_graphsettimeformat(graph, HOST_TIME_FORMAT_FRAME), HOST_S_OK);
    ASSERT_EQ(HOST_graphgetduration(graph, &value), HOST_S_OK);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(HOST_graphsettimeformat(graph, HOST_guid(9, 9, 9, 9)), HOST_E_INVALIDARG);

    // While paused no samples are delivered, so only the seeks below move the position.
    ASSERT_EQ(HOST_graphpause(graph), HOST_S_OK);
    // The rows build on one another: 4, then 3 further is 7. Targets outside the clip are held to
    // 0 and 10, where 10 is the place after the last frame. With no positioning the value 99 is
    // ignored and the place stays 0, and the extreme relative values must also end at a limit.
    const struct {
        int64_t value;
        uint32_t flags;
        int64_t position;
    } table[] = {
        {4, HOST_SEEKING_ABSOLUTEPOSITIONING, 4},
        {3, HOST_SEEKING_RELATIVEPOSITIONING, 7},
        {50, HOST_SEEKING_ABSOLUTEPOSITIONING, 10},
        {-20, HOST_SEEKING_RELATIVEPOSITIONING, 0},
        {99, HOST_SEEKING_NOPOSITIONING, 0},
        {INT64_MAX, HOST_SEEKING_RELATIVEPOSITIONING, 10},
        {INT64_MIN, HOST_SEEKING_RELATIVEPOSITIONING, 0},
        {6, HOST_SEEKING_ABSOLUTEPOSITIONING, 6},
    };
    for (const auto& row : table) {
        // A copy, because the call takes a pointer it may write through and the table is constant.
        int64_t target = row.value;
        ASSERT_EQ(HOST_graphsetpositions(graph, &target, row.flags, nullptr, HOST_SEEKING_NOPOSITIONING), HOST_S_OK);
        ASSERT_EQ(HOST_graphgetcurrentposition(graph, &value), HOST_S_OK);
        EXPECT_EQ(value, row.position);
    }
    // A null position is an error only when the flags ask for a move; with flags of 0, as in the
    // call that sets the stop below, it is accepted.
    EXPECT_EQ(HOST_graphsetpositions(graph, nullptr, HOST_SEEKING_ABSOLUTEPOSITIONING, nullptr, 0), HOST_E_POINTER);
    int64_t target = 1;
    EXPECT_EQ(HOST_graphsetpositions(graph, &target, 3, nullptr, 0), HOST_E_INVALIDARG);

    // Changing the format keeps the place and only expresses it differently: frame 6 becomes
    // 2,400,000.
    ASSERT_EQ(HOST_graphsettimeformat(graph, HOST_TIME_FORMAT_MEDIA_TIME), HOST_S_OK);
    ASSERT_EQ(HOST_graphgetcurrentposition(graph, &value), HOST_S_OK);
    EXPECT_EQ(value, 6 * 400000);
    // One unit past the start of frame 8. The stop falls within frame 8 and that frame is left
    // out, so only 6 and 7 are shown.
    int64_t stop = 8 * 400000 + 1;
    ASSERT_EQ(HOST_graphsetpositions(graph, nullptr, 0, &stop, HOST_SEEKING_ABSOLUTEPOSITIONING), HOST_S_OK);

    // The segment starts at the new place with time stamps from 0, and ends
    // before the stop position.
    ASSERT_EQ(HOST_graphrun(graph), HOST_S_OK);
    ASSERT_TRUE(probe.wait(2, true));
    std::vector<Probe::Seen> seen = probe.taken();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].frame, 6);
    EXPECT_EQ(seen[0].start, 0);
    EXPECT_EQ(seen[1].frame, 7);
    EXPECT_EQ(seen[1].start, 400000);
}

TEST_F(MediaGraph, TheBaseEndOfStreamMarksTheRendererComplete)
{
    // The base looks at the hook when the stream ends, so clearing it after construction is
    // enough. The probe then no longer counts ends, which is why the wait below asks for samples
    // only.
    probe.hooks.endofstream = nullptr; // the base's own
    ASSERT_EQ(build(), HOST_S_OK);
    EXPECT_FALSE(HOST_renderercomplete(probe.base));
    ASSERT_EQ(HOST_graphrun(graph), HOST_S_OK);
    ASSERT_TRUE(probe.wait(10, false));
    // Nothing signals completion here, so it is polled, for at least three seconds before giving
    // up.
    for (int i = 0; i < 30000 && !HOST_renderercomplete(probe.base); ++i)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    EXPECT_TRUE(HOST_renderercomplete(probe.base));
}

TEST_F(MediaGraph, RendersOnlyWhatARendererTakesAsItIs)
{
    // The clip is 32-bit, and the graph does not convert it to the 24-bit type the probe now asks
    // for.
    probe.accept = HOST_MEDIASUBTYPE_RGB24;
    EXPECT_EQ(build(), HOST_VFW_E_CANNOT_RENDER);

    // The second probe keeps the default type, RGB32, which matches the clip.
    EXPECT_EQ(HOST_graphaddfilter(graph, second.base, nullptr), HOST_S_OK);
    EXPECT_EQ(HOST_graphaddfilter(graph, second.base, nullptr), HOST_E_INVALIDARG) << "already in the graph";
    std::vector<uint16_t> path = wide((dir / "clip.avi").string());
    EXPECT_EQ(HOST_graphrenderfile(graph, path.data(), path.data()), HOST_E_INVALIDARG) << "a play list";
    EXPECT_EQ(HOST_graphrenderfile(graph, wide((dir / "none.avi").string()).data(), nullptr), HOST_resultfromerror(2));
    // Succeeds after three failed attempts, so a failure must not count as the graph's one file.
    // The same call again is then refused.
    EXPECT_EQ(HOST_graphrenderfile(graph, path.data(), nullptr), HOST_S_OK) << "the second renderer takes it";
    EXPECT_EQ(HOST_graphrenderfile(graph, path.data(), nullptr), HOST_E_UNEXPECTED) << "one file a graph";
}

TEST_F(MediaGraph, StreamsThatAreNotPlayedMakeAPartialRender)
{
    clip.sound_stream = true;
    // A success code, not an error: the sound stream is left out and the video plays in full.
    ASSERT_EQ(build(), HOST_VFW_S_PARTIAL_RENDER);
    ASSERT_EQ(HOST_graphrun(graph), HOST_S_OK);
    ASSERT_TRUE(probe.wait(10, true));
    EXPECT_EQ(probe.taken()[3].bytes, clip.frames[3]);
}

TEST_F(MediaGraph, ReferencesKeepTheGraphAndItsFilters)
{
    ASSERT_EQ(build(), HOST_S_OK);
    EXPECT_EQ(HOST_renderergraph(probe.base), graph);
    HostFilterGraph* control = nullptr;
    // Yields the same object and adds a reference, so the graph now has two and the first release
    // below returns 1. The failed query after it clears the pointer and adds none.
    ASSERT_EQ(HOST_graphqueryinterface(graph, HOST_IID_MEDIACONTROL, &control), HOST_S_OK);
    EXPECT_EQ(control, graph);
    EXPECT_EQ(HOST_graphqueryinterface(graph, static_cast<HostGraphInterface>(42), &control), HOST_E_NOINTERFACE);
    EXPECT_EQ(control, nullptr);
    EXPECT_EQ(HOST_graphrelease(graph), 1u);
    EXPECT_EQ(HOST_rendereraddref(probe.base), 3u) << "the probe's, the graph's and this one";
    EXPECT_EQ(HOST_rendererrelease(probe.base), 2u);
    ASSERT_EQ(HOST_graphrun(graph), HOST_S_OK);
    EXPECT_EQ(HOST_graphrelease(graph), 0u) << "a running graph stops as it goes";
    // Keeps TearDown from releasing the graph a second time.
    graph = nullptr;
    EXPECT_EQ(HOST_renderergraph(probe.base), nullptr);
    EXPECT_EQ(HOST_rendererstate(probe.base), HOST_STATE_STOPPED);
}

// Uses no fixture, because it has to begin with the component library not yet started.
TEST(MediaLibrary, ClassesNeedTheComponentLibraryStarted)
{
    HostFilterGraph* graph = nullptr;
    EXPECT_EQ(
        HOST_cocreateinstance(HOST_CLSID_FILTERGRAPH, nullptr, HOST_CLSCTX_INPROC_SERVER, HOST_IID_FILTERGRAPH, &graph),
        HOST_CO_E_NOTINITIALIZED);
    EXPECT_EQ(HOST_coinitialize(), HOST_S_OK);
    // A repeated start is reported differently but still counts, so two shutdowns are needed at
    // the end.
    EXPECT_EQ(HOST_coinitialize(), HOST_S_FALSE);
    // Any non-null outer object asks for aggregation, which the class refuses; the value is
    // irrelevant.
    int outer = 0;
    EXPECT_EQ(
        HOST_cocreateinstance(HOST_CLSID_FILTERGRAPH, &outer, HOST_CLSCTX_INPROC_SERVER, HOST_IID_FILTERGRAPH, &graph),
        HOST_CLASS_E_NOAGGREGATION);
    EXPECT_EQ(
        HOST_cocreateinstance(HOST_MEDIATYPE_VIDEO, nullptr, HOST_CLSCTX_INPROC_SERVER, HOST_IID_FILTERGRAPH, &graph),
        HOST_REGDB_E_CLASSNOTREG);
    ASSERT_EQ(HOST_cocreateinstance(HOST_CLSID_FILTERGRAPH, nullptr, HOST_CLSCTX_INPROC_SERVER, HOST_IID_GRAPHBUILDER,
                                    &graph),
              HOST_S_OK);
    // The null pointer is reported even though the graph has no file; with a valid pointer the
    // missing file is the error.
    EXPECT_EQ(HOST_graphgetduration(graph, nullptr), HOST_E_POINTER);
    int64_t duration;
    EXPECT_EQ(HOST_graphgetduration(graph, &duration), HOST_E_NOTIMPL) << "nothing to seek in";
    EXPECT_EQ(HOST_graphrun(graph), HOST_S_OK);
    EXPECT_EQ(HOST_graphrelease(graph), 0u);
    HOST_couninitialize();
    HOST_couninitialize();
    EXPECT_FALSE(HOST_coisinitialized());
}

} // namespace
