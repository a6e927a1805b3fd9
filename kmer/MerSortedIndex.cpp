#include "kmer/MerSortedIndex.h"

#include <algorithm>
#include <climits>
#include <new>
#include <utility>

#include "kmer/HugePages.h"
#include "kmer/Mer.h"
#include "kmer/MerScan.h"
#include "kmer/PackedMer.h"
#include "kmer/Sequence3Bit.h"

namespace {

// Partitions: 2^8 to 2^16 of about 2^14 buckets each, so that a partition
// sorts within the caches. They are counted at 2^12 (counters that stay in
// the first-level cache), or 2^16 for loads that may need more than 2^12.
constexpr int kMinPartBits = 8;
constexpr int kMaxPartBits = 16;
constexpr int kPartBucketBits = 14;
// At least 2^8 buckets, and as many more as keep them at 8 locations or fewer on average.
constexpr int kMinBits = 8;
constexpr size_t kPerBucket = 8;
// Buckets longer than this are searched for a fingerprint by bisection.
constexpr size_t kScanLimit = 32;

// Calls visit(read number, value, pos) for the selected positions of reads[0..n),
// in read order and increasing position: starts 0 .. mBaseSize - k - 1, k-mers
// holding a code >= 4 skipped.
template <class Visit>
void ForEachSelected(const Sequence3Bit* reads, size_t n, const MerSortedIndex::Select& sel, Visit visit) {
    const int k = Mer::mMerSize;
    if (k < 1 || k > 32 || (sel.mThinned ? sel.mMod == 0 : sel.mStep < 1)) return;
    for (size_t r = 0; r < n; ++r) {
        const Sequence3Bit& read = reads[r];
        const long long starts = (long long)read.mBaseSize - k;
        if (sel.mThinned) {
            ForEachValidMer(read, k, starts, [&](uint64_t v, int pos) {
                if (v % sel.mMod == sel.mRem) visit(r, v, uint32_t(pos));
            });
        } else if (sel.mStep == 1) {
            ForEachValidMer(read, k, starts, [&](uint64_t v, int pos) { visit(r, v, uint32_t(pos)); });
        } else {
            ForEachValidMer(read, k, starts, [&](uint64_t v, int pos) {
                if (pos % sel.mStep == 0) visit(r, v, uint32_t(pos));
            });
        }
    }
}

// Orders a bucket's (fingerprint << 32 | offset) values so that equal
// fingerprints are adjacent: a usual bucket, whose fingerprints all differ,
// stays as it is (and gives false); a long one is sorted, for lookups to bisect.
bool GroupFingerprints(uint64_t* v, size_t n) {
    if (n > kScanLimit) {
        std::sort(v, v + n);
        return true;
    }
    bool shared = false;
    for (size_t i = 1; i < n && !shared; ++i)
        for (size_t j = 0; j < i; ++j) shared |= (v[i] >> 32) == (v[j] >> 32);
    if (!shared) return false;
    for (size_t i = 1; i < n; ++i) {
        const uint64_t x = v[i];
        size_t j = i;
        for (; j > 0 && v[j - 1] > x; --j) v[j] = v[j - 1];
        v[j] = x;
    }
    return true;
}

// A thinned load's selected position, kept from the counting pass.
struct Selected {
    uint32_t mKeyLow;
    uint32_t mKeyHigh;
    uint32_t mOff;
};

}  // namespace

MerSortedIndex::MerSortedIndex(size_t bucketHint) : mAdded(bucketHint) {}

size_t MerSortedIndex::BucketCount() const { return mBits ? size_t(1) << mBits : mAdded.BucketCount(); }

