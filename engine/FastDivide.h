#pragma once

#include <cstdint>

// Division of 32-bit values by one fixed divisor, for binning millions of hits
// into pixels: one multiplication by a 64-bit reciprocal instead of a divide
// instruction, exact for every 32-bit dividend (M = 2^64 / d rounded up).
class FastDivide {
public:
    explicit FastDivide(uint32_t d) : mD(d), mM(d > 1 ? ~uint64_t(0) / d + 1 : 0) {}
    uint32_t operator()(uint32_t n) const {
#ifdef __SIZEOF_INT128__
        if (mD == 1) return n;
        return static_cast<uint32_t>((static_cast<unsigned __int128>(mM) * n) >> 64);
#else
        return n / mD;
#endif
    }

private:
    uint32_t mD;
    uint64_t mM;
};
