// Hit counts of one pixel or table cell, which Java reads as an int: a count
// saturates at kMaxPixelCount instead of wrapping. Every add is of a positive
// number of hits, so a count stays exact as long as the true count is at most
// kMaxPixelCount, and reads kMaxPixelCount from there on.
#pragma once

#include <climits>
#include <cstdint>

const int kMaxPixelCount = INT_MAX;

// count + n, or kMaxPixelCount when that is larger; 0 <= count <= kMaxPixelCount.
inline int AddPixelCount(int count, uint64_t n) {
    return n >= uint64_t(kMaxPixelCount - count) ? kMaxPixelCount : count + static_cast<int>(n);
}