bool MerSortedIndex::KeyIn(size_t segment, uint32_t off, const Sequence3Bit* reads, uint64_t& key) const {
    const Segment& s = mSegments[segment];
    if (s.mRead == kExplicit) {
        key = mExplicit[s.mFirst + (off - s.mStart)].mKey;
        return true;
    }
    const int k = Mer::mMerSize;
    const Sequence3Bit& read = reads[s.mRead];
    const uint32_t pos = off - s.mStart;
    if (k < 1 || k > 32 || (long long)pos + k > read.mBaseSize) return false;
    key = PackedMerValue(read.mWords.data(), pos, k);
    return true;
}

void MerSortedIndex::PrefetchKeyAt(uint32_t off, const Sequence3Bit* reads) const {
    const Segment& s = mSegments[SegmentOf(off)];
    if (s.mRead == kExplicit) return;
    const Sequence3Bit& read = reads[s.mRead];
    const uint32_t pos = off - s.mStart;
    if ((long long)pos + 32 > read.mBaseSize) return;
    PrefetchLine(read.mWords.data() + pos / 10);
    PrefetchLine(read.mWords.data() + (pos + 31) / 10);
}

MerSortedIndex::Group MerSortedIndex::Find(uint64_t key, const Sequence3Bit* reads, bool present) const {
    if (!mBits) return Group{nullptr, 0, 0};
    const uint64_t m = MixMerValue(key);
    const unsigned fp = unsigned(m) & mFingerprintMask;
    const unsigned want = (fp << 1) | 1u;
    const uint32_t* d = mDirectory.data() + size_t(m >> (64 - mBits));
    const size_t end = d[1] - d[0];
    const uint16_t* tags = mBlocks.data() + 3 * size_t(d[0]);
    const uint16_t* offsets = tags + end;
    const bool sorted = end > kScanLimit;  // groups in increasing fingerprint
    size_t j = 0;
    if (sorted)
        j = size_t(std::lower_bound(tags, tags + end, fp, [](uint16_t t, unsigned f) { return (t >> 1u) < f; }) - tags);
    // The group whose first tag is at `at`: its locations, and where the next
    // group starts. A long group says its length in its header; a short one
    // ends at the next first tag.
    auto group = [&](size_t at, size_t& next) {
        const uint32_t off = OffsetAt(offsets, at);
        if (off == kGroupHeader && at + 1 < end) {
            const uint32_t count = OffsetAt(offsets, at + 1);
            next = at + 2 + count;
            return Group{offsets + 2 * (at + 2), count, 0};
        }
        size_t e = at + 1;
        while (e < end && !(tags[e] & 1u)) ++e;
        next = e;
        return Group{offsets + 2 * at, uint32_t(e - at), 0};
    };
    if (present) {
        // The only k-mer of the bucket with this fingerprint is key's.
        Group only{nullptr, 0, 0};
        size_t candidates = 0;
        for (size_t i = j, next = 0; i < end && candidates < 2;) {
            const unsigned t = tags[i];
            if (t == want) {
                only = group(i, next);
                ++candidates;
                i = next;
            } else if (sorted && (t >> 1) > fp) {
                break;
            } else {
                ++i;
            }
        }
        if (candidates == 1) {
            only.mSegment = uint32_t(SegmentOf(OffsetAt(only.mOffsets, 0)));
            return only;
        }
    }
    for (size_t next = 0; j < end;) {
        const unsigned t = tags[j];
        if (t != want) {
            if (sorted && (t >> 1) > fp) break;
            ++j;
            continue;
        }
        Group g = group(j, next);
        const uint32_t off = OffsetAt(g.mOffsets, 0);
        const size_t segment = SegmentOf(off);
        uint64_t have;
        if (KeyIn(segment, off, reads, have) && have == key) {
            g.mSegment = uint32_t(segment);
            return g;
        }
        j = next;
    }
    return Group{nullptr, 0, 0};
}

