// The clip library's interface: its exports, the frames of each pixel format
// and row layout as they reach the caller's memory, and the files, paths and
// contexts it refuses without leaving anything behind.
#include "clip_harness.h"

#include "clipshow/clipshow.h"
#include "host/media.h"
#include "support/avi_writer.h"
#include "support/elf_exports.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using cliptest::Harness;
using support::AviFormat;

// These tests check the library from the outside: what it exports, what it delivers and what it
// refuses. The decoding tests are tables run through expect_decoded, which writes six pictures,
// plays them and looks up each frame taken among those that played_frame predicts. The refusal
// tests start from a good clip, change a field or its built bytes, and check the result code and
// that the context holds no renderer. Frames flow only after a successful play call followed by
// the run operation, and the end-of-stream callback closes the loop.
TEST(ClipShow, ExportsOnlyItsThreeFunctions)
{
    std::filesystem::path library = support::loaded_object("libclipshow.so");
    ASSERT_FALSE(library.empty());
    std::vector<std::string> names;
    ASSERT_TRUE(support::elf_exports(library, &names));
    // The list is compared whole and in this order, so one more exported symbol fails the test.
    EXPECT_EQ(names, (std::vector<std::string>{"dsGetFrame", "dsPlayFile", "dsSetOperation"}));
}

// The clip's size and the context's frame size are separate, so that a row can make the library
// cut or fill. The last two fields have defaults and are given only where a row needs them.
struct DecodeCase {
    const char* name;
    AviFormat layout;
    int32_t format;
    int32_t clip_width;
    int32_t clip_height; // below 0: rows stored top-down
    uint16_t width;      // the context's frame
    uint16_t height;
    bool sound = false;
    uint32_t stored_rows = 0; // when not 0, each frame chunk holds only this many stored rows
};

// The frame a caller should get for a picture of the clip: the picture's
// packed rows from the top down, cut to the context's frame or filled up with
// zeros, and zeros for the rows a short frame chunk lacks.
std::vector<uint8_t> played_frame(const DecodeCase& row, const support::AviClip& clip,
                                  const std::vector<uint8_t>& picture, size_t frame_size)
{
    // Both lengths are without padding and use the clip's depth: at 24 bits, a clip 5 wide has
    // rows of 15 bytes and a frame 8 wide has rows of 24.
    const uint32_t video_row = support::avi_rowbytes(clip.width, clip.bitcount);
    const uint32_t frame_row = support::avi_rowbytes(row.width, clip.bitcount);
    const uint32_t video_rows = static_cast<uint32_t>(std::abs(clip.height));
    // The frame can be larger than its packed rows: a 1-bit frame of 32x2 has 64 bytes, of which
    // the rows fill 8. The rest must be zero too.
    std::vector<uint8_t> frame(frame_size, 0);
    for (uint32_t y = 0; y < std::min<uint32_t>(video_rows, row.height); ++y) {
        // Missing rows are counted in stored order, not picture order. With 4 of 6 rows stored,
        // stored rows 4 and 5 are lacking: the picture's rows 1 and 0 when bottom-up, its rows 4
        // and 5 when top-down.
        uint32_t stored = clip.height < 0 ? y : video_rows - 1 - y;
        if (row.stored_rows != 0 && stored >= row.stored_rows) continue;
        // The shorter row decides. A 15-byte row in a 24-byte frame row leaves 9 zeros; a 24-byte
        // row in a 12-byte frame row loses its right half.
        std::copy_n(picture.begin() + static_cast<ptrdiff_t>(y) * video_row, std::min(video_row, frame_row),
                    frame.begin() + static_cast<ptrdiff_t>(y) * frame_row);
    }
    return frame;
}

