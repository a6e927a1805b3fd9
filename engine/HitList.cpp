/*
 * Expands a list into one record per kept hit through ForEachHit.
 */
#include "engine/HitList.h"

#include <climits>

MerSearchResultVec<SingleSourceMerLocation> ExpandHits(const SourceMerIndex& index, const HitList& list) {
    MerSearchResultVec<SingleSourceMerLocation> hits;
    hits.reserve(list.mHitCount);
    ForEachHit(index, list, 0, [&](const HitLookup& lookup, uint32_t word, bool dropped) {
        // Dropped hits are skipped, so the vector holds mHitCount records, as reserved.
        if (dropped) return;
        // Counts past INT_MAX are clamped to fit the record's int field.
        const int count = lookup.mCount > uint32_t(INT_MAX) ? INT_MAX : static_cast<int>(lookup.mCount);
        hits.push_back(MerSearchResult<SingleSourceMerLocation>{SingleSourceMerLocation::FromWord(word),
                                                                lookup.mQueryPos, count, 0});
    });
    return hits;
}
