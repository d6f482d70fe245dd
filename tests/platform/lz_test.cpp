// LZ codec: hand-made streams of every token form, encoder round trips and hostile input.
#include "devdata/lz_encoder.h"
#include "platform/lz.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The terminating zero of the literal is not part of the result, so text("ABC") has three bytes.
// The tests compare returned lengths with the size of these vectors.
Bytes text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// Deterministic test data without touching the game's generator.
struct TestRandom {
    // Must start nonzero: the shifts and xors in next() turn zero into zero for ever, while a
    // nonzero state never becomes zero.
    uint32_t state;
    uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
};

Bytes random_bytes(size_t n, uint32_t seed)
{
    TestRandom rng{seed};
    Bytes out(n);
    for (auto& b : out)
        b = uint8_t(rng.next());
    return out;
}

// A 200-byte phrase over and over with a few edits, long runs of one byte and
// stretches of noise: every token form and matches of every distance class.
Bytes repetitive_bytes(size_t n, uint32_t seed)
{
    // Two streams come from one seed: the phrase from seed + 1, and the choices, edits and noise
    // from seed itself.
    TestRandom rng{seed};
    Bytes phrase = random_bytes(200, seed + 1);
    Bytes out;
    while (out.size() < n) {
        switch (rng.next() % 4) {
        case 0:
        case 1:
            out.insert(out.end(), phrase.begin(), phrase.end());
            // The edit comes after the copy, so the next copy differs from this one in at most one
            // byte. An encoder then finds long matches broken by a short literal.
            phrase[rng.next() % phrase.size()] = uint8_t(rng.next());
            break;
        case 2:
            out.insert(out.end(), 1 + rng.next() % 900, uint8_t(rng.next()));
            break;
        default:
            for (uint32_t i = rng.next() % 300; i > 0; i--)
                out.push_back(uint8_t(rng.next()));
        }
    }
    // The last piece added may overshoot n, so the surplus is cut off to give the exact size asked
    // for.
    out.resize(n);
    return out;
}

// Expands a variant-3 stream as the archives do: one block at a time into the
// entry's buffer, each call continuing at the position the last one reached.
// starts receives the output position at the start of each piece.
int decode_pieces(const Bytes& packed, Bytes& output, int piece, std::vector<int>* starts = nullptr)
{
    // The position is the only thing carried from call to call. It tells the decoder where to
    // write, how far back matches may reach and whether a stream header is due.
    int position = 0;
    for (size_t at = 0; at < packed.size(); at += size_t(piece)) {
        // The last piece may be shorter than the others, as happens with a cut stream.
        int n = int(std::min(packed.size() - at, size_t(piece)));
        Bytes chunk(packed.begin() + long(at), packed.begin() + long(at) + n); // exact size for ASan
        if (starts) starts->push_back(position);
        position = LZ_decodebits(output.data(), chunk.data(), position, LZ_WINDOW, n * 8, int(output.size()));
        // An error must end the loop, because LZ_ERROR is not a position the next piece could
        // continue from.
        if (position == LZ_ERROR) return LZ_ERROR;
    }
    return position;
}

// Expands any variant into a buffer of exactly size bytes.
int unpack(int variant, const Bytes& packed, Bytes& output, int blocksize = LZ_PIECE)
{
    // The caller names the variant and the stream's own first byte is not consulted here, so
    // damaged data can reach a decoder with a variant byte that does not match. Only variant 3
    // uses blocksize, which must then equal the one the stream was packed with, since tokens are
    // laid out to fit those blocks.
    if (variant <= 1) return LZ_decodebytes(packed.data(), int(packed.size()), output.data(), int(output.size()));
    if (variant == 2)
        return LZ_decodebits(output.data(), packed.data(), 0, LZ_WINDOW, int(packed.size()) * 8, int(output.size()));
    return decode_pieces(packed, output, blocksize);
}

// ---------------------------------------------------------------- byte streams

struct ByteCase {
    const char* name;
    Bytes packed;
    Bytes expected;
};

