// A clip context for the tests of the clip library: fixture clips written to
// a temporary folder, the caller's frame memory (filled with a marker byte so
// that untouched bytes show), a counting frame callback, and a wait for the
// next frame.  The tests read the frame memory as a caller must: only a frame
// that dsGetFrame handed over (until the next call) or the frame callback
// received.  A slot the stream may be writing is never looked at, so a
// thread checker sees the library's hand-over, not the tests' guesses.
#pragma once

#include "clipshow/clipshow.h"
#include "support/avi_writer.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace cliptest {

constexpr uint8_t MARKER = 0xEE;

// A numbered clip: 32-bit pixels, pixel i of picture n (counted from the top
// left) holding n << 16 | i, so a frame tells which picture it is and
// whether it is whole.
support::AviClip numbered_clip(uint32_t frames, int32_t width = 4, int32_t height = 4);

class Harness;

// The context the library sees, with the way back to its harness.
struct TestContext {
    ClipContext clip;
    Harness* harness;
};

class Harness {
public:
    explicit Harness(const std::string& name);
    ~Harness(); // closes a context that is still open

    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    std::filesystem::path write(const std::string& file, const support::AviClip& clip);
    // Fills the context (frame memory marked, callbacks counted from 0) and
    // calls dsPlayFile.
    int32_t play(const std::filesystem::path& path, int32_t format, uint16_t width, uint16_t height);
    int32_t play_numbered(uint32_t frames, int32_t width = 4, int32_t height = 4);
    int32_t operation(int32_t op) { return dsSetOperation(&context_.clip, op); }
    uint8_t* get_frame() { return dsGetFrame(&context_.clip); }
    // Polls dsGetFrame until it gives a frame (or the callback ran when
    // until_callback); null when the wait gave up.
    uint8_t* take_frame(bool until_callback = false);

    ClipContext& context() { return context_.clip; }
    const std::filesystem::path& dir() const { return dir_; }
    size_t frame_size() const { return frame_size_; }
    uint8_t* slot(int index) { return memory_.data() + index * frame_size_; }
    int slot_of(const uint8_t* frame) const;

    // Frame number of a numbered frame handed over; -1 while it holds only
    // the marker, -2 when it is torn or holds anything else.
    int number_at(const uint8_t* frame) const;

    int callbacks() const { return callbacks_; }
    uint8_t* callback_frame() const { return callback_frame_; }

private:
    static int32_t on_frame(ClipContext* context, uint8_t* frame);

    std::filesystem::path dir_;
    TestContext context_{};
    std::vector<uint8_t> memory_;
    size_t frame_size_ = 0;
    int callbacks_ = 0;
    uint8_t* callback_frame_ = nullptr;
};

// Polls the condition until it holds; false after a long real-time limit
// that only a broken library reaches.
template <typename Condition>
bool eventually(Condition condition);

bool poll_until(bool (*condition)(void*), void* data);

template <typename Condition>
bool eventually(Condition condition)
{
    return poll_until([](void* data) { return (*static_cast<Condition*>(data))(); }, &condition);
}

} // namespace cliptest
