// Pixel binning divides by the scale through a reciprocal: it must agree with
// the divide instruction for every 32-bit dividend, at the divisors where a
// rounding slip would show (1, powers of two, their neighbours, the largest).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "engine/FastDivide.h"

TEST(FastDivide, AgreesWithDivisionAtTheEdges) {
    const uint32_t divisors[] = {1,           2,           3,           7,           10,         200,
                                 4096,        4097,        4600,        65535,       65536,      1000003,
                                 0x7FFFFFFFu, 0x80000000u, 0x80000001u, 0xFFFFFFFEu, 0xFFFFFFFFu};
    std::mt19937 rng(5);
    for (uint32_t d : divisors) {
        const FastDivide div(d);
        const uint32_t edges[] = {0,     1,           d - 1,       d,           d + 1,       2 * d - 1,
                                  2 * d, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu, 0xFFFFFFFFu - d};
        for (uint32_t n : edges) EXPECT_EQ(div(n), n / d) << n << " / " << d;
        for (int i = 0; i < 20000; ++i) {
            const uint32_t n = static_cast<uint32_t>(rng());
            ASSERT_EQ(div(n), n / d) << n << " / " << d;
        }
    }
}
