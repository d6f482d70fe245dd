// Play and formation records: a hostile offensive play, defensive play and
// offensive formation handed out by the playbooks as the game's play set-up
// takes them, the team set-up reading their command scripts, the snap and a
// few seconds of the play run on the field of a game.
#include "pending/plays_books.h"
#include "support/offence_plays.h"
#include "support/play_runner.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// The next piece of the input: a length byte, then that many bytes (fewer at
// the end).
std::vector<uint8_t> piece(const uint8_t*& data, size_t& size)
{
    if (size == 0) return {};
    size_t length = data[0];
    data++;
    size--;
    if (length > size) length = size;
    std::vector<uint8_t> out(data, data + length);
    data += length;
    size -= length;
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1024) return 0;
    static support::PlayRig* rig = new support::PlayRig(true);
    support::RunConfig config = support::offence_runplay(1);
    config.maxticks = 120;
    config.ticksafterend = 10;
    PlaybookPlaceholder books[2];
    books[0].plays = {piece(data, size)};
    books[1].plays = {piece(data, size)};
    books[0].formations = {piece(data, size)};
    books[1].formations = {support::write_formation(config.formations[1])};
    config.books = books;
    rig->run(config);
    PENDING_booksreset();
    return 0;
}
