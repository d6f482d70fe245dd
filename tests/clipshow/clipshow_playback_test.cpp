// The clip library's interface: its exports, the frames of each pixel format
// as they reach the caller's memory, and the files, paths and contexts it
// refuses without leaving anything behind.
#include "clip_harness.h"

#include "clipshow/clipshow.h"
#include "host/media.h"
#include "support/avi_writer.h"
#include "support/elf_exports.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using cliptest::Harness;
using support::AviFormat;

TEST(ClipShow, ExportsOnlyItsThreeFunctions)
{
    std::filesystem::path library = support::loaded_object("libclipshow.so");
    ASSERT_FALSE(library.empty());
    std::vector<std::string> names;
    ASSERT_TRUE(support::elf_exports(library, &names));
    EXPECT_EQ(names, (std::vector<std::string>{"dsGetFrame", "dsPlayFile", "dsSetOperation"}));
}

struct DecodeCase {
    const char* name;
    AviFormat layout;
    int32_t format;
    int32_t clip_width;
    int32_t clip_height;
    uint16_t width; // the context's frame
    uint16_t height;
    bool sound = false;
};

// Plays six pattern frames and checks every frame taken against the one
// written: the stored bytes, cut to the frame size or filled up with zeros.
void expect_decoded(const DecodeCase& row)
{
    SCOPED_TRACE(row.name);
    Harness h("clipdecode");
    support::AviClip clip = support::avi_clip(row.layout, row.clip_width, row.clip_height);
    clip.sound_stream = row.sound;
    for (uint32_t n = 0; n < 6; ++n)
        clip.frames.push_back(support::avi_patternframe(clip, n));
    ASSERT_GT(h.play(h.write("clip.avi", clip), row.format, row.width, row.height), 0);

    std::vector<std::vector<uint8_t>> expected;
    for (const std::vector<uint8_t>& frame : clip.frames) {
        std::vector<uint8_t> bytes(h.frame_size(), 0);
        std::copy_n(frame.begin(), std::min(frame.size(), bytes.size()), bytes.begin());
        expected.push_back(bytes);
    }
    ASSERT_EQ(h.operation(CLIP_OP_RUN), 1);
    int last = -1;
    uint8_t* last_frame = nullptr;
    while (h.callbacks() == 0) {
        uint8_t* frame = h.take_frame(true);
        if (!frame) break;
        std::vector<uint8_t> got(frame, frame + h.frame_size());
        auto match = std::find(expected.begin(), expected.end(), got);
        ASSERT_NE(match, expected.end()) << "a frame that was never written";
        int number = static_cast<int>(match - expected.begin());
        EXPECT_GT(number, last);
        last = number;
        last_frame = frame;
    }
    EXPECT_EQ(last, 5);
    EXPECT_EQ(h.callbacks(), 1);
    EXPECT_EQ(h.callback_frame(), last_frame);
}

TEST(ClipShow, FramesOfEachFormatArriveAsWritten)
{
    const DecodeCase table[] = {
        {"8-bit palettised", AviFormat::rgb8, CLIP_FORMAT_RGB8, 8, 4, 8, 4},
        {"8-bit rows stored top-down", AviFormat::rgb8, CLIP_FORMAT_RGB8, 8, -4, 8, 4},
        {"16-bit 5-5-5", AviFormat::rgb555, CLIP_FORMAT_RGB555, 4, 4, 4, 4},
        {"16-bit 5-6-5", AviFormat::rgb565, CLIP_FORMAT_RGB565, 6, 3, 6, 3},
        {"24-bit", AviFormat::rgb24, CLIP_FORMAT_RGB24, 4, 2, 4, 2},
        {"32-bit", AviFormat::rgb32, CLIP_FORMAT_RGB32, 5, 3, 5, 3},
        {"32-bit beside a sound stream", AviFormat::rgb32, CLIP_FORMAT_RGB32, 4, 4, 4, 4, true},
        // A byte counted for each pixel of 1- and 4-bit video: the sample is
        // shorter than the frame, whose rest is cleared.
        {"1-bit", AviFormat::rgb1, CLIP_FORMAT_RGB1, 32, 2, 32, 2},
        {"4-bit", AviFormat::rgb4, CLIP_FORMAT_RGB4, 8, 2, 8, 2},
        // A video smaller than the context's frame fills the rest with zeros;
        // a larger one is cut at the frame size.
        {"video smaller than the frame", AviFormat::rgb32, CLIP_FORMAT_RGB32, 4, 4, 8, 8},
        {"video larger than the frame", AviFormat::rgb24, CLIP_FORMAT_RGB24, 8, 8, 4, 4},
    };
    for (const DecodeCase& row : table)
        expect_decoded(row);
}

