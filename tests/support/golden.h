// Golden images: ASCII PPM files compared pixel by pixel with what a test drew,
// and golden texts (object dumps) compared line by line;
// PIGSKIN_UPDATE_GOLDEN=1 in the environment rewrites them instead.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace support {

// Pixels are 0x00RRGGBB, rows top down.
// Compares the image with folder/name.ppm (a failure names the first differing
// pixels), or writes it there under PIGSKIN_UPDATE_GOLDEN=1.
void expectgolden(const std::filesystem::path& folder, const std::string& name, const std::vector<uint32_t>& rgb,
                  uint32_t width, uint32_t height);

// The last frame the display stand-in showed, which must be width x height,
// compared as expectgolden compares an image.
void expectlastframe(const std::filesystem::path& folder, const std::string& name, uint32_t width, uint32_t height);

// Every fourth point of every fourth row of the image compared as
// expectgolden compares an image (whole frames kept small).
void expectgoldensampled(const std::filesystem::path& folder, const std::string& name, const std::vector<uint32_t>& rgb,
                         uint32_t width, uint32_t height);

// Compares the text with folder/name.txt line by line (a failure names the
// first differing line), or writes it there under PIGSKIN_UPDATE_GOLDEN=1.
void expectgoldentext(const std::filesystem::path& folder, const std::string& name, const std::string& text);

} // namespace support
