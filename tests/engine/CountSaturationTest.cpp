// Hit counts never wrap: a pixel or table cell that Java reads as an int holds
// its exact count up to 2147483647 and saturates there.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "EngineTestUtil.h"
#include "engine/PixelCount.h"

TEST(PixelCount, ExactUpToTheCapThenSaturates) {
    struct Case {
        int mCount;
        uint64_t mAdd;
        int mWant;
    };
    for (const Case& c :
         {Case{0, 1, 1}, Case{7, 5, 12}, Case{INT_MAX - 1, 1, INT_MAX}, Case{INT_MAX - 2, 1, INT_MAX - 1},
          Case{INT_MAX, 1, INT_MAX}, Case{INT_MAX - 10, 11, INT_MAX}, Case{1, 4294967295u, INT_MAX},
          Case{0, uint64_t(1) << 63, INT_MAX}, Case{0, uint64_t(INT_MAX), INT_MAX}}) {
        EXPECT_EQ(AddPixelCount(c.mCount, c.mAdd), c.mWant) << c.mCount << " + " << c.mAdd;
    }
}

// A poly-A source of 70,200 bases: its one k-mer has 70,168 indexed locations
// (the last start is never indexed), and at scale 1,000,000 all of a poly-A
// query's hits fall in pixel (0, 0). A query looked up at 32,969 positions
// puts 2,313,368,792 hits there, more than 2^31; but every one of those
// lookups searches the index for the k-mer's 70,168 locations, which under
// the sanitizers takes half a minute (java/test/EngineTest.java plots that
// query end to end). Here one comparison of a short query gives the lookup of
// the poly-A k-mer, and copies of it stand for the long query: the whole-plot
// binning settles a recurring lookup once, so the copies cost little.
TEST(EngineCounts, PixelBinnedPastTheLargestIntSaturates) {
    TempFasta s("poly-a-src.fa", {{"a", std::string(70200, 'A')}});
    TempFasta q("poly-a-qry.fa", {{"q", std::string(64, 'A')}});
    Tovrin e;
    e.mSampleIncrement = 1;
    e.SetScale(1000000);
    Stdout([&] {
        e.ReadSource(s.Path());
        e.ReadQueries(q.Path());
        e.Compare();
    });
    HitList& fwd = e.FwdHitsVec[0];
    ASSERT_EQ(fwd.mLookups.size(), 33u);
    const HitLookup lookup = fwd.mLookups[0];
    ASSERT_EQ(lookup.mCount, 70168u);
    EXPECT_TRUE(e.RevHitsVec[0].mLookups.empty());
    struct Case {
        size_t mLookups;
        int mPixel;
    };
    for (const Case& c : {Case{33, 33 * 70168}, Case{30604, 2147421472}, Case{30605, INT_MAX}, Case{32969, INT_MAX}}) {
        fwd.mLookups.assign(c.mLookups, lookup);
        const std::string out = Stdout([&] { e.InitPixels(); });
        EXPECT_EQ(out, "InitPixels Start\nInitPixels END\n*** mIntensityMap.size=1 mRevIntensityMap.size=0\n");
        EXPECT_EQ(e.GetIntensity2(0, 0, 0), c.mPixel) << c.mLookups << " lookups";
    }
}
