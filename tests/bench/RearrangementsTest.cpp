// The query's inversions and translocations: every source base lands in the
// query exactly once, in pieces whose sizes and records are as planned.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>

#include "bench/human/Karyotype.h"
#include "bench/human/Model.h"
#include "bench/human/Rearrangements.h"

namespace {

TEST(HumanRearrangements, PiecesCoverTheSourceOnceWithPlannedEvents) {
    for (uint64_t total : {1000000ull, 100000000ull, 3100000000ull}) {
        for (uint64_t seed : {1ull, 2ull, 99ull}) {
            SCOPED_TRACE("total " + std::to_string(total) + ", seed " + std::to_string(seed));
            const std::vector<uint64_t> lengths = ScaledLengths(total);
            const QueryPlan plan = PlanRearrangements(lengths, seed);
            ASSERT_EQ(plan.mRecords.size(), size_t(kChromosomes));
            EXPECT_EQ(plan.mInversions, kInversions);
            EXPECT_EQ(plan.mTranslocations, kTranslocations);

            std::vector<std::vector<std::pair<uint64_t, uint64_t>>> covered(lengths.size());
            std::map<int, int> movedTo;          // source record -> query record holding its end
            std::map<int, uint64_t> movedFrom;   // source record -> where its moved end starts
            std::map<int, uint64_t> stayedUpTo;  // source record -> end of its pieces that stay
            uint64_t inverted = 0, moved = 0;
            for (int q = 0; q < kChromosomes; ++q) {
                const std::vector<Piece>& pieces = plan.mRecords[size_t(q)];
                ASSERT_FALSE(pieces.empty());
                EXPECT_EQ(pieces.front().mSource, q);  // a record keeps its own start
                EXPECT_EQ(pieces.front().mStart, 0u);
                for (const Piece& p : pieces) {
                    ASSERT_LT(p.mStart, p.mEnd);
                    ASSERT_LE(p.mEnd, lengths[size_t(p.mSource)]);
                    EXPECT_EQ(p.mReverse, p.mInverted);
                    EXPECT_EQ(p.mMoved, p.mSource != q);
                    covered[size_t(p.mSource)].push_back({p.mStart, p.mEnd});
                    if (p.mInverted) {  // one piece per inversion: none crosses a breakpoint
                        inverted += p.mEnd - p.mStart;
                        EXPECT_GE(p.mEnd - p.mStart, AtScale(kInversionMinFull, total));
                        EXPECT_LE(p.mEnd - p.mStart, AtScale(kInversionMaxFull, total));
                    }
                    if (p.mMoved) {
                        moved += p.mEnd - p.mStart;
                        EXPECT_TRUE(kKaryotype[p.mSource].mAutosome && kKaryotype[q].mAutosome);
                        movedTo[p.mSource] = q;
                        movedFrom[p.mSource] =
                            std::min(movedFrom.count(p.mSource) ? movedFrom[p.mSource] : p.mStart, p.mStart);
                    } else {
                        stayedUpTo[p.mSource] = std::max(stayedUpTo[p.mSource], p.mEnd);
                    }
                }
            }
            for (int r = 0; r < kChromosomes; ++r) {
                std::vector<std::pair<uint64_t, uint64_t>>& c = covered[size_t(r)];
                std::sort(c.begin(), c.end());
                uint64_t at = 0;
                for (const auto& s : c) {
                    EXPECT_EQ(s.first, at) << kKaryotype[r].mName;
                    at = s.second;
                }
                EXPECT_EQ(at, lengths[size_t(r)]) << kKaryotype[r].mName;
            }
            // Reciprocal: two pairs of records that hold each other's ends, 10-50 Mbp at full scale.
            ASSERT_EQ(movedTo.size(), size_t(2 * kTranslocations));
            for (const auto& m : movedTo) {
                EXPECT_EQ(movedTo.at(m.second), m.first);
                const uint64_t end = lengths[size_t(m.first)] - movedFrom[m.first];
                EXPECT_EQ(stayedUpTo[m.first], movedFrom[m.first]);
                EXPECT_GE(end, AtScale(kTranslocationMinFull, total));
                EXPECT_LE(end, AtScale(kTranslocationMaxFull, total));
            }
            EXPECT_EQ(inverted, plan.mInvertedBases);
            EXPECT_EQ(moved, plan.mMovedBases);
        }
    }
}

}  // namespace
