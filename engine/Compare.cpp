#include "engine/Tovrin.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string>

#include "engine/HeavyKmers.h"
#include "kmer/BaseLetters.h"
#include "kmer/HugePages.h"

namespace {

void ReportProgress(size_t pos) {
    if ((pos + 1) % 100000 == 0) std::cout << static_cast<int>(pos) << " query bases searched." << std::endl;
}

// Keeps a productive lookup: its hits are expanded only when they are used.
// One or two locations are kept as they are, read in the same search as the
// count.
inline void Record(const SourceMerIndex& index, uint64_t value, int pos, HitList& list) {
    uint64_t inlined = 0;
    unsigned shift = 0;
    const size_t count = index.CountValueLocations(value, kInlineLocations, [&](uint32_t loc) {
        inlined |= static_cast<uint64_t>(loc) << shift;
        shift += 32;
    });
    if (count == 0) return;
    const uint64_t key = count <= kInlineLocations ? inlined : value;
    list.mLookups.push_back(HitLookup{key, pos, static_cast<uint32_t>(count)});
}

// Console lines gathered and written a block at a time, one flush per block:
// the same text as one flushed line each, without a flush per line.
class LineBlock {
public:
    ~LineBlock() { Flush(); }
    void BugSourceIdx(int v) {
        mText += "Compare bugSourceIdx = ";
        mText += std::to_string(v);
        mText += '\n';
        if (mText.size() >= kBlockBytes) Flush();
    }
    void Flush() {
        if (mText.empty()) return;
        std::cout.write(mText.data(), static_cast<std::streamsize>(mText.size()));
        std::cout.flush();
        mText.clear();
    }

private:
    static const size_t kBlockBytes = 1 << 16;
    std::string mText;
};

// Settles the lookups appended from `fresh` on: counts their hits that equal
// the hit just before them (the redundant ones, which are dropped), adds the
// others to the list's count and maxima, and returns the number dropped. With
// bugLines, writes a "Compare bugSourceIdx" line for every forward hit at
// source positions 350001..599999 in list order: the kept hits of the earlier
// lookups, then every hit of the new ones, dropped or not. The lines are kept
// for the Java application (see docs/compatibility.md). A lookup of at least
// heavyFrom locations is settled from the summary of its k-mer and count
// (engine/HeavyKmers.h), read once per pass; it is expanded only where a
// location of it is echoed.
long long SettleLookups(const SourceMerIndex& index, HitList& list, size_t fresh, bool bugLines, uint32_t heavyFrom) {
    const size_t from = bugLines || fresh == 0 ? 0 : fresh - 1;  // the hit before the first new one
    const HitLookup* firstNew = list.mLookups.data() + fresh;
    const uint32_t revBit = list.mRevBit;
    LineBlock lines;
    HeavyKmerTable heavy;
    long long removed = 0;  // a count of hits: no int bounds it
    size_t kept = 0;
    int maxSource = list.mMaxSourcePos, maxQuery = list.mMaxQueryPos;
    // The word of the hit before, kept or dropped; none before the first.
    uint64_t prev = uint64_t(1) << 32;
    ForEachLookupSummarised(index, list, from, heavyFrom, heavy, [&](const HitLookup& lookup) {
        const bool isNew = &lookup >= firstNew;
        if (IsHeavy(list, lookup, heavyFrom)) {
            const HeavyKmer* memoised = &heavy.mKmers[heavy.Get(
                lookup.mKey, lookup.mCount, [&](HeavyKmer& made) { SummariseHeavy(index, list, lookup, made); })];
            if (memoised->mHits == 0) return;  // no location found: nothing to settle
            if (!(bugLines && memoised->mEchoed)) {
                const bool firstDropped = (memoised->mFirst | revBit) == prev;
                prev = memoised->mLast | revBit;
                if (!isNew) return;
                const uint32_t keptHere = memoised->mKeptAfterFirst + (firstDropped ? 0 : 1);
                removed += memoised->mHits - keptHere;
                kept += keptHere;
                if (keptHere == 0) return;
                int most = memoised->mMaxAfterFirst;
                if (!firstDropped) most = std::max(most, static_cast<int>(memoised->mFirst & kLocationPosMask));
                maxSource = std::max(maxSource, most);
                maxQuery = std::max(maxQuery, lookup.mQueryPos);
                return;
            }
        }
        ForLookupLocations(index, list, lookup, [&](uint32_t loc) {
            const uint32_t word = loc | revBit;
            const bool dropped = word == prev;
            prev = word;
            const int pos = static_cast<int>(word & kLocationPosMask);
            if (bugLines && (isNew || !dropped) && Echoed(pos)) lines.BugSourceIdx(pos);
            if (!isNew) return;
            if (dropped) {
                ++removed;
                return;
            }
            ++kept;
            maxSource = std::max(maxSource, pos);
            maxQuery = std::max(maxQuery, lookup.mQueryPos);
        });
    });
    list.mHitCount += kept;
    list.mMaxSourcePos = maxSource;
    list.mMaxQueryPos = maxQuery;
    return removed;
}

// Looked-up positions whose table slots are requested before their lookup.
const size_t kLookupsAhead = 16;

// Looks up, in increasing order, the query positions below end that visit(pos,
// value) accepts and whose k-mer holds base letters only (A, C, G, T, U in
// either case: kmer/BaseLetters.h); visit sees every position. The forward
// value and the value of the reverse complement are rolled together one base
// at a time, with the codes of Mer (the complement of a code is code ^ 2), so
// no k-mer is rebuilt from k characters; the last character that is not a
// base letter marks the positions whose k-mer holds it. Accepted positions wait
// in a small ring while what their lookups read is fetched: the lookups
// otherwise wait on memory. k is 1..32; end + k - 1 bases lie inside the query.
template <class Visit>
void LookupRolled(const SourceMerIndex& index, const Sequence& query, size_t end, int k, Visit visit, HitList& fwd,
                  HitList& rev) {
    struct Pending {
        uint64_t mFwd;
        uint64_t mRev;
        int mPos;
    };
    if (end == 0) return;
    Pending ring[kLookupsAhead];
    size_t head = 0, pending = 0;
    const char* bases = query.mBases.data();
    const uint64_t mask = Mer::Mask();
    const int top = 2 * (k - 1);
    // f: the k-mer ending at the last base rolled in; r: its reverse complement
    // in the low 2k bits (older bases above them, masked off when looked up).
    uint64_t f = 0, r = 0;
    size_t basesFrom = 0;  // first position whose k-mer may hold base letters only
    auto roll = [&](size_t i) {
        const unsigned letter = BaseLetterCode(bases[i]);
        basesFrom = letter == kNotABase ? i + 1 : basesFrom;
        const uint64_t code = letter & 3u;
        f = (f >> 2) | (code << top);
        r = (r << 2) | (code ^ 2u);
    };
    const size_t last = static_cast<size_t>(k) - 1;  // position pos's k-mer ends on base pos + last
    for (size_t i = 0; i < last; ++i) roll(i);
    for (size_t pos = 0; pos < end; ++pos) {
        roll(pos + last);
        if (!visit(pos, f) || pos < basesFrom) continue;
        const uint64_t rv = r & mask;
        if (pending == kLookupsAhead) {
            const Pending& p = ring[head];
            Record(index, p.mFwd, p.mPos, fwd);
            Record(index, p.mRev, p.mPos, rev);
            head = (head + 1) % kLookupsAhead;
            --pending;
        }
        index.PrefetchValue(f);
        index.PrefetchValue(rv);
        ring[(head + pending) % kLookupsAhead] = Pending{f, rv, static_cast<int>(pos)};
        ++pending;
        // Half-way through the ring the slots requested above have arrived: fetch
        // what they point to.
        if (pending > kLookupsAhead / 2) {
            const Pending& p = ring[(head + pending - 1 - kLookupsAhead / 2) % kLookupsAhead];
            index.PrefetchValueLocations(p.mFwd);
            index.PrefetchValueLocations(p.mRev);
        }
    }
    for (; pending > 0; --pending, head = (head + 1) % kLookupsAhead) {
        const Pending& p = ring[head];
        Record(index, p.mFwd, p.mPos, fwd);
        Record(index, p.mRev, p.mPos, rev);
    }
}

}  // namespace

