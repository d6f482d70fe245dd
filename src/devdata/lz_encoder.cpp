// LZ encoder for test fixtures and the demo set: match finder, byte and bit token writers, and lz_pack.
#include "devdata/lz_encoder.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace devdata {

namespace {

constexpr int LZ_RING = 256;     // positions the match finder remembers
constexpr int LZ_MAXMATCH = 127; // longest match and longest literal run
constexpr int LZ_MINMATCH = 3;   // shorter repeats stay literals
constexpr int LZ_ROOT = LZ_RING; // tree node above the top string
constexpr int LZ_NIL = LZ_RING + 1;

// Binary search tree over the strings that start at the last 256 positions:
// 258 nodes of {parent, smaller, larger}, one per ring slot plus the root and a
// nil node that absorbs writes to its parent link.  Strings are compared up to
// 127 bytes; a string cut short by the end of the input sorts before its
// longer continuations.
class LzMatchTree {
public:
    LzMatchTree(const uint8_t* text, int size) : text_(text), size_(size)
    {
        std::fill(std::begin(parent_), std::end(parent_), LZ_NIL);
        smaller_[LZ_ROOT] = larger_[LZ_ROOT] = LZ_NIL;
    }

    // Enters position p, dropping position p - 256, and gives the longest match
    // of p's string among the positions before it (length 0 when none).
    void insert(int p, int& length, int& distance)
    {
        int r = p % LZ_RING;
        remove(r);
        smaller_[r] = larger_[r] = LZ_NIL;
        position_[r] = p;
        length = distance = 0;
        int node = LZ_ROOT;
        int cmp = 1;
        for (;;) {
            int& child = cmp >= 0 ? larger_[node] : smaller_[node];
            if (child == LZ_NIL) {
                child = r;
                parent_[r] = node;
                return;
            }
            node = child;
            int common = 0;
            cmp = compare(p, position_[node], common);
            if (common > length) {
                length = common;
                distance = p - position_[node];
            }
            if (cmp == 0) break;
        }
        // An equal string: the newer position takes the older one's place.
        parent_[r] = parent_[node];
        smaller_[r] = smaller_[node];
        larger_[r] = larger_[node];
        parent_[smaller_[node]] = r;
        parent_[larger_[node]] = r;
        relink(node, r);
        parent_[node] = LZ_NIL;
    }

private:
    int compare(int p, int q, int& common) const
    {
        int lp = std::min(LZ_MAXMATCH, size_ - p);
        int lq = std::min(LZ_MAXMATCH, size_ - q);
        int n = std::min(lp, lq);
        int i = 0;
        while (i < n && text_[p + i] == text_[q + i])
            i++;
        common = i;
        return i < n ? text_[p + i] - text_[q + i] : lp - lq;
    }

    // Points the parent of node at replacement instead.
    void relink(int node, int replacement)
    {
        int up = parent_[node];
        if (larger_[up] == node)
            larger_[up] = replacement;
        else
            smaller_[up] = replacement;
    }

    void remove(int node)
    {
        if (parent_[node] == LZ_NIL) return;
        int q;
        if (larger_[node] == LZ_NIL)
            q = smaller_[node];
        else if (smaller_[node] == LZ_NIL)
            q = larger_[node];
        else {
            // The largest string below node takes its place.
            q = smaller_[node];
            if (larger_[q] != LZ_NIL) {
                while (larger_[q] != LZ_NIL)
                    q = larger_[q];
                larger_[parent_[q]] = smaller_[q];
                parent_[smaller_[q]] = parent_[q];
                smaller_[q] = smaller_[node];
                parent_[smaller_[node]] = q;
            }
            larger_[q] = larger_[node];
            parent_[larger_[node]] = q;
        }
        parent_[q] = parent_[node];
        relink(node, q);
        parent_[node] = LZ_NIL;
    }

    const uint8_t* text_;
    int size_;
    int parent_[LZ_RING + 2];
    int smaller_[LZ_RING + 2];
    int larger_[LZ_RING + 2];
    int position_[LZ_RING];
};

// Writer of variants 0 and 1: control bytes, 16-bit distances low byte first.
class LzByteTokens {
public:
    LzByteTokens(int variant, int blocksize) : blocksize_(variant == 1 ? blocksize : 0)
    {
        out_.push_back(uint8_t(variant));
        if (variant == 1) {
            // The decoder takes its first control byte at offset 4.
            out_.push_back(uint8_t(blocksize >> 16));
            out_.push_back(uint8_t(blocksize >> 8));
            out_.push_back(uint8_t(blocksize));
        }
    }

    void literals(const uint8_t* bytes, int n)
    {
        while (n > 0) {
            if (space() < 2) {
                pad();
                continue;
            }
            int k = std::min({n, LZ_MAXMATCH, space() - 1});
            out_.push_back(uint8_t(0x80 | k));
            out_.insert(out_.end(), bytes, bytes + k);
            bytes += k;
            n -= k;
        }
    }

    void match(int length, int distance, int /*position*/)
    {
        if (space() < 3) pad();
        out_.push_back(uint8_t(length));
        out_.push_back(uint8_t(distance));
        out_.push_back(uint8_t(distance >> 8));
    }

    std::vector<uint8_t> finish()
    {
        out_.push_back(0);
        return std::move(out_);
    }

private:
    int space() const { return blocksize_ ? blocksize_ - int(out_.size() % size_t(blocksize_)) : 1 << 30; }
    void pad() { out_.insert(out_.end(), size_t(space()), uint8_t(0x80)); }

