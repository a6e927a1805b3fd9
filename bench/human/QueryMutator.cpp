/*
 * Streams one query record's bases to a FastaWriter while applying substitutions, insertions of
 * random bases and deletions, and tallies each kind in mCounts. The constructor turns the ppm
 * rates into 32-bit thresholds, and Feed tests 32 random bits per base against them, taking two
 * bases' bits from each 64-bit draw. A pending deletion and the unused half of a draw carry over
 * between Feed calls, so one mutator must get a record's bases in order.
 */
#include "bench/human/QueryMutator.h"

#include "bench/human/Bases.h"
#include "bench/human/Model.h"

void MutationCounts::Add(const MutationCounts& o) {
    mSubstitutions += o.mSubstitutions;
    mInsertions += o.mInsertions;
    mDeletions += o.mDeletions;
    mInserted += o.mInserted;
    mDeleted += o.mDeleted;
}

// The thresholds stack: u below mSubstitution is a substitution, u in [mSubstitution, mIndelEnd)
// an indel; 1000 ppm gives a band of 4294967 values.
QueryMutator::QueryMutator(Random& rng, uint32_t substitutionPpm, uint32_t indelPpm)
    : mRng(rng),
      mSubstitution(PpmThreshold(substitutionPpm)),
      mIndelEnd(PpmThreshold(substitutionPpm) + PpmThreshold(indelPpm)) {}

uint64_t QueryMutator::IndelLength() {
    // Setting the top allowed bit keeps r nonzero and caps the trailing-zero count at
    // kIndelMaxLength - 1, so the longest length also takes the leftover probability.
    const uint64_t r = mRng.Next() | (uint64_t(1) << (kIndelMaxLength - 1));
    return 1 + uint64_t(__builtin_ctzll(r));  // 1 with probability 1/2, 2 with 1/4, ...
}

void QueryMutator::Feed(const char* bases, uint64_t n, FastaWriter& out) {
    mBuf.clear();
    for (uint64_t i = 0; i < n; ++i) {
        // Bases dropped by a deletion use no random bits.
        if (mSkip > 0) {
            --mSkip;
            continue;
        }
        uint32_t u;  // 32 random bits a base, two from each draw
        if (mHalfLeft) {
            u = uint32_t(mBits >> 32);
        } else {
            mBits = mRng.Next();
            u = uint32_t(mBits);
        }
        mHalfLeft = !mHalfLeft;
        if (u >= mIndelEnd) {
            mBuf += bases[i];
        } else if (u < mSubstitution) {
            mBuf += OtherBase(mRng, bases[i]);
            ++mCounts.mSubstitutions;
        } else if (mRng.Coin()) {  // an insertion after this base
            const uint64_t len = IndelLength();
            mBuf += bases[i];
            const size_t at = mBuf.size();
            mBuf.resize(at + len);
            RandomBases(mRng, &mBuf[at], len, kBackgroundGcPermille);
            ++mCounts.mInsertions;
            mCounts.mInserted += len;
        } else {  // a deletion from this base on
            const uint64_t len = IndelLength();
            // The current base is already dropped, so len - 1 more follow; they may run past n
            // into the next Feed.
            mSkip = len - 1;
            ++mCounts.mDeletions;
            mCounts.mDeleted += len;
        }
        // Flushing at 65536 bases bounds the buffer for long pieces.
        if (mBuf.size() >= (1u << 16)) {
            out.Put(mBuf.data(), mBuf.size());
            mBuf.clear();
        }
    }
    out.Put(mBuf.data(), mBuf.size());
}
