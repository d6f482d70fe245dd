// The AVI writer of the tests, built from the file layout: chunks of a
// four-character id, a 32-bit size and data padded to an even length.
#include "support/avi_writer.h"

#include "support/support.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>

namespace support {

namespace {

// Copies exactly four bytes and no terminator, so the text needs at least four characters; shorter
// codes carry their own spaces, as in "DIB " and "AVI ".
void put_fourcc(std::vector<uint8_t>& out, const char* text)
{
    out.insert(out.end(), text, text + 4);
}

// Appends a chunk around the bytes that fill() appends.
template <typename Fill>
void put_chunk(std::vector<uint8_t>& out, const char* id, Fill fill)
{
    // The size isn't known until fill() has run, so a zero holds its place. It is remembered as an
    // index, not a pointer, because fill() grows the vector and may move its storage.
    put_fourcc(out, id);
    size_t size_at = out.size();
    put_le32(out, 0);
    fill();
    // The size leaves out the id, the size field itself and the padding byte: a body of 3 bytes is
    // recorded as 3 but takes 4 in the file. A nested chunk has added its padding by now, so the
    // enclosing chunk counts it.
    uint32_t size = static_cast<uint32_t>(out.size() - size_at - 4);
    for (int i = 0; i < 4; ++i)
        out[size_at + i] = static_cast<uint8_t>(size >> (8 * i));
    if (size & 1) out.push_back(0);
}

// The list type is written inside the chunk, so the LIST size covers these four bytes as well as
// the content.
template <typename Fill>
void put_list(std::vector<uint8_t>& out, const char* type, Fill fill)
{
    put_chunk(out, "LIST", [&] {
        put_fourcc(out, type);
        fill();
    });
}

void put_videostream(std::vector<uint8_t>& out, const AviClip& clip)
{
    put_list(out, "strl", [&] {
        put_chunk(out, "strh", [&] {
            put_fourcc(out, "vids");
            put_fourcc(out, "DIB ");
            put_le32(out, 0); // flags
            put_le32(out, 0); // priority, language
            put_le32(out, 0); // initial frames
            // Rate divided by scale gives the frames per second; the microseconds per frame in
            // "avih" come from the same two fields.
            put_le32(out, clip.scale);
            put_le32(out, clip.rate);
            put_le32(out, 0);                                         // start
            put_le32(out, static_cast<uint32_t>(clip.frames.size())); // length
            put_le32(out, avi_framebytes(clip));                      // suggested buffer
            put_le32(out, 0xFFFFFFFF);                                // quality
            put_le32(out, 0);                                         // sample size
            put_le16(out, 0);
            put_le16(out, 0);
            put_le16(out, static_cast<uint32_t>(clip.width));
            // The frame rectangle takes the height without its sign; the sign that tells the row
            // order is kept in "strf" below.
            put_le16(out, static_cast<uint32_t>(std::abs(clip.height)));
        });
        put_chunk(out, "strf", [&] {
            put_le32(out, 40);
            put_le32(out, static_cast<uint32_t>(clip.width));
            // Signed on purpose: a negative height marks rows stored top first, a positive one
            // rows stored bottom first, as avi_storedframe lays them out.
            put_le32(out, static_cast<uint32_t>(clip.height));
            put_le16(out, 1);
            put_le16(out, clip.bitcount);
            put_le32(out, clip.compression);
            put_le32(out, avi_framebytes(clip));
            put_le32(out, 0);
            put_le32(out, 0);
            put_le32(out, static_cast<uint32_t>(clip.palette.size()));
            put_le32(out, 0);
            // Compression 3 is the bit-field layout, whose three colour masks follow the 40-byte
            // header directly, ahead of any palette.
            if (clip.compression == 3) {
                for (uint32_t mask : clip.masks)
                    put_le32(out, mask);
            }
            for (uint32_t colour : clip.palette)
                put_le32(out, colour);
        });
    });
}

// Describes 8-bit mono PCM at 8000 samples a second, where a sample is one byte, so sample rate
// and byte rate are equal.
void put_soundstream(std::vector<uint8_t>& out, const AviClip& clip)
{
    put_list(out, "strl", [&] {
        put_chunk(out, "strh", [&] {
            put_fourcc(out, "auds");
            put_le32(out, 0);
            for (int i = 0; i < 3; ++i)
                put_le32(out, 0);
            put_le32(out, 1);
            put_le32(out, 8000);
            // Of these seven fields only the second, the stream length, is set: four samples for
            // each video frame, matching the 4-byte "00wb" chunks avi_build writes.
            for (int i = 0; i < 7; ++i)
                put_le32(out, i == 1 ? static_cast<uint32_t>(clip.frames.size()) * 4 : 0);
        });
        put_chunk(out, "strf", [&] {
            put_le16(out, 1); // PCM
            put_le16(out, 1);
            put_le32(out, 8000);
            put_le32(out, 8000);
            put_le16(out, 1);
            put_le16(out, 8);
            put_le16(out, 0);
        });
    });
}

} // namespace

// Rows in the file are rounded up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 +
// 31) / 32 = 4 words, 16 bytes.
uint32_t avi_stride(int32_t width, uint16_t bitcount)
{
    return (static_cast<uint32_t>(width) * bitcount + 31) / 32 * 4;
}

uint32_t avi_framebytes(const AviClip& clip)
{
    return avi_stride(clip.width, clip.bitcount) * static_cast<uint32_t>(std::abs(clip.height));
}

// The bytes that hold pixels, without the padding avi_stride adds: 5 pixels of 24 bits give 15
// here against a stride of 16. A last byte that is partly used counts whole.
uint32_t avi_rowbytes(int32_t width, uint16_t bitcount)
{
    return (static_cast<uint32_t>(width) * bitcount + 7) / 8;
}

// Fills in the size, the pixel layout and the palette; the frames are left for the caller to add.
AviClip avi_clip(AviFormat format, int32_t width, int32_t height)
{
    AviClip clip;
    clip.width = width;
    clip.height = height;
    const struct {
        AviFormat format;
        uint16_t bitcount;
        uint32_t compression;
        uint32_t masks[3];
    } layouts[] = {
        {AviFormat::rgb1, 1, 0, {}},
        {AviFormat::rgb4, 4, 0, {}},
        {AviFormat::rgb8, 8, 0, {}},
        {AviFormat::rgb555, 16, 0, {}},
        {AviFormat::rgb565, 16, 3, {0xF800, 0x07E0, 0x001F}},
        {AviFormat::rgb24, 24, 0, {}},
        {AviFormat::rgb32, 32, 0, {}},
    };
    for (const auto& layout : layouts) {
        if (layout.format != format) continue;
        clip.bitcount = layout.bitcount;
        clip.compression = layout.compression;
        for (int i = 0; i < 3; ++i)
            clip.masks[i] = layout.masks[i];
    }
    // Indexed formats get an even grey ramp from black to white: with 4 bits there are 16 entries,
    // 17 apart, so entry 1 is 0x111111 and entry 15 is 0xFFFFFF.
    if (clip.bitcount <= 8) {
        uint32_t count = 1u << clip.bitcount;
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t grey = i * 255 / (count - 1);
            clip.palette.push_back(grey << 16 | grey << 8 | grey);
        }
    }
    return clip;
}

