// Source index stream loads (sampled and thinned) with k, step, modulus and the
// record range from the front of the input, then forward and reverse lookups of
// the query made from the same text, positions at and past both ends included,
// the same in an index squeezed to share buckets and fingerprints; with a bit of
// the mode, both are the engine's index, which holds base letters only.
#include <algorithm>
#include <cstring>
#include <sstream>

#include "fuzz/FuzzSupport.h"
#include "kmer/Mer.h"
#include "kmer/MerHashMap.h"
#include "sequence/Sequence.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SilenceStdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input{data, size};
    const uint8_t mode = input.Byte();
    Mer::mMerSize = input.Byte() % 34;                        // 0 and 33 are outside 1..32
    const int first = static_cast<int8_t>(input.Byte()) % 4;  // -3..3
    const int last = static_cast<int8_t>(input.Byte()) % 4;
    const int step = static_cast<int8_t>(input.Byte());  // -128..127
    const unsigned long long mod = input.Byte();
    const unsigned long long rem = input.Byte();
    const std::string text = input.Rest();

    // The same load into an index whose k-mers share one or two buckets and
    // fingerprints of at most one bit: only reading the k-mers back tells
    // them apart, and its hits must be the same.
    SourceMerIndex index, squeezed;
    squeezed.mMap.mFingerprintBits = (mode >> 1) & 1;
    squeezed.mMap.mMaxBits = 1 + ((mode >> 2) & 1);
    for (SourceMerIndex* x : {&index, &squeezed}) {
        x->mBasesOnly = (mode >> 3) & 1;  // the engine's index: base letters only
        std::istringstream in(text);
        if (mode & 1)
            x->AddToHashMapThinned(in, first, last, mod, rem);
        else
            x->AddToHashMapSampled(in, first, last, step);
    }

    long long total = 0;
    for (const Sequence3Bit& r : index.mReads.mSeqs) total += r.mBaseSize;
    FUZZ_CHECK(total <= static_cast<long long>(text.size()));

    Sequence query;
    query.mBases.assign(text.begin(), text.end());
    MerSearchResultVec<SingleSourceMerLocation> hits, same;
    const int n = static_cast<int>(std::min<size_t>(text.size(), 300));
    for (int pos = -2; pos <= n + 1; ++pos) {
        index.PrefetchMer(query, pos);
        index.FindMerLocations(query, pos, hits);
        index.FindRevMerLocations(query, pos, hits);
        squeezed.FindMerLocations(query, pos, same);
        squeezed.FindRevMerLocations(query, pos, same);
    }
    for (const auto& h : hits) FUZZ_CHECK(h.mLocation.mPos < total);
    if (index.mBasesOnly) {
        // Every hit's query k-mer holds base letters only.
        for (const auto& h : hits)
            for (int i = 0; i < Mer::mMerSize; ++i)
                FUZZ_CHECK(std::strchr("AaCcGgTtUu", query.mBases[size_t(h.mQueryPos + i)]) != nullptr &&
                           query.mBases[size_t(h.mQueryPos + i)] != 0);
    }
    FUZZ_CHECK(same.size() == hits.size());
    for (size_t i = 0; i < hits.size(); ++i) {
        FUZZ_CHECK(same[i].mLocation.Word() == hits[i].mLocation.Word());
        FUZZ_CHECK(same[i].mQueryPos == hits[i].mQueryPos && same[i].mCount == hits[i].mCount);
    }
    Mer::mMerSize = 32;
    return 0;
}
