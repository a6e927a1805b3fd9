// The engine's lookups against the independent brute force of
// BruteForceModel.h: which k-mers are indexed and looked up (base letters
// only, in sources and queries), which query positions are looked up (every
// one up to length - k, for every k), and the hits, dropped counts and both
// pixel stores that follow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "EngineTestUtil.h"

namespace {

std::string ReverseComplement(const std::string& s) {
    std::string r;
    for (size_t i = s.size(); i-- > 0;) r += "TGAC"[std::string("ACTG").find(s[i])];
    return r;
}

// What the toolkit's packing reads each character as, (c >> 1) & 3: the real
// bases an N or an IUPAC code used to be taken for.
std::string AsPacked(const std::string& s) {
    std::string r;
    for (char c : s) r += "ACTG"[(static_cast<unsigned char>(c) >> 1) & 3];
    return r;
}

// Source records: record 0 holds a 40-base poly-G and a 40-base poly-C, an N
// run, single n's, IUPAC codes, a digit and a dash, a stretch with U for T, a
// lower-case stretch and a repeated stretch (k-mers of several locations);
// record 1 is 25 bases, shorter than most k; record 2 is never read.
struct Fixture {
    std::string mBody = RandomBases(2600, 5);
    std::vector<std::string> mSource, mQueries;
    Fixture() {
        std::string r0 = mBody.substr(0, 300) + std::string(40, 'G') + mBody.substr(300, 200) + std::string(40, 'C') +
                         mBody.substr(500, 300) + std::string(60, 'N') + mBody.substr(800, 1100);
        const char odd[] = "RYSWKMBDHVNn7-*X";
        for (size_t i = 950, j = 0; i < 1500; i += 37, ++j) r0[i] = odd[j % 16];
        for (size_t i = 1600; i < 1700; ++i) r0[i] = r0[i] == 'T' ? 'U' : r0[i];
        for (size_t i = 1700; i < 1800; ++i) r0[i] = static_cast<char>(std::tolower(r0[i]));
        r0 += mBody.substr(1000, 400);
        mSource = {r0, mBody.substr(2000, 25), mBody.substr(2100, 400)};

        // Query 0: an assembly scaffold, pieces of the source joined by gaps of
        // N and of n; the gaps used to be looked up as poly-G and poly-C.
        mQueries.push_back(mBody.substr(100, 250) + std::string(200, 'N') + mBody.substr(520, 250) +
                           std::string(200, 'n') + ReverseComplement(mBody.substr(600, 200)));
        // Query 1: the source's odd stretch as the toolkit packs it (IUPAC codes
        // and N read as bases), the U stretch with T and in lower case, the
        // lower-case stretch in upper case, with its own IUPAC codes.
        std::string q1 = AsPacked(r0.substr(940, 560)) + mBody.substr(1580, 140);
        std::string lower = r0.substr(1600, 200);
        for (char& c : lower) c = static_cast<char>(std::tolower(c));
        q1 += lower + ReverseComplement(mBody.substr(1650, 200));
        for (size_t i = 800; i < q1.size(); i += 61) q1[i] = "RYKMSWu"[(i / 61) % 7];
        mQueries.push_back(q1);
        // Records shorter and longer than 32, and the command's first query.
        mQueries.push_back(mBody.substr(2200, 20));
        mQueries.push_back(mBody.substr(2230, 50));
        mQueries.push_back(mBody.substr(2300, 100));
        mQueries.push_back("NNNN");
        mQueries.push_back("nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn");
    }
};

struct Case {
    int mK;
    bool mThinned;
    int mStep;
};

// Every hit, dropped count, maximum and pixel of one comparison equals the model's.
void CheckAgainstBruteForce(const Case& c) {
    const Fixture f;
    TempFasta s("compare-lookup-src.fa", {{"r0", f.mSource[0]}, {"r1", f.mSource[1]}, {"r2", f.mSource[2]}});
    std::vector<std::pair<std::string, std::string>> records;
    for (size_t i = 0; i < f.mQueries.size(); ++i) records.push_back({"q" + std::to_string(i), f.mQueries[i]});
    TempFasta q("compare-lookup-qry.fa", records);
    const int scale = 50;

    model::Settings ms;
    ms.mK = c.mK;
    ms.mStep = c.mStep;
    ms.mThinned = c.mThinned;
    model::Index index(ms);
    index.Load(f.mSource);
    const model::Plot want = model::Compare(index, f.mQueries, ms, scale);

    Tovrin e;
    Tovrin::SetMerSize(c.mK);
    e.mSampleIncrement = c.mStep;
    e.SetScale(scale);
    Stdout([&] {
        c.mThinned ? e.ReadSourceThinned(s.Path()) : e.ReadSource(s.Path());
        e.ReadQueries(q.Path());
    });
    std::string lines = "Compare query to source...\n";
    for (size_t qi = 0; qi < f.mQueries.size(); ++qi)
        lines += "Query.size=" + std::to_string(f.mQueries[qi].size()) + "\ndone.\nRemoving redundant entries..." +
                 std::to_string(want.mRemoved[qi]) + " removed.\n";
    EXPECT_EQ(Stdout([&] { c.mThinned ? e.CompareThinned() : e.Compare(); }), lines);
    Stdout([&] {
        e.ComputeStats();
        e.InitPixels();
        e.InitPixels2();
    });

    size_t hits = 0;
    int maxSource = 0, maxQuery = 0;
    for (size_t qi = 0; qi < f.mQueries.size(); ++qi) {
        EXPECT_EQ(ModelHits(Fwd(e, qi)), want.mFwd[qi]) << "query " << qi;
        EXPECT_EQ(ModelHits(Rev(e, qi)), want.mRev[qi]) << "query " << qi;
        hits += want.mFwd[qi].size() + want.mRev[qi].size();
        for (const model::Hit& h : want.mFwd[qi]) {
            maxSource = std::max(maxSource, static_cast<int>(h.mWord));
            maxQuery = std::max(maxQuery, h.mQueryPos);
        }
        const Table<int>& t = e.mPixels[qi];
        long long cells = 0;
        for (int r = 0; r < t.mRows; ++r)
            for (int col = 0; col < t.mCols; ++col) {
                const auto it = want.mTables[qi].find({r, col});
                ASSERT_EQ(t.mData[r][col], it == want.mTables[qi].end() ? 0 : it->second)
                    << qi << " " << r << " " << col;
                cells += t.mData[r][col];
            }
        EXPECT_EQ(cells, static_cast<long long>(want.mFwd[qi].size())) << "every hit in its table, query " << qi;
    }
    EXPECT_GT(hits, 40u);
    EXPECT_EQ(e.mMaxSourceIdx, maxSource);
    EXPECT_EQ(e.mMaxQueryIdx, maxQuery);
    EXPECT_EQ(e.mIntensityMap.size(), want.mFwdPixels.size());
    EXPECT_EQ(e.mRevIntensityMap.size(), want.mRevPixels.size());
    for (const auto& p : want.mFwdPixels) EXPECT_EQ(e.GetIntensity2(0, p.first.first, p.first.second), p.second);
    for (const auto& p : want.mRevPixels) EXPECT_EQ(e.GetRevIntensity2(0, p.first.first, p.first.second), p.second);

    // What the fixture is for: the gaps and the odd letters would give hits if
    // they were taken for bases, and the model has none there.
    const std::string& gapped = f.mQueries[0];
    uint64_t v;
    for (const model::Hit& h : want.mFwd[0]) EXPECT_TRUE(model::KmerValue(gapped, size_t(h.mQueryPos), c.mK, v));
    Tovrin::SetMerSize(32);
}

std::string WithUAndLowerCase(std::string s) {
    for (char& c : s) c = c == 'T' ? 'U' : c;
    s[0] = static_cast<char>(std::tolower(s[0]));
    return s;
}

}  // namespace

