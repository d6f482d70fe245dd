// Writes prim sets for the tests and the demo set: command streams built command by command,
// prims with or without a 'PCGP' block and item table, and whole sets with
// their offset tables, enough to compose a whole menu screen.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace devdata {

struct PrimColour {
    uint8_t red = 0, green = 0, blue = 0;
};

// Text-command alignment and source bits.
constexpr uint8_t PRIMTEXT_LEFT = 0x00;
constexpr uint8_t PRIMTEXT_CENTRE = 0x20;
constexpr uint8_t PRIMTEXT_RIGHT = 0x40;

// A command stream: the 4 unread head bytes, the commands, the end byte.
class PrimStream {
public:
    // Shape codes 0-15: a rectangle; bits 0x20/0x40 of keep leave out the
    // second/first colour (the colours given are written in order).
    PrimStream& rect(uint8_t shape, const std::vector<PrimColour>& colours, int16_t left, int16_t top, int16_t right,
                     int16_t bottom, uint8_t keep = 0);
    // Shape codes 16-31: four corners x0, y0 .. x3, y3.
    PrimStream& quad(uint8_t shape, const std::vector<PrimColour>& colours, const std::vector<int16_t>& corners,
                     uint8_t keep = 0);
    // Command 12: alternate-set prim number n (reference 0x8000 + 8n).
    PrimStream& subprim(uint8_t prim, uint8_t reference, int16_t x, int16_t y);
    PrimStream& picture(int16_t x, int16_t y, uint8_t index);
    PrimStream& textbox(int16_t left, int16_t top, int16_t right, int16_t bottom);
    // A one-byte command that draws nothing (13, 14, 27, 28, 31).
    PrimStream& nothing(uint8_t code);
    // colourset < 0: no colour-set byte.
    PrimStream& text(uint8_t style, int16_t x, int16_t y, const std::string& text, uint8_t align = PRIMTEXT_LEFT,
                     int32_t colourset = -1);
    // A slot text of the global table (global) or the object's own; slot from 1.
    PrimStream& slottext(bool global, uint8_t style, int16_t x, int16_t y, uint8_t slot, uint8_t align = PRIMTEXT_LEFT,
                         int32_t colourset = -1);
    PrimStream& raw(const std::vector<uint8_t>& bytes);
    // Without the end byte when end is false (for damaged streams).
    std::vector<uint8_t> bytes(bool end = true) const;

private:
    void colour(const PrimColour& c);
    void word(int32_t value);
    std::vector<uint8_t> commands;
};

struct PrimItem {
    uint16_t key = 0;
    uint8_t rest[8] = {};
};

struct PrimDesc {
    std::vector<uint8_t> stream; // PrimStream::bytes()
    bool block = false;          // a 'PCGP' block with an item table
    std::vector<PrimItem> items;
};

PrimDesc bare_prim(const PrimStream& stream);
// A 'PCGP' block with items of these keys (their other bytes 0).
PrimDesc block_prim(const PrimStream& stream, const std::vector<uint16_t>& keys);
// Adds a keyed item (a mouse hot spot: x, y, width, height) to the prim's
// own item table, which makes it a 'PCGP' block.
void add_item(PrimDesc& prim, uint16_t key, int16_t x, int16_t y, int16_t w, int16_t h);

// A set whose offset table has a word for every index up to the highest
// given; an index not given points at an empty stream.  A main-set prim of
// index i has reference 4i; alternate-set prim number n sits at index 2n.
std::vector<uint8_t> make_primset(const std::map<uint32_t, PrimDesc>& prims);

inline uint32_t altindex(uint32_t number)
{
    return 2 * number;
}

} // namespace devdata
