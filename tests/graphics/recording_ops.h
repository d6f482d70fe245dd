// A display back end for tests: it records what the render core asks of it
// (the device calls in the placeholder record, the states and the triangles
// here) and refuses what a test tells it to.
#pragma once

#include "graphics/render.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace support {

struct RecordedState {
    uint32_t state;
    uint32_t value;
    bool operator==(const RecordedState&) const = default;
};

struct RecordingBackend {
    // Device calls ("open", "setmode 640x480x16", "clear FF000000 3",
    // "present", ...) go to the placeholder record as marks, so they
    // interleave with the texture manager's placeholder notes.
    std::vector<RecordedState> states;            // every set-state call
    std::vector<std::vector<ScreenVertex>> draws; // the vertices of every draw call
    uint32_t hardware[RENDER_STATES] = {};        // the last value set for each state
    uint32_t presents = 0;

    bool refuseopen = false;
    bool refusetextures = false;
    std::function<bool(const DisplayModeRequest&)> refusemode; // true: the mode is refused

    // All triangles drawn, three vertices each, in drawing order.
    std::vector<ScreenVertex> vertices() const;
};

extern RecordingBackend recording;

// Forgets everything recorded and every refusal.
void recording_reset();
const DisplayOps* recording_ops();

} // namespace support
