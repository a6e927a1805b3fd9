// The simulator's random numbers: xoshiro256**, seeded through splitmix64, and
// integer draws only. Nothing here goes through floating point or the
// standard library's distributions (whose output differs between library
// implementations), so a seed gives the same numbers, and the simulator the
// same bytes, with any compiler on any machine.
#pragma once

#include <cstdint>

class Random {
public:
    // Stream s of seed n: independent generators for the parts of one simulation.
    Random(uint64_t seed, uint64_t stream) {
        uint64_t x = seed ^ (stream * 0xD1B54A32D192ED03ull);
        for (uint64_t& s : mS) {
            uint64_t z = (x += 0x9E3779B97F4A7C15ull);
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            s = z ^ (z >> 31);
        }
    }
    uint64_t Next() {
        const uint64_t result = Rotl(mS[1] * 5, 7) * 9, t = mS[1] << 17;
        mS[2] ^= mS[0];
        mS[3] ^= mS[1];
        mS[1] ^= mS[2];
        mS[0] ^= mS[3];
        mS[2] ^= t;
        mS[3] = Rotl(mS[3], 45);
        return result;
    }
    // [0, n) for n > 0: the high half of a 64 x 64-bit product (bias below 2^-64 * n).
    uint64_t Below(uint64_t n) { return uint64_t((unsigned __int128)Next() * n >> 64); }
    // [lo, hi], lo <= hi.
    uint64_t Between(uint64_t lo, uint64_t hi) { return lo + Below(hi - lo + 1); }
    bool Coin() { return (Next() >> 63) != 0; }

private:
    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t mS[4];
};

// Rates are given in parts per million and tested against 32 random bits.
inline uint32_t PpmThreshold(uint32_t ppm) { return uint32_t((uint64_t(ppm) << 32) / 1000000u); }
