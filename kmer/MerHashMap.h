// The source k-mer index: for every indexed k-mer of the source reads, the
// start positions where it occurs, and the lookups that turn a query k-mer
// into hit records.
#pragma once

#include <climits>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "kmer/Mer.h"
#include "kmer/MerSortedIndex.h"
#include "kmer/Sequence3Bit.h"
#include "text/Globals.h"

class Sequence;

// One source position word: mPos in bits 0..30, mRev in bit 31 (set only in
// the results of a reverse-complement lookup). The read is not recorded.
// The two masks pick the fields out of Word().
const uint32_t kLocationRevBit = 0x80000000u;   // mRev
const uint32_t kLocationPosMask = 0x7FFFFFFFu;  // mPos

struct SingleSourceMerLocation {
    uint32_t mPos : 31;
    uint32_t mRev : 1;

    // The whole 32-bit word, independent of how the compiler lays out bit fields.
    uint32_t Word() const { return uint32_t(mPos) | (uint32_t(mRev) << 31); }
    static SingleSourceMerLocation FromWord(uint32_t w) {
        SingleSourceMerLocation l;
        l.mPos = w & kLocationPosMask;
        l.mRev = w >> 31;
        return l;
    }
    bool operator==(const SingleSourceMerLocation& o) const { return Word() == o.Word(); }
    bool operator!=(const SingleSourceMerLocation& o) const { return Word() != o.Word(); }
};

// The locations of one k-mer, in the order they were added.
template <class L>
using MerLocationVecT = std::vector<L>;

// One hit of a query k-mer.
template <class L>
struct MerSearchResult {
    L mLocation;    // stored location; mRev set for reverse-complement hits
    int mQueryPos;  // query position looked up
    int mCount;     // locations the k-mer had in the index at lookup time (at most INT_MAX)
    int mReserved;  // 0
};

template <class L>
using MerSearchResultVec = std::vector<MerSearchResult<L>>;

// The index. HashF names the k-mer hash of the index's type; the store itself
// spreads keys with a 64-bit mixer of the k-mer value (MerSortedIndex.h). The
// store reads k-mers back from mReads, which must stay as the loads left them.
template <class HashF, class Location>
class MerHashMap {
public:
    MerSortedIndex mMap;                  // k-mer value -> locations, stored order kept
    Sequence3BitVector mReads;            // the loaded reads, packed, in load order
    std::vector<std::string> mReadNames;  // mName of each loaded read
    std::vector<int> mReadSizes;          // mBaseSize of each loaded read
    int mMaxLocations;                    // most locations kept per k-mer; INT_MAX keeps all
    // Set: the index holds real bases only, as the dot-plot engine needs. Stream
    // loads then store every character but A, C, G, T and U (either case) as N,
    // so that no k-mer holding one is indexed, and FindMerLocations and
    // FindRevMerLocations find nothing for a query k-mer holding one. Clear (the
    // default), every character packs by its own bits, N as G in a query k-mer.
    bool mBasesOnly = false;

    explicit MerHashMap(size_t bucketHint = 100);

    // Stream loads: read records first..last (0-based, counted by header lines)
    // with GetNextRead through a line buffer of the load's own (not gseqbuf2, so
    // that indexes on different threads can load at once) and index them, every
    // step-th position (sampled) or the k-mers whose value % mod == rem (thinned).
    // A progress line is written for read 5000, 10000, ... A failed stream
    // counts as an empty one.
    // The index addresses at most 2^32 - 1 bases and single locations in all: a
    // load beyond that throws std::bad_alloc and leaves the index as it was.
    void AddToHashMapSampled(std::istream& in, int first, int last, int step);
    void AddToHashMapThinned(std::istream& in, int first, int last, unsigned long long mod, unsigned long long rem);

    // Index one read: positions 0 .. mBaseSize - k - 1 (the last start is never
    // indexed); k-mers holding a code >= 4 are skipped. step < 1 or mod == 0, or
    // k outside 1..32, index nothing.
    void AddToHashMapSampled(const Sequence3Bit& read, int readIdx, int step);
    void AddToHashMapThinned(const Sequence3Bit& read, int readIdx, unsigned long long mod, unsigned long long rem);

    // Records that mer starts at pos (bit 31 cleared). readIdx is not used.
    void AddLocation(const Mer& mer, int readIdx, int pos);

    // Skips the stream to the header line of read n; buf (bufSize bytes) then
    // holds it, or the last line read, or "" when nothing could be read.
    void ScanToReadNumber(std::istream& in, int n, char* buf, int bufSize = kSeqBuf2Size);

    // Append one hit per stored location of the query k-mer at pos (forward), or
    // of its reverse complement (mRev set); nothing when absent, or when the
    // k-mer does not lie inside the query (the size error is reported), or
    // (mBasesOnly) when it holds a character other than a base letter.
    void FindMerLocations(const Sequence& query, int pos, MerSearchResultVec<Location>& out) const;
    void FindRevMerLocations(const Sequence& query, int pos, MerSearchResultVec<Location>& out) const;