TEST(ClipShow, VideoOfAnotherSubtypeIsNotRendered)
{
    const struct {
        AviFormat layout;
        int32_t format;
    } table[] = {
        {AviFormat::rgb565, CLIP_FORMAT_RGB555}, {AviFormat::rgb555, CLIP_FORMAT_RGB565},
        {AviFormat::rgb24, CLIP_FORMAT_RGB32},   {AviFormat::rgb32, CLIP_FORMAT_RGB24},
        {AviFormat::rgb8, CLIP_FORMAT_RGB4},     {AviFormat::rgb1, CLIP_FORMAT_RGB8},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.format);
        Harness h("clipsubtype");
        support::AviClip clip = support::avi_clip(row.layout, 8, 2);
        clip.frames.push_back(support::avi_patternframe(clip, 0));
        EXPECT_EQ(h.play(h.write("clip.avi", clip), row.format, 8, 2), HOST_VFW_E_CANNOT_RENDER);
        EXPECT_EQ(h.context().renderer, nullptr);
        EXPECT_EQ(h.get_frame(), nullptr);
    }
}

// A clip whose bytes the case changes before it is written.
std::filesystem::path write_changed(Harness& h, const std::function<void(std::vector<uint8_t>&)>& change)
{
    std::vector<uint8_t> bytes = support::avi_build(cliptest::numbered_clip(3));
    change(bytes);
    std::filesystem::path path = h.dir() / "changed.avi";
    support::write_file(path, bytes);
    return path;
}

void replace_text(std::vector<uint8_t>& bytes, const std::string& from, const std::string& to)
{
    auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    ASSERT_NE(at, bytes.end());
    std::copy(to.begin(), to.end(), at);
}

TEST(ClipShow, FilesThatCannotPlayFailAndLeaveNoRenderer)
{
    const struct {
        const char* name;
        std::function<std::filesystem::path(Harness&)> make;
        int32_t result;
    } table[] = {
        {"missing file", [](Harness& h) { return h.dir() / "absent.avi"; }, HOST_resultfromerror(2)},
        {"empty file",
         [](Harness& h) {
             support::write_file(h.dir() / "empty.avi", {});
             return h.dir() / "empty.avi";
         },
         HOST_VFW_E_UNKNOWN_FILE_TYPE},
        {"not an AVI file",
         [](Harness& h) { return write_changed(h, [](auto& b) { replace_text(b, "AVI ", "WAVE"); }); },
         HOST_VFW_E_UNKNOWN_FILE_TYPE},
        {"headers cut short", [](Harness& h) { return write_changed(h, [](auto& b) { b.resize(60); }); },
         HOST_VFW_E_INVALID_FILE_FORMAT},
        {"no video stream",
         [](Harness& h) { return write_changed(h, [](auto& b) { replace_text(b, "vids", "txts"); }); },
         HOST_VFW_E_CANNOT_RENDER},
        {"compressed video",
         [](Harness& h) {
             support::AviClip clip = cliptest::numbered_clip(2);
             clip.compression = 0x47504A4D; // "MJPG"
             return h.write("mjpg.avi", clip);
         },
         HOST_VFW_E_UNSUPPORTED_STREAM},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        Harness h("clipfail");
        EXPECT_EQ(h.play(row.make(h), CLIP_FORMAT_RGB32, 4, 4), row.result);
        EXPECT_EQ(h.context().renderer, nullptr);
        // A failed context is harmless to the other calls.
        EXPECT_EQ(h.get_frame(), nullptr);
        EXPECT_EQ(h.operation(CLIP_OP_RUN), 1);
        EXPECT_EQ(h.operation(CLIP_OP_CLOSE), 0);
        EXPECT_EQ(h.callbacks(), 0);
    }
    Harness h("clipfail");
    EXPECT_LT(h.play(h.dir(), CLIP_FORMAT_RGB32, 4, 4), 0) << "a folder";
    EXPECT_EQ(h.context().renderer, nullptr);
}

