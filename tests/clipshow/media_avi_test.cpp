// The media stand-in's AVI reader: the type of each pixel layout, the frame
// index beside other streams, frame periods, and damaged or unplayable files.
#include "host/media.h"
#include "host/media_avi.h"
#include "support/avi_writer.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using support::AviClip;
using support::AviFormat;

// Gives each test its own directory and a short path from a clip description to an open file:
// with_frames fills the clip, open builds its bytes and open_bytes stores and opens them, after
// which read fetches single frames for comparison. A test that opens a file successfully closes it
// itself.
class MediaAvi : public testing::Test {
protected:
    void SetUp() override { dir = support::make_temp_dir("mediaavi"); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Damaged images take the same path as good ones. The result is handed back unchecked because
    // many tests expect a refusal, and clip.avi stays on disk until the next call overwrites it,
    // so a test can probe the same file afterwards.
    HostResult open_bytes(const std::vector<uint8_t>& bytes, HostAviFile** file)
    {
        support::write_file(dir / "clip.avi", bytes);
        return HOST_aviopen((dir / "clip.avi").string().c_str(), file);
    }

    HostResult open(const AviClip& clip, HostAviFile** file) { return open_bytes(support::avi_build(clip), file); }

    // Works on its own copy of the clip. The pattern frames are made from the clip as passed, so
    // fields that shape the pixels have to be set before this call; the stream's scale and rate
    // can follow later.
    static AviClip with_frames(AviClip clip, uint32_t count)
    {
        for (uint32_t n = 0; n < count; ++n)
            clip.frames.push_back(support::avi_patternframe(clip, n));
        return clip;
    }

    // The buffer is sized for the largest frame in the file, then cut to the length reported, so a
    // short or empty frame has to match in size as well as in content.
    static std::vector<uint8_t> read(HostAviFile* file, uint32_t frame)
    {
        std::vector<uint8_t> bytes(HOST_aviinfo(file).largest);
        uint32_t length = 0;
        EXPECT_TRUE(HOST_avireadframe(file, frame, bytes.data(), static_cast<uint32_t>(bytes.size()), &length));
        bytes.resize(length);
        return bytes;
    }

    std::filesystem::path dir;
};

TEST_F(MediaAvi, EachPixelLayoutHasItsSubtype)
{
    const struct {
        AviFormat layout;
        HostGuid subtype;
        // Rows are padded to a multiple of four bytes. Five pixels take 5 bits at 1 bit each and
        // 20 bits at 4 bits each, both padded to 4 bytes; 8 bits give 5 padded to 8, 16 bits give
        // 10 padded to 12, 24 bits give 15 padded to 16, and 32 bits give 20 with no padding.
        uint32_t sample_size; // of a 5 x 3 frame
        uint32_t palette;
    } table[] = {
        {AviFormat::rgb1, HOST_MEDIASUBTYPE_RGB1, 4 * 3, 2},
        {AviFormat::rgb4, HOST_MEDIASUBTYPE_RGB4, 4 * 3, 16},
        {AviFormat::rgb8, HOST_MEDIASUBTYPE_RGB8, 8 * 3, 256},
        {AviFormat::rgb555, HOST_MEDIASUBTYPE_RGB555, 12 * 3, 0},
        {AviFormat::rgb565, HOST_MEDIASUBTYPE_RGB565, 12 * 3, 0},
        {AviFormat::rgb24, HOST_MEDIASUBTYPE_RGB24, 16 * 3, 0},
        {AviFormat::rgb32, HOST_MEDIASUBTYPE_RGB32, 20 * 3, 0},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.sample_size);
        AviClip clip = with_frames(support::avi_clip(row.layout, 5, 3), 3);
        HostAviFile* file = nullptr;
        ASSERT_EQ(open(clip, &file), HOST_S_OK);
        const HostAviInfo& info = HOST_aviinfo(file);
        EXPECT_TRUE(HOST_guidequal(info.type.majortype, HOST_MEDIATYPE_VIDEO));
        EXPECT_TRUE(HOST_guidequal(info.type.subtype, row.subtype));
        EXPECT_EQ(info.type.width, 5);
        EXPECT_EQ(info.type.height, 3);
        EXPECT_EQ(info.type.samplesize, row.sample_size);
        EXPECT_EQ(info.type.palettecount, row.palette);
        // The last palette entry, at index 1, 15 or 255, is expected to be white. Layouts without
        // a palette have to skip this, as there is no last entry to index.
        if (row.palette) {
            EXPECT_EQ(info.type.palette[row.palette - 1], 0xFFFFFFu);
        }
        EXPECT_EQ(info.frames, 3u);
        EXPECT_EQ(info.largest, row.sample_size);
        EXPECT_EQ(read(file, 2), clip.frames[2]);
        HOST_aviclose(file);
    }
}

