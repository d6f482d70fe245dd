// Reading of uncompressed AVI files: the RIFF chunk walk with its bounds
// checks, the headers of the first video stream and its frame index.
#include "host/media_avi.h"

#include "host/hostbytes.h"
#include "host/hostfs.h"
#include "host/thread.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Opens an AVI file, walks its nested chunks and hands out single video frames by number. Opening
// takes three steps: the header walk finds the first video stream and the movie list, the stream's
// bitmap header becomes a media type, and the movie list becomes a table of frame offsets and
// sizes, so later reads need no parsing. The probe runs just the first step and closes the file
// again. Chunk ids are packed with the first character in the low byte, to match how they read
// from the file as little-endian words.
constexpr uint32_t avi_fourcc(const char (&text)[5])
{
    return static_cast<uint32_t>(text[0]) | static_cast<uint32_t>(text[1]) << 8 | static_cast<uint32_t>(text[2]) << 16 |
           static_cast<uint32_t>(text[3]) << 24;
}

constexpr uint32_t FOURCC_RIFF = avi_fourcc("RIFF");
constexpr uint32_t FOURCC_AVI = avi_fourcc("AVI ");
constexpr uint32_t FOURCC_LIST = avi_fourcc("LIST");
constexpr uint32_t FOURCC_HDRL = avi_fourcc("hdrl");
constexpr uint32_t FOURCC_AVIH = avi_fourcc("avih");
constexpr uint32_t FOURCC_STRL = avi_fourcc("strl");
constexpr uint32_t FOURCC_STRH = avi_fourcc("strh");
constexpr uint32_t FOURCC_STRF = avi_fourcc("strf");
constexpr uint32_t FOURCC_MOVI = avi_fourcc("movi");
constexpr uint32_t FOURCC_VIDS = avi_fourcc("vids");

// A chunk: four-character id, 32-bit size, data padded to an even length.
constexpr uint32_t CHUNK_HEADER = 8;
constexpr uint32_t RIFF_HEADER = 12; // "RIFF", size, "AVI "
constexpr uint32_t LIST_TYPE = 4;    // a list's data starts with its type

// The main header: only the frame period is read.
constexpr uint32_t AVIH_MICROSECPERFRAME = 0;
// The stream header.
constexpr uint32_t STRH_TYPE = 0;
constexpr uint32_t STRH_SCALE = 20;
constexpr uint32_t STRH_RATE = 24;
constexpr uint32_t STRH_READ = 28;
// The bitmap header that is a video stream's format; masks or the palette
// follow it at its own size.
constexpr uint32_t BMP_SIZE = 0;
constexpr uint32_t BMP_WIDTH = 4;
constexpr uint32_t BMP_HEIGHT = 8;
constexpr uint32_t BMP_BITCOUNT = 14;
constexpr uint32_t BMP_COMPRESSION = 16;
constexpr uint32_t BMP_CLRUSED = 32;
constexpr uint32_t BMP_MINSIZE = 40;
// 40 + 1024 + 64 = 1128 bytes, so a full 256-entry palette still fits behind a header of up to 104
// bytes.
constexpr uint32_t FORMAT_READ = BMP_MINSIZE + 4 * 256 + 64; // room for the largest palette

constexpr double AVI_MAXFRAMETIME = 1e10; // 100-ns units: 1000 seconds

// Gives 0 when the field is not wholly inside the bytes, so callers can read optional fields
// without a length check of their own.
uint32_t avi_le16(const std::vector<uint8_t>& bytes, uint32_t at)
{
    return at + 2 <= bytes.size() ? HOST_le16(bytes.data() + at) : 0;
}

uint32_t avi_le32(const std::vector<uint8_t>& bytes, uint32_t at)
{
    return at + 4 <= bytes.size() ? HOST_le32(bytes.data() + at) : 0;
}

// Where a frame's data lies in the file, past its chunk header, and how many bytes the chunk
// announces.
struct FrameEntry {
    uint64_t offset;
    uint32_t size;
};

