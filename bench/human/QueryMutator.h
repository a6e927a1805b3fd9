// The query's small differences from the source, applied to the bases of one
// query record as they stream past: substitutions, and small insertions and
// deletions (1-10 bases, each length half as likely as the one before).
#pragma once

#include <cstdint>
#include <string>

#include "bench/human/FastaFiles.h"
#include "bench/human/Random.h"

struct MutationCounts {
    uint64_t mSubstitutions = 0, mInsertions = 0, mDeletions = 0, mInserted = 0, mDeleted = 0;
    void Add(const MutationCounts& o);
};

class QueryMutator {
public:
    // Rates per base, in parts per million; indels half insertions, half deletions.
    QueryMutator(Random& rng, uint32_t substitutionPpm, uint32_t indelPpm);
    // Writes bases[0, n) with their differences; a deletion may run on into the next call.
    void Feed(const char* bases, uint64_t n, FastaWriter& out);

    MutationCounts mCounts;

private:
    uint64_t IndelLength();
    Random& mRng;
    const uint32_t mSubstitution, mIndelEnd;  // 32-bit thresholds
    uint64_t mSkip = 0;                       // bases of a deletion still to drop
    uint64_t mBits = 0;
    bool mHalfLeft = false;  // the high half of mBits is still unused
    std::string mBuf;
};