TEST_F(MediaAvi, FramesAreFoundBesideOtherStreams)
{
    // A negative height marks a bitmap stored top-down; the reader has to keep the sign rather
    // than report 2.
    AviClip clip = with_frames(support::avi_clip(AviFormat::rgb24, 4, -2), 4);
    clip.sound_stream = true;
    // RIFF chunks start on even offsets, so the reader must report 5 bytes but step over 6 to find
    // the next chunk.
    clip.frames[1].resize(5); // an odd, short chunk keeps its padding
    // An empty chunk still counts as a frame. If it were skipped, frame 3 would be found under
    // number 2 and the count would be 3.
    clip.frames[2].clear();
    HostAviFile* file = nullptr;
    ASSERT_EQ(open(clip, &file), HOST_S_OK);
    const HostAviInfo& info = HOST_aviinfo(file);
    EXPECT_EQ(info.other_streams, 1u);
    EXPECT_EQ(info.frames, 4u);
    EXPECT_EQ(info.type.height, -2) << "rows stored top-down";
    for (uint32_t n = 0; n < 4; ++n)
        EXPECT_EQ(read(file, n), clip.frames[n]) << n;
    uint32_t length = 0;
    uint8_t byte;
    // Frames are numbered from 0, so 4 is the first number past the end.
    EXPECT_FALSE(HOST_avireadframe(file, 4, &byte, 1, &length));
    HOST_aviclose(file);
}

TEST_F(MediaAvi, TheFramePeriodComesFromTheStreamRate)
{
    // The period is in units of 100 ns: 10,000,000 * scale / rate, rounded to the nearest. For
    // 1001 / 30000 that is 333,666.67, hence 333667.
    const struct {
        uint32_t scale;
        uint32_t rate;
        int64_t frame_time;
    } table[] = {{1, 25, 400000}, {1001, 30000, 333667}, {1, 100000, 100}, {1, 1, 10000000}};
    for (const auto& row : table) {
        AviClip clip = with_frames(support::avi_clip(AviFormat::rgb32, 2, 2), 1);
        clip.scale = row.scale;
        clip.rate = row.rate;
        HostAviFile* file = nullptr;
        ASSERT_EQ(open(clip, &file), HOST_S_OK);
        EXPECT_EQ(HOST_aviinfo(file).type.avgtimeperframe, row.frame_time);
        HOST_aviclose(file);
    }
}

