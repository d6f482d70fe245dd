// Writes BIG archives of both directory forms for the tests and the demo set: the directory
// (big-endian numbers, names ending in a 0 byte) followed by the entries'
// bytes, with the positions of the header fields and entries for tests that
// damage them on purpose.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace devdata {

struct BigMember {
    std::string name;
    std::vector<uint8_t> data;
};

struct BigImage {
    std::vector<uint8_t> bytes;
    std::vector<size_t> entry_at; // where each directory entry starts
    size_t dirlength_at = 0;      // the directory-length field
    size_t count_at = 0;          // the entry-count field
    uint32_t dirlength = 0;       // the directory's length in bytes
};

// form 1: the 0xC0FB form (3-byte offsets and sizes); form 2: "BIGF".
BigImage make_big(int form, const std::vector<BigMember>& files);

// Stores value big-endian in n bytes at offset.
void put_be(std::vector<uint8_t>& bytes, size_t offset, uint32_t value, int n);

} // namespace devdata
