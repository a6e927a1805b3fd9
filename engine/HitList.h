#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kmer/Mer.h"
#include "kmer/MerHashMap.h"

// One productive lookup at mQueryPos: mCount is the number of source locations
// its k-mer had then (the reverse complement's, on the reverse strand), and its
// hits are the first mCount stored locations of that k-mer, which later source
// loads leave as they are. mKey is the k-mer's value; a lookup of at most
// kInlineLocations locations holds the locations themselves instead (first in
// bits 0-31, second in bits 32-63), so that most lookups of a sequence without
// repeats never go back to the index.
struct HitLookup {
    uint64_t mKey;
    int mQueryPos;
    uint32_t mCount;
};

const uint32_t kInlineLocations = 2;

// The hits of one query on one strand, held per lookup so that memory follows
// the lookups, not the hits (a repeat's k-mer can have thousands of copies).
// The hits are every lookup's locations in turn, without each hit whose
// location word equals that of the hit just before it (across lookups too).
// Compare keeps the summary fields; ForEachHit re-expands the hits, the same
// hits as a list of one record per hit would hold (see docs/compatibility.md).
class HitList {
public:
    std::vector<HitLookup> mLookups;
    uint32_t mRevBit = 0;   // kLocationRevBit on the reverse strand: set in every hit's location word
    int mMerSize = 0;       // k of every lookup; 0 once a list holds lookups of two lengths
    size_t mHitCount = 0;   // hits kept
    int mMaxSourcePos = 0;  // largest source position of a kept hit, 0 without hits
    int mMaxQueryPos = 0;   // largest query position of a kept hit, 0 without hits

    size_t size() const { return mHitCount; }
    bool empty() const { return mHitCount == 0; }
};

// Lookups whose index reads are requested before they are expanded.
const size_t kHitLookupsAhead = 16;

// Calls f(lookup) for the lookups from `from` on, in list order, with the
// index reads of later lookups requested a few lookups ahead.
template <class F>
void ForEachLookup(const SourceMerIndex& index, const HitList& list, size_t from, F&& f) {
    const HitLookup* lookups = list.mLookups.data();
    const size_t n = list.mLookups.size();
    for (size_t i = from; i < n; ++i) {
        if (i + kHitLookupsAhead < n && lookups[i + kHitLookupsAhead].mCount > kInlineLocations)
            index.PrefetchValue(lookups[i + kHitLookupsAhead].mKey);
        if (i + kHitLookupsAhead / 2 < n && lookups[i + kHitLookupsAhead / 2].mCount > kInlineLocations)
            index.PrefetchValueLocations(lookups[i + kHitLookupsAhead / 2].mKey);
        f(lookups[i]);
    }
}

// Calls f(location) for the locations of one lookup of list, in stored order:
// position words without the strand bit, one sequential read. When k has
// changed since the lookups (outside the engine's contract) the lookup is cut
// to what the index still finds, so nothing past it is read.
template <class F>
void ForLookupLocations(const SourceMerIndex& index, const HitList& list, const HitLookup& lookup, F&& f) {
    if (lookup.mCount <= kInlineLocations) {
        f(static_cast<uint32_t>(lookup.mKey));
        if (lookup.mCount == 2) f(static_cast<uint32_t>(lookup.mKey >> 32));
        return;
    }
    size_t count = lookup.mCount;
    if (list.mMerSize != Mer::mMerSize) count = std::min(count, index.CountValueLocations(lookup.mKey));
    index.ForValueLocations(lookup.mKey, count, f);
}

// Calls f(lookup, word, dropped) for every hit of the lookups from `from` on,
// in list order: word is the hit's location word (position, strand bit), and
// dropped tells that it equals the word of the hit just before it (the first
// hit visited has none before it).
template <class F>
void ForEachHit(const SourceMerIndex& index, const HitList& list, size_t from, F&& f) {
    const uint32_t revBit = list.mRevBit;
    // No location word is 2^32: the first hit visited has no equal before it.
    // (64 bits also keep the compiler from assuming that the caller's int
    // stores may change it.)
    uint64_t prev = uint64_t(1) << 32;
    ForEachLookup(index, list, from, [&](const HitLookup& lookup) {
        ForLookupLocations(index, list, lookup, [&](uint32_t loc) {
            const uint32_t word = loc | revBit;
            f(lookup, word, word == prev);
            prev = word;
        });
    });
}

// The kept hits of a list as hit records, in list order: mLocation, mQueryPos,
// mCount as the lookup recorded it (at most INT_MAX), the fourth field 0. For tests and tools;
// the engine's own passes use ForEachHit.
MerSearchResultVec<SingleSourceMerLocation> ExpandHits(const SourceMerIndex& index, const HitList& list);
