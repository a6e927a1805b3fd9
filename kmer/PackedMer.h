// K-mer values read straight from the packed words of a Sequence3Bit, without
// walking base by base: the source index checks its candidates this way.
#pragma once

#include <cstdint>

// The two low bits of each of a packed word's ten 3-bit codes, base i in bits
// 2i and 2i + 1: the 2-bit codes of A, C, T and G, whose 3-bit codes are 0..3.
inline uint32_t PackedWordCodes(uint32_t w) {
    uint32_t x = w & 0x1B6DB6DBu;                      // 0bb per base
    x = (x & 0x030C30C3u) | ((x & 0x18618618u) >> 1);  // bases in pairs of 4 bits
    x = (x & 0x0F00F00Fu) | ((x & 0x003C03C0u) >> 2);  // fours of 8 bits
    return (x & 0xFFu) | ((x & 0x000FF000u) >> 4) | ((x & 0x0F000000u) >> 8);
}

// The value of the k-mer (k in 1..32) starting at base pos of the packed words,
// as Mer(read, pos) gives it for a k-mer of bases only (codes >= 4 would enter
// by their two low bits). Reads only the words holding bases pos .. pos + k - 1.
inline uint64_t PackedMerValue(const uint32_t* words, uint32_t pos, int k) {
    const uint32_t* w = words + pos / 10;
    const int slot = int(pos % 10);
    uint64_t v = PackedWordCodes(*w) >> (2 * slot);
    for (int have = 10 - slot; have < k; have += 10) v |= uint64_t(PackedWordCodes(*++w)) << (2 * have);
    return k >= 32 ? v : v & ((uint64_t(1) << (2 * k)) - 1);
}