// Each output buffer has exactly the expected size, so a stream must be able to fill it to the
// last byte and still have its end byte accepted.
TEST(LzDecodeBytes, WorkedStreams)
{
    // After the header, a byte of 0x80 + n is followed by n literals, a byte k from 1 to 0x7F is a
    // match of k bytes followed by a two-byte distance, and 0 ends the stream. In "overlapping
    // match", 0x05 0x02 0x00 copies five bytes from two back: the source runs into bytes the same
    // match has just written, so "ab" grows to "abababa".
    const ByteCase cases[] = {
        {"three literals", {0x00, 0x83, 0x41, 0x42, 0x43, 0x00}, text("ABC")},
        {"distance 1 repeats the last byte", {0x00, 0x81, 'x', 0x05, 0x01, 0x00, 0x00}, text("xxxxxx")},
        {"empty literal runs are skipped", {0x00, 0x80, 0x81, 'q', 0x80, 0x00}, text("q")},
        {"overlapping match", {0x00, 0x82, 'a', 'b', 0x05, 0x02, 0x00, 0x00}, text("abababa")},
        {"16-bit distance, low byte first",
         [] {
             Bytes p{0x00};
             // Three runs of 127, the longest a literal byte can announce (0xFF is 0x80 + 127),
             // put 381 bytes in the output before the match.
             for (int i = 0; i < 3; i++) {
                 p.push_back(0xFF);
                 for (int j = 0; j < 127; j++)
                     p.push_back(uint8_t(i * 127 + j));
             }
             p.insert(p.end(), {0x02, 0x7D, 0x01, 0x00}); // distance 381: back to the first byte
             return p;
         }(),
         [] {
             Bytes e;
             for (int i = 0; i < 381; i++)
                 e.push_back(uint8_t(i));
             // The match of length 2 at position 381 with distance 381 copies output bytes 0 and
             // 1.
             e.insert(e.end(), {0, 1});
             return e;
         }()},
        {"variant 1 starts at offset 4", {0x01, 0x00, 0x10, 0x00, 0x82, 'h', 'i', 0x00}, text("hi")},
        {"nothing but the end byte", {0x00, 0x00}, {}},
    };
    for (const auto& c : cases) {
        Bytes out(c.expected.size());
        int n = LZ_decodebytes(c.packed.data(), int(c.packed.size()), out.data(), int(out.size()));
        EXPECT_EQ(n, int(c.expected.size())) << c.name;
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

// No output buffer at all: empty literal runs copy nothing into it.
TEST(LzDecodeBytes, EmptyRunsIntoNoOutput)
{
    const Bytes packed{0x00, 0x80, 0x80, 0x00};
    EXPECT_EQ(LZ_decodebytes(packed.data(), int(packed.size()), nullptr, 0), 0);
}

// Every stream here must be refused as a whole with LZ_ERROR, even where its first tokens are
// valid and could be expanded. In the last case one literal plus a match of 0x7F = 127 bytes would
// need 128 bytes, with room for 100.
TEST(LzDecodeBytes, HostileStreamsAreRefused)
{
    const struct {
        const char* name;
        Bytes packed;
        int room;
    } cases[] = {
        {"empty input", {}, 16},
        {"variant 2 is not a byte stream", {0x02, 0x81, 'a', 0x00}, 16},
        {"variant 1 shorter than its header", {0x01, 0x00, 0x10}, 16},
        {"no end byte", {0x00, 0x81, 'a'}, 16},
        {"literal run past the input", {0x00, 0x85, 'a', 'b'}, 16},
        {"match distance cut off", {0x00, 0x81, 'a', 0x03, 0x01}, 16},
        {"distance 0", {0x00, 0x81, 'a', 0x03, 0x00, 0x00, 0x00}, 16},
        {"match before the output start", {0x00, 0x81, 'a', 0x03, 0x02, 0x00, 0x00}, 16},
        {"literals overflow the output", {0x00, 0x83, 'a', 'b', 'c', 0x00}, 2},
        {"match overflows the output", {0x00, 0x81, 'a', 0x7F, 0x01, 0x00, 0x00}, 100},
    };
    for (const auto& c : cases) {
        // The buffer is exactly as large as the limit passed, so a write beyond the limit also
        // leaves the allocation, where a memory checker can see it.
        Bytes out(size_t(c.room));
        EXPECT_EQ(LZ_decodebytes(c.packed.data(), int(c.packed.size()), out.data(), c.room), LZ_ERROR) << c.name;
    }
}

// ----------------------------------------------------------------- bit streams

// One literal run of the given bytes in bit form.
void put_literals(devdata::LzBitWriter& w, const Bytes& bytes)
{
    // A leading 1 bit marks a literal run, a 0 bit a match. The count has seven bits, so callers
    // must pass at most 127 bytes and split longer data into several runs.
    w.writebits(1, 1);
    w.writebits(uint32_t(bytes.size()), 7);
    for (uint8_t b : bytes)
        w.writebits(b, 8);
}

struct BitCase {
    const char* name;
    // Each pair is a value and the number of bits to write it in, so {1, 8} is seven zeros and a
    // 1.
    std::vector<std::pair<uint32_t, int>> tokens; // bits after the variant byte and the literal run
    Bytes literals;
    Bytes expected;
};

// A match is a 0 bit, a prefix of zeros closed by a 1, as many extra bits as there were zeros,
// then the distance. The prefix's 1 and the extra bits form a code, and the length is code + 2
// kept to eight bits. So 001 with bits 11 is code 7 and length 9, code 254 wraps to 0 and code 255
// to 1. Even the empty match carries a distance, which must be read to reach the next token.
TEST(LzDecodeBits, WorkedTokens)
{
    const BitCase cases[] = {
        // Position 1: the distance is 0 or 1, one bit.
        {"prefix 1 is length 3", {{0, 1}, {1, 1}, {1, 1}}, text("a"), text("aaaa")},
        {"seven zeros, a 1 and seven 1s: code 255, length 1",
         {{0, 1}, {1, 8}, {0x7F, 7}, {1, 1}},
         text("a"),
         text("aa")},
        {"the eighth prefix bit ends it whatever it holds", {{0, 1}, {0, 8}, {0x7F, 7}, {1, 1}}, text("a"), text("aa")},
        {"code 254 is an empty match",
         {{0, 1}, {1, 8}, {0x7E, 7}, {1, 1}, {1, 1}, {1, 7}, {'b', 8}},
         text("a"),
         text("ab")},
        {"prefix 001 and 2 bits", {{0, 1}, {1, 3}, {3, 2}, {1, 1}}, text("a"), text("aaaaaaaaaa")},
        // Position 2: a = 2, u = 1: "0" is distance 0, "10" distance 1, "11" distance 2.
        {"truncated binary distance 2", {{0, 1}, {1, 1}, {3, 2}}, text("xy"), text("xyxyx")},
        {"truncated binary distance 1", {{0, 1}, {1, 1}, {2, 2}}, text("xy"), text("xyyyy")},
    };
    for (const auto& c : cases) {
        devdata::LzBitWriter w;
        w.writebits(2, 8);
        // Literals come first because a match needs earlier output, and because the width of its
        // distance field depends on the position reached.
        put_literals(w, c.literals);
        for (auto [value, n] : c.tokens)
            w.writebits(value, n);
        // The finished stream is made of whole 32-bit words, so zero bits may follow the last
        // token. The code 255 case uses 41 bits of 64; decoding still succeeds because the output
        // is already full.
        Bytes packed = w.finish();
        Bytes out(c.expected.size());
        int end = LZ_decodebits(out.data(), packed.data(), 0, LZ_WINDOW, int(packed.size()) * 8, int(out.size()));
        EXPECT_EQ(end, int(c.expected.size())) << c.name;
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

TEST(LzDecodeBits, FullWindowDistancesArePlain16Bit)
{
    // 65,540 literal bytes, then matches at positions where the window is full.
    const int lead = 65540;
    Bytes data = random_bytes(lead, 7);
    devdata::LzBitWriter w;
    w.writebits(2, 8);
    // The seven-bit count limits a run to 127 bytes, so the data takes 516 full runs and a last
    // one of 8.
    for (int at = 0; at < lead; at += 127)
        put_literals(w, Bytes(data.begin() + at, data.begin() + std::min(at + 127, lead)));
    for (uint32_t distance : {65535u, 1u, 40000u}) {
        w.writebits(0, 1);
        // The one-bit prefix gives length 3, so three matches produce the nine bytes added to the
        // buffer.
        w.writebits(1, 1);
        w.writebits(distance, 16);
    }
    Bytes packed = w.finish();
    Bytes out(lead + 9);
    ASSERT_EQ(LZ_decodebits(out.data(), packed.data(), 0, LZ_WINDOW, int(packed.size()) * 8, int(out.size())),
              lead + 9);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), out.begin()));
    int at = lead;
    // The comparison is with the decoder's own output, since the second match, at distance 1,
    // repeats a byte written by the first.
    for (int distance : {65535, 1, 40000})
        for (int i = 0; i < 3; i++, at++)
            EXPECT_EQ(out[size_t(at)], out[size_t(at - distance)]) << "distance " << distance;
}

// The nonzero position of the second call is what tells the decoder that no header is present. The
// second piece begins with the bits 0110, which would otherwise be taken for part of a variant
// byte.
TEST(LzDecodeBits, Variant3HeaderIsSkippedOnlyAtTheStart)
{
    devdata::LzBitWriter first;
    first.writebits(3, 8);
    first.writebits(LZ_PIECE, 32);
    // Header, run token and two letters take 8 + 32 + 8 + 16 = 64 bits, so this piece is exactly
    // two words with no padding.
    put_literals(first, text("zz"));
    Bytes piece1 = first.finish();

    devdata::LzBitWriter second; // a later piece starts with its first token
    second.writebits(0, 1);
    second.writebits(1, 1);
    second.writebits(2, 2); // position 2: "10" is distance 1
    Bytes piece2 = second.finish();

    Bytes out(5);
    int position = LZ_decodebits(out.data(), piece1.data(), 0, LZ_WINDOW, int(piece1.size()) * 8, 5);
    ASSERT_EQ(position, 2);
    position = LZ_decodebits(out.data(), piece2.data(), position, LZ_WINDOW, int(piece2.size()) * 8, 5);
    EXPECT_EQ(position, 5);
    EXPECT_EQ(out, text("zzzzz"));
}

TEST(LzDecodeBits, SevenPaddingBitsEndThePiece)
{
    devdata::LzBitWriter w;
    w.writebits(2, 8);
    put_literals(w, text("a"));
    w.writebits(0, 7);
    Bytes packed = w.finish(); // 31 bits that count, one more in the word
    Bytes out(10);
    // The variant byte and the run use 24 bits, leaving seven zeros. They could only be a match
    // flag and six prefix zeros, which is no complete token, so they count as padding and the
    // position stays at 1.
    EXPECT_EQ(LZ_decodebits(out.data(), packed.data(), 0, LZ_WINDOW, 31, 10), 1);
    // An eighth zero bit is the start of a match that does not fit the piece.
    EXPECT_EQ(LZ_decodebits(out.data(), packed.data(), 0, LZ_WINDOW, 32, 10), LZ_ERROR);
}

// The tokens are valid up to the one that must be refused. In "match past the output end" the
// prefix 01 and extra bit 1 make code 3, length 5; from position 1 that would reach 6 in a buffer
// of 4.
TEST(LzDecodeBits, HostileTokensAreRefused)
{
    struct Case {
        const char* name;
        std::vector<std::pair<uint32_t, int>> bits; // after the variant byte
        int room;
    };
    const Case cases[] = {
        {"literal run past the piece", {{1, 1}, {5, 7}, {'a', 8}, {'b', 8}}, 16},
        {"literal run past the output end", {{1, 1}, {3, 7}, {'a', 8}, {'b', 8}, {'c', 8}}, 2},
        {"distance 0", {{1, 1}, {2, 7}, {'a', 8}, {'b', 8}, {0, 1}, {1, 1}, {0, 1}}, 16},
        {"match past the output end", {{1, 1}, {1, 7}, {'a', 8}, {0, 1}, {1, 2}, {1, 1}, {1, 1}}, 4},
        {"match cut off by the piece end", {{1, 1}, {1, 7}, {'a', 8}, {0, 1}, {0, 7}}, 16},
    };
    for (const auto& c : cases) {
        devdata::LzBitWriter w;
        w.writebits(2, 8);
        for (auto [value, n] : c.bits)
            w.writebits(value, n);
        Bytes packed = w.finish();
        Bytes out(size_t(c.room));
        EXPECT_EQ(LZ_decodebits(out.data(), packed.data(), 0, LZ_WINDOW, int(packed.size()) * 8, c.room), LZ_ERROR)
            << c.name;
    }
    // These calls pass bad arguments rather than bad tokens: a start position of 5 in a buffer of
    // 4, then a bit count below zero.
    Bytes out(4);
    Bytes piece{0x02, 0x81, 'a', 0x00};
    EXPECT_EQ(LZ_decodebits(out.data(), piece.data(), 5, LZ_WINDOW, 32, 4), LZ_ERROR) << "position past the end";
    EXPECT_EQ(LZ_decodebits(out.data(), piece.data(), 0, LZ_WINDOW, -8, 4), LZ_ERROR) << "negative bit count";
    // A variant 3 header takes five bytes, the variant and a 32-bit block size, and only three are
    // given.
    Bytes header{0x03, 0x00, 0x10};
    EXPECT_EQ(LZ_decodebits(out.data(), header.data(), 0, LZ_WINDOW, 24, 4), LZ_ERROR) << "cut-off header";
}

TEST(LzReadBits, ReadsBigEndianWordsMostSignificantBitFirst)
{
    Bytes data{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
    int offset = 0;
    // The count of bits left lives in the reader, not in an argument, so it must be set before the
    // first read of each new stream. The offset belongs to the caller and is reset separately.
    LZ_resetbits(64);
    EXPECT_EQ(LZ_readbits(data.data(), 4, &offset), 0x1u);
    // The offset moves by whole words: reading four bits already fetches all four bytes, and the
    // other 28 bits wait for later reads.
    EXPECT_EQ(offset, 4);
    EXPECT_EQ(LZ_readbits(data.data(), 12, &offset), 0x234u);
    EXPECT_EQ(LZ_readbits(data.data(), 20, &offset), 0x56789u); // spans two words
    EXPECT_EQ(offset, 8);
    EXPECT_EQ(LZ_readbits(data.data(), 28, &offset), 0xABCDEF0u);
    EXPECT_EQ(LZ_bitsleft(), 0);
    EXPECT_EQ(LZ_readbits(data.data(), 32, &offset), 0u); // nothing past the count is read
    // The count goes below zero instead of stopping there, which is how a decoder can tell that it
    // has read too far.
    EXPECT_EQ(LZ_bitsleft(), -32);

    Bytes three{0xFF, 0x00, 0xAA};
    offset = 0;
    LZ_resetbits(24);
    // With three bytes left the word is filled from the top, and the missing fourth byte reads as
    // zero.
    EXPECT_EQ(LZ_readbits(three.data(), 32, &offset), 0xFF00AA00u);
}

// ------------------------------------------------------------------ round trips

struct Sample {
    const char* name;
    Bytes data;
};

std::vector<Sample> samples()
{
    // The samples cover no data at all, data with little to match, and inputs longer than 16-bit
    // distances can span.
    return {
        {"empty", {}},
        {"one byte", {0x5A}},
        {"random", random_bytes(50000, 11)},
        {"repetitive", repetitive_bytes(120000, 12)},
        {"one long run", Bytes(70000, 0xEE)},
    };
}

TEST(LzRoundTrip, EveryVariantGivesBackItsInput)
{
    for (const auto& s : samples()) {
        for (int variant = 0; variant <= 3; variant++) {
            Bytes packed = devdata::lz_pack(variant, s.data);
            Bytes out(s.data.size());
            EXPECT_EQ(unpack(variant, packed, out), int(s.data.size())) << s.name << " variant " << variant;
            EXPECT_EQ(out, s.data) << s.name << " variant " << variant;
        }
    }
}

// A block is decoded by a call of its own, so a token split over two blocks could not be read.
// With blocks of 8 bytes, the 40-bit header leaves 24 bits in the first one, enough for a run of
// two literals.
TEST(LzRoundTrip, SmallBlocksKeepEveryTokenInsideItsBlock)
{
    Bytes data = repetitive_bytes(30000, 21);
    for (int blocksize : {8, 12, 64, 1000}) {
        Bytes packed = devdata::lz_pack(3, data, blocksize);
        EXPECT_EQ(packed.size() % size_t(blocksize), 0u);
        Bytes out(data.size());
        EXPECT_EQ(decode_pieces(packed, out, blocksize), int(data.size())) << blocksize;
        EXPECT_EQ(out, data) << blocksize;

        // Variant 1: walk the tokens and check none straddles a block edge.
        packed = devdata::lz_pack(1, data, blocksize);
        // Blocks are counted from the start of the stream, header included, which is why the walk
        // starts behind the header but the divisions below use the plain offset.
        size_t at = LZ_BYTESTART1;
        bool ended = false;
        while (!ended && at < packed.size()) {
            uint8_t k = packed[at];
            size_t size = k == 0 ? 1 : (k & 0x80) ? 1 + (k & 0x7F) : 3;
            // First and last byte of the token must have the same block number. With blocks of 8,
            // a match at offset 4 covers 4 to 6 and is allowed, while one at offset 6 would end at
            // 8, in the next block.
            EXPECT_EQ(at / size_t(blocksize), (at + size - 1) / size_t(blocksize)) << "token at " << at;
            ended = k == 0;
            at += size;
        }
        // Tells a walk that met the end byte from one that merely ran out of input.
        EXPECT_TRUE(ended);
        EXPECT_EQ(unpack(1, packed, out), int(data.size())) << blocksize;
        EXPECT_EQ(out, data) << blocksize;
    }
}

TEST(LzRoundTrip, PiecesReachBackIntoEarlierPieces)
{
    Bytes data = repetitive_bytes(100000, 31);
    Bytes packed = devdata::lz_pack(3, data);
    // More than three full pieces guarantee a fourth, so starts[3] below exists.
    ASSERT_GT(packed.size(), size_t(3 * LZ_PIECE));
    Bytes out(data.size());
    std::vector<int> starts;
    ASSERT_EQ(decode_pieces(packed, out, LZ_PIECE, &starts), int(data.size()));
    ASSERT_EQ(out, data);

    // Decode piece 2 again over a scrubbed history: what it makes must change,
    // so its matches read output that earlier pieces wrote.
    Bytes scrubbed(out.size(), 0);
    Bytes chunk(packed.begin() + 2 * LZ_PIECE, packed.begin() + 3 * LZ_PIECE);
    int end = LZ_decodebits(scrubbed.data(), chunk.data(), starts[2], LZ_WINDOW, LZ_PIECE * 8, int(out.size()));
    // Lengths and distance widths depend on the bits and the position, not on the bytes copied, so
    // the wrong history leaves the end position unchanged.
    EXPECT_EQ(end, starts[3]);
    EXPECT_FALSE(std::equal(out.begin() + starts[2], out.begin() + starts[3], scrubbed.begin() + starts[2]));
}

// The expected headers spell out the default block size: in variant 3 it is a big-endian 32-bit
// number, 0x00001000 or 4096. Variant 2 has no block size and only fills up its last 32-bit word.
TEST(LzEncode, HeadersAndSizes)
{
    Bytes data = repetitive_bytes(20000, 41);
    Bytes v0 = devdata::lz_pack(0, data);
    Bytes v1 = devdata::lz_pack(1, data);
    Bytes v2 = devdata::lz_pack(2, data);
    Bytes v3 = devdata::lz_pack(3, data);
    EXPECT_EQ(v0[0], 0);
    EXPECT_EQ(Bytes(v1.begin(), v1.begin() + 4), (Bytes{0x01, 0x00, 0x10, 0x00}));
    EXPECT_EQ(v2[0], 2);
    EXPECT_EQ(v2.size() % 4, 0u);
    EXPECT_EQ(Bytes(v3.begin(), v3.begin() + 5), (Bytes{0x03, 0x00, 0x00, 0x10, 0x00}));
    EXPECT_EQ(v3.size() % LZ_PIECE, 0u);
    for (const Bytes* packed : {&v0, &v1, &v2})
        EXPECT_LT(packed->size(), data.size() / 2);
    EXPECT_THROW(devdata::lz_pack(4, data), std::invalid_argument);
    // A block size of 10 is refused, whereas 8, 12, 64 and 1000, all multiples of four, are
    // accepted elsewhere in these tests.
    EXPECT_THROW(devdata::lz_pack(3, data, 10), std::invalid_argument);
}

// ---------------------------------------------------------------- hostile input

TEST(LzHostile, CutAndOversizedStreamsStayInsideTheirBuffers)
{
    Bytes data = repetitive_bytes(20000, 51);
    for (int variant = 0; variant <= 3; variant++) {
        Bytes packed = devdata::lz_pack(variant, data);
        // (The last bytes may be padding only, so the cuts stay well inside.)
        for (size_t cut : {size_t(1), size_t(5), packed.size() / 3, packed.size() * 2 / 3}) {
            Bytes shorter(packed.begin(), packed.begin() + long(cut));
            Bytes out(data.size());
            int n = unpack(variant, shorter, out);
            // A cut bit stream has no end byte to miss, so it may return a shorter length instead
            // of an error. It must never claim the full size.
            EXPECT_TRUE(n == LZ_ERROR || n < int(data.size())) << "variant " << variant << " cut " << cut;
        }
        // A buffer smaller than the stream's output: the byte streams refuse,
        // the bit streams stop at the end they were given (or refuse the token
        // that would cross it).
        Bytes small(data.size() / 2);
        int n = unpack(variant, packed, small);
        if (variant <= 1)
            EXPECT_EQ(n, LZ_ERROR);
        else
            EXPECT_TRUE(n == LZ_ERROR || n == int(small.size())) << "variant " << variant;
        if (n > 0) {
            // What did fit must be the true beginning of the data.
            EXPECT_TRUE(std::equal(small.begin(), small.end(), data.begin()));
        }
        // An end beyond what the stream holds: whatever comes out stays inside.
        Bytes large(data.size() + 5000);
        n = unpack(variant, packed, large);
        EXPECT_LE(n, int(large.size())) << "variant " << variant;
    }
}

TEST(LzHostile, DamagedStreamsNeverEscapeTheirBuffers)
{
    TestRandom rng{99};
    Bytes data = repetitive_bytes(6000, 61);
    for (int variant = 0; variant <= 3; variant++) {
        // The same block size of 512 must be given to unpack below, or variant 3 would be cut at
        // the wrong places.
        Bytes packed = devdata::lz_pack(variant, data, 512);
        for (int round = 0; round < 300; round++) {
            Bytes damaged = packed;
            for (int i = 0; i < 4; i++)
                damaged[rng.next() % damaged.size()] ^= uint8_t(1 + rng.next() % 255);
            Bytes out(data.size());
            int n = unpack(variant, damaged, out, 512);
            // The result need not be an error, since damage can still leave a decodable stream; it
            // only has to be LZ_ERROR or a length within the buffer.
            EXPECT_GE(n, LZ_ERROR);
            EXPECT_LE(n, int(out.size()));
        }
    }
    for (int round = 0; round < 300; round++) {
        Bytes noise = random_bytes(1 + rng.next() % 700, rng.next());
        // A valid variant byte gets the noise past the first check and into the token loops. The
        // block size passed below is the whole length, so variant 3 is decoded as one piece.
        noise[0] = uint8_t(rng.next() % 4);
        Bytes out(rng.next() % 3000);
        int n = unpack(noise[0], noise, out, int(noise.size()));
        EXPECT_GE(n, LZ_ERROR);
        EXPECT_LE(n, int(out.size()));
    }
}

} // namespace