TEST(ClipShow, UnknownFormatsAndMissingArgumentsAreRefused)
{
    Harness h("clipargs");
    std::filesystem::path path = h.write("clip.avi", cliptest::numbered_clip(2));
    EXPECT_EQ(h.play(path, 7, 4, 4), HOST_E_INVALIDARG);
    EXPECT_EQ(h.play(path, -1, 4, 4), HOST_E_INVALIDARG);
    EXPECT_EQ(h.context().renderer, nullptr);
    ClipContext context{};
    EXPECT_EQ(dsPlayFile(nullptr, &context), HOST_E_POINTER);
    EXPECT_EQ(dsPlayFile(path.string().c_str(), nullptr), HOST_E_POINTER);
    EXPECT_EQ(dsGetFrame(nullptr), nullptr);
    EXPECT_EQ(dsSetOperation(nullptr, CLIP_OP_RUN), 1);
    EXPECT_EQ(dsSetOperation(nullptr, CLIP_OP_CLOSE), 0);
}

TEST(ClipShow, PathsThatDoNotFitThePathFieldAreRefused)
{
    Harness h("clippath");
    const std::string folder = h.dir().string() + "/";
    const std::string accent = "\xC3\xA9"; // two bytes, one wide character
    if (folder.size() + 8 > CLIP_PATHCHARS) GTEST_SKIP() << "the temporary folder's path is too long for this test";
    auto name_of = [&](size_t wide, bool accented) {
        size_t filler = wide - folder.size() - 4 - (accented ? 1 : 0);
        return folder + std::string(filler, 'a') + (accented ? accent : "") + ".avi";
    };
    const struct {
        size_t wide; // characters before the terminator
        bool accented;
        bool fits;
    } table[] = {
        {CLIP_PATHCHARS - 1, false, true}, {CLIP_PATHCHARS - 1, true, true},    {CLIP_PATHCHARS, false, false},
        {CLIP_PATHCHARS, true, false},     {CLIP_PATHCHARS + 40, false, false},
    };
    for (const auto& row : table) {
        std::string name = name_of(row.wide, row.accented);
        SCOPED_TRACE(name);
        support::avi_write(name, cliptest::numbered_clip(2));
        Harness player("clippath");
        int32_t result = player.play(name, CLIP_FORMAT_RGB32, 4, 4);
        if (row.fits) {
            EXPECT_GT(result, 0);
            EXPECT_EQ(player.context().path[row.wide], 0);
            EXPECT_EQ(player.context().path[row.wide - 5], row.accented ? 0xE9 : 'a');
        } else {
            EXPECT_EQ(result, HOST_resultfromerror(206));
            EXPECT_EQ(player.context().path[0], 0);
            EXPECT_EQ(player.context().renderer, nullptr);
        }
    }
    Harness player("clippath");
    EXPECT_EQ(player.play(folder + "\xC3(.avi", CLIP_FORMAT_RGB32, 4, 4), HOST_resultfromerror(1113))
        << "text that is not valid in the code page";
}

} // namespace
