// The 64-bit mixer that spreads k-mer values over the index's buckets: every
// input bit reaches every output bit, so neighbouring or low-entropy values
// (poly-A runs, k below 32) still land in different buckets. Both index stores
// use it; the bucket a value lands in depends on its exact output.
#pragma once

#include <cstdint>

inline uint64_t MixMerValue(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}
