// Prim-set fixtures: command streams, 'PCGP' blocks with item tables, and the
// offset table of a set.
#include "devdata/prim_writer.h"
#include "devdata/putle.h"

namespace devdata {

void PrimStream::colour(const PrimColour& c)
{
    commands.push_back(c.red);
    commands.push_back(c.green);
    commands.push_back(c.blue);
}

// Keeps the low 16 bits, so a negative coordinate is stored in two's complement: -2 becomes FE FF.
void PrimStream::word(int32_t value)
{
    put_le16(commands, static_cast<uint16_t>(value));
}

PrimStream& PrimStream::rect(uint8_t shape, const std::vector<PrimColour>& colours, int16_t left, int16_t top,
                             int16_t right, int16_t bottom, uint8_t keep)
{
    // The keep bits share the command byte with the shape code. The number of colours is not
    // checked against them, so the caller passes just the colours that the shape still expects.
    commands.push_back(static_cast<uint8_t>(shape | keep));
    for (const PrimColour& c : colours)
        colour(c);
    for (int16_t v : {left, top, right, bottom})
        word(v);
    return *this;
}

PrimStream& PrimStream::quad(uint8_t shape, const std::vector<PrimColour>& colours, const std::vector<int16_t>& corners,
                             uint8_t keep)
{
    commands.push_back(static_cast<uint8_t>(shape | keep));
    for (const PrimColour& c : colours)
        colour(c);
    // Written as given, without a count. The caller must supply all eight values, or a reader
    // takes the following commands for coordinates.
    for (int16_t v : corners)
        word(v);
    return *this;
}

PrimStream& PrimStream::subprim(uint8_t prim, uint8_t reference, int16_t x, int16_t y)
{
    commands.push_back(12);
    commands.push_back(prim);
    commands.push_back(reference);
    word(x);
    word(y);
    return *this;
}

PrimStream& PrimStream::picture(int16_t x, int16_t y, uint8_t index)
{
    commands.push_back(15);
    word(x);
    word(y);
    commands.push_back(index);
    return *this;
}

PrimStream& PrimStream::textbox(int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    commands.push_back(30);
    word(left);
    word(top);
    // A zero byte separates the two corners, which makes the command ten bytes long.
    commands.push_back(0);
    word(right);
    word(bottom);
    return *this;
}

PrimStream& PrimStream::nothing(uint8_t code)
{
    commands.push_back(code);
    return *this;
}

PrimStream& PrimStream::text(uint8_t style, int16_t x, int16_t y, const std::string& text, uint8_t align,
                             int32_t colourset)
{
    // Bit 7 marks a text command, bit 4 announces a colour-set byte and bits 0-1 hold the style.
    // Centred text of style 1 with colour set 3 starts B1 03.
    commands.push_back(static_cast<uint8_t>(0x80 | align | (style & 3) | (colourset >= 0 ? 0x10 : 0)));
    if (colourset >= 0) commands.push_back(static_cast<uint8_t>(colourset));
    word(x);
    word(y);
    // The length has one byte while all characters are appended, so a text must not exceed 255
    // characters.
    commands.push_back(static_cast<uint8_t>(text.size()));
    commands.insert(commands.end(), text.begin(), text.end());
    return *this;
}

PrimStream& PrimStream::slottext(bool global, uint8_t style, int16_t x, int16_t y, uint8_t slot, uint8_t align,
                                 int32_t colourset)
{
    // One of these two source bits is set here, while text() leaves both clear and puts its
    // characters in the stream.
    uint8_t source = global ? 0x04 : 0x08;
    commands.push_back(static_cast<uint8_t>(0x80 | align | source | (style & 3) | (colourset >= 0 ? 0x10 : 0)));
    if (colourset >= 0) commands.push_back(static_cast<uint8_t>(colourset));
    word(x);
    word(y);
    // Callers count slots from 1 and the stream from 0, so slot 0 must not be passed: it would
    // wrap to 255.
    commands.push_back(static_cast<uint8_t>(slot - 1));
    return *this;
}

PrimStream& PrimStream::raw(const std::vector<uint8_t>& bytes)
{
    commands.insert(commands.end(), bytes.begin(), bytes.end());
    return *this;
}

std::vector<uint8_t> PrimStream::bytes(bool end) const
{
    // The head bytes are added here and not kept in commands, so the stream can be extended after
    // a call. An empty stream yields five bytes.
    std::vector<uint8_t> out = {0, 0, 0, 0};
    out.insert(out.end(), commands.begin(), commands.end());
    if (end) out.push_back(255);
    return out;
}

PrimDesc bare_prim(const PrimStream& stream)
{
    PrimDesc desc;
    desc.stream = stream.bytes();
    return desc;
}

PrimDesc block_prim(const PrimStream& stream, const std::vector<uint16_t>& keys)
{
    PrimDesc desc = bare_prim(stream);
    // Set even when no keys are given, which yields a block with an item count of 0.
    desc.block = true;
    for (uint16_t key : keys) {
        PrimItem item;
        item.key = key;
        desc.items.push_back(item);
    }
    return desc;
}

void add_item(PrimDesc& prim, uint16_t key, int16_t x, int16_t y, int16_t w, int16_t h)
{
    PrimItem spot;
    spot.key = key;
    const int16_t fields[4] = {x, y, w, h};
    for (int32_t i = 0; i < 4; ++i) {
        // Each field takes two bytes, low byte first: an x of 300 (0x012C) becomes 2C 01 in
        // rest[0] and rest[1].
        spot.rest[2 * i] = static_cast<uint8_t>(fields[i] & 0xFF);
        spot.rest[2 * i + 1] = static_cast<uint8_t>((fields[i] >> 8) & 0xFF);
    }
    // The stream itself needs no change, because make_primset writes the block header and item
    // table in front of it.
    prim.block = true;
    prim.items.push_back(spot);
}

std::vector<uint8_t> make_primset(const std::map<uint32_t, PrimDesc>& prims)
{
    // The map is sorted, so its last key is the highest index. Keys 0 and 5 give six words, and an
    // empty map still gives one.
    uint32_t words = prims.empty() ? 1 : prims.rbegin()->first + 1;
    std::vector<uint8_t> out(words * 4u, 0);
    // Patches a table word in place by index, which stays valid when appending moves the vector's
    // storage.
    auto setword = [&out](uint32_t at, uint32_t value) {
        for (int i = 0; i < 4; i++)
            out[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    uint32_t empty = static_cast<uint32_t>(out.size());
    for (uint8_t b : PrimStream().bytes())
        out.push_back(b);
    // All words first point at the one shared empty stream behind the table; the loop below then
    // overwrites those of the given prims.
    for (uint32_t i = 0; i < words; i++)
        setword(4 * i, empty);
    for (const auto& [index, prim] : prims) {
        // Offsets count from the start of the set, so this must be taken before any byte of the
        // prim is appended.
        uint32_t at = static_cast<uint32_t>(out.size());
        setword(4 * index, at);
        if (!prim.block) {
            out.insert(out.end(), prim.stream.begin(), prim.stream.end());
            continue;
        }
        // Block header, item table, then the stream.
        uint32_t itemsat = 12;
        // The item table is a zero word, a 16-bit count and ten bytes per item. Two items put the
        // stream at 12 + 6 + 20 = 38, relative to the block.
        uint32_t streamat = itemsat + 6 + 10 * static_cast<uint32_t>(prim.items.size());
        // Stored low byte first, this reads 'PCGP' in the file.
        put_le32(out, 0x50474350);
        put_le32(out, streamat);
        put_le32(out, itemsat);
        put_le32(out, 0);
        put_le16(out, static_cast<uint32_t>(prim.items.size()));
        for (const PrimItem& item : prim.items) {
            put_le16(out, item.key);
            out.insert(out.end(), item.rest, item.rest + 8);
        }
        out.insert(out.end(), prim.stream.begin(), prim.stream.end());
    }
    return out;
}

} // namespace devdata
