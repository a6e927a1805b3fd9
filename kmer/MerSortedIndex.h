// The source index's store: 64-bit k-mer value -> locations in stored order,
// in 6 bytes a location plus a directory of 0.5 to 1 byte a location.
//
// A location is one 32-bit offset into an address space that every loaded read
// enters in load order, each taking the offsets of its bases; locations added
// one at a time take offsets of their own once merged, and keep their k-mer and
// position in mExplicit. So an offset names the read, the position and, through
// the packed read, the k-mer: the store keeps no k-mer per location. With each
// offset goes a 16-bit tag: a fingerprint of the mixed k-mer (its low
// mFingerprintBits bits) shifted up by one, and in bit 0 a mark on the first
// location of each k-mer. Buckets (the top mBits bits of the mixed k-mer) hold
// 4 to 8 locations on average, grouped by k-mer (groups in increasing
// fingerprint in buckets of more than 32), each group's offsets increasing,
// which is stored order: load order, then read order, then position. A group
// of kLongGroup locations or more starts with a header of two locations, a
// first tag with the offset kGroupHeader and then its length as the offset,
// so that a lookup finds its end without going over its tags. A bucket
// of m locations is one block of 3m 16-bit words, its m tags then its m
// offsets (two words each, low first), so that a lookup mostly reads one cache
// line. A lookup compares the k-mer with the packed read at the first offset
// of each group whose fingerprint matches, so a hit is never a fingerprint's
// accident.
//
// A stream load rebuilds the whole store by counting sorts: the locations are
// counted per partition of buckets, scattered to their partitions as 8-byte
// records (offset, fingerprint, bucket within the partition), and each
// partition is then sorted by bucket, and by fingerprint where needed, through
// one partition-sized buffer and laid out as blocks in the front of the same
// buffer, which then gives back its tail. Only groups that share a fingerprint
// within a bucket, i.e. mostly the repeated k-mers, have their k-mers read back
// to tell them apart. Locations added outside stream loads go to a small hash
// table (mAdded) and come after the sorted ones; the next stream load merges
// them in.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kmer/MerLocationTable.h"
#include "kmer/Prefetch.h"
#include "kmer/MixMerValue.h"
#include "kmer/WordArray.h"

class Sequence3Bit;

class MerSortedIndex {
public:
    // Which positions of a read a stream load indexes: every mStep-th (sampled)
    // or those whose k-mer value % mMod == mRem (thinned).
    struct Select {
        bool mThinned;
        int mStep;
        unsigned long long mMod;
        unsigned long long mRem;
    };

    // A stretch of the offset space: the bases of read mRead, or (mRead ==
    // kExplicit) the merged single locations from mExplicit[mFirst] on.
    struct Segment {
        uint32_t mStart;
        uint32_t mRead;
        uint32_t mFirst;
    };
    static constexpr uint32_t kExplicit = 0xFFFFFFFFu;
    // Groups of this many locations or more have a header; its first offset is
    // kGroupHeader, which no location has (offsets stay below 2^32 - 1).
    static constexpr size_t kLongGroup = 32;
    static constexpr uint32_t kGroupHeader = 0xFFFFFFFFu;

    // A location added one at a time: its k-mer and its position word.
    struct Explicit {
        uint64_t mKey;
        uint32_t mLoc;
    };

    // The sorted locations of one k-mer: mCount offsets from mOffsets on, the
    // first in segment mSegment.
    struct Group {
        const uint16_t* mOffsets;
        uint32_t mCount;
        uint32_t mSegment;
    };

    WordArray mBlocks;                 // the buckets' blocks, 3 words a location
    std::vector<uint32_t> mDirectory;  // bucket b holds locations mDirectory[b] .. mDirectory[b+1] - 1
    std::vector<Segment> mSegments;    // increasing mStart
    std::vector<Explicit> mExplicit;
    uint64_t mNextOffset = 0;     // first offset not yet given out
    int mBits = 0;                // log2 of the bucket count; 0 before the first build
    size_t mSortedDistinct = 0;   // distinct keys of mBlocks
    size_t mHeaderLocations = 0;  // the groups' headers in mBlocks, two a long group
    MerLocationTable mAdded;      // locations added since the last build
    size_t mAddedOnly = 0;        // keys of mAdded absent from mBlocks
    // Narrower fingerprints and fewer buckets make k-mers share them: for tests.
    // Both take effect at the next build.
    int mFingerprintBits = 15;      // 0..15
    int mMaxBits = 29;              // most bucket bits a build may choose, 1..29
    uint32_t mFingerprintMask = 0;  // of the last build

    explicit MerSortedIndex(size_t bucketHint = 100);

    // Buckets of the sorted store once built, else of the added table.
    size_t BucketCount() const;
    size_t Size() const { return mSortedDistinct + mAddedOnly; }  // distinct keys
    float LoadFactor() const { return float(Size()) / float(BucketCount()); }
    size_t NumLocations() const { return SortedLocations() + mAdded.NumLocations(); }
    size_t SortedLocations() const { return mBlocks.size() / 3 - mHeaderLocations; }

    // Room for `distinct` keys added outside stream loads.
    void Reserve(size_t distinct) { mAdded.Reserve(mAdded.Size() + distinct); }

