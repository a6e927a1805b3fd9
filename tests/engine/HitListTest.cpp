// The engine keeps one entry per productive lookup and re-expands the hits in
// every pass. Checked here against the brute-force model, which holds every
// hit, then drops each hit equal to the one before it, on sources where that
// happens within a lookup (the same position in both records), across
// lookups, and in long repeats.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "EngineTestUtil.h"

namespace {

using Hits = MerSearchResultVec<SingleSourceMerLocation>;

// Record 0 holds a tandem array (a 37-base unit 40 times: k-mers of many
// locations, and a run of them in one pixel), a unique stretch and its
// reverse complement; record 1 is record 0 without its first `shift` bases,
// so that most k-mers have one location in each record. With shift 0 the two
// locations are equal and the second is dropped within the lookup; with
// shift = step the last location of one lookup is the first of the next.
std::pair<std::string, std::string> RepeatSource(size_t shift) {
    const std::string unit = RandomBases(37, 21);
    std::string r0 = RandomBases(300, 22);
    for (int i = 0; i < 40; ++i) r0 += unit;
    const std::string unique = RandomBases(900, 23);
    r0 += unique;
    for (size_t i = unique.size(); i-- > 0;) r0 += "TGAC"[std::string("ACTG").find(unique[i])];
    r0 += RandomBases(200, 24);
    return {r0, r0.substr(shift)};
}

// Record 0 holds a flank, then the same array (40 copies of a 37-base unit)
// as record 1 holds from its start: a k-mer's last location, the last copy in
// record 1, then equals the first location, in record 0, of the k-mer `step`
// bases further along the unit. Lookups of many locations that recur, so that
// their hits are summarised, keep dropping their first hit.
std::pair<std::string, std::string> FlankedArraySource(int step) {
    const std::string unit = RandomBases(37, 25);
    std::string array;
    for (int i = 0; i < 40; ++i) array += unit;
    const std::string tail = RandomBases(200, 26);
    return {RandomBases(37 * 39 - step, 27) + array + tail, array + tail};
}

struct Case {
    const char* mName;
    bool mThinned;
    int mStep;
    int mK;
    size_t mShift;
    bool mFlanked = false;  // FlankedArraySource instead of RepeatSource
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.mName; }

class EngineHits : public testing::TestWithParam<Case> {};

// Hits, the printed removal counts, statistics and both pixel stores, after one
// comparison, a second one, and a second source load followed by a third
// comparison (query 0 keeps its earlier hits, whose locations the new load
// must not change, while the new lookups see the grown index).
TEST_P(EngineHits, EqualThePlainModel) {
    const Case c = GetParam();
    const auto src = c.mFlanked ? FlankedArraySource(c.mStep) : RepeatSource(c.mShift);
    const std::string& r0 = src.first;
    TempFasta s("hits-src.fa", {{"r0", r0}, {"r1", src.second}});
    TempFasta s2("hits-src2.fa", {{"r2", r0.substr(250, 700)}});
    // Query 0: the array and the unique stretch with a few substitutions;
    // query 1: the stretch's reverse complement and the array again.
    std::string q0 = r0.substr(280, 2000);
    for (size_t i = 700; i < q0.size(); i += 131) q0[i] = q0[i] == 'A' ? 'C' : 'A';
    const std::vector<std::string> queries = {q0, r0.substr(2380, 700) + r0.substr(290, 800)};
    TempFasta q("hits-qry.fa", {{"q0", queries[0]}, {"q1", queries[1]}});

    Tovrin e;
    Tovrin::SetMerSize(c.mK);
    e.mSampleIncrement = c.mStep;
    e.SetScale(50);
    Stdout([&] {
        c.mThinned ? e.ReadSourceThinned(s.Path()) : e.ReadSource(s.Path());
        e.ReadQueries(q.Path());
    });
    model::Settings ms;
    ms.mK = c.mK;
    ms.mStep = c.mStep;
    ms.mThinned = c.mThinned;
    model::Index index(ms);
    index.Load({r0, src.second});
    const size_t nq = e.Queries.mSeqs.size();
    std::vector<model::Hits> fwd(nq), rev(nq);
    long long removedInAll = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        if (round == 2) {
            Stdout([&] { c.mThinned ? e.ReadSourceThinned(s2.Path()) : e.ReadSource(s2.Path()); });
            index.Load({r0.substr(250, 700)});
        }
        std::string want = "Compare query to source...\n";
        for (size_t qi = 0; qi < nq; ++qi) {
            // Query 0 keeps its kept hits; the others start again.
            if (qi != 0) fwd[qi].clear(), rev[qi].clear();
            index.Lookups(queries[qi], fwd[qi], rev[qi]);
            const long long removed = model::DropRepeats(fwd[qi]) + model::DropRepeats(rev[qi]);
            removedInAll += removed;
            want += "Query.size=" + std::to_string(queries[qi].size()) + "\ndone.\n" + "Removing redundant entries..." +
                    std::to_string(removed) + " removed.\n";
        }
        EXPECT_EQ(Stdout([&] { c.mThinned ? e.CompareThinned() : e.Compare(); }), want);

        model::Pixels fwdPixels, revPixels;
        std::vector<model::Pixels> cells(nq);  // row = source pixel, column = query pixel
        int maxSource = 0, maxQuery = 0;
        size_t hitsSeen = 0;
        Stdout([&] { e.ComputeStats(); });
        for (size_t qi = 0; qi < nq; ++qi) {
            EXPECT_EQ(ModelHits(Fwd(e, qi)), fwd[qi]) << qi;
            EXPECT_EQ(ModelHits(Rev(e, qi)), rev[qi]) << qi;
            EXPECT_EQ(e.FwdHitsVec[qi].size(), fwd[qi].size()) << qi;
            model::AddPixels(fwd[qi], c.mK, 50, fwdPixels);
            model::AddPixels(fwd[qi], c.mK, 50, cells[qi]);
            model::AddPixels(rev[qi], c.mK, 50, revPixels);
            int maxHere = 0;
            for (const model::Hit& h : fwd[qi]) {
                maxSource = std::max(maxSource, static_cast<int>(h.mWord));
                maxHere = std::max(maxHere, h.mQueryPos);
            }
            maxQuery = std::max(maxQuery, maxHere);
            EXPECT_EQ(e.mQueryMaxHitPos[qi], maxHere) << qi;
            hitsSeen += fwd[qi].size() + rev[qi].size();
        }
        EXPECT_GT(hitsSeen, 100u);
        EXPECT_EQ(e.mMaxSourceIdx, maxSource);
        EXPECT_EQ(e.mMaxQueryIdx, maxQuery);

        Stdout([&] {
            e.InitPixels();
            e.InitPixels2();
        });
        EXPECT_EQ(e.mIntensityMap.size(), fwdPixels.size());
        EXPECT_EQ(e.mRevIntensityMap.size(), revPixels.size());
        for (const auto& p : fwdPixels) EXPECT_EQ(e.GetIntensity2(0, p.first.first, p.first.second), p.second);
        for (const auto& p : revPixels) EXPECT_EQ(e.GetRevIntensity2(0, p.first.first, p.first.second), p.second);
        for (size_t qi = 0; qi < nq; ++qi) {
            const Table<int>& t = e.mPixels[qi];
            for (int r = 0; r < t.mRows; ++r)
                for (int col = 0; col < t.mCols; ++col) {
                    const auto it = cells[qi].find({r, col});
                    ASSERT_EQ(t.mData[r][col], it == cells[qi].end() ? 0 : it->second) << qi << " " << r << " " << col;
                }
        }
    }
    // The fixture must make the engine drop hits, within lookups or across them.
    EXPECT_GT(removedInAll, 0);
    Tovrin::SetMerSize(32);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, EngineHits,
    testing::Values(Case{"SameOffsetsStep1", false, 1, 32, 0}, Case{"SameOffsetsStep10", false, 10, 32, 0},
                    Case{"ShiftedByStep7", false, 7, 32, 7}, Case{"ShiftedByStep1K12", false, 1, 12, 1},
                    Case{"ShiftedByStep3K20", false, 3, 20, 3}, Case{"ThinnedSameOffsets", true, 1, 32, 0},
                    Case{"ThinnedShifted1K16", true, 1, 16, 1}, Case{"FlankedArraysStep1", false, 1, 32, 0, true},
                    Case{"FlankedArraysStep3", false, 3, 32, 0, true}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.mName); });