struct Chunk {
    uint32_t id = 0;
    uint32_t size = 0;
    uint64_t data = 0;
    uint64_t end = 0; // data + size: may lie past what encloses the chunk
    // Start of the following chunk: end, plus the pad byte after an odd size.
    uint64_t next = 0;
};

} // namespace

// An open file with its frame table. It owns the file handle, which HOST_aviclose gives back.
struct HostAviFile {
    HostFile* file = nullptr;
    uint64_t size = 0;
    HostAviInfo info{};
    std::vector<FrameEntry> frames;
};

namespace {

// What the header walk found.
struct AviParse {
    HostAviFile* avi = nullptr;
    bool header = false;
    uint32_t usec_per_frame = 0;
    // Counts the streams of every kind, because frame chunks are named by the stream's position
    // among all of them.
    int streams = 0;
    // Number of the chosen video stream; -1 until one is found.
    int video = -1;
    uint32_t scale = 0;
    uint32_t rate = 0;
    // Start of the chosen stream's format chunk: bitmap header, then masks or palette. It may be
    // shorter than the header claims.
    std::vector<uint8_t> format;
    bool movie = false;
    uint64_t movie_start = 0;
    uint64_t movie_end = 0;
};

// Reads exactly count bytes at an absolute offset. A range past the end of the file or a short
// read counts as failure, so a true result means the whole buffer is filled.
bool avi_read(HostAviFile* avi, uint64_t offset, void* buffer, uint32_t count)
{
    uint32_t got = 0;
    return offset + count <= avi->size &&
           HOST_fileseek(avi->file, static_cast<int64_t>(offset), HOST_FILE_BEGIN, nullptr) &&
           HOST_fileread(avi->file, buffer, count, &got) && got == count;
}

// The chunk header at pos, when it lies before limit.
bool avi_chunk(HostAviFile* avi, uint64_t pos, uint64_t limit, Chunk* out)
{
    std::vector<uint8_t> header(CHUNK_HEADER);
    if (pos + CHUNK_HEADER > limit || !avi_read(avi, pos, header.data(), CHUNK_HEADER)) return false;
    out->id = avi_le32(header, 0);
    out->size = avi_le32(header, 4);
    out->data = pos + CHUNK_HEADER;
    // The sums are 64-bit, so a size near 4 GB cannot wrap back into the file. A chunk at 100 with
    // size 5 has its data at 108, its end at 113 and the next chunk at 114.
    out->end = out->data + out->size;
    out->next = out->end + (out->size & 1);
    return true;
}

// Up to max bytes of a chunk's data that lie before limit.
std::vector<uint8_t> avi_data(HostAviFile* avi, const Chunk& chunk, uint64_t limit, uint32_t max)
{
    uint64_t end = std::min<uint64_t>({chunk.end, limit, chunk.data + max});
    // A limit before the data gives an empty result instead of a negative length. A failed read
    // gives an empty one too, which callers notice by the size.
    std::vector<uint8_t> bytes(end > chunk.data ? end - chunk.data : 0);
    if (!bytes.empty() && !avi_read(avi, chunk.data, bytes.data(), static_cast<uint32_t>(bytes.size()))) bytes.clear();
    return bytes;
}

uint32_t avi_listtype(HostAviFile* avi, const Chunk& chunk)
{
    std::vector<uint8_t> type(LIST_TYPE);
    // A list too short to hold its type gives 0, which matches none of the known types, so the
    // walks pass over it.
    if (chunk.size < LIST_TYPE || !avi_read(avi, chunk.data, type.data(), LIST_TYPE)) return 0;
    return avi_le32(type, 0);
}

// Reads one stream's header and format, then decides whether this is the stream to play. Both are
// gathered first because the choice needs the whole list walked. False means a damaged list and
// fails the open.
bool avi_parsestreamlist(AviParse* parse, const Chunk& list)
{
    std::vector<uint8_t> header;
    std::vector<uint8_t> format;
    Chunk chunk;
    for (uint64_t pos = list.data + LIST_TYPE; avi_chunk(parse->avi, pos, list.end, &chunk); pos = chunk.next) {
        // A chunk reaching past its list means broken sizes, so the positions after it cannot be
        // relied on.
        if (chunk.end > list.end) return false;
        if (chunk.id == FOURCC_STRH)
            header = avi_data(parse->avi, chunk, list.end, STRH_READ);
        else if (chunk.id == FOURCC_STRF)
            format = avi_data(parse->avi, chunk, list.end, FORMAT_READ);
    }
    // Counted before the type is looked at: with audio first and video second, the video stream
    // gets number 1 and its frames are looked up under "01".
    int stream = parse->streams++;
    if (header.size() < STRH_READ) return false;
    // Only the first video stream is kept; later ones are counted with the audio and other
    // streams.
    if (avi_le32(header, STRH_TYPE) != FOURCC_VIDS || parse->video >= 0) {
        ++parse->avi->info.other_streams;
        return true;
    }
    parse->video = stream;
    parse->scale = avi_le32(header, STRH_SCALE);
    parse->rate = avi_le32(header, STRH_RATE);
    parse->format = std::move(format);
    return true;
}

bool avi_parseheaderlist(AviParse* parse, const Chunk& list)
{
    Chunk chunk;
    for (uint64_t pos = list.data + LIST_TYPE; avi_chunk(parse->avi, pos, list.end, &chunk); pos = chunk.next) {
        if (chunk.end > list.end) return false;
        if (chunk.id == FOURCC_AVIH) {
            // An unreadable or short main header leaves the period at 0, which matters only if the
            // stream gives no rate of its own.
            std::vector<uint8_t> main = avi_data(parse->avi, chunk, list.end, 4);
            parse->usec_per_frame = avi_le32(main, AVIH_MICROSECPERFRAME);
        } else if (chunk.id == FOURCC_LIST && avi_listtype(parse->avi, chunk) == FOURCC_STRL) {
            if (!avi_parsestreamlist(parse, chunk)) return false;
        }
    }
    parse->header = true;
    return true;
}

// The subtype of a bitmap layout, false when the source cannot offer one.
bool avi_subtype(uint32_t bits, uint32_t compression, const uint32_t masks[3], HostGuid* subtype)
{
    auto masks_are = [masks](uint32_t r, uint32_t g, uint32_t b) {
        // All three masks have to match; a different channel order is refused rather than
        // converted.
        return masks[0] == r && masks[1] == g && masks[2] == b;
    };
    if (compression == HOST_BI_RGB) {
        switch (bits) {
        case 1:
            *subtype = HOST_MEDIASUBTYPE_RGB1;
            return true;
        case 4:
            *subtype = HOST_MEDIASUBTYPE_RGB4;
            return true;
        case 8:
            *subtype = HOST_MEDIASUBTYPE_RGB8;
            return true;
        // Without masks, 16-bit pixels are 5-5-5; 5-6-5 can be told only by its masks.
        case 16:
            *subtype = HOST_MEDIASUBTYPE_RGB555;
            return true;
        case 24:
            *subtype = HOST_MEDIASUBTYPE_RGB24;
            return true;
        case 32:
            *subtype = HOST_MEDIASUBTYPE_RGB32;
            return true;
        default:
            return false;
        }
    }
    if (compression != HOST_BI_BITFIELDS) return false;
    if (bits == 16 && masks_are(0xF800, 0x07E0, 0x001F))
        *subtype = HOST_MEDIASUBTYPE_RGB565;
    else if (bits == 16 && masks_are(0x7C00, 0x03E0, 0x001F))
        *subtype = HOST_MEDIASUBTYPE_RGB555;
    else if (bits == 32 && masks_are(0xFF0000, 0x00FF00, 0x0000FF))
        *subtype = HOST_MEDIASUBTYPE_RGB32;
    else
        return false;
    return true;
}

// Fills the media type from the video stream's bitmap header.
HostResult avi_mediatype(const AviParse& parse, HostMediaType* type)
{
    const std::vector<uint8_t>& format = parse.format;
    uint32_t header_size = avi_le32(format, BMP_SIZE);
    // The header's own size is checked against the bytes read, since the masks and the palette are
    // looked up right behind it.
    if (format.size() < BMP_MINSIZE || header_size < BMP_MINSIZE || header_size > format.size())
        return HOST_VFW_E_INVALID_FILE_FORMAT;
    auto width = static_cast<int32_t>(avi_le32(format, BMP_WIDTH));
    auto height = static_cast<int32_t>(avi_le32(format, BMP_HEIGHT));
    // The range check also keeps the smallest 32-bit value away from std::abs below. A negative
    // height is kept, as it marks top-down rows.
    if (width <= 0 || width > HOST_AVI_MAXDIMENSION || height == 0 || height < -HOST_AVI_MAXDIMENSION ||
        height > HOST_AVI_MAXDIMENSION)
        return HOST_VFW_E_INVALID_FILE_FORMAT;

    *type = HostMediaType{};
    type->majortype = HOST_MEDIATYPE_VIDEO;
    type->formattype = HOST_FORMAT_VIDEOINFO;
    type->width = width;
    type->height = height;
    type->bitcount = static_cast<uint16_t>(avi_le16(format, BMP_BITCOUNT));
    type->compression = avi_le32(format, BMP_COMPRESSION);
    static const uint32_t masks555[3] = {0x7C00, 0x03E0, 0x001F};
    static const uint32_t masks888[3] = {0xFF0000, 0x00FF00, 0x0000FF};
    for (uint32_t i = 0; i < 3; ++i) {
        // Masks missing from the file read as 0 and are then refused by avi_subtype. Layouts
        // without masks get the standard ones filled in, and palette layouts keep zeros.
        if (type->compression == HOST_BI_BITFIELDS)
            type->masks[i] = avi_le32(format, header_size + 4 * i);
        else if (type->bitcount == 16)
            type->masks[i] = masks555[i];
        else if (type->bitcount >= 24)
            type->masks[i] = masks888[i];
    }
    if (!avi_subtype(type->bitcount, type->compression, type->masks, &type->subtype))
        return HOST_VFW_E_UNSUPPORTED_STREAM;

    if (type->bitcount <= 8) {
        // A palette shorter than announced keeps black for the missing entries.
        uint32_t count = avi_le32(format, BMP_CLRUSED);
        // avi_subtype has let through only 1, 4 or 8 bits here, so this is at most 256 and fits
        // the palette array. For 4 bits, an announced count of 0 or 20 becomes 16, while 10 stays
        // 10.
        uint32_t most = 1u << type->bitcount;
        type->palettecount = count == 0 || count > most ? most : count;
        for (uint32_t i = 0; i < type->palettecount; ++i)
            type->palette[i] = avi_le32(format, header_size + 4 * i) & 0xFFFFFF;
    }

    // Rows are rounded up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // = 4 words, 16 bytes. The 64-bit product is compared with the limit before it is narrowed.
    uint64_t stride = (static_cast<uint64_t>(width) * type->bitcount + 31) / 32 * 4;
    uint64_t bytes = stride * static_cast<uint64_t>(std::abs(height));
    if (bytes > HOST_AVI_MAXFRAMEBYTES) return HOST_VFW_E_UNSUPPORTED_STREAM;
    type->samplesize = static_cast<uint32_t>(bytes);

    double frame_time = 0;
    // The stream's own rate goes before the main header's period. Scale 1001 and rate 30000 give
    // 333666.67 units, stored as 333667; a period of 40000 microseconds gives 400000.
    if (parse.scale != 0 && parse.rate != 0)
        frame_time = 1e7 * parse.scale / parse.rate;
    else
        frame_time = 10.0 * parse.usec_per_frame;
    if (frame_time <= 0 || frame_time > AVI_MAXFRAMETIME) return HOST_VFW_E_INVALID_FILE_FORMAT;
    // Rounding can reach 0 for very high rates, so 1 is the least period stored.
    type->avgtimeperframe = std::max<int64_t>(1, std::llround(frame_time));
    return HOST_S_OK;
}

// Lists the video stream's frame chunks.  Lists inside the movie list
// ("rec " groups) are entered; a chunk cut off by the end of the file ends
// the list.
HostResult avi_indexframes(AviParse* parse)
{
    HostAviFile* avi = parse->avi;
    // The stream number as two digits in the low half of a chunk id: stream 1 is "01", which packs
    // to 0x3130.
    const uint32_t digits = static_cast<uint32_t>('0' + parse->video / 10) | ('0' + parse->video % 10) << 8;
    Chunk chunk;
    uint64_t pos = parse->movie_start;
    while (avi_chunk(avi, pos, parse->movie_end, &chunk)) {
        if (chunk.id == FOURCC_LIST) {
            // Steps just past the list's type, so its chunks are walked in the same loop. No end
            // needs remembering, because what follows the group comes right after its last chunk.
            pos = chunk.data + LIST_TYPE;
            continue;
        }
        uint32_t kind = chunk.id >> 16;
        // The upper half of the id must be "db" or "dc"; audio, index and other streams' chunks
        // are skipped.
        bool frame = (chunk.id & 0xFFFF) == digits && (kind == ('d' | 'b' << 8) || kind == ('d' | 'c' << 8));
        if (frame) {
            if (chunk.end > parse->movie_end) break;
            // Bounds both the size of one frame and the growth of the table. Unlike a cut-off
            // chunk, passing either limit fails the open.
            if (chunk.size > HOST_AVI_MAXFRAMEBYTES || avi->frames.size() >= HOST_AVI_MAXFRAMES)
                return HOST_VFW_E_INVALID_FILE_FORMAT;
            // Empty chunks are listed too, so that the frame numbers keep in step with time.
            avi->frames.push_back(FrameEntry{chunk.data, chunk.size});
            avi->info.largest = std::max(avi->info.largest, chunk.size);
        }
        pos = chunk.next;
    }
    avi->info.frames = static_cast<uint32_t>(avi->frames.size());
    return HOST_S_OK;
}

// The walk of the top-level chunks: the header list with the streams' headers
// and the place of the movie list.
HostResult avi_parseheaders(HostAviFile* avi, AviParse* parse)
{
    std::vector<uint8_t> riff(RIFF_HEADER);
    if (!avi_read(avi, 0, riff.data(), RIFF_HEADER) || avi_le32(riff, 0) != FOURCC_RIFF ||
        avi_le32(riff, 8) != FOURCC_AVI)
        return HOST_VFW_E_UNKNOWN_FILE_TYPE;
    // The smaller of the announced and the real end: with 1000 announced, the walk would end at
    // 1008, but a file cut to 600 bytes ends it at 600.
    uint64_t riff_end = std::min<uint64_t>(CHUNK_HEADER + static_cast<uint64_t>(avi_le32(riff, 4)), avi->size);

    parse->avi = avi;
    Chunk chunk;
    for (uint64_t pos = RIFF_HEADER; avi_chunk(avi, pos, riff_end, &chunk); pos = chunk.next) {
        if (chunk.id != FOURCC_LIST) continue;
        uint32_t type = avi_listtype(avi, chunk);
        if (type == FOURCC_HDRL && !parse->header) {
            // A damaged header list fails the open, whereas a movie list that runs too far is only
            // clipped below, so a file with a cut-off end still plays its complete frames.
            if (chunk.end > riff_end || !avi_parseheaderlist(parse, chunk)) return HOST_VFW_E_INVALID_FILE_FORMAT;
        } else if (type == FOURCC_MOVI && !parse->movie) {
            parse->movie = true;
            parse->movie_start = chunk.data + LIST_TYPE;
            parse->movie_end = std::min(chunk.end, riff_end);
        }
    }
    if (!parse->header || !parse->movie) return HOST_VFW_E_INVALID_FILE_FORMAT;
    // The file is well formed but has no video, hence a result of its own.
    if (parse->video < 0) return HOST_VFW_E_CANNOT_RENDER;
    return HOST_S_OK;
}

// The order matters: the index needs the stream number and movie range from the header walk, and
// an unsupported layout is refused before the possibly long index walk.
HostResult avi_parse(HostAviFile* avi)
{
    AviParse parse;
    HostResult result = avi_parseheaders(avi, &parse);
    if (HOST_failed(result)) return result;
    result = avi_mediatype(parse, &avi->info.type);
    if (HOST_failed(result)) return result;
    return avi_indexframes(&parse);
}

// Opens the file and reads it with parse; the file stays open only on success.
HostResult avi_open(const char* name, HostAviFile** out, HostResult (*parse)(HostAviFile*, void*), void* data)
{
    HostFile* file = HOST_fileopen(name, HOST_GENERIC_READ, HOST_SHARE_READ, HOST_OPEN_EXISTING, 0);
    if (!file) return HOST_resultfromerror(HOST_lasterror() ? HOST_lasterror() : HOST_ERROR_FILE_NOT_FOUND);
    auto* avi = new HostAviFile;
    avi->file = file;
    int64_t size = 0;
    // Stands when the size cannot be had and parse never runs.
    HostResult result = HOST_resultfromerror(HOST_ERROR_GEN_FAILURE);
    if (HOST_filesize(file, &size) && size >= 0) {
        avi->size = static_cast<uint64_t>(size);
        result = parse(avi, data);
    }
    if (HOST_failed(result)) {
        // Closes the file and frees the object together; the caller's pointer is not written on
        // this path.
        HOST_aviclose(avi);
        return result;
    }
    *out = avi;
    return HOST_S_OK;
}

} // namespace