TEST_F(MediaAvi, LayoutsTheSourceCannotOfferAreRefusedButTheirHeadersRead)
{
    // Compression 3 means that the header carries channel masks. The 16-bit row has four bits for
    // each channel, which is neither the 555 nor the 565 layout, and the 8-bit row combines masks
    // with a depth that uses a palette.
    const struct {
        const char* name;
        uint16_t bitcount;
        uint32_t compression;
        uint32_t masks[3];
    } table[] = {
        {"compressed", 24, 0x64697663, {}}, // "cvid"
        {"odd 16-bit masks", 16, 3, {0xF000, 0x0F00, 0x00F0}},
        {"12 bits", 12, 0, {}},
        {"palettised with masks", 8, 3, {0xE0, 0x1C, 0x03}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        AviClip clip = support::avi_clip(AviFormat::rgb32, 4, 4);
        clip.bitcount = row.bitcount;
        clip.compression = row.compression;
        std::copy(std::begin(row.masks), std::end(row.masks), clip.masks);
        // Frames are added last, so they are made from the altered format and not from the 32-bit
        // one the clip began with.
        clip = with_frames(clip, 1);
        HostAviFile* file = nullptr;
        EXPECT_EQ(open(clip, &file), HOST_VFW_E_UNSUPPORTED_STREAM);
        EXPECT_EQ(file, nullptr);
        // The video's own header still says what it is.
        HostAviVideoHeader header{};
        // Probing reads the file that the refused open left on disk. It succeeds where opening
        // does not, since it reports the format without having to offer it.
        ASSERT_EQ(HOST_aviprobe((dir / "clip.avi").string().c_str(), &header), HOST_S_OK);
        EXPECT_EQ(header.compression, row.compression);
        EXPECT_EQ(header.bitcount, row.bitcount);
        EXPECT_EQ(header.width, 4);
        EXPECT_EQ(header.height, 4);
    }
    HostAviVideoHeader header{};
    // Error 2 is the system's "file not found", wrapped as a result code.
    EXPECT_EQ(HOST_aviprobe((dir / "absent.avi").string().c_str(), &header), HOST_resultfromerror(2));
    std::vector<uint8_t> bytes = support::avi_build(with_frames(support::avi_clip(AviFormat::rgb32, 4, 4), 1));
    const std::string vids = "vids";
    // Overwriting the first "vids" turns the file's only stream into a sound stream, so the file
    // is still well formed but has no video header to report.
    std::copy_n("auds", 4, std::search(bytes.begin(), bytes.end(), vids.begin(), vids.end()));
    support::write_file(dir / "sound.avi", bytes);
    EXPECT_EQ(HOST_aviprobe((dir / "sound.avi").string().c_str(), &header), HOST_VFW_E_CANNOT_RENDER);
}

TEST_F(MediaAvi, ACutFileOpensCleanlyOrNotAtAll)
{
    AviClip clip = with_frames(support::avi_clip(AviFormat::rgb565, 4, 2), 5);
    clip.sound_stream = true;
    std::vector<uint8_t> whole = support::avi_build(clip);
    // Every third length: the cuts fall at each offset within the 32-bit
    // fields and the chunk headers, at a third of the cost of every length.
    for (size_t length = 0; length < whole.size(); length += 3) {
        SCOPED_TRACE(length);
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        HostAviFile* file = nullptr;
        HostResult result = open_bytes(cut, &file);
        // A refusal must leave the pointer null, since the test then has nothing to close. Length
        // 0, an empty file, is the first case tried.
        if (HOST_failed(result)) {
            EXPECT_EQ(file, nullptr);
            continue;
        }
        // Only whole frames are listed, each as it was written.
        const HostAviInfo& info = HOST_aviinfo(file);
        ASSERT_LE(info.frames, 5u);
        for (uint32_t n = 0; n < info.frames; ++n)
            EXPECT_EQ(read(file, n), clip.frames[n]);
        HOST_aviclose(file);
    }
}

TEST_F(MediaAvi, DamagedHeadersAreRefused)
{
    const std::vector<uint8_t> good = support::avi_build(with_frames(support::avi_clip(AviFormat::rgb32, 4, 4), 2));
    struct Patch {
        const char* near; // the four characters the patched word follows
        size_t offset;
        uint32_t value;
    };
    // Copies the good file and overwrites one 32-bit little-endian word per patch. The offset
    // counts from the start of the first match of the four characters, which must occur in the
    // file. In "strf", 4 bytes of name and 4 of size come first, so 8 is the bitmap header's own
    // size, 12 its width and 16 its height.
    auto patched = [&](std::initializer_list<Patch> patches) {
        std::vector<uint8_t> bytes = good;
        for (const Patch& patch : patches) {
            std::string near = patch.near;
            size_t at =
                std::search(bytes.begin(), bytes.end(), near.begin(), near.end()) - bytes.begin() + patch.offset;
            for (int i = 0; i < 4; ++i)
                bytes[at + i] = static_cast<uint8_t>(patch.value >> (8 * i));
        }
        return bytes;
    };
    // The "no frame period" row clears two words, the stream's scale and the main header's
    // microseconds per frame, because either one left in place would still state a period. The
    // first and last rows replace a name: the values are stored low byte first and read "SIFF" and
    // "move".
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        HostResult result;
    } table[] = {
        {"not RIFF", patched({{"RIFF", 0, 0x46464953}}), HOST_VFW_E_UNKNOWN_FILE_TYPE},
        {"header list past the file", patched({{"LIST", 4, 0x7FFFFFF0}}), HOST_VFW_E_INVALID_FILE_FORMAT},
        {"stream header past its list", patched({{"strh", 4, 0x10000}}), HOST_VFW_E_INVALID_FILE_FORMAT},
        {"bitmap header too short", patched({{"strf", 8, 12}}), HOST_VFW_E_INVALID_FILE_FORMAT},
        {"bitmap header longer than its chunk", patched({{"strf", 8, 4000}}), HOST_VFW_E_INVALID_FILE_FORMAT},
        {"no width", patched({{"strf", 12, 0}}), HOST_VFW_E_INVALID_FILE_FORMAT},
        {"huge height", patched({{"strf", 16, 0x40000000}}), HOST_VFW_E_INVALID_FILE_FORMAT},
        {"no frame period", patched({{"strh", 28, 0}, {"avih", 8, 0}}), HOST_VFW_E_INVALID_FILE_FORMAT},
        {"no movie list", patched({{"movi", 0, 0x65766f6d}}), HOST_VFW_E_INVALID_FILE_FORMAT},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        HostAviFile* file = nullptr;
        HostResult result = open_bytes(row.bytes, &file);
        EXPECT_EQ(result, row.result);
        if (file) HOST_aviclose(file);
    }
}

TEST_F(MediaAvi, AFrameChunkPastTheMovieListEndsTheIndex)
{
    AviClip clip = with_frames(support::avi_clip(AviFormat::rgb32, 4, 4), 3);
    std::vector<uint8_t> bytes = support::avi_build(clip);
    const std::string id = "00db";
    auto chunk = std::search(bytes.begin(), bytes.end(), id.begin(), id.end());
    // Searching from one past the first match keeps it from being found again.
    chunk = std::search(chunk + 1, bytes.end(), id.begin(), id.end()); // the second frame
    // The size word, 0x00FFFFF0 low byte first, follows the four-byte id. It reaches far beyond
    // the file, so the second frame and the intact third one after it are both left out, and one
    // frame remains.
    const uint8_t size[4] = {0xF0, 0xFF, 0xFF, 0x00};
    std::copy(std::begin(size), std::end(size), chunk + 4);
    HostAviFile* file = nullptr;
    ASSERT_EQ(open_bytes(bytes, &file), HOST_S_OK);
    EXPECT_EQ(HOST_aviinfo(file).frames, 1u);
    EXPECT_EQ(read(file, 0), clip.frames[0]);
    HOST_aviclose(file);
}

} // namespace