void MerSortedIndex::Add(uint64_t key, uint32_t loc, int maxLocations, const Sequence3Bit* reads) {
    loc &= 0x7FFFFFFFu;
    const uint32_t sorted = Find(key, reads).mCount;
    if (sorted == 0) {
        const size_t had = mAdded.Size();
        mAdded.Add(key, loc, maxLocations);
        mAddedOnly += mAdded.Size() - had;
        return;
    }
    uint32_t added = 0;
    mAdded.Find(key, added);
    if ((long long)sorted + added >= maxLocations) return;
    mAdded.Add(key, loc, INT_MAX);
}

void MerSortedIndex::Build(const Sequence3Bit* reads, size_t first, size_t n, const Select& select, int maxLocations,
                           const std::vector<size_t>& reportAt, std::vector<size_t>& distinctAt) {
    const size_t before = Size();
    distinctAt.assign(reportAt.size(), before);

    // Offsets: the added locations first, then the load's reads in order.
    const uint64_t added = mAdded.NumLocations();
    uint64_t bases = 0;
    for (size_t r = 0; r < n; ++r) bases += uint64_t(std::max(reads[first + r].mBaseSize, 0));
    if (mNextOffset + added + bases > UINT32_MAX) throw std::bad_alloc();
    const uint64_t oldNext = mNextOffset;
    const size_t oldExplicit = mExplicit.size(), oldSegments = mSegments.size();
    try {
        if (added) {
            mExplicit.reserve(oldExplicit + added);
            mSegments.push_back(Segment{uint32_t(mNextOffset), kExplicit, uint32_t(oldExplicit)});
            mAdded.ForEach([&](uint64_t key, const uint32_t* locs, uint32_t count) {
                for (uint32_t j = 0; j < count; ++j) mExplicit.push_back(Explicit{key, locs[j]});
            });
            mNextOffset += added;
        }
        const uint64_t loadBase = mNextOffset;
        std::vector<uint32_t> readStart(n);
        for (size_t r = 0; r < n; ++r) {
            readStart[r] = uint32_t(mNextOffset);
            const int size = reads[first + r].mBaseSize;
            if (size <= 0) continue;
            mSegments.push_back(Segment{uint32_t(mNextOffset), uint32_t(first + r), 0});
            mNextOffset += uint64_t(size);
        }
        BuildSorted(reads, first, n, select, maxLocations, oldNext, oldExplicit, loadBase, readStart, reportAt,
                    distinctAt, before);
    } catch (...) {
        mExplicit.resize(oldExplicit);
        mSegments.resize(oldSegments);
        mNextOffset = oldNext;
        throw;
    }
}