// Plays six pictures and checks every frame taken, byte for byte, against
// the picture written.
void expect_decoded(const DecodeCase& row)
{
    SCOPED_TRACE(row.name);
    Harness h("clipdecode");
    support::AviClip clip = support::avi_clip(row.layout, row.clip_width, row.clip_height);
    clip.sound_stream = row.sound;
    std::vector<std::vector<uint8_t>> pictures;
    for (uint32_t n = 0; n < 6; ++n) {
        pictures.push_back(support::avi_patternpicture(clip, n));
        clip.frames.push_back(support::avi_storedframe(clip, pictures.back()));
        // The cut is made in padded rows: a 5x6 clip at 24 bits keeps 4 rows of 16 bytes, 64 of
        // its 96.
        if (row.stored_rows != 0)
            clip.frames.back().resize(static_cast<size_t>(row.stored_rows) *
                                      support::avi_stride(clip.width, clip.bitcount));
    }
    ASSERT_GT(h.play(h.write("clip.avi", clip), row.format, row.width, row.height), 0);

    // Built after the play call has succeeded, because the prediction needs the frame size of the
    // context being played.
    std::vector<std::vector<uint8_t>> expected;
    for (const std::vector<uint8_t>& picture : pictures)
        expected.push_back(played_frame(row, clip, picture, h.frame_size()));
    ASSERT_EQ(h.operation(CLIP_OP_RUN), 1);
    int last = -1;
    uint8_t* last_frame = nullptr;
    // A null frame also ends the loop, so a stream that stops delivering cannot keep the test
    // here; the checks after the loop then decide.
    while (h.callbacks() == 0) {
        uint8_t* frame = h.take_frame(true);
        if (!frame) break;
        std::vector<uint8_t> got(frame, frame + h.frame_size());
        // The position found serves as the frame's number, which works only while the six pictures
        // differ from one another within the part that reaches the frame.
        auto match = std::find(expected.begin(), expected.end(), got);
        ASSERT_NE(match, expected.end()) << "a frame that was never written";
        int number = static_cast<int>(match - expected.begin());
        // Frames may be skipped, but none may come twice or out of order.
        EXPECT_GT(number, last);
        last = number;
        last_frame = frame;
    }
    // Skipping does not extend to the last picture, which must arrive.
    EXPECT_EQ(last, 5);
    EXPECT_EQ(h.callbacks(), 1);
    // The same address is required, not just equal bytes.
    EXPECT_EQ(h.callback_frame(), last_frame);
}

TEST(ClipShow, FramesOfEachFormatArriveAsWritten)
{
    // Each row gives the stored layout, the format asked for, the clip's size and the frame's
    // size. The false in the last two rows is there only to reach stored_rows.
    const DecodeCase table[] = {
        {"8-bit palettised", AviFormat::rgb8, CLIP_FORMAT_RGB8, 8, 4, 8, 4},
        {"16-bit 5-5-5", AviFormat::rgb555, CLIP_FORMAT_RGB555, 4, 4, 4, 4},
        {"16-bit 5-6-5", AviFormat::rgb565, CLIP_FORMAT_RGB565, 6, 3, 6, 3},
        {"24-bit", AviFormat::rgb24, CLIP_FORMAT_RGB24, 4, 2, 4, 2},
        {"32-bit", AviFormat::rgb32, CLIP_FORMAT_RGB32, 5, 3, 5, 3},
        {"32-bit beside a sound stream", AviFormat::rgb32, CLIP_FORMAT_RGB32, 4, 4, 4, 4, true},
        // 1- and 4-bit pixels stay packed: the frame size counts a byte for
        // each, and the rest of the frame is cleared.
        {"1-bit", AviFormat::rgb1, CLIP_FORMAT_RGB1, 32, 2, 32, 2},
        {"4-bit", AviFormat::rgb4, CLIP_FORMAT_RGB4, 8, 2, 8, 2},
        // A video smaller than the context's frame fills the rest with zeros;
        // a larger one is cut to the frame's width and height.
        {"video smaller than the frame", AviFormat::rgb32, CLIP_FORMAT_RGB32, 4, 4, 8, 8},
        {"video larger than the frame", AviFormat::rgb24, CLIP_FORMAT_RGB24, 8, 8, 4, 4},
        {"padded video smaller than the frame", AviFormat::rgb24, CLIP_FORMAT_RGB24, 5, -3, 8, 4},
        {"padded video larger than the frame", AviFormat::rgb8, CLIP_FORMAT_RGB8, 33, 17, 30, 10},
        // A frame chunk cut short: the stored rows it lacks come out black.
        {"short frame chunks", AviFormat::rgb24, CLIP_FORMAT_RGB24, 5, 6, 5, 6, false, 4},
        {"short frame chunks, top-down", AviFormat::rgb24, CLIP_FORMAT_RGB24, 5, -6, 5, 6, false, 4},
    };
    for (const DecodeCase& row : table)
        expect_decoded(row);
}

