/*
 * Fills a heavy lookup's summary from a position run's ends and one search when the index offers a
 * run, and otherwise by streaming its locations; Grow rebuilds the summary table's slots at double
 * size.
 */
#include "engine/HeavyKmers.h"

#include <algorithm>

void SummariseHeavy(const SourceMerIndex& index, const HitList& list, const HitLookup& lookup, HeavyKmer& s) {
    // Locations in one read are increasing positions, no two equal: the ends
    // say it all, and a search whether any is echoed.
    const SourceMerIndex::PositionRun run = index.ValuePositionRun(lookup.mKey, lookup.mCount);
    if (run.mCount != 0) {
        const size_t n = run.mCount;
        s.mHits = static_cast<uint32_t>(n);
        s.mFirst = run.Position(0);
        s.mLast = run.Position(n - 1);
        // Strictly increasing positions never repeat, so every hit after the first is kept and the
        // largest of them is the last.
        s.mKeptAfterFirst = static_cast<uint32_t>(n - 1);
        s.mMaxAfterFirst = n > 1 ? static_cast<int>(s.mLast) : -1;
        // Lower bound of kEchoFrom: with positions 100, 400000, 700000 lo ends at 1, and 400000 <=
        // kEchoTo sets mEchoed.
        size_t lo = 0, hi = n;  // the first location at kEchoFrom or later
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            if (run.Position(mid) < uint32_t(kEchoFrom))
                lo = mid + 1;
            else
                hi = mid;
        }
        s.mEchoed = lo < n && run.Position(lo) <= uint32_t(kEchoTo);
        return;
    }
    uint64_t before = uint64_t(1) << 32;  // no location word is 2^32
    ForLookupLocations(index, list, lookup, [&](uint32_t loc) {
        const int pos = static_cast<int>(loc & kLocationPosMask);
        s.mEchoed |= Echoed(pos);
        // mHits counts every location; only a change from the word before counts as kept.
        if (s.mHits++ == 0) {
            s.mFirst = loc;
        } else if (loc != before) {
            ++s.mKeptAfterFirst;
            s.mMaxAfterFirst = std::max(s.mMaxAfterFirst, pos);
        }
        before = loc;
    });
    s.mLast = static_cast<uint32_t>(before);
}

void HeavyKmerTable::Grow() {
    const size_t slots = mSlots.empty() ? 64 : 2 * mSlots.size();
    mSlots.assign(slots, 0);
    mMask = slots - 1;
    mShift = 64;
    // mShift becomes 64 minus log2(slots), 58 for 64 slots, so Slot takes the hash's top bits.
    for (size_t s = slots; s > 1; s >>= 1) --mShift;
    for (size_t i = 0; i < mKmers.size(); ++i) {
        size_t j = Slot(mKmers[i].mKey, mKmers[i].mCount);
        while (mSlots[j] != 0) j = (j + 1) & mMask;
        mSlots[j] = static_cast<uint32_t>(i + 1);
    }
}
