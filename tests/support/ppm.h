// PPM images as the tests meet them: the ASCII kind (P3) of the golden images
// and the binary kind (P6) of the frames the host dumps. Pixels are
// 0x00RRGGBB, rows top down, 255 the largest channel value.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace support {

enum class PpmKind {
    ascii,  // "P3": numbers as text, comments allowed
    binary, // "P6": three bytes a pixel after the header
};

struct PpmImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> rgb;
};

// False when the file is missing, of the other kind, or short of pixels.
bool ppm_read(const std::filesystem::path& path, PpmKind kind, PpmImage* image);
// Writes the ASCII kind with a comment line naming the image.
void ppm_writeascii(const std::filesystem::path& path, const std::string& name, const std::vector<uint32_t>& rgb,
                    uint32_t width, uint32_t height);

} // namespace support