// Stored rows are padded to 4 bytes and run bottom-up unless the height is
// negative; the frame the caller gets is the picture, row by row.
TEST(ClipShow, PaddedRowsInBothOrdersArriveAsThePicture)
{
    // Apart from the 32-bit ones, the widths give rows that need padding: 321 pixels of 3 bytes
    // make 963, stored as 964; 161 of 2 bytes make 322, stored as 324; 9 pixels of 4 bits make 5,
    // stored as 8. Rows of 32-bit pixels end on 4 bytes anyway, so they test the order alone.
    const DecodeCase table[] = {
        {"24-bit 321x241", AviFormat::rgb24, CLIP_FORMAT_RGB24, 321, 241, 321, 241},
        {"24-bit 5x3 top-down", AviFormat::rgb24, CLIP_FORMAT_RGB24, 5, -3, 5, 3},
        {"32-bit 7x3", AviFormat::rgb32, CLIP_FORMAT_RGB32, 7, 3, 7, 3},
        {"32-bit 7x3 top-down", AviFormat::rgb32, CLIP_FORMAT_RGB32, 7, -3, 7, 3},
        {"16-bit 5-5-5 161x120", AviFormat::rgb555, CLIP_FORMAT_RGB555, 161, 120, 161, 120},
        {"16-bit 5-5-5 3x5 top-down", AviFormat::rgb555, CLIP_FORMAT_RGB555, 3, -5, 3, 5},
        {"16-bit 5-6-5 161x120", AviFormat::rgb565, CLIP_FORMAT_RGB565, 161, 120, 161, 120},
        {"16-bit 5-6-5 7x3 top-down", AviFormat::rgb565, CLIP_FORMAT_RGB565, 7, -3, 7, 3},
        {"8-bit 33x17", AviFormat::rgb8, CLIP_FORMAT_RGB8, 33, 17, 33, 17},
        {"8-bit 33x17 top-down", AviFormat::rgb8, CLIP_FORMAT_RGB8, 33, -17, 33, 17},
        {"4-bit 9x5", AviFormat::rgb4, CLIP_FORMAT_RGB4, 9, 5, 9, 5},
        {"4-bit 9x5 top-down", AviFormat::rgb4, CLIP_FORMAT_RGB4, 9, -5, 9, 5},
        {"1-bit 33x5", AviFormat::rgb1, CLIP_FORMAT_RGB1, 33, 5, 33, 5},
        {"1-bit 33x5 top-down", AviFormat::rgb1, CLIP_FORMAT_RGB1, 33, -5, 33, 5},
    };
    for (const DecodeCase& row : table)
        expect_decoded(row);
}

TEST(ClipShow, VideoOfAnotherSubtypeIsNotRendered)
{
    // The first two pairs have the same depth and differ only in their channel masks, so comparing
    // bits per pixel would not be enough to refuse them.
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
        // The refusal must come from the play call itself, not later when a frame is asked for.
        EXPECT_EQ(h.play(h.write("clip.avi", clip), row.format, 8, 2), HOST_VFW_E_CANNOT_RENDER);
        EXPECT_EQ(h.context().renderer, nullptr);
        EXPECT_EQ(h.get_frame(), nullptr);
    }
}

// A clip whose bytes the case changes before it is written.
std::filesystem::path write_changed(Harness& h, const std::function<void(std::vector<uint8_t>&)>& change)
{
    // The change works on the finished file, so it can make files that the fields of a clip cannot
    // describe, such as one cut off within its headers.
    std::vector<uint8_t> bytes = support::avi_build(cliptest::numbered_clip(3));
    change(bytes);
    std::filesystem::path path = h.dir() / "changed.avi";
    support::write_file(path, bytes);
    return path;
}

