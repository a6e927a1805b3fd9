// The letters the dot-plot engine takes for bases: A, C, G and T in either
// case, and U (u) as T. A k-mer holding any other character (N, an IUPAC
// code, a digit, a dash) is neither indexed nor looked up by the engine. The
// toolkit's own packing takes a code from every character's bits instead
// ((c >> 1) & 3 reads R and S as C, W and V as G, N as G), so the engine
// reads its source and its queries through this table.
#pragma once

#include <cstdint>

// The code of a character that is not a base letter: N's 3-bit code, so that
// a packed read holds it as N; bit 2 set, so that a 2-bit code never hides it.
const unsigned kNotABase = 7;

struct BaseLetterTable {
    uint8_t mCode[256];
    constexpr BaseLetterTable() : mCode{} {
        for (int c = 0; c < 256; ++c) mCode[c] = kNotABase;
        const char bases[] = "ACTGU";
        const uint8_t codes[] = {0, 1, 2, 3, 2};
        for (int i = 0; i < 5; ++i) {
            mCode[static_cast<uint8_t>(bases[i])] = codes[i];
            mCode[static_cast<uint8_t>(bases[i] + ('a' - 'A'))] = codes[i];
        }
    }
};

inline constexpr BaseLetterTable kBaseLetters{};

// A 0, C 1, T 2, G 3 (either case, U as T), the codes of Mer and Sequence3Bit;
// kNotABase for every other character.
inline unsigned BaseLetterCode(char c) { return kBaseLetters.mCode[static_cast<uint8_t>(c)]; }
