// The words clipplay gives for a clip it cannot play: the results of the
// AVI reader and of the clip library, and what the clip says of its video
// when the library has no player for it.
#include "clipplay.h"

#include "clipshow/clipshow.h"
#include "host/codepage.h"
#include "host/errors.h"
#include "host/media_avi.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Turns a numeric result into one sentence that starts with the clip's path. CLIPPLAY_playrefusal
// words the library's own path errors and passes other failures on to CLIPPLAY_openrefusal, which
// sorts them into format errors, file system errors and the rest. For an unsupported stream the
// result says too little, so clipplay_unsupported probes the file again and words the reason from
// its video header. Nothing is kept between calls.
const char* const clipplay_supported = "uncompressed RGB or palettised AVI only";

// Cuts the text at 255 characters. The values go straight to snprintf, so they must be plain C
// types that match the format: strings as c_str(), numbers cast to the type the format names.
std::string clipplay_format(const char* format, auto... values)
{
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// The reason a file cannot be opened, from the file system's error code.
std::string clipplay_openreason(uint32_t error)
{
    switch (error) {
    case HOST_ERROR_FILE_NOT_FOUND:
        return "no such file";
    case HOST_ERROR_PATH_NOT_FOUND:
        return "no such folder";
    case HOST_ERROR_ACCESS_DENIED:
        return "access denied";
    case HOST_ERROR_SHARING_VIOLATION:
        return "the file is in use";
    case HOST_ERROR_INVALID_NAME:
        return "not a valid file name";
    case HOST_ERROR_FILENAME_EXCED_RANGE:
        return "name too long";
    case HOST_ERROR_NOT_ENOUGH_MEMORY:
    // The error passed in is just the low 16 bits of a result, so this code is masked the same way
    // to match.
    case HOST_E_OUTOFMEMORY & 0xFFFF:
        return "not enough memory";
    default:
        return clipplay_format("error %u", static_cast<unsigned>(error));
    }
}

// A codec's name: its four characters when they are printable.
std::string clipplay_codec(uint32_t compression)
{
    if (compression == 1) return "RLE8";
    if (compression == 2) return "RLE4";
    std::string name;
    for (int i = 0; i < 4; ++i) {
        // The first character is in the lowest byte: 0x44495658 gives 58, 56, 49, 44 in hex, which
        // reads XVID. One unprintable byte turns the whole name into the hexadecimal form.
        auto c = static_cast<unsigned char>(compression >> (8 * i));
        if (c < 0x20 || c > 0x7E) return clipplay_format("compression 0x%08X", static_cast<unsigned>(compression));
        name += static_cast<char>(c);
    }
    // Names shorter than four characters are padded with spaces.
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

// Video the reader has no layout for: compressed, of another depth or
// channel layout, or too large a frame.
std::string clipplay_unsupported(const char* path)
{
    HostAviVideoHeader header{};
    if (HOST_failed(HOST_aviprobe(path, &header)))
        return clipplay_format("this video is not supported; %s", clipplay_supported);
    if (header.compression != HOST_BI_RGB && header.compression != HOST_BI_BITFIELDS)
        return clipplay_format("compressed video (%s) is not supported; %s", clipplay_codec(header.compression).c_str(),
                               clipplay_supported);
    // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32
    // = 4 words, so 16 bytes. The sum is done in 64 bits because a frame of 40000x40000 at 32 bits
    // takes 6.4 billion bytes, more than 32 bits hold.
    uint64_t stride = (static_cast<uint64_t>(header.width) * header.bitcount + 31) / 32 * 4;
    if (stride * static_cast<uint64_t>(std::abs(static_cast<int64_t>(header.height))) > HOST_AVI_MAXFRAMEBYTES)
        return clipplay_format("frames of %dx%d at %u bits are larger than %u MB", header.width,
                               std::abs(header.height), static_cast<unsigned>(header.bitcount),
                               static_cast<unsigned>(HOST_AVI_MAXFRAMEBYTES >> 20));
    // Comes after the size test, so a frame that is too large is reported as such whatever its
    // masks or depth.
    if (header.compression == HOST_BI_BITFIELDS)
        return clipplay_format("%u-bit video with these channel masks is not supported; 5-5-5 or 5-6-5 at 16 bits "
                               "and 8-8-8 at 32 bits only",
                               static_cast<unsigned>(header.bitcount));
    return clipplay_format("%u-bit video is not supported; 1, 4, 8, 16, 24 or 32 bits per pixel only",
                           static_cast<unsigned>(header.bitcount));
}

std::string clipplay_sentence(const char* path, const std::string& sentence)
{
    return std::string(path) + ": " + sentence;
}

} // namespace

std::string CLIPPLAY_openrefusal(const char* path, HostResult result)
{
    // Unsigned, so that the upper half can be masked and compared. Results of the form 0x8007xxxx
    // carry a system error code in their low half: 0x80070002 becomes error 2, file not found.
    auto code = static_cast<uint32_t>(result);
    std::string sentence;
    if (result == HOST_VFW_E_UNKNOWN_FILE_TYPE)
        sentence = "not an AVI file";
    else if (result == HOST_VFW_E_INVALID_FILE_FORMAT)
        sentence = "damaged AVI file: its headers cannot be read";
    else if (result == HOST_VFW_E_CANNOT_RENDER)
        sentence = "no video stream";
    else if (result == HOST_VFW_E_UNSUPPORTED_STREAM)
        sentence = clipplay_unsupported(path);
    else if ((code & 0xFFFF0000u) == 0x80070000u)
        sentence = "cannot open: " + clipplay_openreason(code & 0xFFFFu);
    else
        sentence = clipplay_format("cannot open: result 0x%08X", static_cast<unsigned>(code));
    return clipplay_sentence(path, sentence);
}

std::string CLIPPLAY_playrefusal(const char* path, HostResult result)
{
    // Tested before the general failures, since CLIPPLAY_openrefusal would call this "name too
    // long" without giving the library's limit.
    if (result == HOST_resultfromerror(HOST_ERROR_FILENAME_EXCED_RANGE))
        return clipplay_sentence(path, clipplay_format("path longer than %d characters", CLIP_PATHCHARS - 1));
    if (result == HOST_resultfromerror(HOST_ERROR_NO_UNICODE_TRANSLATION))
        return clipplay_sentence(path, "path is not valid text in the system code page");
    if (HOST_failed(result)) return CLIPPLAY_openrefusal(path, result);
    // Reached by results that are not failure codes, such as the zero that main also refuses.
    return clipplay_sentence(path, clipplay_format("cannot play: result 0x%08X", static_cast<unsigned>(result)));
}
