// FLC writer for the tests and the demo set: headers, frames, chunk encoders and streamed entries.
#include "devdata/flc_writer.h"

#include "devdata/putle.h"

#include <algorithm>
#include <stdexcept>

namespace devdata {

namespace {

// Overwrites two bytes already in the buffer, low byte first, and never grows it, so the caller
// must have reserved the place. This is how sizes and counts known only after the data is written
// get filled in.
void put_at16(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void put_at32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    put_at16(out, at, value & 0xFFFF);
    put_at16(out, at + 2, value >> 16);
}

// Byte packets for pixels [from, to) of a row: repeats of 3 or more as one
// packet, the rest as copies; each packet is (count, bytes) with the count
// sign chosen by the caller's convention (repeat positive when repeatpositive).
uint32_t byte_packets(std::vector<uint8_t>& out, const uint8_t* row, uint32_t from, uint32_t to, bool repeatpositive,
                      bool withskip, uint32_t firstskip)
{
    // Only the first packet carries the caller's skip; the later ones skip 0 because packets
    // follow each other without gaps. With repeatpositive and no skips, the row 5 5 5 5 7 8
    // becomes 4, 5 and then -2, 7, 8, which is two packets.
    uint32_t packets = 0, x = from, skip = firstskip;
    while (x < to) {
        uint32_t run = 1;
        // A run stops at 127 because the count must fit a signed byte under either sign; a longer
        // run goes on in the next packet.
        while (x + run < to && run < 127 && row[x + run] == row[x])
            ++run;
        if (withskip) out.push_back(static_cast<uint8_t>(skip));
        skip = 0;
        if (run >= 3) {
            int32_t count = repeatpositive ? int32_t(run) : -int32_t(run);
            out.push_back(static_cast<uint8_t>(count));
            out.push_back(row[x]);
            x += run;
        } else {
            uint32_t n = 0;
            // The copy ends just before three equal pixels, so that they start a repeat packet of
            // their own. The run at x was shorter than 3, so n reaches at least 1 and the outer
            // loop moves on.
            while (x + n < to && n < 127) {
                uint32_t ahead = 1;
                while (x + n + ahead < to && ahead < 3 && row[x + n + ahead] == row[x + n])
                    ++ahead;
                if (ahead >= 3) break;
                ++n;
            }
            int32_t count = repeatpositive ? -int32_t(n) : int32_t(n);
            out.push_back(static_cast<uint8_t>(count));
            out.insert(out.end(), row + x, row + x + n);
            x += n;
        }
        ++packets;
    }
    return packets;
}

// Zero-length packets that move the column on by 255 while the skip is too
// long for one packet.
uint32_t long_skips(std::vector<uint8_t>& out, uint32_t* skip)
{
    // A skip of 600 writes (255, 0) twice, returns 2 and leaves 90 for the first real packet.
    // Exactly 255 is left alone since it still fits a byte. The caller must add the result to its
    // packet count.
    uint32_t packets = 0;
    while (*skip > 255) {
        out.push_back(255);
        out.push_back(0);
        *skip -= 255;
        ++packets;
    }
    return packets;
}

// Gives pixel (x, y) of test frame k. A line of 250 on row k % height wins over a 24 x 10 block
// that moves with k, and both lie on a patterned ground. Width and height must not be zero.
uint8_t pattern_pixel(uint32_t x, uint32_t y, uint32_t k, uint32_t width, uint32_t height)
{
    uint32_t bx = (k * 131) % width, by = (k * 7) % height;
    if (y == k % height) return 250; // a solid line: runs to repeat
    if (x >= bx && x < bx + 24 && y >= by && y < by + 10) return static_cast<uint8_t>(128 + (k * 5 + x) % 64);
    // The ground depends on k / 4, so it holds still for four frames and then changes everywhere:
    // frames 0 to 3 give small deltas, while frame 4 differs from frame 3 all over. The mask keeps
    // it below 128, apart from the block's 128 to 191.
    return static_cast<uint8_t>(((x / 3) * 7 + (y / 2) * 11 + (k / 4)) & 0x7F);
}

} // namespace

// Builds one frame: a zeroed header, then its chunks in order, with the frame size patched in
// last. A frame without chunks is just the header.
std::vector<uint8_t> flc_frame(const FlcFrame& frame)
{
    std::vector<uint8_t> out(FLC_FRAMEHEADERBYTES, 0);
    put_at16(out, 4, 0xF1FA);
    put_at16(out, 6, static_cast<uint32_t>(frame.chunks.size()));
    // The marker goes into header bytes 8 to 15; longer text is cut, shorter text leaves zeros.
    for (size_t i = 0; i < frame.marker.size() && i < 8; ++i)
        out[8 + i] = static_cast<uint8_t>(frame.marker[i]);
    for (const FlcChunk& chunk : frame.chunks) {
        // A chunk's size counts its own 6-byte header, so 64 bytes of data are stored as 70.
        put_le32(out, static_cast<uint32_t>(chunk.data.size() + 6));
        put_le16(out, chunk.type);
        out.insert(out.end(), chunk.data.begin(), chunk.data.end());
    }
    put_at32(out, 0, static_cast<uint32_t>(out.size()));
    return out;
}

// Joins the file header and the encoded frames. A negative framecount means the number of frames
// given; a streamed first entry passes the whole animation's count, which is more than the frames
// it holds.
std::vector<uint8_t> make_flc(uint16_t width, uint16_t height, const std::vector<FlcFrame>& frames, int32_t framecount)
{
    std::vector<uint8_t> out(FLC_HEADERBYTES, 0);
    put_at16(out, 4, 0xAF12);
    put_at16(out, 6, framecount < 0 ? static_cast<uint32_t>(frames.size()) : static_cast<uint32_t>(framecount));
    put_at16(out, 8, width);
    put_at16(out, 10, height);
    put_at16(out, 12, 8);
    put_at32(out, 16, 70); // milliseconds a frame: not read by the player
    uint32_t frame2 = FLC_HEADERBYTES;
    for (size_t i = 0; i < frames.size(); ++i) {
        std::vector<uint8_t> bytes = flc_frame(frames[i]);
        out.insert(out.end(), bytes.begin(), bytes.end());
        // The offset of the second frame is the end of the first. With a single frame it equals
        // the end of the data, and with none it stays at the end of the header.
        if (i == 0) frame2 = static_cast<uint32_t>(out.size());
    }
    put_at32(out, 0, static_cast<uint32_t>(out.size()));
    put_at32(out, 80, FLC_HEADERBYTES);
    put_at32(out, 84, frame2);
    return out;
}

// Writes the packet count and then each packet's skip, count and colours. The bytes are not
// checked against the count, so the caller must keep them in step.
FlcChunk flc_colours(uint16_t type, const std::vector<FlcColourPacket>& packets)
{
    FlcChunk chunk{type, {}};
    put_le16(chunk.data, static_cast<uint32_t>(packets.size()));
    for (const FlcColourPacket& packet : packets) {
        chunk.data.push_back(packet.skip);
        chunk.data.push_back(packet.count);
        chunk.data.insert(chunk.data.end(), packet.rgb.begin(), packet.rgb.end());
    }
    return chunk;
}

// Encodes a full picture that needs no earlier frame. Repeats have positive counts here and copies
// negative ones, the opposite of flc_deltafli.
FlcChunk flc_byterun(const FlcPixels& pixels, uint32_t width, uint32_t height)
{
    FlcChunk chunk{FLC_BYTERUN, {}};
    for (uint32_t y = 0; y < height; ++y) {
        size_t countat = chunk.data.size();
        chunk.data.push_back(0);
        uint32_t packets = byte_packets(chunk.data, pixels.data() + size_t{y} * width, 0, width, true, false, 0);
        // The count is patched in once the row is packed. More than 255 packets do not fit the
        // byte, and 0 is stored instead; the packets themselves still cover the full width.
        chunk.data[countat] = static_cast<uint8_t>(packets > 255 ? 0 : packets);
    }
    return chunk;
}

FlcChunk flc_copy(const FlcPixels& pixels)
{
    return FlcChunk{FLC_COPY, pixels};
}

FlcChunk flc_black()
{
    return FlcChunk{FLC_BLACK, {}};
}

// Encodes the band of rows from the first changed one to the last. Both pictures must hold width *
// height pixels.
FlcChunk flc_deltafli(const FlcPixels& previous, const FlcPixels& next, uint32_t width, uint32_t height)
{
    auto rowchanged = [&](uint32_t y) {
        return !std::equal(next.begin() + size_t{y} * width, next.begin() + size_t{y + 1} * width,
                           previous.begin() + size_t{y} * width);
    };
    uint32_t first = 0, last = 0;
    bool any = false;
    for (uint32_t y = 0; y < height; ++y) {
        if (!rowchanged(y)) continue;
        if (!any) first = y;
        last = y;
        any = true;
    }
    FlcChunk chunk{FLC_DELTAFLI, {}};
    put_le16(chunk.data, first);
    // Equal pictures give first row 0 and a count of 0, with no rows after them.
    put_le16(chunk.data, any ? last - first + 1 : 0);
    for (uint32_t y = first; any && y <= last; ++y) {
        const uint8_t* now = next.data() + size_t{y} * width;
        const uint8_t* before = previous.data() + size_t{y} * width;
        // Only the unchanged ends of the row are trimmed; equal pixels between two changes are
        // written again. An unchanged row inside the band ends with from == to and keeps a packet
        // count of 0, which holds its place.
        uint32_t from = 0, to = width;
        while (from < width && now[from] == before[from])
            ++from;
        while (to > from && now[to - 1] == before[to - 1])
            --to;
        size_t countat = chunk.data.size();
        chunk.data.push_back(0);
        uint32_t packets = 0;
        if (from < to) {
            uint32_t skip = from;
            packets += long_skips(chunk.data, &skip);
            packets += byte_packets(chunk.data, now, from, to, false, true, skip);
        }
        // The count is one byte, and a wrapped value would make a reader lose its place in the
        // following rows.
        if (packets > 255) throw std::runtime_error("flc_deltafli: too many packets in a line");
        chunk.data[countat] = static_cast<uint8_t>(packets);
    }
    return chunk;
}

// Encodes the changes in 16-bit words, row by row, skipping unchanged rows wherever they lie. The
// line count at the front is patched in at the end and covers only rows with changes.
FlcChunk flc_deltaflc(const FlcPixels& previous, const FlcPixels& next, uint32_t width, uint32_t height)
{
    FlcChunk chunk{FLC_DELTAFLC, {0, 0}};
    uint32_t lines = 0, pending = 0; // rows skipped since the last line written
    uint32_t words = width / 2;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* now = next.data() + size_t{y} * width;
        const uint8_t* before = previous.data() + size_t{y} * width;
        auto wordsame = [&](uint32_t w) { return now[2 * w] == before[2 * w] && now[2 * w + 1] == before[2 * w + 1]; };
        // Words cover an even number of columns, so with an odd width the last pixel is compared
        // by itself: at width 5 the two words cover columns 0 to 3 and this tests column 4.
        bool lastchanged = (width & 1) && now[width - 1] != before[width - 1];
        uint32_t from = 0, to = words;
        while (from < words && wordsame(from))
            ++from;
        while (to > from && wordsame(to - 1))
            --to;
        if (from == to && !lastchanged) {
            ++pending;
            continue;
        }
        // Skipped rows are stored as a negative 16-bit number: three rows give 0xFFFD. Unchanged
        // rows after the last change are never written.
        if (pending) put_le16(chunk.data, 0x10000 - pending);
        pending = 0;
        // The top bit marks this word as the row's last pixel rather than a packet count, so it
        // must come before the count.
        if (lastchanged) put_le16(chunk.data, 0x8000 | now[width - 1]);
        size_t countat = chunk.data.size();
        put_le16(chunk.data, 0);
        // Packets count words, but skips count bytes, hence the doubling.
        uint32_t packets = 0, skip = 2 * from;
        packets += long_skips(chunk.data, &skip);
        for (uint32_t w = from; w < to; ++packets) {
            uint32_t run = 1;
            while (w + run < to && run < 127 && now[2 * (w + run)] == now[2 * w] &&
                   now[2 * (w + run) + 1] == now[2 * w + 1])
                ++run;
            chunk.data.push_back(static_cast<uint8_t>(skip));
            skip = 0;
            if (run >= 2) {
                chunk.data.push_back(static_cast<uint8_t>(-int32_t(run)));
                chunk.data.push_back(now[2 * w]);
                chunk.data.push_back(now[2 * w + 1]);
                w += run;
            } else {
                // A copy does not look for repeats within it; it runs to the end of the changed
                // span or to 127 words.
                uint32_t n = std::min(to - w, 127u);
                chunk.data.push_back(static_cast<uint8_t>(n));
                chunk.data.insert(chunk.data.end(), now + 2 * w, now + 2 * (w + n));
                w += n;
            }
        }
        put_at16(chunk.data, countat, packets);
        ++lines;
    }
    put_at16(chunk.data, 0, lines);
    return chunk;
}

