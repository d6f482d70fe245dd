// LZ codec: the decoders of the packed data in the game's files.
//
// Packed data begin with a variant byte.  Variants 0 and 1 are byte streams of
// control bytes with 16-bit distances (LZ_decodebytes); variants 2 and 3 are
// MSB-first bit streams in big-endian 32-bit words with gamma-coded lengths and
// truncated-binary distances (LZ_decodebits).  Variant 3 is cut into blocks
// that never split a token, so it can be expanded one block at a time.
//
// Both decoders check every token against the packed bytes they were given and
// against the output buffer: corrupt or truncated data give LZ_ERROR and never
// touch memory outside the two buffers.
#pragma once

#include <cstdint>

// Result of a decoder for packed data it cannot expand safely.
constexpr int LZ_ERROR = -1;

// The window that archive entries are packed with.
constexpr int LZ_WINDOW = 0x10000;

// Packed bytes per piece that the archives hand to LZ_decodebits at a time;
// also the block size that variant-3 data are written with.
constexpr int LZ_PIECE = 4096;

// Offset of the first control byte of variant 0 and variant 1 data.
constexpr int LZ_BYTESTART0 = 1;
constexpr int LZ_BYTESTART1 = 4;

// Expands a whole variant-0 or variant-1 stream of packedsize bytes into output
// (room for outputsize bytes).  Returns the number of bytes produced, or
// LZ_ERROR when the variant is not 0 or 1, the stream ends before its end byte,
// a match reaches back before the output's start or at distance 0, or the
// output would not fit.
int LZ_decodebytes(const uint8_t* packed, int packedsize, uint8_t* output, int outputsize);

// Expands one piece of a variant-2 or variant-3 stream into output[position..]
// and returns the new output position.  The piece holds (inputbits + 7) / 8
// bytes; decoding stops when outputend is reached or at most 7 input bits are
// left.  At position 0 the stream's header is skipped first.  Matches may reach
// back into output written by earlier pieces, up to window bytes.  Returns
// LZ_ERROR when a token runs past the piece, a literal run or match would pass
// outputend, or a match reaches back to distance 0 or before the output start.
int LZ_decodebits(uint8_t* output, const uint8_t* piece, int position, int window, int inputbits, int outputend);

// The plain bit reader of the packed bit streams (one per thread): LZ_resetbits
// starts a stream of inputbits bits, LZ_readbits returns its next n bits (0..32),
// loading one big-endian word at packed[*offset] (offset += 4) whenever the
// current one runs out.  It reads only the bytes the bit count still covers;
// bits past the count read as zeros and drive LZ_bitsleft below zero.
void LZ_resetbits(int inputbits);
uint32_t LZ_readbits(const uint8_t* packed, int n, int* offset);
int LZ_bitsleft();
