// The demo data set as a whole: the same bytes on every run, small and quick
// to write, every archive at its directory size; and the game run on it from
// the two programs, as a user runs it.
#include "devdata/archive_writer.h"
#include "devdata/demoset.h"
#include "frontend/week.h"
#include "support/program_folder.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

// Every file below folder by its relative path.
std::map<std::string, std::vector<uint8_t>> files(const fs::path& folder)
{
    std::map<std::string, std::vector<uint8_t>> out;
    for (const auto& item : fs::recursive_directory_iterator(folder))
        if (item.is_regular_file()) out[fs::relative(item.path(), folder).string()] = support::read_file(item.path());
    return out;
}

uint32_t le32(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

TEST(DemoSet, IsTheSameOnEveryRunSmallAndQuick)
{
    fs::path first = support::make_temp_dir("demo1");
    fs::path second = support::make_temp_dir("demo2");
    std::string error;
    // The writer's own time: processor time, which a busy machine (other
    // tests running beside this one) does not stretch as it does the clock.
    std::clock_t start = std::clock();
    ASSERT_TRUE(devdata::demo_write(first, &error)) << error;
    double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    ASSERT_TRUE(devdata::demo_write(second, &error)) << error;

    auto one = files(first), two = files(second);
    EXPECT_EQ(one, two);
    size_t total = 0;
    for (const auto& [name, bytes] : one)
        total += bytes.size();
    EXPECT_LT(total, 20u << 20);
    // Both programs' folders, pigskinsw's with models of its own.
    EXPECT_LT(seconds, 8.0);

    // Each archive where the program looks for it, its directory exactly as
    // long as the program opens it with: entry 0's data follow it.
    for (const devdata::DemoArchive& archive : devdata::demo_archives()) {
        fs::path path = first / archive.folder / archive.name;
        ASSERT_TRUE(fs::exists(path)) << path;
        std::vector<uint8_t> bytes = support::read_file(path);
        ASSERT_GE(bytes.size(), archive.directorybytes) << archive.name;
        EXPECT_EQ(le32(bytes, 0), archive.directorybytes) << archive.name;
    }
    for (const char* data : {"sound", "screens", "teams", "pictures", "misc", "rosters", "cinema", "video"})
        EXPECT_TRUE(fs::is_directory(first / "KORVAK99/korvak99" / data)) << data;
    fs::remove_all(first);
    fs::remove_all(second);
}

// ---- the game on the set ------------------------------------------------------

struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

// A binary PPM as the frame dump writes it.
bool readppm(const fs::path& path, Frame* frame)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int most = 0;
    in >> magic >> frame->width >> frame->height >> most;
    in.get();
    if (magic != "P6" || most != 255 || frame->width <= 0 || frame->height <= 0) return false;
    frame->rgb.resize(size_t(frame->width) * size_t(frame->height) * 3);
    in.read(reinterpret_cast<char*>(frame->rgb.data()), std::streamsize(frame->rgb.size()));
    return bool(in);
}

// Whether the frame shows the canvas: nearly every point of a grid in the
// canvas's colour (a few may fall on edges the display smooths).
bool frameshows(const Frame& frame, const devdata::Canvas& canvas)
{
    if (frame.width != canvas.width || frame.height != canvas.height) return false;
    int points = 0, matching = 0;
    for (int y = 7; y < canvas.height; y += 23)
        for (int x = 5; x < canvas.width; x += 19) {
            uint16_t colour = canvas.pixels[size_t(y) * size_t(canvas.width) + size_t(x)];
            const uint8_t* shown = &frame.rgb[(size_t(y) * size_t(frame.width) + size_t(x)) * 3];
            bool same = true;
            for (int c = 0; c < 3; c++) {
                int want = ((colour >> (10 - 5 * c)) & 31) * 255 / 31;
                same = same && std::abs(int(shown[c]) - want) <= 12;
            }
            points++;
            matching += same;
        }
    return matching * 100 >= points * 95;
}

// One glyph of a font entry of "fonts01.dat": its pixels, column by column
// of the sheet's 4-bit rows (offsets as the font loader reads them).
std::vector<uint8_t> glyph(const std::vector<uint8_t>& archive, uint32_t entry, char code)
{
    const uint32_t at = le32(archive, 12 * entry);
    auto word = [&](uint32_t offset) {
        return uint32_t(archive[at + offset]) | uint32_t(archive[at + offset + 1]) << 8;
    };
    const uint32_t count = word(2), height = word(6), cell = word(8);
    const uint32_t sheet = at + 224 + le32(archive, at + 212);
    const uint32_t column = uint32_t(code - 33) * cell, pitch = count * cell / 2;
    std::vector<uint8_t> pixels;
    for (uint32_t row = 0; row < height; row++)
        for (uint32_t x = column; x < column + cell; x++)
            pixels.push_back(archive[sheet + row * pitch + x / 2] >> (x % 2 ? 4 : 0) & 0x0F);
    return pixels;
}

// The screen titles' font (entry 1) draws its large digits at the week
// title's codes; the help texts' font (entry 3) keeps its marks there.
TEST(DemoSet, TheTitleFontDrawsItsLargeDigitsAtTheWeekTitlesCodes)
{
    const std::vector<uint8_t> fonts = devdata::demo_fonts();
    for (char digit = '0'; digit <= '9'; digit++) {
        const char code = FE_TITLEDIGITS[digit - '0'];
        EXPECT_EQ(glyph(fonts, 1, code), glyph(fonts, 1, digit)) << digit;
        EXPECT_NE(glyph(fonts, 3, code), glyph(fonts, 3, digit)) << digit;
    }
}

TEST(DemoSet, TheGameRunsOnIt)
{
    fs::path set = support::make_temp_dir("demoset");
    fs::path dump = set / "frames";
    ASSERT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " " + support::shell_quoted(set)), 0);
    std::string environment = "PIGSKIN_CLOCK=virtual PIGSKIN_FRAMES=30 PIGSKIN_HOME=" + support::shell_quoted(set) +
                              " PIGSKIN_DISC=" + support::shell_quoted(set / devdata::DEMO_DISC) +
                              " PIGSKIN_DUMP=" + support::shell_quoted(dump);
    ASSERT_EQ(support::run_command("env " + environment + " " + support::shell_quoted(GAME_PROGRAM) + " 2>" +
                                   support::shell_quoted(set / "stderr.txt")),
              0)
        << support::read_file(set / "stderr.txt").size();

    // Both splash screens, the first one first.
    int shownfirst = 0, shownsecond = 0;
    for (int n = 1; n <= 30; n++) {
        char name[32];
        std::snprintf(name, sizeof name, "frame%06d.ppm", n);
        Frame frame;
        if (!readppm(dump / name, &frame)) break;
        if (!shownfirst && frameshows(frame, devdata::demo_splash(0))) shownfirst = n;
        if (!shownsecond && frameshows(frame, devdata::demo_splash(1))) shownsecond = n;
    }
    EXPECT_GT(shownfirst, 0);
    EXPECT_GT(shownsecond, shownfirst);

    // The settings file written at shutdown.
    bool settings = false;
    for (const auto& item : fs::recursive_directory_iterator(set))
        settings = settings || item.path().filename() == "KRVK99 SETTINGS";
    EXPECT_TRUE(settings);
    fs::remove_all(set);
}

TEST(DemoSet, TheToolWantsOneFolder)
{
    EXPECT_EQ(support::run_command(support::shell_quoted(DEMODATA_PROGRAM) + " 2>/dev/null"), 2);
}

} // namespace