    std::vector<uint8_t> out_;
    int blocksize_; // 0: one unbroken stream
};

// Writer of variants 2 and 3: the header and tokens in one MSB-first stream.
class LzBitTokens {
public:
    LzBitTokens(int variant, int blocksize) : variant_(variant), blockbits_(variant == 3 ? int64_t(blocksize) * 8 : 0)
    {
        bits_.writebits(uint32_t(variant), 8);
        if (variant == 3) bits_.writebits(uint32_t(blocksize), 32);
    }

    void literals(const uint8_t* bytes, int n)
    {
        while (n > 0) {
            if (space() < 16) {
                pad();
                continue;
            }
            int k = int(std::min<int64_t>({n, LZ_MAXMATCH, (space() - 8) / 8}));
            bits_.writebits(1, 1);
            bits_.writebits(uint32_t(k), 7);
            for (int i = 0; i < k; i++)
                bits_.writebits(bytes[i], 8);
            bytes += k;
            n -= k;
        }
    }

    void match(int length, int distance, int position)
    {
        // Length code L = length - 2 as z zero bits, a 1, then L's low z bits.
        uint32_t code = uint32_t(length - 2);
        int z = std::bit_width(code) - 1;
        uint32_t value = 0;
        int width = 0;
        distancecode(position, distance, value, width);
        if (space() < 1 + (z + 1) + z + width) pad();
        bits_.writebits(0, 1);
        bits_.writebits(1, z + 1);
        bits_.writebits(code - (1u << z), z);
        bits_.writebits(value, width);
    }

    std::vector<uint8_t> finish()
    {
        if (variant_ == 2) {
            bits_.writebits(0, 8);
            while (bits_.bitcount() % 32 >= 1 && bits_.bitcount() % 32 <= 24)
                bits_.writebits(0x80, 8);
        } else if (space() < blockbits_) {
            if (space() >= 8) bits_.writebits(0, 8);
            pad();
        }
        return bits_.finish();
    }

private:
    int64_t space() const { return blockbits_ ? blockbits_ - bits_.bitcount() % blockbits_ : int64_t(1) << 40; }

    // Empty literal runs, then zero bits, up to the end of the block.
    void pad()
    {
        int64_t rest = space();
        for (; rest >= 8; rest -= 8)
            bits_.writebits(0x80, 8);
        bits_.writebits(0, int(rest));
    }

    // The distance in truncated binary over 0..min(position, window), with the
    // width and bound the decoder keeps for that position.
    static void distancecode(int position, int distance, uint32_t& value, int& width)
    {
        int a = 1;
        int64_t b = 2;
        while (b <= position) {
            if (b < LZ_WINDOW) a++;
            b *= 2;
        }
        int64_t m = std::min(position, LZ_WINDOW);
        int64_t u = (int64_t(1) << a) - (m + 1);
        if (u == -1 || distance >= u) {
            value = uint32_t(u == -1 ? distance : distance + u);
            width = a;
        } else {
            value = uint32_t(distance);
            width = a - 1;
        }
    }

    LzBitWriter bits_;
    int variant_;
    int64_t blockbits_; // 0: one unbroken stream
};

// Greedy parse: the longest match at each position, else a literal.
template <typename Tokens>
std::vector<uint8_t> LZ_encode(const std::vector<uint8_t>& input, Tokens tokens)
{
    const uint8_t* text = input.data();
    int size = int(input.size());
    LzMatchTree tree(text, size);
    int runstart = 0;
    int p = 0;
    while (p < size) {
        int length = 0;
        int distance = 0;
        tree.insert(p, length, distance);
        if (length < LZ_MINMATCH) {
            p++;
            continue;
        }
        tokens.literals(text + runstart, p - runstart);
        tokens.match(length, distance, p);
        for (int q = p + 1; q < p + length; q++) {
            int unused = 0;
            tree.insert(q, unused, unused);
        }
        p += length;
        runstart = p;
    }
    tokens.literals(text + runstart, p - runstart);
    return tokens.finish();
}

} // namespace

void LzBitWriter::writebits(uint32_t value, int n)
{
    if (n <= 0) return;
    pending_ = pending_ << n | (uint64_t(value) & ((uint64_t(1) << n) - 1));
    used_ += n;
    while (used_ >= 32) {
        uint32_t word = uint32_t(pending_ >> (used_ - 32));
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes_.push_back(uint8_t(word >> shift));
        used_ -= 32;
        pending_ &= (uint64_t(1) << used_) - 1;
    }
}

std::vector<uint8_t> LzBitWriter::finish()
{
    if (used_ > 0) writebits(0, 32 - used_);
    return std::move(bytes_);
}

std::vector<uint8_t> lz_pack(int variant, const std::vector<uint8_t>& input, int blocksize)
{
    if (input.size() > size_t(INT32_MAX / 2)) throw std::invalid_argument("lz_pack: input too large");
    switch (variant) {
    case 0:
        return LZ_encode(input, LzByteTokens(0, 0));
    case 1:
        if (blocksize < 8 || blocksize > 0xFFFFFF)
            throw std::invalid_argument("lz_pack: variant 1 block size out of range");
        return LZ_encode(input, LzByteTokens(1, blocksize));
    case 2:
        return LZ_encode(input, LzBitTokens(2, 0));
    case 3:
        if (blocksize < 8 || blocksize % 4 != 0)
            throw std::invalid_argument("lz_pack: variant 3 block size must be a multiple of 4, at least 8");
        return LZ_encode(input, LzBitTokens(3, blocksize));
    default:
        throw std::invalid_argument("lz_pack: no such variant");
    }
}

} // namespace devdata
