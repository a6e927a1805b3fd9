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

// A poly-A self-plot at a scale coarse enough for one pixel: the source's one
// k-mer has 70,168 indexed locations (its last start is never indexed) and the
// query is looked up at its 32,969 positions, so the pixel gets 2,313,368,792
// hits, more than 2^31. The repeat's lookups are summarised, which keeps this
// cheap.
TEST(EngineCounts, PixelOfMoreThanTwoToTheThirtyOneHitsSaturates) {
    TempFasta s("poly-a-src.fa", {{"a", std::string(70200, 'A')}});
    TempFasta q("poly-a-qry.fa", {{"q", std::string(33000, 'A')}});
    Tovrin e;
    e.mSampleIncrement = 1;
    e.SetScale(1000000);
    const std::string out = Stdout([&] {
        e.ReadSource(s.Path());
        e.ReadQueries(q.Path());
        e.Compare();
        e.ComputeStats();
        e.InitPixels();
    });
    EXPECT_NE(out.find("Removing redundant entries...0 removed.\n"), std::string::npos) << out;
    EXPECT_NE(out.find("*** mIntensityMap.size=1 mRevIntensityMap.size=0\n"), std::string::npos) << out;
    EXPECT_EQ(e.FwdHitsVec[0].size(), size_t(70168) * 32969);
    EXPECT_EQ(e.GetIntensity2(0, 0, 0), INT_MAX);
    EXPECT_EQ(e.GetRevIntensity2(0, 0, 0), 0);
    EXPECT_EQ(e.mMaxSourceIdx, 70200 - 33);
    EXPECT_EQ(e.mMaxQueryIdx, 33000 - 32);
}