// A lookup whose only hit equals the hit before it (the same source position,
// held by the other record) keeps no hit: it adds nothing to the pixels and
// raises no maximum.
TEST(EngineHitsDropped, LookupWithEveryHitDroppedRaisesNoMaximum) {
    const std::string query = RandomBases(42, 31);
    // Record 0 holds the query's k-mer of position 0 at 7, record 1 that of position 10 at 7.
    TempFasta s("dropped-src.fa", {{"a", RandomBases(7, 32) + query.substr(0, 32) + RandomBases(20, 33)},
                                   {"b", RandomBases(7, 34) + query.substr(10, 32) + RandomBases(20, 35)}});
    TempFasta q("dropped-qry.fa", {{"q", query}});
    Tovrin e;
    e.SetScale(5);
    EXPECT_EQ(Stdout([&] {
                  e.ReadSource(s.Path());
                  e.ReadQueries(q.Path());
                  e.Compare();
              }),
              "Compare query to source...\nQuery.size=42\ndone.\nRemoving redundant entries...1 removed.\n");
    const Hits hits = Fwd(e, 0);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].mLocation.Word(), 7u);
    EXPECT_EQ(hits[0].mQueryPos, 0);
    Stdout([&] {
        e.ComputeStats();
        e.InitPixels();
        e.InitPixels2();
    });
    EXPECT_EQ(e.mMaxQueryIdx, 0);
    EXPECT_EQ(e.mQueryMaxHitPos, (std::vector<int>{0}));
    EXPECT_EQ(e.mMaxSourceIdx, 7);
    EXPECT_EQ(e.mIntensityMap.size(), 1u);
    EXPECT_EQ(e.GetIntensity2(0, (7 + 32) / 5, 32 / 5), 1);
    EXPECT_EQ(e.GetIntensity2(0, (7 + 32) / 5, 42 / 5), 0);
    EXPECT_EQ(e.GetCols(0), 32 / 5 + 1);
}