    // Appends loc (bit 31 cleared) to key's locations when they number fewer than
    // maxLocations (signed comparison); a new key always takes its first location.
    // reads are the reads the store was built from (all of them, from the first).
    void Add(uint64_t key, uint32_t loc, int maxLocations, const Sequence3Bit* reads);

    // Starts loading key's directory slot (and its added-table slot if any).
    void Prefetch(uint64_t key) const {
        if (mBits) PrefetchLine(mDirectory.data() + Bucket(key));
        if (mAdded.Size()) mAdded.Prefetch(key);
    }
    // Starts loading key's bucket; its directory slot should be loaded.
    void PrefetchEntries(uint64_t key) const {
        if (!mBits) return;
        const uint32_t* d = mDirectory.data() + Bucket(key);
        const uint16_t* block = mBlocks.data() + 3 * size_t(d[0]);
        PrefetchLine(block);
        if (d[1] > d[0]) PrefetchLine(block + 3 * size_t(d[1] - d[0]) - 1);
    }

    // key's sorted locations (mCount 0 when it has none), checked against the
    // reads (k = Mer::mMerSize). A caller that knows key to have sorted
    // locations says present: the check is then skipped when only one k-mer
    // of the bucket has key's fingerprint.
    Group Find(uint64_t key, const Sequence3Bit* reads, bool present = false) const;

    // Calls f(position word) for the first n locations of g, in stored order.
    template <class F>
    void ForEach(const Group& g, size_t n, F&& f) const {
        if (n > g.mCount) n = g.mCount;
        if (n == 0) return;
        size_t s = g.mSegment;
        for (size_t j = 0; j < n; ++j) {
            const uint32_t off = OffsetAt(g.mOffsets, j);
            while (s + 1 < mSegments.size() && mSegments[s + 1].mStart <= off) ++s;
            const Segment& seg = mSegments[s];
            f(seg.mRead == kExplicit ? mExplicit[seg.mFirst + (off - seg.mStart)].mLoc : off - seg.mStart);
        }
    }

    // When the first n (1 .. g.mCount) locations of g lie in one loaded read:
    // base, the offset of that read's first base, and true. Their positions are
    // then their offsets less base, increasing in stored order.
    bool OneReadBase(const Group& g, size_t n, uint32_t& base) const {
        if (n == 0 || n > g.mCount) return false;
        const Segment& s = mSegments[g.mSegment];
        if (s.mRead == kExplicit) return false;
        if (g.mSegment + 1 < mSegments.size() && mSegments[g.mSegment + 1].mStart <= OffsetAt(g.mOffsets, n - 1))
            return false;
        base = s.mStart;
        return true;
    }

    // Rebuilds the store from its present locations, then the added ones, then
    // the selected positions of reads[first .. first + n) in order (k =
    // Mer::mMerSize), each of the last kept while its k-mer has fewer than
    // maxLocations locations (its first always). reads are all the reads, the
    // ones built before included. For every read number r of reportAt
    // (increasing, counted from first), distinctAt gets the distinct keys once
    // reads first .. first + r - 1 are in. Throws std::bad_alloc, leaving the
    // store as it was, when the offsets would pass 2^32 - 1.
    void Build(const Sequence3Bit* reads, size_t first, size_t n, const Select& select, int maxLocations,
               const std::vector<size_t>& reportAt, std::vector<size_t>& distinctAt);

    // Bytes held: locations, tags, directory, segments, merged and added locations (capacities).
    size_t MemoryBytes() const;

    // Offset j of a bucket's offsets.
    static uint32_t OffsetAt(const uint16_t* offsets, size_t j) {
        return uint32_t(offsets[2 * j]) | (uint32_t(offsets[2 * j + 1]) << 16);
    }

private:
    size_t Bucket(uint64_t key) const { return size_t(MixMerValue(key) >> (64 - mBits)); }
    // The segment holding offset off (the last one starting at or before it).
    size_t SegmentOf(uint32_t off) const {
        auto it = std::upper_bound(mSegments.begin(), mSegments.end(), off,
                                   [](uint32_t o, const Segment& s) { return o < s.mStart; });
        return size_t(it - mSegments.begin()) - 1;
    }
    // The k-mer at offset off; false when its k bases do not lie inside the read.
    bool KeyAt(uint32_t off, const Sequence3Bit* reads, uint64_t& key) const {
        return KeyIn(SegmentOf(off), off, reads, key);
    }
    bool KeyIn(size_t segment, uint32_t off, const Sequence3Bit* reads, uint64_t& key) const;
    // Starts loading the words KeyAt(off, ...) reads.
    void PrefetchKeyAt(uint32_t off, const Sequence3Bit* reads) const;
    // Build once the offsets are given out: the added locations are
    // mExplicit[explicitFrom ..) at explicitBase on, the load's read r starts at
    // readStart[r], and offsets from loadBase on are the load's.
    void BuildSorted(const Sequence3Bit* reads, size_t first, size_t n, const Select& select, int maxLocations,
                     uint64_t explicitBase, size_t explicitFrom, uint64_t loadBase,
                     const std::vector<uint32_t>& readStart, const std::vector<size_t>& reportAt,
                     std::vector<size_t>& distinctAt, size_t before);
};
