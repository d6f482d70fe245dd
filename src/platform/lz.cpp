// LZ codec: the byte-stream and bit-stream decoders and the plain bit reader.
#include "platform/lz.h"

#include "platform/bytes.h"
#include "platform/report.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// The bit source of LZ_decodebits.  Up to 64 bits wait at the top of acc; a
// refill tops them up to at least 56 while the piece has bytes, which is enough
// for the whole head of any token (flag, length, distance: at most 48 bits).
// Bits past the piece read as zeros; left goes negative instead, and the token
// that needed them is refused.
struct LzBitSource {
    const uint8_t* data;
    int64_t size; // bytes of the piece
    int64_t next; // next byte to load into acc
    uint64_t acc; // buffered bits, most significant first
    int count;    // buffered bits
    int64_t left; // bits the piece still allows

    void fill()
    {
        if (size - next >= 8) {
            uint64_t word = 0;
            for (int i = 0; i < 8; i++)
                word = word << 8 | data[next + i];
            // The bytes below the whole ones taken are loaded again by the
            // next refill at the same bit positions, so or-ing them is harmless.
            acc |= word >> count;
            int bytes = (63 - count) >> 3;
            next += bytes;
            count += bytes * 8;
            return;
        }
        while (count <= 56 && next < size) {
            acc |= uint64_t(data[next++]) << (56 - count);
            count += 8;
        }
    }
    uint32_t peek(int n) const { return n == 0 ? 0 : uint32_t(acc >> (64 - n)); }
    void skip(int n)
    {
        acc <<= n;
        count = std::max(count - n, 0);
        left -= n;
    }
    uint32_t take(int n)
    {
        uint32_t value = peek(n);
        skip(n);
        return value;
    }
};

// The distance of a match at output position position, in truncated binary
// over 0..min(position, window); width and bound grow with the position and
// are kept across the matches of one call.
uint32_t LZ_readdistance(LzBitSource& in, int position, int window, int& width, int64_t& bound)
{
    while (bound <= position) {
        if (bound < window) width++;
        bound *= 2;
    }
    int64_t m = std::min(position, window);
    int64_t u = (int64_t(1) << width) - (m + 1);
    if (u == -1) return in.take(width);
    int64_t f = in.take(width - 1);
    if (f >= u) f = 2 * f + in.take(1) - u;
    return uint32_t(f);
}

// Copies length bytes from distance bytes back; a match shorter than its
// distance cannot overlap itself, the others repeat their own output.
void LZ_copymatch(uint8_t* dst, uint32_t distance, int length)
{
    const uint8_t* src = dst - distance;
    if (distance >= uint32_t(length)) {
        std::memcpy(dst, src, size_t(length));
        return;
    }
    for (int i = 0; i < length; i++)
        dst[i] = src[i];
}

int LZ_corrupt(int position)
{
    APP_report("LZ_decodebits - CORRUPT DATA AT %d\n", position);
    return LZ_ERROR;
}

struct LzReaderState {
    uint32_t word;
    int index; // next unread bit of word, 31..0; -1 = none loaded
    int left;  // input bits still allowed
};

// One reader per thread: archives may expand entries on several threads.
thread_local LzReaderState LZ_reader{0, -1, 0};

} // namespace