// Fills the stored frame directly, row padding included. The i >> 8 term shifts the pattern in
// each block of 256 bytes, since i * 13 alone repeats there.
std::vector<uint8_t> avi_patternframe(const AviClip& clip, uint32_t number)
{
    std::vector<uint8_t> frame(avi_framebytes(clip));
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<uint8_t>((number * 37 + 11) ^ (i * 13 + (i >> 8)));
    return frame;
}

// Makes packed rows, top row first, whatever order the clip stores them in; avi_storedframe turns
// the result into file layout. Byte 3 of row 2 in picture 1 is 71 + 58 + 21 + 0 = 150.
std::vector<uint8_t> avi_patternpicture(const AviClip& clip, uint32_t number)
{
    const uint32_t row_bytes = avi_rowbytes(clip.width, clip.bitcount);
    const uint32_t rows = static_cast<uint32_t>(std::abs(clip.height));
    std::vector<uint8_t> picture(static_cast<size_t>(row_bytes) * rows);
    for (uint32_t y = 0; y < rows; ++y) {
        for (uint32_t i = 0; i < row_bytes; ++i)
            picture[static_cast<size_t>(y) * row_bytes + i] =
                static_cast<uint8_t>(number * 71 + y * 29 + i * 7 + (y >> 3));
    }
    return picture;
}