void replace_text(std::vector<uint8_t>& bytes, const std::string& from, const std::string& to)
{
    // Only the first occurrence is replaced. The new text must be as long as the old, or the bytes
    // after it would be overwritten or part of the old text would remain.
    auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    // A fatal check returns from this helper alone; the bytes then stay unchanged and the caller
    // goes on with them.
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
             // The frames stay as they were, so the refusal rests on the compression field alone.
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
        // Closing a context that never played must not call back, unlike closing one with a
        // renderer.
        EXPECT_EQ(h.callbacks(), 0);
    }
    Harness h("clipfail");
    // Kept out of the table because only failure is required here, not one particular result code.
    EXPECT_LT(h.play(h.dir(), CLIP_FORMAT_RGB32, 4, 4), 0) << "a folder";
    EXPECT_EQ(h.context().renderer, nullptr);
}

TEST(ClipShow, UnknownFormatsAndMissingArgumentsAreRefused)
{
    Harness h("clipargs");
    std::filesystem::path path = h.write("clip.avi", cliptest::numbered_clip(2));
    // The file itself is good, so the format number is the only reason left to refuse.
    EXPECT_EQ(h.play(path, 7, 4, 4), HOST_E_INVALIDARG);
    EXPECT_EQ(h.play(path, -1, 4, 4), HOST_E_INVALIDARG);
    EXPECT_EQ(h.context().renderer, nullptr);
    ClipContext context{};
    EXPECT_EQ(dsPlayFile(nullptr, &context), HOST_E_POINTER);
    EXPECT_EQ(dsPlayFile(path.string().c_str(), nullptr), HOST_E_POINTER);
    // Without a context the calls answer just as they do for one whose play call failed: no frame,
    // 1 for run and 0 for close.
    EXPECT_EQ(dsGetFrame(nullptr), nullptr);
    EXPECT_EQ(dsSetOperation(nullptr, CLIP_OP_RUN), 1);
    EXPECT_EQ(dsSetOperation(nullptr, CLIP_OP_CLOSE), 0);
}

TEST(ClipShow, PathsThatDoNotFitThePathFieldAreRefused)
{
    Harness h("clippath");
    const std::string folder = h.dir().string() + "/";
    const std::string accent = "\xC3\xA9"; // two bytes, one wide character
    // This also keeps the subtraction in name_of from going below zero: the shortest name has
    // CLIP_PATHCHARS - 1 characters, which leaves at least 2 for the filler.
    if (folder.size() + 8 > CLIP_PATHCHARS) GTEST_SKIP() << "the temporary folder's path is too long for this test";
    auto name_of = [&](size_t wide, bool accented) {
        // The 4 is for the extension, and the accent counts as one character although it takes two
        // bytes. With a folder of 30 and 63 wanted, the filler is 29, or 28 beside an accent.
        size_t filler = wide - folder.size() - 4 - (accented ? 1 : 0);
        return folder + std::string(filler, 'a') + (accented ? accent : "") + ".avi";
    };
    const struct {
        // The accented name of CLIP_PATHCHARS - 1 characters is CLIP_PATHCHARS bytes long and must
        // still fit, so a limit counted in bytes would fail that row.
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
        // The file is written for the names that are too long as well, so their refusal cannot
        // come from a missing file.
        support::avi_write(name, cliptest::numbered_clip(2));
        Harness player("clippath");
        int32_t result = player.play(name, CLIP_FORMAT_RGB32, 4, 4);
        if (row.fits) {
            EXPECT_GT(result, 0);
            EXPECT_EQ(player.context().path[row.wide], 0);
            // The last four characters are the extension, so this is the one before it. The bytes
            // C3 A9 must have become the single character E9; an unconverted copy would differ
            // here.
            EXPECT_EQ(player.context().path[row.wide - 5], row.accented ? 0xE9 : 'a');
        } else {
            EXPECT_EQ(result, HOST_resultfromerror(206));
            // A refused path must not leave a shortened copy in the field.
            EXPECT_EQ(player.context().path[0], 0);
            EXPECT_EQ(player.context().renderer, nullptr);
        }
    }
    Harness player("clippath");
    // C3 opens a two-byte character, and the parenthesis cannot be its second byte. No file has
    // this name, so the result must come from converting the text and not from opening the file.
    EXPECT_EQ(player.play(folder + "\xC3(.avi", CLIP_FORMAT_RGB32, 4, 4), HOST_resultfromerror(1113))
        << "text that is not valid in the code page";
}

} // namespace
