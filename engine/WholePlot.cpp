#include "engine/Tovrin.h"

#include <iostream>

// A hit's pixel holds the base just past its k-mer on each axis. Rows count
// from the start of the hit's own query, so the queries overlay one another.
void Tovrin::InitPixels() {
  if (!ScaleUsable("InitPixels")) return;
  const long long scale = mScale;
  const long long k = Mer::mMerSize;
  std::cout << "InitPixels Start" << std::endl;
  mIntensityMap.Clear();
  mRevIntensityMap.Clear();
  // Consecutive hits of a lookup mostly share a pixel (a repeat's copies fall
  // into a few columns): each run of hits on one pixel is one map update.
  auto bin = [&](const std::vector<HitList>& lists, IntensityMap& map) {
    for (const HitList& list : lists) {
      Coord run{0, 0};
      int n = 0;
      const HitLookup* rowOf = nullptr;
      int y = 0;
      ForEachHit(mSourceIndex, list, 0, [&](const HitLookup& lookup, uint32_t word, bool dropped) {
        if (dropped) return;
        if (&lookup != rowOf) {
          rowOf = &lookup;
          y = static_cast<int>((static_cast<long long>(static_cast<unsigned>(lookup.mQueryPos)) + k) / scale);
        }
        const int x = static_cast<int>((static_cast<long long>(word & 0x7FFFFFFFu) + k) / scale);
        if (n != 0 && x == run.mX && y == run.mY) {
          ++n;
          return;
        }
        if (n != 0) map.Add(run, n);
        run = Coord{y, x};
        n = 1;
      });
      if (n != 0) map.Add(run, n);
    }
  };
  bin(FwdHitsVec, mIntensityMap);
  bin(RevHitsVec, mRevIntensityMap);
  std::cout << "InitPixels END" << std::endl;
  std::cout << "*** mIntensityMap.size=" << mIntensityMap.size()
            << " mRevIntensityMap.size=" << mRevIntensityMap.size() << std::endl;
}

// The maps hold every query together; q is not needed.
int Tovrin::GetIntensity2(int, int x, int y) { return mIntensityMap.Get(Coord{y, x}); }

int Tovrin::GetRevIntensity2(int, int x, int y) { return mRevIntensityMap.Get(Coord{y, x}); }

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
