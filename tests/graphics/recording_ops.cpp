// The recording display back end.
#include "recording_ops.h"

#include "support/trace.h"

#include <cstdio>
#include <string>

namespace support {

// Supplies a DisplayOps table whose functions note each call and answer 1 unless a refusal is set.
// All of them share this one object: tests set refusals in it beforehand and read states, draws
// and the present count from it afterwards. Most device calls go through mark() to the placeholder
// record instead.
RecordingBackend recording;

namespace {

// Passes the result through, so a refused call is still marked before it answers 0.
uint32_t mark(const std::string& what, uint32_t result = 1)
{
    PENDING_mark(what);
    return result;
}

uint32_t rec_open()
{
    return mark("open", recording.refuseopen ? 0 : 1);
}

uint32_t rec_close()
{
    return mark("close");
}

uint32_t rec_starttextures()
{
    return mark("starttextures", recording.refusetextures ? 0 : 1);
}

uint32_t rec_releasetextures()
{
    return mark("releasetextures");
}

uint32_t rec_modeavailable(uint32_t width, uint32_t height, uint32_t depth)
{
    DisplayModeRequest request = {1, width, height, depth};
    // An empty refusemode accepts every mode and must not be called. Unlike rec_setmode, this
    // query leaves no mark.
    return recording.refusemode && recording.refusemode(request) ? 0 : 1;
}

uint32_t rec_setmode(const DisplayModeRequest* request)
{
    bool refused = recording.refusemode && recording.refusemode(*request);
    return mark("setmode " + std::to_string(request->width) + "x" + std::to_string(request->height) + "x" +
                    std::to_string(request->depth),
                refused ? 0 : 1);
}

uint32_t rec_releasemode()
{
    return mark("releasemode");
}

uint32_t rec_setstate(uint32_t state, uint32_t value)
{
    recording.states.push_back({state, value});
    // The list above keeps every state number, but one past the array's end must not be written
    // here.
    if (state < RENDER_STATES) recording.hardware[state] = value;
    return 1;
}

uint32_t rec_clear(uint32_t colour, uint32_t flags)
{
    char text[32];
    std::snprintf(text, sizeof text, "clear %08X %u", colour, flags);
    return mark(text);
}

uint32_t rec_present()
{
    recording.presents++;
    return 1;
}

uint32_t rec_drawtriangles(ScreenVertex* vertices, uint32_t count)
{
    // The count is in triangles, hence three vertices each. They are copied, so refilling the
    // caller's buffer later leaves the record intact.
    recording.draws.emplace_back(vertices, vertices + 3 * count);
    return 1;
}

// Entries are matched by position, so their order must follow the members of DisplayOps.
const DisplayOps OPS = {
    rec_open,        rec_close,    rec_starttextures, rec_releasetextures, rec_modeavailable, rec_setmode,
    rec_releasemode, rec_setstate, rec_clear,         rec_present,         nullptr,           rec_drawtriangles,
};

} // namespace

std::vector<ScreenVertex> RecordingBackend::vertices() const
{
    std::vector<ScreenVertex> all;
    for (const auto& draw : draws)
        all.insert(all.end(), draw.begin(), draw.end());
    return all;
}

void recording_reset()
{
    // Marks already made are held outside this object and stay.
    recording = RecordingBackend();
}

const DisplayOps* recording_ops()
{
    return &OPS;
}

} // namespace support
