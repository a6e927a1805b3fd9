/*
 * Implements the base-level steps directly on char buffers, drawing from Random. Code maps A, C
 * and G to 0-2 and any other character to 3; OtherBase and ReverseComplement index by that code.
 * RandomBases and Substitute split each 64-bit draw across four or two bases, while
 * SubstituteExactly picks distinct positions with a shuffle.
 */
#include "bench/human/Bases.h"

#include <algorithm>
#include <vector>

namespace {

int Code(char c) { return c == 'A' ? 0 : c == 'C' ? 1 : c == 'G' ? 2 : 3; }

}  // namespace

// Adding 1, 2 or 3 to c's code and masking with 3 never gives c's own code back; for example, 'G'
// (2) with a draw of 2 gives (2 + 3) & 3 = 1, which is 'C'.
char OtherBase(Random& rng, char c) { return "ACGT"[(Code(c) + 1 + int(rng.Below(3))) & 3]; }

void RandomBases(Random& rng, char* out, uint64_t n, uint32_t gcPermille) {
    // These are cut points on a 16-bit value; at 410 per mille GC, a = 19333, t = 38666 and c =
    // 52101, so A, T, C and G take the spans below those points and above the last one.
    const uint32_t a = (1000 - gcPermille) * 32768u / 1000u;  // A, then as many T, in 16 bits
    const uint32_t t = 2 * a, c = t + (65536u - t) / 2;
    for (uint64_t i = 0; i < n;) {
        uint64_t r = rng.Next();
        for (int j = 0; j < 4 && i < n; ++j, ++i, r >>= 16) {
            const uint32_t v = uint32_t(r & 0xFFFF);
            out[i] = v < a ? 'A' : v < t ? 'T' : v < c ? 'C' : 'G';
        }
    }
}

uint64_t Substitute(Random& rng, char* s, uint64_t n, uint32_t ppm) {
    const uint32_t threshold = PpmThreshold(ppm);
    uint64_t changed = 0;
    for (uint64_t i = 0; i < n; i += 2) {  // two bases from each 64-bit draw
        const uint64_t r = rng.Next();
        if (uint32_t(r) < threshold) {
            s[i] = OtherBase(rng, s[i]);
            ++changed;
        }
        if (i + 1 < n && uint32_t(r >> 32) < threshold) {
            s[i + 1] = OtherBase(rng, s[i + 1]);
            ++changed;
        }
    }
    return changed;
}

void SubstituteExactly(Random& rng, char* s, uint64_t n, uint64_t count) {
    std::vector<uint64_t> at(n);  // a partial Fisher-Yates shuffle picks the places
    for (uint64_t i = 0; i < n; ++i) at[i] = i;
    for (uint64_t i = 0; i < count && i < n; ++i) {
        // Swapping at[i] with a random entry from i up to n - 1 keeps the first count places
        // distinct, and count is capped at n.
        std::swap(at[i], at[i + rng.Below(n - i)]);
        s[at[i]] = OtherBase(rng, s[at[i]]);
    }
}

void ReverseComplement(char* s, uint64_t n) {
    std::reverse(s, s + n);
    for (uint64_t i = 0; i < n; ++i) s[i] = "TGCA"[Code(s[i])];
}

uint64_t Differences(const char* a, const char* b, uint64_t n) {
    uint64_t d = 0;
    for (uint64_t i = 0; i < n; ++i) d += a[i] != b[i];
    return d;
}