HostResult HOST_aviopen(const char* name, HostAviFile** out)
{
    if (!name || !out) return HOST_E_POINTER;
    *out = nullptr;
    // The lambda captures nothing, so it converts to the plain function pointer avi_open takes.
    return avi_open(
        name, out, [](HostAviFile* avi, void*) { return avi_parse(avi); }, nullptr);
}

HostResult HOST_aviprobe(const char* name, HostAviVideoHeader* out)
{
    if (!name || !out) return HOST_E_POINTER;
    *out = HostAviVideoHeader{};
    // Skips the media type and the frame index, so it can also describe layouts a full open
    // refuses. The values are passed on as the file has them, without range checks.
    auto probe = [](HostAviFile* avi, void* data) {
        AviParse parse;
        HostResult result = avi_parseheaders(avi, &parse);
        if (HOST_failed(result)) return result;
        const std::vector<uint8_t>& format = parse.format;
        if (format.size() < BMP_MINSIZE) return HOST_VFW_E_INVALID_FILE_FORMAT;
        auto* header = static_cast<HostAviVideoHeader*>(data);
        header->width = static_cast<int32_t>(avi_le32(format, BMP_WIDTH));
        header->height = static_cast<int32_t>(avi_le32(format, BMP_HEIGHT));
        header->bitcount = static_cast<uint16_t>(avi_le16(format, BMP_BITCOUNT));
        header->compression = avi_le32(format, BMP_COMPRESSION);
        return HOST_S_OK;
    };
    HostAviFile* avi = nullptr;
    HostResult result = avi_open(name, &avi, probe, out);
    // After a failed open the pointer is still null, which HOST_aviclose accepts.
    HOST_aviclose(avi);
    return result;
}

void HOST_aviclose(HostAviFile* file)
{
    if (!file) return;
    HOST_fileclose(file->file);
    delete file;
}

// The file must not be null, and the reference is good only until the file is closed.
const HostAviInfo& HOST_aviinfo(const HostAviFile* file)
{
    return file->info;
}

// Reads a frame by its table entry; each read seeks first, so frames can be asked for in any
// order. A frame larger than capacity is cut, and length tells how much was asked for; a buffer of
// the info's largest size takes every frame whole.
bool HOST_avireadframe(HostAviFile* file, uint32_t frame, uint8_t* buffer, uint32_t capacity, uint32_t* length)
{
    if (!file || frame >= file->frames.size() || !length) return false;
    const FrameEntry& entry = file->frames[frame];
    uint32_t count = std::min(entry.size, capacity);
    *length = count;
    // An empty frame succeeds with length 0 and needs no buffer. On a failed read, length is
    // already set, so the return value decides.
    return count == 0 || (buffer && avi_read(file, entry.offset, buffer, count));
}