    // Optional hint for a caller walking a query: starts fetching the table slots
    // that FindMerLocations / FindRevMerLocations for pos will read, so that a
    // loop can prefetch a few positions ahead. Has no other effect.
    void PrefetchMer(const Sequence& query, int pos) const;

    // The same lookups by k-mer value, for callers that roll the value along a
    // query: value is what Mer::Value gives (bits above base k-1 clear), already
    // reverse-complemented for a reverse lookup. Appends one hit per stored
    // location, mPos | revBit as the location word, pos as mQueryPos.
    void FindValueLocations(uint64_t value, int pos, uint32_t revBit, MerSearchResultVec<Location>& out) const;
    // The number of stored locations of value (0 when absent), and f(position
    // word) for the first n of them in stored order: the same as
    // FindValueLocations gives, without hit records. n must not exceed what
    // CountValueLocations(value) gave (at any time before: the index only
    // grows); ForValueLocations then mostly skips reading the k-mer back.
    size_t CountValueLocations(uint64_t value) const;
    template <class F>
    void ForValueLocations(uint64_t value, size_t n, F&& f) const {
        if (n == 0) return;
        // Without added locations, a value with locations has sorted ones.
        uint32_t added = 0;
        const uint32_t* more = mMap.mAdded.Size() ? mMap.mAdded.Find(value, added) : nullptr;
        const MerSortedIndex::Group g = mMap.Find(value, mReads.mSeqs.data(), added == 0);
        mMap.ForEach(g, n, f);
        for (uint32_t j = 0; j < added && j + g.mCount < n; ++j) f(more[j]);
    }
    // CountValueLocations(value), and when that is at most few, f(position
    // word) for every location as ForValueLocations gives them: one search.
    template <class F>
    size_t CountValueLocations(uint64_t value, size_t few, F&& f) const {
        uint32_t added = 0;
        const uint32_t* more = mMap.mAdded.Size() ? mMap.mAdded.Find(value, added) : nullptr;
        const MerSortedIndex::Group g = mMap.Find(value, mReads.mSeqs.data());
        const size_t count = size_t(g.mCount) + added;
        if (count == 0 || count > few) return count;
        mMap.ForEach(g, count, f);
        for (uint32_t j = 0; j < added; ++j) f(more[j]);
        return count;
    }
    // The first n locations of value (n as for ForValueLocations) when they all
    // lie in one loaded read, so that they are positions in increasing order:
    // position j is MerSortedIndex::OffsetAt(mOffsets, j) - mBase. mCount is 0
    // when they do not (several reads, or locations added one at a time).
    struct PositionRun {
        const uint16_t* mOffsets;
        size_t mCount;
        uint32_t mBase;
        uint32_t Position(size_t j) const { return MerSortedIndex::OffsetAt(mOffsets, j) - mBase; }
    };
    PositionRun ValuePositionRun(uint64_t value, size_t n) const {
        uint32_t added = 0;
        if (mMap.mAdded.Size()) mMap.mAdded.Find(value, added);
        const MerSortedIndex::Group g = mMap.Find(value, mReads.mSeqs.data(), added == 0);
        uint32_t base = 0;
        if (!mMap.OneReadBase(g, n, base)) return PositionRun{nullptr, 0, 0};
        return PositionRun{g.mOffsets, n, base};
    }
    // Starts fetching what FindValueLocations(value, ...) will read: first the
    // slot that locates value's locations, then (once that slot has arrived,
    // a few lookups later) the locations themselves.
    void PrefetchValue(uint64_t value) const { mMap.Prefetch(value); }
    void PrefetchValueLocations(uint64_t value) const { mMap.PrefetchEntries(value); }

    // The stored locations of mer (empty when absent).
    MerLocationVecT<Location> GetLocations(const Mer& mer) const;

    // Bytes held by the index: entries, directory, added table and packed reads.
    size_t MemoryBytes() const;

private:
    // Reads the records, then indexes them all in one build of mMap.
    void StreamLoad(std::istream& in, int first, int last, const MerSortedIndex::Select& select);
    // Positions a read would add (an upper bound on its new k-mers), and the indexing itself.
    static size_t CountSampled(const Sequence3Bit& read, int step);
    static size_t CountThinned(const Sequence3Bit& read, unsigned long long mod, unsigned long long rem);
    void IndexSampled(const Sequence3Bit& read, int step);
    void IndexThinned(const Sequence3Bit& read, unsigned long long mod, unsigned long long rem);
};

using SourceMerIndex = MerHashMap<MerHashF, SingleSourceMerLocation>;
extern template class MerHashMap<MerHashF, SingleSourceMerLocation>;
