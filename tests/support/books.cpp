// The playbooks' fixture "ig.dat" and its installation.
#include "support/books.h"

#include "devdata/archive_writer.h"
#include "platform/archive.h"
#include "plays/playbook.h"
#include "support/support.h"

#include <gtest/gtest.h>

namespace support {

namespace {

// What stays between installs: the descriptions installed_book hands out, the bytes the next write
// puts into the archive, and the folder, which is empty while no data drive is up.
struct Installed {
    std::filesystem::path folder;
    PlaybookDesc descs[2];
    std::vector<uint8_t> coach;
    std::vector<uint8_t> bytes[2];
    bool done = false;
};

Installed& state()
{
    static Installed installed;
    return installed;
}

// The books are freed before the archive they were loaded from closes.
void closeig()
{
    PLAY_freebooks();
    ArchiveHandle ig = ARC_findbyname("ig.dat");
    if (ig != ARC_NONE) ARC_close(ig);
}

void writeandload()
{
    Installed& s = state();
    if (s.folder.empty()) {
        ADD_FAILURE() << "playbooks installed without a data drive";
        return;
    }
    // The earlier archive is closed first, since its file is about to be overwritten under the
    // same name.
    closeig();
    // One member per directory entry, so that the archive's directory has the size ARC_open is
    // given; entries not set below stay empty.
    std::vector<devdata::ArchiveMember> members(BOOKS_IGDIRECTORY / devdata::ARCHIVE_ENTRYBYTES);
    members[BOOKS_OFFENCEENTRY].data = s.bytes[0];
    members[BOOKS_DEFENCEENTRY].data = s.bytes[1];
    // Without an installed coach block the entry holds four zero bytes, so it is not empty.
    members[PLAY_COACHENTRY].data = s.coach.empty() ? std::vector<uint8_t>(4, 0) : s.coach;
    members[PLAY_GLYPHENTRY].data = books_glyphentry();
    write_file(s.folder / "ig.dat", devdata::make_archive(members).bytes);
    ArchiveHandle ig = ARC_open("ig.dat", BOOKS_IGDIRECTORY);
    if (ig == ARC_NONE) {
        ADD_FAILURE() << "the fixture ig.dat does not open";
        return;
    }
    PLAY_initbooks(PLAY_OFFENCEBYTES, PLAY_DEFENCEBYTES, ig, PLAY_COACHENTRY, PLAY_GLYPHENTRY);
    PLAY_loadbook(0, BOOKS_OFFENCEENTRY, 0, 0);
    PLAY_loadbook(1, BOOKS_DEFENCEENTRY, 0, 1);
    // Both loads are waited for, so a caller finds the two slots settled on return.
    PLAY_waitbook(0);
    PLAY_waitbook(1);
    s.done = true;
}

} // namespace

PlaybookDesc book_of(const std::vector<FormationLayout>& formations, const std::vector<PlayScript>& plays,
                     const std::vector<std::vector<std::pair<uint16_t, uint8_t>>>& playsets)
{
    PlaybookDesc book;
    for (const FormationLayout& layout : formations) {
        BookFormation f;
        f.layout = layout;
        book.formations.push_back(f);
    }
    // A book gets at least one formation, a default one when no layout is given.
    if (book.formations.empty()) book.formations.emplace_back();
    for (const PlayScript& script : plays) {
        BookPlay p;
        p.script = script;
        book.plays.push_back(p);
    }
    book.playsets = playsets;
    return book;
}

std::vector<uint8_t> books_glyphentry()
{
    std::vector<std::vector<devdata::GlyphDesc>> lists(7, {devdata::GlyphDesc{0, 0, {"##", "##"}}});
    return write_glyphentry(lists);
}

void install_books(const PlaybookDesc& offence, const PlaybookDesc& defence)
{
    Installed& s = state();
    std::vector<uint8_t> bytes[2] = {write_playbook(offence), write_playbook(defence)};
    s.descs[0] = offence;
    s.descs[1] = defence;
    // The descriptions are already replaced here; only the rewrite is skipped, and only while the
    // books are still active. Freed books are installed again even from equal bytes.
    if (s.done && PLAY_booksactive() && bytes[0] == s.bytes[0] && bytes[1] == s.bytes[1]) return;
    s.bytes[0] = std::move(bytes[0]);
    s.bytes[1] = std::move(bytes[1]);
    writeandload();
}

// Only the lowest bit picks the slot: 0 offence, 1 defence. The reference is to the kept
// description itself, and changing it writes nothing until install_books runs.
PlaybookDesc& installed_book(int32_t book)
{
    return state().descs[book & 1];
}

void install_coachbytes(const std::vector<uint8_t>& block)
{
    Installed& s = state();
    s.coach = block;
    // A coach block may come before any book; a slot without bytes then gets a minimal book.
    if (s.bytes[0].empty()) s.bytes[0] = write_playbook(book_of({}, {}));
    if (s.bytes[1].empty()) s.bytes[1] = write_playbook(book_of({}, {}));
    writeandload();
}

void install_bookbytes(const std::vector<uint8_t>& offence, const std::vector<uint8_t>& defence)
{
    Installed& s = state();
    // Raw bytes have no description, so the old ones are dropped rather than left to describe
    // other books.
    s.descs[0] = s.descs[1] = {};
    s.bytes[0] = offence;
    s.bytes[1] = defence;
    writeandload();
}

void books_setfolder(const std::filesystem::path& folder)
{
    // The assignment clears the whole state, coach block included, so the folder is set after it.
    state() = {};
    state().folder = folder;
}

void books_release()
{
    closeig();
    state() = {};
}

} // namespace support
