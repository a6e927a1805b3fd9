// Lookups of many locations, summarised once per k-mer instead of expanded
// hit by hit. A repeat's k-mer is looked up at each of its copies in the
// query, and every such lookup has the same hits: the first mCount stored
// locations of that k-mer, which later source loads leave as they are. So a
// pass over a list reads those locations once per (k-mer, count) and keeps
// what it needs of them here; the lookups that follow cost a table probe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/HitList.h"

// What a pass needs of one (k-mer, count)'s hits taken on their own.
struct HeavyKmer {
    uint64_t mKey = 0;
    uint32_t mCount = 0;
    uint32_t mHits = 0;   // locations read
    uint32_t mFirst = 0;  // first and last location (position words, strand bit clear)
    uint32_t mLast = 0;
    uint32_t mKeptAfterFirst = 0;  // hits after the first that differ from the hit before them
    int mMaxAfterFirst = -1;       // largest position among those, -1 without any
    bool mEchoed = false;          // a location lies where Compare echoes forward hits
    // For the pass's own use: the binning's last row, and its cell there.
    int mRow = -1;
    uint32_t mCell = 0;
};

// Lookups of at least this many locations are summarised by default: below,
// expanding them costs about what a summary saves. Never below
// kInlineLocations + 1, whose lookups hold their locations, not their k-mer.
const uint32_t kHeavyMinLocations = 32;

// A lookup is summarised when it has at least `from` locations (from >
// kInlineLocations) and was made with the k-mer length of today.
inline bool IsHeavy(const HitList& list, const HitLookup& lookup, uint32_t from) {
    return lookup.mCount >= from && lookup.mCount > kInlineLocations && list.mMerSize == Mer::mMerSize;
}

// The source positions whose forward hits Compare echoes ("Compare bugSourceIdx").
const int kEchoFrom = 350001;
const int kEchoTo = 599999;
inline bool Echoed(int pos) { return pos >= kEchoFrom && pos <= kEchoTo; }

// Reads the locations of a heavy lookup once into its summary (mKey and
// mCount are the lookup's).
void SummariseHeavy(const SourceMerIndex& index, const HitList& list, const HitLookup& lookup, HeavyKmer& s);

// (k-mer, count) -> HeavyKmer, open addressing over dense entries whose
// indexes stay valid while the table grows.
class HeavyKmerTable {
public:
    std::vector<HeavyKmer> mKmers;

    // The index of (key, count)'s entry; when absent, a new entry with mKey and
    // mCount set is given to make first.
    template <class Make>
    uint32_t Get(uint64_t key, uint32_t count, Make&& make) {
        if (2 * (mKmers.size() + 1) > mSlots.size()) Grow();
        size_t j = Slot(key, count);
        for (;; j = (j + 1) & mMask) {
            const uint32_t id = mSlots[j];
            if (id == 0) break;
            const HeavyKmer& h = mKmers[id - 1];
            if (h.mKey == key && h.mCount == count) return id - 1;
        }
        const uint32_t id = static_cast<uint32_t>(mKmers.size());
        mKmers.emplace_back();
        mKmers.back().mKey = key;
        mKmers.back().mCount = count;
        make(mKmers.back());
        mSlots[j] = id + 1;
        return id;
    }
    // Starts loading the slot where (key, count) is looked for (its entry is
    // read after it).
    void Prefetch(uint64_t key, uint32_t count) const {
        if (!mSlots.empty()) PrefetchLine(mSlots.data() + Slot(key, count));
    }
    size_t size() const { return mKmers.size(); }

private:
    size_t Slot(uint64_t key, uint32_t count) const {
        return size_t(((key ^ (uint64_t(count) << 40)) * 0x9E3779B97F4A7C15ull) >> mShift);
    }
    void Grow();

    std::vector<uint32_t> mSlots;  // entry index + 1, 0 for a free slot
    size_t mMask = 0;
    unsigned mShift = 64;
};

// ForEachLookup for a pass that summarises the lookups of at least heavyFrom
// locations in table: their table slots are requested ahead instead of the
// index reads, which only their first lookup needs.
template <class F>
void ForEachLookupSummarised(const SourceMerIndex& index, const HitList& list, size_t from, uint32_t heavyFrom,
                             const HeavyKmerTable& table, F&& f) {
    const HitLookup* lookups = list.mLookups.data();
    const size_t n = list.mLookups.size();
    for (size_t i = from; i < n; ++i) {
        if (i + kHitLookupsAhead < n) {
            const HitLookup& ahead = lookups[i + kHitLookupsAhead];
            if (IsHeavy(list, ahead, heavyFrom))
                table.Prefetch(ahead.mKey, ahead.mCount);
            else if (ahead.mCount > kInlineLocations)
                index.PrefetchValue(ahead.mKey);
        }
        if (i + kHitLookupsAhead / 2 < n) {
            const HitLookup& ahead = lookups[i + kHitLookupsAhead / 2];
            if (ahead.mCount > kInlineLocations && !IsHeavy(list, ahead, heavyFrom))
                index.PrefetchValueLocations(ahead.mKey);
        }
        f(lookups[i]);
    }
}
