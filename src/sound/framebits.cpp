// The frame codec's bit reader and excitation codes: the simple code, and the
// two-model prefix code read through 8-bit look-up tables derived from the
// code table.
#include <array>
#include <cstddef>
#include <vector>

#include "sound/framecodec.h"

// Bits come off a byte stream least significant bit first, and excitation values are decoded from
// them. KERN_bitstart has to run first, since it loads the look-ahead that KERN_readbits then
// keeps topped up. In prefix mode KERN_excitation peeks at 8 buffered bits, finds the code word in
// a table and consumes just that word's length. The two tables are expanded from lists of code
// words on first use and then shared.
void KERN_bitstart(BitReader* reader, const uint8_t* data, const uint8_t* end)
{
    reader->end = end;
    reader->ptr = data;
    reader->buffer = 0;
    reader->count = 0;
    if (data && (!end || data < end)) reader->buffer = *data;
    reader->count = 8;
    reader->ptr = data ? data + 1 : data;
}

uint32_t KERN_readbits(BitReader* reader, int32_t n)
{
    uint32_t value = reader->buffer & ((1u << n) - 1);
    reader->buffer >>= n;
    reader->count -= static_cast<uint32_t>(n);
    // With n at most 8, one byte restores the minimum of 8 bits: reading 6 of 8 leaves 2, the new
    // byte goes in at bit 2, and 10 are held.
    if (reader->count < 8) {
        uint32_t byte = 0;
        if (reader->ptr && (!reader->end || reader->ptr < reader->end)) byte = *reader->ptr;
        reader->buffer |= byte << reader->count;
        reader->count += 8;
        // The pointer moves on even when a zero was fed; KERN_framebitsleft uses its distance past
        // end to discount such bits.
        if (reader->ptr) ++reader->ptr;
    }
    return value;
}

namespace {

// One code word of the prefix code: its bits in reading order.
struct CodeWord {
    std::vector<int> bits;
    ExcitationEntry entry;
};

std::vector<int> ones(int32_t k, std::vector<int> tail)
{
    std::vector<int> bits(static_cast<size_t>(k), 1);
    bits.insert(bits.end(), tail.begin(), tail.end());
    return bits;
}

// The code table of one model (a sign bit 0 is minus, 1 is plus).
std::vector<CodeWord> codewords(int32_t model)
{
    // No word is longer than 8 bits and none begins another, so 8 bits of look-ahead settle which
    // word comes next. Together the words cover all 256 look-aheads.
    std::vector<CodeWord> words;
    auto add = [&words](std::vector<int> bits, uint8_t kind, int32_t value, uint8_t next) {
        uint8_t length = static_cast<uint8_t>(bits.size());
        words.push_back({std::move(bits), {next, length, kind, static_cast<int8_t>(value)}});
    };
    add({0, 0}, EXC_VALUE, 0, 0);
    if (model == 0) {
        add({0, 1}, EXC_VALUE, -1, 0);
        add({1, 0}, EXC_VALUE, 1, 0);
        for (int32_t k = 2; k <= 6; ++k) {
            // For k = 2 the words are 1100 for -2 and 1101 for 2. Such magnitudes switch to model
            // 1, where the same values take one bit less.
            add(ones(k, {0, 0}), EXC_VALUE, -k, 1);
            add(ones(k, {0, 1}), EXC_VALUE, k, 1);
        }
        add(ones(7, {0}), EXC_LARGE, 0, 1);
        add(ones(8, {}), EXC_ZERORUN, 0, 0);
    } else {
        add({0, 1, 0}, EXC_VALUE, -1, 0);
        add({0, 1, 1}, EXC_VALUE, 1, 0);
        for (int32_t k = 2; k <= 6; ++k) {
            add(ones(k - 1, {0, 0}), EXC_VALUE, -k, 1);
            add(ones(k - 1, {0, 1}), EXC_VALUE, k, 1);
        }
        add(ones(6, {0}), EXC_LARGE, 0, 1);
        add(ones(7, {}), EXC_ZERORUN, 0, 0);
    }
    return words;
}

// Every 8-bit look-ahead whose first bits are a code word names that word.
std::array<ExcitationEntry, 256> buildtable(int32_t model)
{
    std::array<ExcitationEntry, 256> table{};
    for (const CodeWord& word : codewords(model)) {
        uint32_t pattern = 0;
        for (size_t i = 0; i < word.bits.size(); ++i)
            pattern |= static_cast<uint32_t>(word.bits[i]) << i;
        // The word {1, 0} gives pattern 1 and mask 3, so it fills entries 1, 5, 9 and so on, 64 in
        // all.
        uint32_t mask = (1u << word.bits.size()) - 1;
        for (uint32_t index = 0; index < 256; ++index) {
            if ((index & mask) == pattern) table[index] = word.entry;
        }
    }
    return table;
}

} // namespace

const ExcitationEntry* KERN_excitationtable(int32_t model)
{
    static const std::array<ExcitationEntry, 256> tables[2] = {buildtable(0), buildtable(1)};
    return tables[model ? 1 : 0].data();
}

void KERN_excitation(BitReader* reader, float* e, int32_t count, int32_t stride, int32_t prefix)
{
    if (!prefix) {
        for (int32_t i = 0; i < count; ++i) {
            float value = 0.0f;
            if (KERN_readbits(reader, 1)) value = KERN_readbits(reader, 1) ? 2.0f : -2.0f;
            e[i * stride] = value;
        }
        return;
    }
    const ExcitationEntry* tables[2] = {KERN_excitationtable(0), KERN_excitationtable(1)};
    // Each call begins in model 0; no model carries over from the previous subframe.
    int32_t model = 0;
    int32_t i = 0;
    while (i < count) {
        const ExcitationEntry& entry = tables[model][reader->buffer & 0xFF];
        KERN_readbits(reader, entry.length);
        model = entry.nextModel;
        if (entry.kind == EXC_VALUE) {
            e[i++ * stride] = entry.value;
        } else if (entry.kind == EXC_LARGE) {
            // The run of ones is bounded so that damaged data cannot hold the decoder.
            int32_t magnitude = 7;
            // After the escape, the bits 1, 1, 0, 1 give 7 + 2 = 9 with a plus sign.
            while (KERN_readbits(reader, 1) && magnitude < 0x10000)
                ++magnitude;
            float value = static_cast<float>(magnitude);
            e[i++ * stride] = KERN_readbits(reader, 1) ? value : -value;
        } else {
            // A run is 7 to 70 zeros, cut off at count.
            int32_t run = static_cast<int32_t>(KERN_readbits(reader, 6)) + 7;
            for (int32_t k = 0; k < run && i < count; ++k)
                e[i++ * stride] = 0.0f;
        }
    }
}