// Red equals the index, so no two entries share a colour. Entry 10 is (10, 245, 80).
std::vector<uint8_t> flc_testpalette()
{
    std::vector<uint8_t> rgb;
    for (uint32_t i = 0; i < 256; ++i) {
        rgb.push_back(static_cast<uint8_t>(i));
        rgb.push_back(static_cast<uint8_t>(255 - i));
        rgb.push_back(static_cast<uint8_t>(i ^ 0x5A));
    }
    return rgb;
}

// Draws count frames and encodes each against the one before, keeping the raw pixels beside them
// for comparison. The kinds are used in turn from the second frame on, so the list must not be
// empty when count is above 1.
FlcAnimation flc_animation(uint16_t width, uint16_t height, uint32_t count, const std::vector<uint16_t>& kinds)
{
    FlcAnimation animation;
    animation.width = width;
    animation.height = height;
    animation.palette = flc_testpalette();
    for (uint32_t k = 0; k < count; ++k) {
        FlcPixels pixels(size_t{width} * height);
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
                pixels[size_t{y} * width + x] = pattern_pixel(x, y, k, width, height);
        FlcFrame frame;
        if (k == 0) {
            // A packet count of 0 stands for all 256 colours, which a byte cannot hold.
            frame.chunks.push_back(flc_colours(FLC_COLOUR256, {{0, 0, animation.palette}}));
            frame.chunks.push_back(flc_byterun(pixels, width, height));
        } else {
            const FlcPixels& previous = animation.pixels.back();
            switch (kinds[(k - 1) % kinds.size()]) {
            case FLC_COPY:
                frame.chunks.push_back(flc_copy(pixels));
                break;
            case FLC_DELTAFLC:
                frame.chunks.push_back(flc_deltaflc(previous, pixels, width, height));
                break;
            case FLC_DELTAFLI:
                frame.chunks.push_back(flc_deltafli(previous, pixels, width, height));
                break;
            default:
                frame.chunks.push_back(flc_byterun(pixels, width, height));
                break;
            }
        }
        // Stored only after encoding, since the delta encoders take the last stored picture as the
        // previous one.
        animation.pixels.push_back(std::move(pixels));
        animation.frames.push_back(std::move(frame));
    }
    return animation;
}