// Every step-th position below end.
void Tovrin::CompareSampledQuery(const Sequence& query, size_t end, size_t step, HitList& fwd, HitList& rev) {
    if (end == 0) return;
    // untilNext counts the positions to the next sampled one. It is the
    // visitor's own, held by value, so that it can stay in a register.
    LookupRolled(
        mSourceIndex, query, end, Mer::mMerSize,
        [untilNext = size_t(0), step](size_t pos, uint64_t) mutable {
            if (untilNext != 0) {
                --untilNext;
                return false;
            }
            untilNext = step - 1;
            ReportProgress(pos);
            return true;
        },
        fwd, rev);
}

// Every position below end whose k-mer value passes the thinning test, which
// is taken once per position on the rolled value.
void Tovrin::CompareThinnedQuery(const Sequence& query, size_t end, HitList& fwd, HitList& rev) {
    if (end == 0) return;
    const uint64_t modulus = mThinModulus, remainder = mThinRemainder;
    LookupRolled(
        mSourceIndex, query, end, Mer::mMerSize,
        [&](size_t pos, uint64_t value) {
            ReportProgress(pos);
            return value % modulus == remainder;
        },
        fwd, rev);
}

void Tovrin::Compare() { CompareQueries(false); }

void Tovrin::CompareThinned() { CompareQueries(true); }

