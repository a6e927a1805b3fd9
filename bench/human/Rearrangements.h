// Where the query's large rearrangements lie: each query record is a list of
// pieces of source records, in order, some reverse-complemented (inversions)
// and some from another record (reciprocal translocations: two autosomes swap
// their ends, and each query record keeps its own name).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Piece {
    int mSource;             // source record index
    uint64_t mStart, mEnd;   // source bases [mStart, mEnd)
    bool mReverse;           // read reverse-complemented
    bool mInverted, mMoved;  // inside an inversion; from the other record of a translocation
};

struct QueryPlan {
    std::vector<std::vector<Piece>> mRecords;  // per query record, in karyotype order
    int mInversions = 0, mTranslocations = 0;
    uint64_t mInvertedBases = 0, mMovedBases = 0;
};

// Ten inversions of 2-20 Mbp (full scale), each in a record drawn by length, none
// overlapping another or a translocation's breakpoint; two reciprocal
// translocations of 10-50 Mbp ends between four autosomes whose arm past the
// centromere holds the longest end. Sizes that do not fit are left out.
QueryPlan PlanRearrangements(const std::vector<uint64_t>& lengths, uint64_t seed);
