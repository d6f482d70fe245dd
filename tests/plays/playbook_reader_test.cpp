// The demo books read twice: through the accessors here and by a reader of
// the format's own (tests/tools/playbook.py, struct only), which must list
// the same formations, plays with their scripts, and play-calling tree.
#include "devdata/archive_writer.h"
#include "devdata/demoset.h"
#include "platform/archive.h"
#include "plays/playbook.h"
#include "plays/records.h"
#include "support/books.h"
#include "support/data_drive.h"
#include "support/heap_fixture.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace support;

// Runs the Python reader on a book file and returns its standard output, one element per line. If
// the pipe can't be opened the list is empty, and the script's exit status isn't looked at; either
// way a failed run shows up as a mismatch with the accessors' listing.
std::vector<std::string> pythonlines(const std::filesystem::path& file)
{
    std::vector<std::string> lines;
    // Found from this source file's own path: up from tests/plays to tests, then down to
    // tools/playbook.py.
    const std::filesystem::path tool =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "tools" / "playbook.py";
    const std::string command = "python3 '" + tool.string() + "' '" + file.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return lines;
    // A listing line has to fit here with its newline and terminator, since fgets would hand over
    // a longer one as two elements.
    char buffer[2048];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        std::string line = buffer;
        if (!line.empty() && line.back() == '\n') line.pop_back();
        lines.push_back(line);
    }
    pclose(pipe);
    return lines;
}

// Two lower-case digits per byte, with the leading zero kept, so that byte 5 gives "05" and the
// text lines up with the Python listing.
std::string hex(const uint8_t* p, size_t n)
{
    std::string out;
    char two[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(two, sizeof two, "%02x", p[i]);
        out += two;
    }
    return out;
}

// The same listing through the accessors of slot 0.
std::vector<std::string> dump()
{
    std::vector<std::string> lines;
    for (int32_t i = 0; i < PLAY_formationcount(0); ++i)
        lines.push_back("formation|" + std::to_string(i) + "|" + PLAY_formationprefix(0, i) + " - " +
                        PLAY_formationlabel(0, i));
    for (int32_t i = 0; i < static_cast<int32_t>(PLAY_playcount(0)); ++i) {
        ByteSpan play = PLAY_getplay(0, i);
        char word[8];
        std::snprintf(word, sizeof word, "%04x", PLAY_playword(play));
        std::string scripts;
        if (PLAY_isscripted(play)) {
            // This offset runs on through all eleven slots: the scripts lie back to back, and each
            // one's start is known only by walking those before it.
            size_t at = PLAYREC_SCRIPT;
            for (int slot = 0; slot < 11; ++slot) {
                std::string entries;
                for (;;) {
                    const uint8_t opcode = play.data[at];
                    // The low seven bits of an opcode pick its argument count, and the high bit
                    // marks the last entry of a script. Opcode 0x85 thus takes one byte plus the
                    // count at index 5, and ends its slot.
                    const size_t size = 1 + devdata::PLAYBOOK_ARGCOUNT[opcode & 0x7F];
                    entries += (entries.empty() ? "" : ".") + hex(play.data + at, size);
                    at += size;
                    if ((opcode & 0x80) != 0) break;
                }
                scripts += (slot == 0 ? "" : " ") + entries;
            }
            EXPECT_EQ(at, play.size) << i; // the span ends after the eleventh script
        }
        // An unscripted play still gets its line, with nothing after the last bar.
        lines.push_back("play|" + std::to_string(i) + "|" + PLAY_getstring(0, BYTES_le16(play, 0)) + "|" + word + "|" +
                        scripts);
    }
    // Groups are numbered from 1 here and the three top ones come first. A link is one less than
    // the group it leads to, so a family with link 4 has its sets in group 5.
    for (uint32_t top = 0; top < 3; ++top)
        for (uint32_t f = 0; f < PLAY_groupcount(0, top + 1); ++f) {
            const GroupItem family = PLAY_groupitem(0, top + 1, f);
            for (uint32_t s = 0; s < PLAY_groupcount(0, family.link + 1u); ++s) {
                const GroupItem set = PLAY_groupitem(0, family.link + 1u, s);
                for (uint32_t k = 0; k < PLAY_groupcount(0, set.link + 1u); ++k) {
                    const GroupItem item = PLAY_groupitem(0, set.link + 1u, k);
                    lines.push_back("tree|" + std::to_string(top) + "." + std::to_string(f) + "." + std::to_string(s) +
                                    "." + std::to_string(k) + "|" + std::to_string(family.formation) + " " +
                                    std::to_string(set.formation) + " " + std::to_string(item.formation) + "|" +
                                    std::to_string(item.link & 0x1FFF));
                }
            }
        }
    return lines;
}

TEST(PlaybookReader, DemoBooksListTheSameInPython)
{
    heap_start(16 << 20, 4096);
    {
        // The inner block destroys the drive before heap_stop runs.
        DataDrive drive;
        for (auto [defence, number] : {std::pair{false, 0}, std::pair{true, 1}}) {
            const std::vector<uint8_t> book = devdata::demo_playbook(defence, number, false);
            write_file(drive.folder() / "book.dat", book);
            // Sized so that the directory fills exactly the bytes ARC_open is told to read; only
            // member 72 holds a book.
            std::vector<devdata::ArchiveMember> members(BOOKS_IGDIRECTORY / devdata::ARCHIVE_ENTRYBYTES);
            members[72].data = book;
            write_file(drive.folder() / "ig.dat", devdata::make_archive(members).bytes);
            ArchiveHandle ig = ARC_open("ig.dat", BOOKS_IGDIRECTORY);
            PLAY_initbooks(PLAY_OFFENCEBYTES, PLAY_DEFENCEBYTES, ig, PLAY_COACHENTRY, PLAY_GLYPHENTRY);
            PLAY_loadbook(0, 72, 0, 0);
            const std::vector<std::string> ours = dump();
            // Keeps two empty or cut-off listings from passing as equal.
            EXPECT_GT(ours.size(), 40u);
            EXPECT_EQ(pythonlines(drive.folder() / "book.dat"), ours) << defence;
            PLAY_freebooks();
            ARC_close(ig);
        }
    }
    heap_stop(true);
}

} // namespace
