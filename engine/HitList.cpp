#include "engine/HitList.h"

MerSearchResultVec<SingleSourceMerLocation> ExpandHits(const SourceMerIndex& index, const HitList& list) {
    MerSearchResultVec<SingleSourceMerLocation> hits;
    hits.reserve(list.mHitCount);
    ForEachHit(index, list, 0, [&](const HitLookup& lookup, uint32_t word, bool dropped) {
        if (dropped) return;
        hits.push_back(MerSearchResult<SingleSourceMerLocation>{SingleSourceMerLocation::FromWord(word),
                                                                lookup.mQueryPos, static_cast<int>(lookup.mCount), 0});
    });
    return hits;
}