// The watched source range is echoed before the redundant hits go: every hit of
// this comparison's lookups, dropped or not, after the kept hits that query 0
// holds from the comparison before. Enough lines to span several output blocks.
TEST(EngineHitsDropped, EchoOfARepeatedComparisonListsKeptThenNewHits) {
    const std::string src = RandomBases(365000, 36);
    TempFasta s("echo-src.fa", {{"big", src}});
    TempFasta q("echo-qry.fa", {{"q", src.substr(350000, 12031)}});
    Tovrin e;
    Stdout([&] {
        // Loaded twice: every k-mer has two equal locations, the second one dropped.
        e.ReadSource(s.Path());
        e.ReadSource(s.Path());
        e.ReadQueries(q.Path());
    });
    std::string once, twice;
    for (int pos = 350000; pos < 350000 + 12000; pos += 10) {
        if (pos < 350001) continue;
        const std::string line = "Compare bugSourceIdx = " + std::to_string(pos) + "\n";
        once += line;
        twice += line + line;
    }
    const std::string head = "Compare query to source...\nQuery.size=12031\ndone.\n";
    EXPECT_EQ(Stdout([&] { e.Compare(); }), head + twice + "Removing redundant entries...1200 removed.\n");
    EXPECT_EQ(Stdout([&] { e.Compare(); }), head + once + twice + "Removing redundant entries...1200 removed.\n");
    EXPECT_EQ(Fwd(e, 0).size(), 2400u);
}

}  // namespace
