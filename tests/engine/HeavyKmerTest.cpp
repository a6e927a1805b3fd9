// Lookups of many locations are settled and binned per k-mer (engine/HeavyKmers.h,
// engine/WholePlotBinning.cpp): the summary of a k-mer's hits, its lookups per
// row times its columns. Every observable must be what expanding the hits one
// by one gives. Checked against the brute-force model on a tandem-array and a
// spread-repeat fixture, in one record (the locations' positions then rise in
// stored order, and the summaries are searched rather than read) and in two
// (a k-mer's locations in both records, hits dropped as equal to the hit before
// them), with every lookup summarised, the default, and none.
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "EngineTestUtil.h"

namespace {

struct Fixture {
    std::vector<std::string> mSource;  // the records of the source file
    std::vector<std::string> mQueries;
};

std::string ReverseComplement(const std::string& s) {
    std::string r;
    for (size_t i = s.size(); i-- > 0;) r += "TGCA"[std::string("ACGT").find(s[i])];
    return r;
}

// s with about one base in `every` substituted.
std::string Mutated(std::string s, unsigned every, unsigned seed) {
    const std::string noise = RandomBases(s.size(), seed);
    for (size_t i = 0; i < s.size(); ++i)
        if ((noise[i] == 'A') && (i * 2654435761u + seed) % (every / 4 + 1) == 0) s[i] = s[i] == 'C' ? 'G' : 'C';
    return s;
}

// A 37-base unit 150 times and a 5-base unit 200 times between unique stretches:
// k-mers of 150 and about 1000 locations, many copies to a pixel. The queries
// hold the arrays on both strands. Two records: the second repeats part of the
// first, so that k-mers have locations in both and the same positions recur.
Fixture TandemArrays(bool twoRecords) {
    std::string unit = RandomBases(37, 41), array, simple;
    for (int i = 0; i < 150; ++i) array += unit;
    for (int i = 0; i < 200; ++i) simple += "ACGTT";
    Fixture f;
    f.mSource.push_back(RandomBases(1500, 42) + array + RandomBases(700, 43) + simple + RandomBases(900, 44));
    if (twoRecords) f.mSource.push_back(f.mSource[0].substr(1400, 3000) + RandomBases(500, 45));
    f.mQueries.push_back(Mutated(f.mSource[0].substr(1000), 150, 46));
    f.mQueries.push_back(ReverseComplement(array.substr(0, 1900)) + RandomBases(300, 47) + simple.substr(0, 600));
    return f;
}

// A 300-base element copied 120 times, each copy about 1 % diverged, over 640 kb,
// some copies where Compare echoes forward hits (positions 350001..599999): k-mers
// of dozens of locations spread over the genome. The query is a diverged stretch
// of the source and copies of the element on both strands.
Fixture SpreadRepeat(bool twoRecords) {
    const std::string element = RandomBases(300, 51);
    std::string src = RandomBases(640000, 52);
    for (unsigned c = 0; c < 120; ++c) {
        const size_t at = (size_t(c) * 5297 + (c * c * 131) % 4000) % (src.size() - 300);
        src.replace(at, 300, Mutated(element, 100, 60 + c));
    }
    Fixture f;
    f.mSource.push_back(src);
    if (twoRecords) f.mSource.push_back(src.substr(300000, 120000));
    std::string copies;
    for (unsigned c = 0; c < 12; ++c) {
        const std::string copy = Mutated(element, 100, 300 + c);
        copies += RandomBases(50, 320 + c) + (c % 2 ? ReverseComplement(copy) : copy);
    }
    f.mQueries.push_back(Mutated(src.substr(330000, 150000), 80, 53));
    f.mQueries.push_back(copies);
    return f;
}

struct Case {
    const char* mName;
    Fixture (*mFixture)(bool);
    bool mTwoRecords;
    bool mThinned;
    int mK, mStep, mScale;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.mName; }

// What the model says of one comparison on a fresh engine: the console text of
// Compare and the kept hits.
struct Expected {
    std::string mCompareText;
    model::Plot mPlot;
    int mMaxSource = 0, mMaxQuery = 0;
    std::vector<int> mQueryMax;
    size_t mHeavyLookups = 0;  // lookups of at least kHeavyMinLocations locations
};

Expected Model(const Fixture& f, const Case& c) {
    model::Settings ms;
    ms.mK = c.mK;
    ms.mStep = c.mStep;
    ms.mThinned = c.mThinned;
    model::Index index(ms);
    index.Load(f.mSource);
    Expected x;
    x.mCompareText = "Compare query to source...\n";
    for (const std::string& q : f.mQueries) {
        model::Hits fwd, rev;
        index.Lookups(q, fwd, rev);
        int lastPos = -1;
        for (const model::Hits* hits : {&fwd, &rev})
            for (const model::Hit& h : *hits) {
                if (h.mCount >= kHeavyMinLocations && h.mQueryPos != lastPos) ++x.mHeavyLookups;
                lastPos = h.mQueryPos;
            }
        x.mCompareText += "Query.size=" + std::to_string(q.size()) + "\n";
        // Progress at every visited position pos with pos + 1 a multiple of 100000.
        const size_t step = c.mThinned ? 1 : size_t(c.mStep);
        for (size_t pos = 99999; pos + size_t(c.mK) <= q.size(); pos += 100000)
            if (pos % step == 0) x.mCompareText += std::to_string(pos) + " query bases searched.\n";
        x.mCompareText += "done.\n";
        if (!c.mThinned)
            for (const model::Hit& h : fwd)
                if (h.mWord >= 350001 && h.mWord <= 599999)
                    x.mCompareText += "Compare bugSourceIdx = " + std::to_string(h.mWord) + "\n";
        const long long removed = model::DropRepeats(fwd) + model::DropRepeats(rev);
        x.mCompareText += "Removing redundant entries..." + std::to_string(removed) + " removed.\n";
        int maxHere = 0;
        for (const model::Hit& h : fwd) {
            x.mMaxSource = std::max(x.mMaxSource, int(h.mWord));
            maxHere = std::max(maxHere, h.mQueryPos);
        }
        x.mQueryMax.push_back(maxHere);
        x.mMaxQuery = std::max(x.mMaxQuery, maxHere);
        model::AddPixels(fwd, c.mK, c.mScale, x.mPlot.mFwdPixels);
        model::AddPixels(rev, c.mK, c.mScale, x.mPlot.mRevPixels);
        x.mPlot.mTables.emplace_back();
        model::AddPixels(fwd, c.mK, c.mScale, x.mPlot.mTables.back());
        x.mPlot.mFwd.push_back(std::move(fwd));
        x.mPlot.mRev.push_back(std::move(rev));
    }
    return x;
}

// Long texts compared without gtest's diff, which needs memory by the square of
// their lines: the first place they differ, with some context.
testing::AssertionResult SameText(const std::string& got, const std::string& want) {
    if (got == want) return testing::AssertionSuccess();
    size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
    const size_t from = at < 80 ? 0 : at - 80;
    return testing::AssertionFailure() << "texts of " << got.size() << " and " << want.size()
                                       << " characters differ at " << at << ":\n"
                                       << got.substr(from, 200) << "\n--- want ---\n"
                                       << want.substr(from, 200);
}

class HeavyKmers : public testing::TestWithParam<Case> {};

TEST_P(HeavyKmers, EveryObservableEqualsTheBruteForce) {
    const Case c = GetParam();
    const Fixture f = c.mFixture(c.mTwoRecords);
    std::vector<std::pair<std::string, std::string>> srcRecords, qryRecords;
    for (size_t i = 0; i < f.mSource.size(); ++i) srcRecords.emplace_back("s" + std::to_string(i), f.mSource[i]);
    for (size_t i = 0; i < f.mQueries.size(); ++i) qryRecords.emplace_back("q" + std::to_string(i), f.mQueries[i]);
    TempFasta src("heavy-src.fa", srcRecords), qry("heavy-qry.fa", qryRecords);
    Tovrin::SetMerSize(c.mK);
    const Expected x = Model(f, c);
    // The fixture must give the summaries work: many lookups of many locations.
    EXPECT_GT(x.mHeavyLookups, 200u);

    for (const uint32_t from : {3u, kHeavyMinLocations, uint32_t(UINT32_MAX)}) {
        SCOPED_TRACE(testing::Message() << "summarised from " << from << " locations");
        Tovrin e;
        Tovrin::SetMerSize(c.mK);
        e.mSampleIncrement = c.mStep;
        e.SetScale(c.mScale);
        e.mSummariseFrom = from;
        Stdout([&] {
            c.mThinned ? e.ReadSourceThinned(src.Path()) : e.ReadSource(src.Path());
            e.ReadQueries(qry.Path());
        });
        EXPECT_TRUE(SameText(Stdout([&] { c.mThinned ? e.CompareThinned() : e.Compare(); }), x.mCompareText));
        Stdout([&] { e.ComputeStats(); });
        EXPECT_EQ(e.mMaxSourceIdx, x.mMaxSource);
        EXPECT_EQ(e.mMaxQueryIdx, x.mMaxQuery);
        EXPECT_EQ(e.mQueryMaxHitPos, x.mQueryMax);
        for (size_t q = 0; q < f.mQueries.size(); ++q) {
            EXPECT_EQ(e.FwdHitsVec[q].size(), x.mPlot.mFwd[q].size()) << q;
            EXPECT_EQ(e.RevHitsVec[q].size(), x.mPlot.mRev[q].size()) << q;
            EXPECT_TRUE(ModelHits(Fwd(e, q)) == x.mPlot.mFwd[q]) << q;
            EXPECT_TRUE(ModelHits(Rev(e, q)) == x.mPlot.mRev[q]) << q;
        }
        Stdout([&] {
            e.InitPixels();
            e.InitPixels2();
        });
        EXPECT_EQ(e.mIntensityMap.size(), x.mPlot.mFwdPixels.size());
        EXPECT_EQ(e.mRevIntensityMap.size(), x.mPlot.mRevPixels.size());
        for (const auto& p : x.mPlot.mFwdPixels)
            ASSERT_EQ(e.GetIntensity2(0, p.first.first, p.first.second), p.second)
                << p.first.first << "," << p.first.second;
        for (const auto& p : x.mPlot.mRevPixels)
            ASSERT_EQ(e.GetRevIntensity2(0, p.first.first, p.first.second), p.second)
                << p.first.first << "," << p.first.second;
        for (size_t q = 0; q < f.mQueries.size(); ++q) {
            long long sum = 0, want = 0;
            for (const auto& p : x.mPlot.mTables[q]) {
                ASSERT_EQ(e.GetIntensity(int(q), p.first.second, p.first.first), p.second) << q;
                want += p.second;
            }
            const Table<int>& t = e.mPixels[q];
            for (int r = 0; r < t.mRows; ++r)
                for (int col = 0; col < t.mCols; ++col) sum += t.mData[r][col];
            EXPECT_EQ(sum, want) << q;
        }
    }
    Tovrin::SetMerSize(32);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, HeavyKmers,
                         testing::Values(Case{"TandemStep1Scale50", TandemArrays, false, false, 32, 1, 50},
                                         Case{"TandemStep10Scale997", TandemArrays, false, false, 32, 10, 997},
                                         Case{"TandemK20Step3Scale7", TandemArrays, false, false, 20, 3, 7},
                                         Case{"TandemTwoRecordsStep1Scale50", TandemArrays, true, false, 32, 1, 50},
                                         Case{"TandemTwoRecordsStep7Scale300", TandemArrays, true, false, 32, 7, 300},
                                         Case{"TandemThinned", TandemArrays, false, true, 32, 1, 60},
                                         Case{"SpreadStep10Scale5000", SpreadRepeat, false, false, 32, 10, 5000},
                                         Case{"SpreadStep3Scale700", SpreadRepeat, false, false, 32, 3, 700},
                                         Case{"SpreadK24Step5Scale100000", SpreadRepeat, false, false, 24, 5, 100000},
                                         Case{"SpreadTwoRecordsStep3Scale1000", SpreadRepeat, true, false, 32, 3, 1000},
                                         Case{"SpreadThinnedScale2000", SpreadRepeat, false, true, 32, 1, 2000}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.mName); });

}  // namespace
