// Shared helpers for the test programs: temporary folders and fixture files.
#include "support/support.h"

#include "devdata/demoset.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace support {

std::filesystem::path make_temp_dir(const std::string& name)
{
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("pigskin-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

void write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> read_file(const std::filesystem::path& path)
{
    // Read in one go: byte by byte through a stream iterator, the tests' many
    // frame dumps and archives took seconds under the sanitizers.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::streamoff size = in.tellg();
    in.seekg(0);
    if (size <= 0) // a file that tells no size (a pipe, /proc): read to its end
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

bool write_demo_set(const std::filesystem::path& dir, std::string* error)
{
    const char* made = std::getenv("PIGSKIN_TEST_DEMOSET");
    if (made != nullptr && *made != '\0' && std::filesystem::is_directory(made)) {
        std::error_code failed;
        std::filesystem::create_directories(dir, failed);
        std::filesystem::copy(
            made, dir, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
            failed);
        if (!failed) return true;
    }
    return devdata::demo_write(dir, error);
}

} // namespace support
