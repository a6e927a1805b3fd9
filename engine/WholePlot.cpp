#include "engine/Tovrin.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <vector>

#include "engine/FastDivide.h"
#include "engine/WholePlotBinning.h"

// A hit's pixel holds the base just past its k-mer on each axis. Rows count
// from the start of the hit's own query, so the queries overlay one another
// (kept for the Java application; see docs/compatibility.md).
void Tovrin::InitPixels() {
    if (!ScaleUsable("InitPixels")) return;
    const FastDivide perPixel(static_cast<uint32_t>(mScale));
    const uint32_t k = static_cast<uint32_t>(Mer::mMerSize);
    std::cout << "InitPixels Start" << std::endl;
    mIntensityMap.Clear();
    mRevIntensityMap.Clear();
    // Every hit lies inside a source record: its column is at most this.
    int longestRecord = 0;
    for (int n : mSourceIndex.mReadSizes) longestRecord = std::max(longestRecord, n);
    const size_t cols = static_cast<size_t>(perPixel(static_cast<uint32_t>(longestRecord) + k)) + 1;
    BinWholePlot(mSourceIndex, FwdHitsVec, static_cast<uint32_t>(mScale), k, cols, mSummariseFrom, mIntensityMap);
    BinWholePlot(mSourceIndex, RevHitsVec, static_cast<uint32_t>(mScale), k, cols, mSummariseFrom, mRevIntensityMap);
    std::cout << "InitPixels END" << std::endl;
    std::cout << "*** mIntensityMap.size=" << mIntensityMap.size()
              << " mRevIntensityMap.size=" << mRevIntensityMap.size() << std::endl;
}

// The maps hold every query together; q is not needed. x is the source pixel,
// y the query pixel: the per-query tables' axes swapped (kept for the Java
// application; see docs/compatibility.md).
int Tovrin::GetIntensity2(int, int x, int y) { return mIntensityMap.Get(Coord{y, x}); }

int Tovrin::GetRevIntensity2(int, int x, int y) { return mRevIntensityMap.Get(Coord{y, x}); }

// Totals over the scale, one less than mWindowHeight and mWindowWidth
// (kept for the Java application; see docs/compatibility.md).
int Tovrin::GetTotalRows2() {
    if (!ScaleUsable("GetTotalRows2")) return 0;
    const int rows = mTotalQuerySize / mScale;
    std::cout << "TotalRows2 = " << rows << std::endl;
    return rows;
}

int Tovrin::GetCols2() {
    if (!ScaleUsable("GetCols2")) return 0;
    const int cols = mTotalSourceSize / mScale;
    std::cout << "TotalCols2 =" << cols << std::endl;
    return cols;
}
