// Reading both kinds of PPM image and writing the ASCII one.
#include "support/ppm.h"

#include <fstream>

namespace support {

namespace {

bool readascii(std::ifstream& in, PpmImage* image)
{
    uint32_t maxval = 0;
    // Comments run from '#' to the end of their line.
    auto next = [&in](uint32_t* value) {
        while (in >> std::ws && in.peek() == '#')
            in.ignore(1 << 20, '\n');
        return static_cast<bool>(in >> *value);
    };
    if (!next(&image->width) || !next(&image->height) || !next(&maxval) || maxval != 255) return false;
    image->rgb.assign(size_t{image->width} * image->height, 0);
    for (uint32_t& pixel : image->rgb) {
        uint32_t r, g, b;
        if (!next(&r) || !next(&g) || !next(&b)) return false;
        pixel = r << 16 | g << 8 | b;
    }
    return true;
}

bool readbinary(std::ifstream& in, PpmImage* image)
{
    uint32_t maxval = 0;
    if (!(in >> image->width >> image->height >> maxval) || maxval != 255) return false;
    in.get();
    // The pixels in one read, and nothing after them: read byte by byte
    // through a stream iterator, the whole-program tests' frame dumps took
    // most of their processor time under the sanitizers.
    const size_t pixels = size_t{image->width} * image->height;
    const std::streamoff start = in.tellg();
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    if (start < 0 || end < start || static_cast<uint64_t>(end - start) != uint64_t{pixels} * 3) return false;
    in.seekg(start);
    std::vector<uint8_t> bytes(pixels * 3);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return false;
    image->rgb.resize(pixels);
    const uint8_t* at = bytes.data();
    for (uint32_t& pixel : image->rgb) {
        pixel = uint32_t{at[0]} << 16 | uint32_t{at[1]} << 8 | at[2];
        at += 3;
    }
    return true;
}

} // namespace

bool ppm_read(const std::filesystem::path& path, PpmKind kind, PpmImage* image)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    if (!(in >> magic)) return false;
    if (kind == PpmKind::ascii) return magic == "P3" && readascii(in, image);
    return magic == "P6" && readbinary(in, image);
}

void ppm_writeascii(const std::filesystem::path& path, const std::string& name, const std::vector<uint32_t>& rgb,
                    uint32_t width, uint32_t height)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::trunc);
    out << "P3\n# " << name << ": written by the tests (PIGSKIN_UPDATE_GOLDEN=1)\n"
        << width << ' ' << height << "\n255\n";
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t p = rgb[size_t{y} * width + x];
            out << (p >> 16 & 255) << ' ' << (p >> 8 & 255) << ' ' << (p & 255) << (x + 1 < width ? "  " : "\n");
        }
    }
}

} // namespace support
