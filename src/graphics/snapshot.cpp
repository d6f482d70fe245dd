// Screenshots: the first free snapshot name and the TGA writer, and the
// snapshot key that hands the name to the Direct3D back end.
#include "graphics/snapshot.h"

#include "graphics/d3d.h"
#include "graphics/display.h"
#include "graphics/displaykind.h"
#include "host/hostfs.h"
#include "platform/bytes.h"
#include "platform/disc.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Header offsets.
constexpr uint32_t TGA_IDLENGTH = 0;
constexpr uint32_t TGA_IMAGETYPE = 2;
constexpr uint32_t TGA_WIDTH = 12;
constexpr uint32_t TGA_HEIGHT = 14;
constexpr uint32_t TGA_DEPTH = 16;
constexpr uint32_t TGA_DESCRIPTOR = 17;
constexpr uint8_t TGA_TRUECOLOUR = 2;
constexpr uint8_t TGA_TOPDOWN = 0x20;

char SNAP_path[SNAP_NAMECHARS];

bool SNAP_write(HostFile* file, const void* bytes, uint32_t count)
{
    uint32_t put = 0;
    return HOST_filewrite(file, bytes, count, &put) && put == count;
}

} // namespace

const char* SNAP_makenamein(const char* folder)
{
    // Room left in the path for "krvk", up to ten digits and ".tga".
    char directory[SNAP_NAMECHARS - 20];
    std::snprintf(directory, sizeof directory, "%sSNAPSHOT\\", folder);
    HOST_fscreatedir(directory); // a folder that exists already is no error
    // Beyond 9999 the number simply grows more digits; the search ends at the
    // largest number a name can hold.
    for (int32_t n = 1; n < 0x7FFFFFFF; n++) {
        std::snprintf(SNAP_path, sizeof SNAP_path, "%skrvk%04d.tga", directory, n);
        if (HOST_filegetattributes(SNAP_path) == HOST_INVALID_FILE_ATTRIBUTES) break;
    }
    return SNAP_path;
}

const char* SNAP_makename()
{
    return SNAP_makenamein(FILE_programfolder());
}

uint32_t SNAP_writetga(const ImageDesc* image, const char* name)
{
    if (!image || !name || image->width == 0 || image->height == 0) return 0;
    uint64_t bytes = uint64_t{image->width} * image->height * 2;
    if (bytes > 0x7FFFFFFFu) return 0;
    std::vector<uint8_t> pixels;
    try {
        pixels.resize(static_cast<size_t>(bytes));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    PixelFormat a1r5g5b5 = {};
    IMG_parseformat(&a1r5g5b5, "a1 r5 g5 b5");
    a1r5g5b5.palette = -1;
    ImageDesc target = {image->width, image->height, static_cast<int32_t>(image->width * 2), &a1r5g5b5, pixels.data()};
    if (!IMG_convert(image, &target)) return 0;

    uint8_t header[SNAP_HEADERBYTES] = {};
    header[TGA_IDLENGTH] = static_cast<uint8_t>(sizeof SNAP_IDTEXT - 1);
    header[TGA_IMAGETYPE] = TGA_TRUECOLOUR;
    BYTES_putle16(header + TGA_WIDTH, image->width);
    BYTES_putle16(header + TGA_HEIGHT, image->height);
    header[TGA_DEPTH] = 16;
    header[TGA_DESCRIPTOR] = TGA_TOPDOWN;

    HostFile* file = HOST_fileopen(name, HOST_GENERIC_WRITE, 0, HOST_CREATE_ALWAYS, HOST_FILE_ATTRIBUTE_NORMAL);
    if (!file) return 0;
    bool ok = SNAP_write(file, header, sizeof header) && SNAP_write(file, SNAP_IDTEXT, sizeof SNAP_IDTEXT - 1) &&
              SNAP_write(file, pixels.data(), static_cast<uint32_t>(pixels.size()));
    HOST_fileclose(file);
    return ok ? 1 : 0;
}

void DISP_snapshotkey()
{
    if (DISP_kind != DISP_KIND_DIRECT3D) return;
    D3D_requestsnapshot(SNAP_makename());
}
