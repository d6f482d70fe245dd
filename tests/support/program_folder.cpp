// A program folder for whole-program runs (see program_folder.h).
#include "support/program_folder.h"

#include "devdata/archive_writer.h"
#include "devdata/holding_writer.h"
#include "devdata/picture_writer.h"
#include "support/support.h"

#include <cstdlib>
#include <sys/wait.h>

namespace support {

using namespace devdata;

// Pixel values of the two halves: palette indices, or the colours themselves.
std::vector<uint8_t> splash_entry(int32_t entry)
{
    // Entry 134 leaves 2 and gets 16 bits, 135 leaves 0 and gets 4, 136 leaves 1 and gets 8, so
    // neighbouring pictures cover every depth.
    static const uint16_t DEPTHS[3] = {4, 8, 16};
    PictureData picture;
    picture.width = SPLASH_WIDTH;
    picture.height = SPLASH_HEIGHT;
    picture.bits = DEPTHS[entry % 3];
    // A 16-bit picture holds its colours in the pixels, so its palette stays empty.
    uint32_t entries = picture.bits == 4 ? 16 : picture.bits == 8 ? 256 : 0;
    picture.palette.assign(entries, 0x8000);
    if (entries) {
        picture.palette[1] = splash_colour(entry, 0);
        picture.palette[2] = splash_colour(entry, 1);
    }
    for (uint32_t y = 0; y < SPLASH_HEIGHT; y++) {
        for (uint32_t x = 0; x < SPLASH_WIDTH; x++) {
            int half = x < SPLASH_WIDTH / 2u ? 0 : 1;
            if (picture.bits == 16) {
                put_le16(picture.pixels, splash_colour(entry, half));
            } else if (picture.bits == 8) {
                // Palette index 1 is the left half and 2 the right, matching the two entries set
                // above.
                picture.pixels.push_back(uint8_t(1 + half));
            } else if (x % 2 == 0) {
                picture.pixels.push_back(uint8_t((1 + half) << 4)); // the left pixel of a pair is the high nibble
            } else {
                // An odd x fills the low nibble of the byte its left neighbour pushed. The width
                // of 40 is even, so a row ends on a whole byte: 20 bytes, ten of 0x11 and ten of
                // 0x22.
                picture.pixels.back() |= uint8_t(1 + half);
            }
        }
    }
    return picture_entry(picture);
}

uint16_t splash_colour(int32_t entry, int half)
{
    // With k from 0 to 15 every channel stays within its 5 bits: red runs 16 to 31 or 4 to 19,
    // green 0 to 30 or 1 to 31. Entry 135, left half, has k 1, so red 30, green 2 and blue 6 make
    // 0xF846. The fixed blues keep a left colour from ever equalling a right one.
    uint32_t k = uint32_t(entry - SPLASH_FIRST) & 15;
    uint32_t red = half ? 4 + k : 31 - k;
    uint32_t green = half ? 31 - 2 * k : 2 * k;
    uint32_t blue = half ? 28 : 6;
    return uint16_t(0x8000 | red << 10 | green << 5 | blue);
}

std::vector<uint8_t> pix01_archive()
{
    // The directory's bytes divided by one record's give the member count. All members start out
    // empty so that the splash pictures can sit at their real entry numbers.
    std::vector<ArchiveMember> members(PIX01_DIRECTORY / ARCHIVE_ENTRYBYTES, stored_member({}));
    for (int32_t entry = SPLASH_FIRST; entry < SPLASH_FIRST + SPLASH_COUNT; entry++)
        members[size_t(entry)] = stored_member(splash_entry(entry));
    return make_archive(members).bytes;
}

// Shape 0 an arrow, 1 a cross, 2 a ring, 3 a box (the drag shape).
std::vector<uint8_t> mouse1_archive()
{
    std::vector<ArchiveMember> members;
    for (int shape = 0; shape < 4; shape++) {
        PictureData picture;
        picture.width = picture.height = MOUSE1_SIDE;
        picture.bits = 4;
        picture.palette.assign(16, 0x0000); // entry 0: transparent
        picture.palette[1] = 0xFFFF;        // opaque white
        for (int y = 0; y < MOUSE1_SIDE; y++) {
            // Two pixels go into each byte, so x steps by two and ink is asked for both.
            for (int x = 0; x < MOUSE1_SIDE; x += 2) {
                auto ink = [&](int px) {
                    int dx = px - 8, dy = y - 8;
                    switch (shape) {
                    case 0:
                        // Row y is inked from the left edge up to pixel y, ten pixels at most: row
                        // 3 has four, row 9 and those below have ten. The tip is therefore the top
                        // left pixel.
                        return px <= y && px < 10;
                    case 1:
                        return dx == 0 || dy == 0;
                    case 2:
                        // Squared distances from 25 to 49 make a ring between radius 5 and radius
                        // 7 around (8, 8).
                        return dx * dx + dy * dy >= 25 && dx * dx + dy * dy <= 49;
                    default:
                        return px == 0 || y == 0 || px == MOUSE1_SIDE - 1 || y == MOUSE1_SIDE - 1;
                    }
                };
                picture.pixels.push_back(uint8_t((ink(x) ? 1 : 0) << 4 | (ink(x + 1) ? 1 : 0)));
            }
        }
        members.push_back(stored_member(picture_entry(picture)));
    }
    return make_archive(members).bytes;
}

void fill_program_folder(const std::filesystem::path& folder)
{
    write_file(folder / "holding.dat", holding_archive(ff_project(ff_gameeffects())));
    write_file(folder / "pix01.dat", pix01_archive());
    write_file(folder / "mouse1.dat", mouse1_archive());
}

std::filesystem::path make_program_folder(const std::string& name)
{
    std::filesystem::path folder = make_temp_dir(name);
    fill_program_folder(folder);
    return folder;
}

ProgramRun run_program(const std::string& program, const std::string& environment, const std::filesystem::path& logfile,
                       uint32_t seconds)
{
    // The environment goes in unquoted so that the shell splits it into separate settings, which
    // is why callers quote the values themselves. The redirection covers the whole command, so
    // messages from env and timeout land in the log too.
    std::string command = "env " + environment + " timeout " + std::to_string(seconds) + " " + shell_quoted(program) +
                          " 2>" + shell_quoted(logfile);
    ProgramRun run;
    run.code = run_command(command);
    std::vector<uint8_t> log = read_file(logfile);
    run.log.assign(log.begin(), log.end());
    return run;
}

int run_command(const std::string& command)
{
    // The result is a wait status, not an exit code, and has to be unpacked before it can be
    // compared with one.
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string shell_quoted(const std::filesystem::path& path)
{
    // Inside single quotes the shell takes spaces and dollar signs literally, so the path stays
    // one word.
    return "'" + path.string() + "'";
}

} // namespace support