TEST(EngineCompare, LookupsMatchBruteForce) {
    for (const Case& c : {Case{32, false, 1}, Case{32, false, 10}, Case{31, false, 1}, Case{16, false, 1},
                          Case{16, false, 3}, Case{8, false, 1}, Case{1, false, 7}, Case{32, true, 1},
                          Case{31, true, 1}, Case{16, true, 1}, Case{8, true, 1}, Case{1, true, 1}}) {
        SCOPED_TRACE(testing::Message() << "k " << c.mK << (c.mThinned ? " thinned" : " step ") << c.mStep);
        CheckAgainstBruteForce(c);
    }
}

// The faults as they were seen, each on its own: the looked-up positions of a
// query found on the source's diagonal, and what gaps of N find.
TEST(EngineCompare, EveryPositionUpToLengthMinusKAndNoneHoldingANonBase) {
    struct Probe {
        const char* mWhat;
        int mK;
        std::string mQuery;
        size_t mPositions;  // query positions with a hit on the diagonal
    };
    const std::string body = RandomBases(400, 41);
    const std::vector<Probe> probes = {
        {"100 bases at k 8: the diagonal runs to base 100", 8, body.substr(100, 100), 93},
        {"50 bases at k 16", 16, body.substr(100, 50), 35},
        {"32 bases at k 32", 32, body.substr(100, 32), 1},
        {"31 bases at k 32", 32, body.substr(100, 31), 0},
        {"5 bases at k 1, U for T and lower case", 1, WithUAndLowerCase(body.substr(100, 5)), 5},
        {"four N at k 4", 4, "NNNN", 0},
        {"four n at k 1", 1, "nnnn", 0},
        {"an N gap at k 20", 20, std::string(200, 'N'), 0},
        {"IUPAC codes read as G at k 4", 4, "VWVW", 0},
    };
    // The source holds the body, poly-G (what N was looked up as) and poly-C
    // (its reverse complement), and a record of the IUPAC codes.
    TempFasta s("positions-src.fa",
                {{"a", body + std::string(40, 'G') + std::string(40, 'C')}, {"b", "GGGGVVVVWWWWG"}});
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.mWhat);
        TempFasta q("positions-qry.fa", {{"q", p.mQuery}});
        Tovrin e;
        Tovrin::SetMerSize(p.mK);
        e.mSampleIncrement = 1;
        Stdout([&] {
            e.ReadSource(s.Path());
            e.ReadQueries(q.Path());
            e.Compare();
        });
        std::set<int> diagonal;
        for (const auto& h : Fwd(e, 0))
            if (static_cast<int>(h.mLocation.mPos) == h.mQueryPos + 100) diagonal.insert(h.mQueryPos);
        EXPECT_EQ(diagonal.size(), p.mPositions);
        if (!diagonal.empty()) {
            EXPECT_EQ(*diagonal.rbegin(), static_cast<int>(p.mQuery.size()) - p.mK);
        } else if (p.mQuery.find_first_of("ACGTU") == std::string::npos) {
            EXPECT_EQ(Fwd(e, 0).size() + Rev(e, 0).size(), 0u);
        }
    }
    Tovrin::SetMerSize(32);
}
