#include "engine/Tovrin.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <vector>

#include "engine/FastDivide.h"

namespace {

// The counts of one plot row, gathered in a dense column array and added to
// the map when the row changes: the lookups of a list come in query order,
// so a row's hits arrive together and each of its pixels costs one map
// update. Columns past the array (none while k is what the lookups were made
// with) go to the map directly.
class RowCounts {
public:
  RowCounts(IntensityMap& map, size_t cols) : mMap(map), mCounts(cols, 0) {}
  ~RowCounts() { Flush(); }
  // Adds n hits at column x of row y.
  void Add(int y, uint32_t x, int n) {
    if (n == 0) return;
    if (y != mY) {
      Flush();
      mY = y;
    }
    if (x >= mCounts.size()) {
      mMap.Add(Coord{y, static_cast<int>(x)}, n);
      return;
    }
    if (mCounts[x] == 0) mTouched.push_back(x);
    mCounts[x] += n;
  }
  void Flush() {
    for (uint32_t x : mTouched) {
      mMap.Add(Coord{mY, static_cast<int>(x)}, mCounts[x]);
      mCounts[x] = 0;
    }
    mTouched.clear();
  }

private:
  IntensityMap& mMap;
  std::vector<int> mCounts;
  std::vector<uint32_t> mTouched;
  int mY = -1;
};

// Longest row array kept (16 MiB); a finer plot bins straight into the map.
const size_t kMaxRowColumns = size_t(1) << 22;

}  // namespace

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
  auto bin = [&](const std::vector<HitList>& lists, IntensityMap& map) {
    RowCounts row(map, std::min(cols, kMaxRowColumns));
    for (const HitList& list : lists) {
      // The current run: hits of one lookup in one column. 64-bit, so that
      // the compiler keeps it in registers across the int stores of RowCounts.
      const HitLookup* runOf = nullptr;
      uint64_t runX = 0, run = 0;
      ForEachHit(mSourceIndex, list, 0, [&](const HitLookup& lookup, uint32_t word, bool dropped) {
        if (dropped) return;
        const uint64_t x = perPixel((word & kLocationPosMask) + k);
        if (x == runX && &lookup == runOf) {
          ++run;
          return;
        }
        if (runOf != nullptr)
          row.Add(static_cast<int>(perPixel(static_cast<uint32_t>(runOf->mQueryPos) + k)), static_cast<uint32_t>(runX),
                  static_cast<int>(run));
        runOf = &lookup;
        runX = x;
        run = 1;
      });
      if (runOf != nullptr)
        row.Add(static_cast<int>(perPixel(static_cast<uint32_t>(runOf->mQueryPos) + k)), static_cast<uint32_t>(runX),
                static_cast<int>(run));
    }
  };
  bin(FwdHitsVec, mIntensityMap);
  bin(RevHitsVec, mRevIntensityMap);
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