// Cuts the animation into entries of parts[i] frames each. The parts may not add up to more than
// the frames there are, and each part but the last needs at least one frame to carry a marker.
std::vector<std::vector<uint8_t>> flc_streamentries(const FlcAnimation& animation, const std::vector<uint32_t>& parts)
{
    std::vector<std::vector<uint8_t>> entries;
    size_t next = 0;
    for (size_t part = 0; part < parts.size(); ++part) {
        std::vector<FlcFrame> frames(animation.frames.begin() + next, animation.frames.begin() + next + parts[part]);
        next += parts[part];
        // The marker sits on a part's last frame and tells what follows. For parts 4, 3, 2 the
        // first ends in LOADNEXT, the second in LOADLAST, and the third gets none. The frames are
        // copies, so the animation itself stays unmarked.
        if (part + 1 < parts.size()) frames.back().marker = part + 2 == parts.size() ? "LOADLAST" : "LOADNEXT";
        if (part == 0) {
            entries.push_back(
                make_flc(animation.width, animation.height, frames, static_cast<int32_t>(animation.frames.size())));
        } else {
            // Later entries are bare frames without a file header, continuing the first entry's
            // sequence.
            std::vector<uint8_t> bytes;
            for (const FlcFrame& frame : frames) {
                std::vector<uint8_t> one = flc_frame(frame);
                bytes.insert(bytes.end(), one.begin(), one.end());
            }
            entries.push_back(std::move(bytes));
        }
    }
    return entries;
}

} // namespace devdata