void Tovrin::CompareQueries(bool thinned) {
    if (!thinned && mSampleIncrement < 1) {
        std::cout << "Compare: sample increment " << mSampleIncrement << " is below 1; nothing compared" << std::endl;
        return;
    }
    if (thinned && mThinModulus == 0) {
        std::cout << "CompareThinned: thinning modulus is 0; nothing compared" << std::endl;
        return;
    }
    const size_t step = thinned ? 1 : static_cast<size_t>(mSampleIncrement);
    std::cout << "Compare query to source..." << std::endl;
    const int k = Mer::mMerSize;
    for (size_t q = 0; q < Queries.mSeqs.size(); ++q) {
        // List q keeps what it held; later lists of an earlier comparison go. So
        // a repeated comparison adds to query 0's hits only (kept for the Java
        // application; see docs/compatibility.md).
        FwdHitsVec.resize(q + 1);
        RevHitsVec.resize(q + 1);
        HitList& fwd = FwdHitsVec[q];
        HitList& rev = RevHitsVec[q];
        rev.mRevBit = kLocationRevBit;
        const size_t freshFwd = fwd.mLookups.size(), freshRev = rev.mLookups.size();
        for (HitList* list : {&fwd, &rev}) {
            if (list->mLookups.empty())
                list->mMerSize = k;
            else if (list->mMerSize != k)
                list->mMerSize = 0;
        }
        const Sequence& query = Queries.mSeqs[q];
        const size_t len = query.mBases.size();
        std::cout << "Query.size=" << len << std::endl;
        // Every position 0 .. len - k, the last one's k-mer ending on the last base;
        // a query shorter than k has none. Positions are ints: a query of more
        // than 2^31 bases is looked up no further than position INT_MAX.
        const size_t end = k >= 1 && k <= 32 && len >= static_cast<size_t>(k)
                               ? std::min<size_t>(len - static_cast<size_t>(k) + 1, size_t(INT_MAX) + 1)
                               : 0;
        // Sampled: room for one lookup per visited position, so the lists never
        // move while they grow (pages never written stay unused). Thinned lists
        // grow as needed: few positions pass the test, and a reserve sized for
        // them measured larger than growing.
        if (!thinned) {
            const size_t visits = (end + step - 1) / step;
            for (HitList* list : {&fwd, &rev}) {
                const size_t had = list->mLookups.capacity();
                list->mLookups.reserve(list->mLookups.size() + visits);
                // A fresh block: huge pages where the kernel gives them on request,
                // fewer page faults while the list fills.
                if (list->mLookups.capacity() != had)
                    AdviseHugePages(list->mLookups.data() + list->mLookups.size(),
                                    (list->mLookups.capacity() - list->mLookups.size()) * sizeof(HitLookup));
            }
        }
        if (thinned)
            CompareThinnedQuery(query, end, fwd, rev);
        else
            CompareSampledQuery(query, end, step, fwd, rev);
        std::cout << "done." << std::endl;
        long long removed = SettleLookups(mSourceIndex, fwd, freshFwd, !thinned, mSummariseFrom);
        std::cout << "Removing redundant entries..." << std::flush;
        removed += SettleLookups(mSourceIndex, rev, freshRev, false, mSummariseFrom);
        std::cout << removed << " removed." << std::endl;
    }
}