void MerSortedIndex::BuildSorted(const Sequence3Bit* reads, size_t first, size_t n, const Select& select,
                                 int maxLocations, uint64_t explicitBase, size_t explicitFrom, uint64_t loadBase,
                                 const std::vector<uint32_t>& readStart, const std::vector<size_t>& reportAt,
                                 std::vector<size_t>& distinctAt, size_t before) {
    // Every location, in stored order within each k-mer: the sorted ones group
    // by group (one k-mer read back per group), the merged added ones, then the
    // load's. A thinned load keeps its few selected positions (about one in mod)
    // from the counting pass, so that the modulus is taken once per position.
    std::vector<Selected> fresh;
    bool counting = true;
    size_t total = 0, loadFrom = 0;  // locations counted, and where the load's began
    auto forAll = [&](auto visit) {
        for (size_t bucket = 0; mBits && bucket < (size_t(1) << mBits); ++bucket) {
            const size_t m = mDirectory[bucket + 1] - mDirectory[bucket];
            const uint16_t* tags = mBlocks.data() + 3 * size_t(mDirectory[bucket]);
            const uint16_t* offsets = tags + m;
            for (size_t j = 0; j < m;) {
                size_t e = j + 1;
                while (e < m && !(tags[e] & 1u)) ++e;
                if (OffsetAt(offsets, j) == kGroupHeader) j += 2;
                uint64_t key;
                if (KeyAt(OffsetAt(offsets, j), reads, key))
                    for (; j < e; ++j) visit(key, OffsetAt(offsets, j));
                j = e;
            }
        }
        for (size_t i = explicitFrom; i < mExplicit.size(); ++i)
            visit(mExplicit[i].mKey, uint32_t(explicitBase + (i - explicitFrom)));
        if (select.mThinned && !counting) {
            for (const Selected& s : fresh) visit((uint64_t(s.mKeyHigh) << 32) | s.mKeyLow, s.mOff);
            return;
        }
        if (counting) loadFrom = total;
        if (select.mThinned) {
            ForEachSelected(reads + first, n, select, [&](size_t r, uint64_t v, uint32_t pos) {
                fresh.push_back(Selected{uint32_t(v), uint32_t(v >> 32), readStart[r] + pos});
                visit(v, readStart[r] + pos);
            });
        } else {
            ForEachSelected(reads + first, n, select,
                            [&](size_t r, uint64_t v, uint32_t pos) { visit(v, readStart[r] + pos); });
        }
    };

    // Pass 1: locations per fine partition.
    uint64_t most = SortedLocations() + (mExplicit.size() - explicitFrom);
    for (size_t r = 0; r < n; ++r) most += uint64_t(std::max(reads[first + r].mBaseSize, 0));
    const int fineBits = most < (uint64_t(1) << (12 + kPartBucketBits + 3)) ? 12 : kMaxPartBits;
    std::vector<uint32_t> fine((size_t(1) << fineBits) + 1, 0);
    forAll([&](uint64_t key, uint32_t) {
        ++fine[size_t(MixMerValue(key) >> (64 - fineBits))];
        ++total;
    });
    counting = false;
    if (total == loadFrom && explicitFrom == mExplicit.size()) return;  // nothing added, nothing loaded

    const int maxBits = std::max(1, std::min(mMaxBits, 29));
    int bits = std::min(kMinBits, maxBits);
    while (bits < maxBits && (size_t(1) << bits) * kPerBucket < total) ++bits;
    const int partBits = std::min({bits, fineBits, std::max(kMinPartBits, bits - kPartBucketBits)});
    const size_t parts = size_t(1) << partBits;
    const size_t perPart = size_t(1) << (bits - partBits);
    const uint32_t fpMask = (uint32_t(1) << std::max(0, std::min(mFingerprintBits, 15))) - 1;
    std::vector<size_t> start(parts + 1, 0);
    for (size_t f = 0; f + 1 < fine.size(); ++f) start[(f >> (fineBits - partBits)) + 1] += fine[f];
    for (size_t p = 0; p < parts; ++p) start[p + 1] += start[p];
    std::vector<uint32_t>().swap(fine);

    // Pass 2: every location into its partition as a record of four words:
    // offset (low, high), fingerprint, bucket within the partition.
    WordArray blocks(4 * total);
    {
        std::vector<size_t> fill(start.begin(), start.end() - 1);
        uint16_t* rec = blocks.data();
        forAll([&](uint64_t key, uint32_t off) {
            const uint64_t m = MixMerValue(key);
            uint16_t* r = rec + 4 * fill[size_t(m >> (64 - partBits))]++;
            r[0] = uint16_t(off);
            r[1] = uint16_t(off >> 16);
            r[2] = uint16_t(m & fpMask);
            r[3] = uint16_t((m >> (64 - bits)) & (perPart - 1));
        });
    }
    std::vector<Selected>().swap(fresh);

    // Pass 3: each partition sorted by bucket, then fingerprint, then offset,
    // through one buffer, and laid back in place, k-mer by k-mer. A capped load
    // drops the locations of its own beyond maxLocations per k-mer.
    const bool report = !reportAt.empty();
    std::vector<size_t> newAt(report ? n + 1 : 0, 0);
    // The directory is read at random by every lookup: huge pages where the
    // kernel gives them on request, asked for before its pages are touched.
    std::vector<uint32_t> dir;
    dir.reserve((size_t(1) << bits) + 1);
    AdviseHugePages(dir.data(), dir.capacity() * sizeof(uint32_t));
    dir.resize((size_t(1) << bits) + 1);
    size_t widest = 0;
    for (size_t p = 0; p < parts; ++p) widest = std::max(widest, start[p + 1] - start[p]);
    std::vector<uint64_t> tmp(widest);
    std::vector<uint32_t> cursor(perPart);
    std::vector<std::pair<uint64_t, uint32_t>> split;
    // The k-mers of the locations in runs of shared fingerprints, read back
    // from the reads a partition at a time with the reads fetched well ahead,
    // so that the misses overlap.
    std::vector<uint64_t> keys(widest);
    std::vector<uint8_t> known(widest), shared(perPart);
    std::vector<uint32_t> need;
    constexpr size_t kAhead = 16;
    size_t out = 0, distinct = 0, headers = 0;

    // One k-mer's locations, increasing, into the bucket being laid out.
    std::vector<uint32_t> bucketOffs;
    std::vector<uint16_t> bucketTags;
    auto emit = [&](const uint32_t* offs, size_t count, uint32_t fp) {
        if (count == 0) return;
        const size_t at = bucketOffs.size();
        long long have = 0;
        for (size_t j = 0; j < count; ++j) {
            const uint32_t off = offs[j];
            if (off >= loadBase && have > 0 && have >= maxLocations) continue;
            bucketOffs.push_back(off);
            bucketTags.push_back(uint16_t((fp << 1) | (have == 0 ? 1u : 0u)));
            ++have;
        }
        if (size_t(have) >= kLongGroup) {
            // The header: a first tag with no location, then the length.
            bucketTags[at] = uint16_t(fp << 1);
            bucketOffs.insert(bucketOffs.begin() + std::ptrdiff_t(at), {kGroupHeader, uint32_t(have)});
            bucketTags.insert(bucketTags.begin() + std::ptrdiff_t(at), {uint16_t((fp << 1) | 1u), uint16_t(fp << 1)});
            headers += 2;
        }
        ++distinct;
        if (report && offs[0] >= loadBase) ++newAt[mSegments[SegmentOf(offs[0])].mRead - first];
    };
    // A run of equal fingerprints: one k-mer, unless reading the k-mers back
    // tells otherwise; then the k-mers apart, each keeping its offsets' order.
    std::vector<uint32_t> group;
    auto emitRun = [&](size_t u, size_t count) {
        const uint64_t* run = tmp.data() + u;
        const uint32_t fp = uint32_t(run[0] >> 32);
        if (count == 1) {
            const uint32_t off = uint32_t(run[0]);
            emit(&off, 1, fp);
            return;
        }
        split.clear();
        bool one = true;
        for (size_t j = 0; j < count; ++j) {
            if (!known[u + j]) continue;  // can never be found: dropped
            const uint64_t key = keys[u + j];
            if (!split.empty() && key != split.front().first) one = false;
            split.emplace_back(key, uint32_t(run[j]));
        }
        if (!one)
            std::stable_sort(split.begin(), split.end(),
                             [](const std::pair<uint64_t, uint32_t>& a, const std::pair<uint64_t, uint32_t>& b) {
                                 return a.first < b.first;
                             });
        for (size_t j = 0; j < split.size();) {
            size_t e = j + 1;
            while (e < split.size() && split[e].first == split[j].first) ++e;
            group.clear();
            for (; j < e; ++j) group.push_back(split[j].second);
            emit(group.data(), group.size(), fp);
        }
    };

    for (size_t p = 0; p < parts; ++p) {
        const size_t a = start[p], e = start[p + 1];
        std::fill(cursor.begin(), cursor.end(), 0);
        const uint16_t* rec = blocks.data() + 4 * a;
        for (size_t j = 0; j < e - a; ++j) ++cursor[rec[4 * j + 3]];
        uint32_t sum = 0;
        for (size_t b = 0; b < perPart; ++b) {
            const uint32_t c = cursor[b];
            cursor[b] = sum;
            sum += c;
        }
        for (size_t j = 0; j < e - a; ++j)
            tmp[cursor[rec[4 * j + 3]]++] = (uint64_t(rec[4 * j + 2]) << 32) | OffsetAt(rec + 4 * j, 0);
        // cursor[b] is now the end of bucket b in tmp; from here on blocks are
        // written at word 3 * out <= 4 * a, behind what is still to be read.
        need.clear();
        for (size_t b = 0, s = 0; b < perPart; s = cursor[b], ++b) {
            const size_t t = cursor[b];
            shared[b] = GroupFingerprints(tmp.data() + s, t - s);
            if (!shared[b]) continue;
            for (size_t u = s; u < t;) {
                size_t v = u + 1;
                while (v < t && (tmp[v] >> 32) == (tmp[u] >> 32)) ++v;
                if (v - u > 1)
                    for (size_t j = u; j < v; ++j) need.push_back(uint32_t(j));
                u = v;
            }
        }
        for (size_t i = 0; i < need.size(); ++i) {
            if (i + kAhead < need.size()) PrefetchKeyAt(uint32_t(tmp[need[i + kAhead]]), reads);
            known[need[i]] = KeyAt(uint32_t(tmp[need[i]]), reads, keys[need[i]]);
        }
        size_t s = 0;
        for (size_t b = 0; b < perPart; ++b) {
            const size_t t = cursor[b];
            dir[p * perPart + b] = uint32_t(out);
            uint16_t* block = blocks.data() + 3 * out;
            if (!shared[b]) {
                // Every location its own k-mer, each kept as the first of its k-mer.
                const size_t m = t - s;
                for (size_t j = 0; j < m; ++j) {
                    const uint64_t x = tmp[s + j];
                    block[j] = uint16_t(((x >> 32) << 1) | 1u);
                    block[m + 2 * j] = uint16_t(x);
                    block[m + 2 * j + 1] = uint16_t(x >> 16);
                    if (report && uint32_t(x) >= loadBase) ++newAt[mSegments[SegmentOf(uint32_t(x))].mRead - first];
                }
                distinct += m;
                out += m;
                s = t;
                continue;
            }
            bucketOffs.clear();
            bucketTags.clear();
            for (size_t u = s; u < t;) {
                size_t v = u + 1;
                while (v < t && (tmp[v] >> 32) == (tmp[u] >> 32)) ++v;
                emitRun(u, v - u);
                u = v;
            }
            const size_t m = bucketOffs.size();
            std::copy(bucketTags.begin(), bucketTags.end(), block);
            for (size_t j = 0; j < m; ++j) {
                block[m + 2 * j] = uint16_t(bucketOffs[j]);
                block[m + 2 * j + 1] = uint16_t(bucketOffs[j] >> 16);
            }
            out += m;
            s = t;
        }
    }
    dir[size_t(1) << bits] = uint32_t(out);
    std::vector<uint64_t>().swap(tmp);
    blocks.Shrink(3 * out);
    mBlocks.swap(blocks);
    mDirectory.swap(dir);
    mBits = bits;
    mFingerprintMask = fpMask;
    mSortedDistinct = distinct;
    mHeaderLocations = headers;
    mAdded = MerLocationTable();
    mAddedOnly = 0;

    if (!report) return;
    size_t seen = before, r = 0;
    for (size_t j = 0; j < reportAt.size(); ++j) {
        for (; r < reportAt[j] && r < n; ++r) seen += newAt[r];
        distinctAt[j] = seen;
    }
}

size_t MerSortedIndex::MemoryBytes() const {
    return mBlocks.size() * sizeof(uint16_t) + mDirectory.capacity() * sizeof(uint32_t) +
           mSegments.capacity() * sizeof(Segment) + mExplicit.capacity() * sizeof(Explicit) + mAdded.MemoryBytes();
}
