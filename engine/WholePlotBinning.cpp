#include "engine/WholePlotBinning.h"

#include <algorithm>

#include "engine/FastDivide.h"
#include "engine/HeavyKmers.h"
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
// Most cells of the dense grid the summarised lookups are multiplied out in
// (16 MiB of 64-bit counts); a taller plot is done in bands of rows.
const size_t kDenseCells = size_t(1) << 21;

// The lookups of one summarised k-mer in one row: how many, and how many of
// them drop their first hit (equal to the hit before the lookup).
struct HeavyCell {
    uint32_t mKmer;
    int mRow;
    uint32_t mLookups;
    uint32_t mFirstDropped;
};

// The hits of one summarised k-mer on their own as runs of one column (column
// << 32 | hits), in stored order: each location's column, without a location
// equal to the one before it. Locations in one read are increasing positions,
// so each column's run is found by a galloping search for the next column's
// first position: a k-mer of a hundred thousand copies over a few hundred
// columns costs a few thousand reads.
void ColumnRuns(const SourceMerIndex& index, const HeavyKmer& h, const FastDivide& perPixel, uint32_t scale, uint32_t k,
                std::vector<uint64_t>& runs) {
    runs.clear();
    const SourceMerIndex::PositionRun run = index.ValuePositionRun(h.mKey, h.mCount);
    if (run.mCount == 0) {
        uint64_t before = uint64_t(1) << 32;
        index.ForValueLocations(h.mKey, h.mCount, [&](uint32_t loc) {
            const bool dropped = loc == before;
            before = loc;
            if (dropped) return;
            const uint64_t x = perPixel((loc & kLocationPosMask) + k);
            if (!runs.empty() && (runs.back() >> 32) == x)
                ++runs.back();
            else
                runs.push_back((x << 32) | 1u);
        });
        return;
    }
    const size_t n = run.mCount;
    for (size_t j = 0; j < n;) {
        const uint64_t x = perPixel(run.Position(j) + k);
        // The next column starts at this position.
        const uint64_t next = (x + 1) * scale - k;
        size_t lo = j, step = 1, hi = j + 1;  // Position(lo) < next
        while (hi < n && run.Position(hi) < next) {
            lo = hi;
            step *= 2;
            hi = j + step;
        }
        hi = std::min(hi, n);
        while (hi - lo > 1) {  // Position(lo) < next <= Position(hi), or hi == n
            const size_t mid = lo + (hi - lo) / 2;
            if (run.Position(mid) < next)
                lo = mid;
            else
                hi = mid;
        }
        runs.push_back((x << 32) | uint64_t(hi - j));
        j = hi;
    }
}