// The picture must hold at least avi_rowbytes times the row count. Padding bytes stay zero from
// the initial fill.
std::vector<uint8_t> avi_storedframe(const AviClip& clip, const std::vector<uint8_t>& picture)
{
    const uint32_t row_bytes = avi_rowbytes(clip.width, clip.bitcount);
    const uint32_t stride = avi_stride(clip.width, clip.bitcount);
    const uint32_t rows = static_cast<uint32_t>(std::abs(clip.height));
    std::vector<uint8_t> frame(avi_framebytes(clip), 0);
    for (uint32_t y = 0; y < rows; ++y) {
        // With a positive height and 3 rows, picture row 0 goes to stored row 2 and row 2 to
        // stored row 0.
        uint32_t stored = clip.height < 0 ? y : rows - 1 - y;
        std::copy_n(picture.begin() + static_cast<ptrdiff_t>(y) * row_bytes, row_bytes,
                    frame.begin() + static_cast<ptrdiff_t>(stored) * stride);
    }
    return frame;
}

std::vector<uint8_t> avi_build(const AviClip& clip)
{
    const uint32_t frames = static_cast<uint32_t>(clip.frames.size());
    // The digits are the stream number, which follows the order of the "strl" lists: with sound
    // written first, sound is stream 0 and video becomes 1.
    const std::string video_id = clip.sound_stream ? "01db" : "00db";
    std::vector<uint8_t> out;
    // Gathered while the frames are written and appended afterwards, because "idx1" follows the
    // "movi" list.
    std::vector<uint8_t> index;
    put_chunk(out, "RIFF", [&] {
        put_fourcc(out, "AVI ");
        put_list(out, "hdrl", [&] {
            put_chunk(out, "avih", [&] {
                // The 64-bit constant keeps the product from overflowing 32 bits; scale 1 and rate
                // 25 give 40000 microseconds. The rate must not be zero.
                put_le32(out, static_cast<uint32_t>(1000000ull * clip.scale / clip.rate));
                put_le32(out, 0);
                put_le32(out, 0);
                put_le32(out, 0x10); // has an index
                put_le32(out, frames);
                put_le32(out, 0);
                put_le32(out, clip.sound_stream ? 2 : 1);
                put_le32(out, avi_framebytes(clip));
                put_le32(out, static_cast<uint32_t>(clip.width));
                put_le32(out, static_cast<uint32_t>(std::abs(clip.height)));
                for (int i = 0; i < 4; ++i)
                    put_le32(out, 0);
            });
            if (clip.sound_stream) put_soundstream(out, clip);
            put_videostream(out, clip);
        });
        // Skips the "LIST" id and its size, so the first chunk in the list has offset 4.
        size_t movie_at = out.size() + 8; // the list type, where index offsets count from
        put_list(out, "movi", [&] {
            for (const std::vector<uint8_t>& frame : clip.frames) {
                if (clip.sound_stream) {
                    put_fourcc(index, "00wb");
                    put_le32(index, 0);
                    // Taken before the chunk is written, so the offset points at its id. The first
                    // sound chunk is at 4 and, being 12 bytes long, puts the first video chunk at
                    // 16.
                    put_le32(index, static_cast<uint32_t>(out.size() - movie_at));
                    put_le32(index, 4);
                    // Four samples of 0x80, the midpoint of unsigned 8-bit PCM, which is silence.
                    put_chunk(out, "00wb", [&] { put_le32(out, 0x80808080); });
                }
                put_fourcc(index, video_id.c_str());
                put_le32(index, 0x10); // key frame
                put_le32(index, static_cast<uint32_t>(out.size() - movie_at));
                put_le32(index, static_cast<uint32_t>(frame.size()));
                put_chunk(out, video_id.c_str(), [&] { out.insert(out.end(), frame.begin(), frame.end()); });
            }
        });
        put_chunk(out, "idx1", [&] { out.insert(out.end(), index.begin(), index.end()); });
    });
    return out;
}

void avi_write(const std::filesystem::path& path, const AviClip& clip)
{
    write_file(path, avi_build(clip));
}

} // namespace support
