#include "engine/Tovrin.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <vector>

#include "engine/FastDivide.h"
#include "engine/LookupMemo.h"
#include "engine/PixelCount.h"

namespace {

// The counts of one plot row, gathered in a dense column array and added to
// the map when the row changes: the lookups of a list come in query order,
// so a row's hits arrive together and each of its pixels costs one map
// update. Columns past the array (none while k is what the lookups were made
// with) go to the map directly. The row's counts saturate as the map's do.
class RowCounts {
public:
    RowCounts(IntensityMap& map, size_t cols) : mMap(map), mCounts(cols, 0) {}
    ~RowCounts() { Flush(); }
    // Adds n hits at column x of row y.
    void Add(int y, uint32_t x, uint64_t n) {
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
        mCounts[x] = AddPixelCount(mCounts[x], n);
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

// A lookup's hits as runs of one column, for the lookups of the same k-mer
// and count: values mFrom .. mFrom + mRuns - 1 of the pass's run array, the
// first and last locations for the hits around it.
struct ColumnRuns {
    size_t mFrom = 0;
    uint32_t mRuns = 0;
    uint32_t mFirst = 0;
    uint32_t mLast = 0;
};
// mRuns of a lookup whose hits spread over too many columns to be worth keeping.
const uint32_t kNotMemoised = UINT32_MAX;
const uint32_t kMinHitsPerRun = 4;
const int kMemoSlotBits = 16;
// Runs kept at most (32 MiB); past that the memo starts afresh.
const size_t kMaxMemoRuns = size_t(1) << 22;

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
        // The column runs of lookups of many locations (x in the high half of
        // each value, hits in the low), kept for the lookups of the same k-mer.
        LookupMemo<ColumnRuns> memo(kMemoSlotBits);
        std::vector<uint64_t> runs;
        for (const HitList& list : lists) {
            const bool sameK = list.mMerSize == Mer::mMerSize;
            const uint32_t revBit = list.mRevBit;
            // The word of the hit before, kept or dropped; none before the first.
            uint64_t prev = uint64_t(1) << 32;
            ForEachLookup(mSourceIndex, list, 0, [&](const HitLookup& lookup) {
                const int y = static_cast<int>(perPixel(static_cast<uint32_t>(lookup.mQueryPos) + k));
                const ColumnRuns* memoised = nullptr;
                if (sameK && lookup.mCount >= kMemoMinLocations) memoised = memo.Find(lookup.mKey, lookup.mCount);
                if (!sameK || lookup.mCount < kMemoMinLocations || (memoised && memoised->mRuns == kNotMemoised)) {
                    // The current run: kept hits of this lookup in one column. 64-bit,
                    // so that the compiler keeps it in registers across the int stores
                    // of RowCounts.
                    uint64_t runX = 0, run = 0;
                    ForLookupLocations(mSourceIndex, list, lookup, [&](uint32_t loc) {
                        const uint32_t word = loc | revBit;
                        const bool dropped = word == prev;
                        prev = word;
                        if (dropped) return;
                        const uint64_t x = perPixel((word & kLocationPosMask) + k);
                        if (run != 0 && x == runX) {
                            ++run;
                            return;
                        }
                        if (run != 0) row.Add(y, static_cast<uint32_t>(runX), run);
                        runX = x;
                        run = 1;
                    });
                    if (run != 0) row.Add(y, static_cast<uint32_t>(runX), run);
                    return;
                }
                ColumnRuns fresh;
                if (!memoised) {
                    // The lookup's runs on its own: the first hit counted, the others
                    // dropped when equal to the one before them.
                    if (runs.size() > kMaxMemoRuns) {
                        memo.Clear();
                        runs.clear();
                    }
                    fresh.mFrom = runs.size();
                    uint64_t before = uint64_t(1) << 32;
                    ForLookupLocations(mSourceIndex, list, lookup, [&](uint32_t loc) {
                        if (before == (uint64_t(1) << 32)) fresh.mFirst = loc;
                        const bool dropped = loc == before;
                        before = loc;
                        if (dropped) return;
                        const uint64_t x = perPixel((loc & kLocationPosMask) + k);
                        if (runs.size() > fresh.mFrom && (runs.back() >> 32) == x)
                            ++runs.back();
                        else
                            runs.push_back((x << 32) | 1u);
                    });
                    fresh.mLast = static_cast<uint32_t>(before);
                    fresh.mRuns = static_cast<uint32_t>(runs.size() - fresh.mFrom);
                    if (fresh.mRuns == 0) return;  // no location found: nothing binned, nothing kept
                    memoised = &fresh;
                }
                const uint64_t* r = runs.data() + memoised->mFrom;
                for (uint32_t j = 0; j < memoised->mRuns; ++j) {
                    uint32_t n = static_cast<uint32_t>(r[j]);
                    if (j == 0 && (memoised->mFirst | revBit) == prev) --n;  // the first hit repeats the one before
                    row.Add(y, static_cast<uint32_t>(r[j] >> 32), n);
                }
                prev = memoised->mLast | revBit;
                if (memoised != &fresh) return;
                // Worth keeping when the hits fall in few columns (a satellite's
                // thousands of copies in a dozen); otherwise the lookup is marked to
                // be expanded straight away next time.
                if (uint64_t(fresh.mRuns) * kMinHitsPerRun <= lookup.mCount) {
                    memo.Store(lookup.mKey, lookup.mCount, fresh);
                } else {
                    runs.resize(fresh.mFrom);
                    fresh.mRuns = kNotMemoised;
                    memo.Store(lookup.mKey, lookup.mCount, fresh);
                }
            });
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