// Multiplies the summarised lookups out: for each k-mer, the columns of its
// hits taken on their own (each location's column, without a location equal
// to the one before it) times its lookups in each row, less one hit at its
// first location's column for each lookup that drops it. Counts are exact in
// 64 bits until they go to the map, which saturates them.
void BinHeavy(const SourceMerIndex& index, const HeavyKmerTable& table, std::vector<HeavyCell>& cells,
              const FastDivide& perPixel, uint32_t scale, uint32_t k, size_t width, IntensityMap& map) {
    if (cells.empty()) return;
    const size_t bandRows = std::max<size_t>(1, kDenseCells / width);
    std::sort(cells.begin(), cells.end(), [bandRows](const HeavyCell& a, const HeavyCell& b) {
        const size_t ba = size_t(a.mRow) / bandRows, bb = size_t(b.mRow) / bandRows;
        return ba != bb ? ba < bb : a.mKmer < b.mKmer;
    });
    std::vector<uint64_t> grid;
    std::vector<uint32_t> touched;
    std::vector<uint64_t> runs;  // column << 32 | hits
    for (size_t i = 0; i < cells.size();) {
        const size_t band = size_t(cells[i].mRow) / bandRows;
        const size_t y0 = band * bandRows;
        size_t bandEnd = i;
        int lastRow = cells[i].mRow;
        while (bandEnd < cells.size() && size_t(cells[bandEnd].mRow) / bandRows == band) {
            lastRow = std::max(lastRow, cells[bandEnd].mRow);
            ++bandEnd;
        }
        const size_t rows = size_t(lastRow) - y0 + 1;
        if (grid.size() < rows * width) grid.resize(rows * width, 0);
        for (size_t j = i; j < bandEnd;) {
            const HeavyKmer& h = table.mKmers[cells[j].mKmer];
            ColumnRuns(index, h, perPixel, scale, k, runs);
            size_t e = j;
            while (e < bandEnd && cells[e].mKmer == cells[j].mKmer) ++e;
            for (; j < e; ++j) {
                const HeavyCell& c = cells[j];
                const size_t rowStart = (size_t(c.mRow) - y0) * width;
                uint64_t* row = grid.data() + rowStart;
                // The first run holds the first hit, which mFirstDropped of the lookups drop.
                uint64_t less = c.mFirstDropped;
                for (const uint64_t r : runs) {
                    const size_t x = size_t(r >> 32);
                    const uint64_t n = uint64_t(c.mLookups) * uint32_t(r) - less;
                    less = 0;
                    if (n == 0) continue;
                    if (x >= width) {  // not while k is what the lookups were made with
                        map.Add(Coord{c.mRow, static_cast<int>(x)}, n);
                        continue;
                    }
                    if (row[x] == 0) touched.push_back(uint32_t(rowStart + x));
                    row[x] += n;
                }
            }
            j = e;
        }
        for (const uint32_t t : touched) {
            map.Add(Coord{static_cast<int>(y0 + t / width), static_cast<int>(t % width)}, grid[t]);
            grid[t] = 0;
        }
        touched.clear();
        i = bandEnd;
    }
}

}  // namespace

void BinWholePlot(const SourceMerIndex& index, const std::vector<HitList>& lists, uint32_t scale, uint32_t k,
                  size_t cols, uint32_t heavyFrom, IntensityMap& map) {
    const FastDivide perPixel(scale);
    RowCounts row(map, std::min(cols, kMaxRowColumns));
    // Summarised lookups need a dense row of every column.
    if (cols > kMaxRowColumns) heavyFrom = UINT32_MAX;
    HeavyKmerTable heavy;
    std::vector<HeavyCell> cells;
    for (const HitList& list : lists) {
        const uint32_t revBit = list.mRevBit;
        // The word of the hit before, kept or dropped; none before the first.
        uint64_t prev = uint64_t(1) << 32;
        ForEachLookupSummarised(index, list, 0, heavyFrom, heavy, [&](const HitLookup& lookup) {
            const int y = static_cast<int>(perPixel(static_cast<uint32_t>(lookup.mQueryPos) + k));
            if (IsHeavy(list, lookup, heavyFrom)) {
                const uint32_t id = heavy.Get(lookup.mKey, lookup.mCount,
                                              [&](HeavyKmer& made) { SummariseHeavy(index, list, lookup, made); });
                HeavyKmer& h = heavy.mKmers[id];
                if (h.mHits == 0) return;  // no location found: nothing binned
                const bool firstDropped = (h.mFirst | revBit) == prev;
                prev = h.mLast | revBit;
                if (h.mRow == y) {
                    HeavyCell& c = cells[h.mCell];
                    ++c.mLookups;
                    c.mFirstDropped += firstDropped;
                    return;
                }
                h.mRow = y;
                h.mCell = static_cast<uint32_t>(cells.size());
                cells.push_back(HeavyCell{id, y, 1, firstDropped ? 1u : 0u});
                return;
            }
            // The current run: kept hits of this lookup in one column. 64-bit,
            // so that the compiler keeps it in registers across the int stores
            // of RowCounts.
            uint64_t runX = 0, run = 0;
            ForLookupLocations(index, list, lookup, [&](uint32_t loc) {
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
        });
    }
    row.Flush();
    BinHeavy(index, heavy, cells, perPixel, scale, k, std::min(cols, kMaxRowColumns), map);
}