int LZ_decodebytes(const uint8_t* packed, int packedsize, uint8_t* output, int outputsize)
{
    if (packed == nullptr || packedsize < 1 || outputsize < 0 || (output == nullptr && outputsize > 0)) return LZ_ERROR;
    int in;
    if (packed[0] == 0)
        in = LZ_BYTESTART0;
    else if (packed[0] == 1)
        in = LZ_BYTESTART1;
    else {
        APP_report("LZ_decodebytes - VARIANT %d NOT SUPPORTED\n", packed[0]);
        return LZ_ERROR;
    }
    int out = 0;
    for (;;) {
        if (in >= packedsize) break; // the end byte is missing
        int k = packed[in++];
        if (k == 0) return out;
        if (k & 0x80) {
            int n = k & 0x7F;
            if (n > packedsize - in || n > outputsize - out) break;
            // An empty run copies nothing (the output may be null then).
            if (n > 0) std::memcpy(output + out, packed + in, size_t(n));
            in += n;
            out += n;
            continue;
        }
        if (packedsize - in < 2) break;
        uint32_t distance = BYTES_le16(packed + in);
        in += 2;
        if (distance == 0 || distance > uint32_t(out) || k > outputsize - out) break;
        LZ_copymatch(output + out, distance, k);
        out += k;
    }
    APP_report("LZ_decodebytes - CORRUPT DATA AT %d\n", in);
    return LZ_ERROR;
}

int LZ_decodebits(uint8_t* output, const uint8_t* piece, int position, int window, int inputbits, int outputend)
{
    if (position < 0 || position > outputend || inputbits < 0 || (piece == nullptr && inputbits > 0) ||
        (output == nullptr && outputend > 0))
        return LZ_ERROR;
    LzBitSource in{piece, (int64_t(inputbits) + 7) / 8, 0, 0, 0, inputbits};
    int width = 1;
    int64_t bound = 2;

    in.fill();
    if (position == 0 && in.left >= 8) {
        in.skip(in.peek(8) == 3 ? 40 : 8);
        if (in.left < 0) return LZ_corrupt(position);
    }

    while (in.left > 7 && position < outputend) {
        in.fill();
        if (in.take(1)) {
            int n = int(in.take(7));
            if (n > outputend - position || in.left < 8 * n) return LZ_corrupt(position);
            uint8_t* dst = output + position;
            position += n;
            while (n > 0) {
                in.fill();
                int k = std::min(n, 7);
                for (int i = 0; i < k; i++)
                    dst[i] = uint8_t(in.acc >> (56 - 8 * i));
                in.skip(8 * k);
                dst += k;
                n -= k;
            }
            continue;
        }
        // Length: up to 7 zero bits ended by a 1; a run of 7 zeros is ended by
        // the eighth bit whatever it holds.
        int zeros = std::countl_zero(uint8_t(in.peek(8)));
        int z = std::min(zeros, 7);
        in.skip(z == 7 ? 8 : z + 1);
        int code = z == 0 ? 1 : (1 << z) + int(in.take(z));
        int length = (code + 2) & 0xFF;
        uint32_t distance = LZ_readdistance(in, position, window, width, bound);
        if (in.left < 0 || distance == 0 || distance > uint32_t(position) || length > outputend - position)
            return LZ_corrupt(position);
        LZ_copymatch(output + position, distance, length);
        position += length;
    }
    return position;
}

void LZ_resetbits(int inputbits)
{
    LZ_reader = {0, -1, inputbits};
}

uint32_t LZ_readbits(const uint8_t* packed, int n, int* offset)
{
    n = std::clamp(n, 0, 32);
    uint64_t value = 0;
    for (int got = 0; got < n;) {
        if (LZ_reader.index < 0) {
            int64_t avail = std::clamp((int64_t(LZ_reader.left) - got + 7) / 8, int64_t(0), int64_t(4));
            LZ_reader.word = 0;
            for (int i = 0; i < avail; i++)
                LZ_reader.word |= uint32_t(packed[*offset + i]) << (24 - 8 * i);
            *offset += 4;
            LZ_reader.index = 31;
        }
        int take = std::min(n - got, LZ_reader.index + 1);
        uint32_t bits =
            uint32_t((uint64_t(LZ_reader.word) >> (LZ_reader.index + 1 - take)) & ((uint64_t(1) << take) - 1));
        value = value << take | bits;
        LZ_reader.index -= take;
        got += take;
    }
    LZ_reader.left -= n;
    return uint32_t(value);
}

int LZ_bitsleft()
{
    return LZ_reader.left;
}
