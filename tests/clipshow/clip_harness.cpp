// The clip-library test harness: fixture clips, the context with its marked
// frame memory, and polling waits on the frames the stream writes.
#include "clip_harness.h"

#include "support/support.h"

#include <chrono>
#include <thread>

namespace cliptest {

namespace {

// A little-endian word of a numbered frame.
uint32_t word_at(const uint8_t* at)
{
    // The top byte is widened to unsigned before the shift, since as an int it could reach the
    // sign bit.
    return static_cast<uint32_t>(at[0] | at[1] << 8 | at[2] << 16) | static_cast<uint32_t>(at[3]) << 24;
}

} // namespace

support::AviClip numbered_clip(uint32_t frames, int32_t width, int32_t height)
{
    support::AviClip clip = support::avi_clip(support::AviFormat::rgb32, width, height);
    uint32_t pixels = static_cast<uint32_t>(width * height);
    for (uint32_t n = 0; n < frames; ++n) {
        std::vector<uint8_t> picture;
        // Pixel 5 of picture 2 holds 0x20005. Both numbers must stay below 65536, or they run into
        // each other.
        for (uint32_t i = 0; i < pixels; ++i)
            support::put_le32(picture, n << 16 | i);
        clip.frames.push_back(support::avi_storedframe(clip, picture));
    }
    return clip;
}

// The condition is tested before the clock, so one that already holds succeeds without a sleep.
// The untyped pointer lets eventually pass in its callable.
bool poll_until(bool (*condition)(void*), void* data)
{
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition(data)) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

Harness::Harness(const std::string& name) : dir_(support::make_temp_dir(name))
{
    context_.harness = this;
}

Harness::~Harness()
{
    // Closed before the members go, because the library was given a pointer into memory_.
    if (context_.clip.renderer) dsSetOperation(&context_.clip, CLIP_OP_CLOSE);
    // The error code form keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

std::filesystem::path Harness::write(const std::string& file, const support::AviClip& clip)
{
    std::filesystem::path path = dir_ / file;
    support::avi_write(path, clip);
    return path;
}

int32_t Harness::play(const std::filesystem::path& path, int32_t format, uint16_t width, uint16_t height)
{
    static const uint32_t bytes_per_pixel[] = {1, 1, 1, 2, 2, 3, 4};
    // An unknown format counts as one byte per pixel, so a test can still pass it on to
    // dsPlayFile.
    uint32_t bytes = format >= 0 && format < 7 ? bytes_per_pixel[format] : 1;
    frame_size_ = static_cast<size_t>(bytes) * width * height;
    memory_.assign(3 * frame_size_, MARKER);
    callbacks_ = 0;
    callback_frame_ = nullptr;
    ClipContext& clip = context_.clip;
    // Clears the whole library context, so an earlier clip must be closed first; the pointer back
    // to the harness lies outside it and survives.
    clip = ClipContext{};
    clip.width = width;
    clip.height = height;
    clip.format = format;
    clip.frame_memory = memory_.data();
    clip.frame_callback = &Harness::on_frame;
    return dsPlayFile(path.string().c_str(), &clip);
}

int32_t Harness::play_numbered(uint32_t frames, int32_t width, int32_t height)
{
    std::filesystem::path path = write("numbered.avi", numbered_clip(frames, width, height));
    return play(path, CLIP_FORMAT_RGB32, static_cast<uint16_t>(width), static_cast<uint16_t>(height));
}

uint8_t* Harness::take_frame(bool until_callback)
{
    uint8_t* frame = nullptr;
    // Noted before polling, so only a callback that runs after this ends the wait. Null then means
    // either that or a timeout.
    int before = callbacks_;
    eventually([&] {
        frame = get_frame();
        return frame != nullptr || (until_callback && callbacks_ != before);
    });
    return frame;
}

// Only the exact start of one of the three slots matches; a pointer inside a slot gives -1.
int Harness::slot_of(const uint8_t* frame) const
{
    for (int i = 0; i < 3; ++i) {
        if (frame == memory_.data() + i * frame_size_) return i;
    }
    return -1;
}

int Harness::number_at(const uint8_t* frame) const
{
    uint32_t first = word_at(frame);
    // A marker in the first pixel is not enough: if a later pixel differs, the frame is partly
    // written and gives -2.
    if (first == 0xEEEEEEEEu) {
        bool marked = true;
        for (size_t i = 4; i < frame_size_ && marked; i += 4)
            marked = word_at(frame + i) == 0xEEEEEEEEu;
        return marked ? -1 : -2;
    }
    // The first pixel names the picture and the others must agree: for picture 3, pixel 7 must be
    // 0x30007, and 0x20007 there gives -2.
    uint32_t number = first >> 16;
    for (size_t i = 0; i < frame_size_ / 4; ++i) {
        if (word_at(frame + 4 * i) != (number << 16 | static_cast<uint32_t>(i))) return -2;
    }
    return static_cast<int>(number);
}

int32_t Harness::on_frame(ClipContext* context, uint8_t* frame)
{
    // The cast holds because clip is the first member of TestContext, so both share one address.
    Harness* harness = reinterpret_cast<TestContext*>(context)->harness;
    ++harness->callbacks_;
    harness->callback_frame_ = frame;
    return 0;
}

} // namespace cliptest
