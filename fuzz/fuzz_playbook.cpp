// Playbooks: a hostile book checked by the one pass the slots make and, when
// it passes, installed in a slot and read through every accessor, its plays
// painted as diagrams; the same bytes checked as a diagram glyph entry and,
// when they pass, drawn from.
#include "fuzzenv.h"
#include "platform/archive.h"
#include "plays/diagram.h"
#include "plays/playbook.h"
#include "plays/playbook_internal.h"
#include "plays/records.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void readall(int32_t slot)
{
    const uint32_t formations = PLAY_formationcount(slot);
    const uint32_t plays = PLAY_playcount(slot);
    constexpr int32_t WIDTH = 128, HEIGHT = 64;
    std::vector<uint8_t> buffer(WIDTH / 2 * HEIGHT);
    for (int32_t n = -1; n <= static_cast<int32_t>(formations) && n < 64; ++n) {
        PLAY_formationlabel(slot, n);
        PLAY_formationprefix(slot, n);
        PLAY_formationroles(slot, n);
        PLAY_formationunflagged(slot, n);
        uint8_t code[2];
        PLAY_formationslotcode(0, slot, n, n % 12, code);
        PLAY_findplay(slot, n);
    }
    for (int32_t n = 0; n <= static_cast<int32_t>(plays) && n < 256; ++n) {
        ByteSpan play = PLAY_getplay(slot, n);
        PLAY_playword(play);
        PLAY_receiver(play, static_cast<uint32_t>(n) % 5);
        ByteSpan layout = PLAY_formationdiagram(slot, PLAY_playword(play) & 0x1FFF);
        ByteSpan summary = PLAY_getplaysummary(slot, n);
        PLAY_drawdiagram(WIDTH, HEIGHT, buffer.data(), layout, summary, slot);
        PLAY_drawdiagrammirrored(WIDTH, HEIGHT, buffer.data(), layout, summary, slot);
    }
    for (int32_t n = 0; n <= static_cast<int32_t>(PLAY_playsetcountof(slot)) && n < 64; ++n) {
        ByteSpan set = PLAY_getplayset(slot, n);
        PLAY_playsetitem(set, PLAY_playsetcount(set) / 2);
    }
    for (uint32_t list = 0; list <= PLAY_grouplists(slot) && list < 64; ++list)
        for (uint32_t item = 0; item <= PLAY_groupcount(slot, list) && item < 64; ++item)
            PLAY_groupitem(slot, list, item);
    PLAY_hascustomgroup(slot);
    PLAY_loaddefaultaudibles(0, slot);
    for (int32_t k = 0; k < 3; ++k)
        PLAY_getdefaultplay(slot, k);
    PLAY_getstring(slot, static_cast<int32_t>(PLAY_stringcount(slot)) - 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > PLAY_OFFENCEBYTES) return 0;
    fuzzenv::start();
    static bool started = false;
    if (!started) {
        PLAY_initbooks(PLAY_OFFENCEBYTES, PLAY_DEFENCEBYTES, ARC_NONE, PLAY_COACHENTRY, PLAY_GLYPHENTRY);
        started = true;
    }
    std::vector<uint8_t> bytes(data, data + size);
    // As a glyph entry, drawn from only when it passes.
    PLAY_books.glyphs =
        PLAY_checkglyphs({bytes.data(), bytes.size()}) ? ByteSpan{bytes.data(), bytes.size()} : ByteSpan{};
    for (uint32_t list = 0; list < PLAY_GLYPHLISTS; ++list)
        PLAY_diagramglyph(list, 3);
    // As a book: refused books read as empty, so every accessor runs either way.
    PLAY_replacebook(bytes.data(), static_cast<uint32_t>(bytes.size()), 0, false);
    PLAY_viewbook(1, 0);
    readall(0);
    readall(1);
    PLAY_books.glyphs = {};
    PLAY_replacebook(nullptr, 0, 0, false);
    return 0;
}
