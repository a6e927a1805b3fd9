// The engine keeps a lookup as (k-mer value, count) and reads the locations
// back later, after more source loads: CountValueLocations and
// ForValueLocations must give the stored locations in stored order, and a
// later load must leave the first locations of every k-mer as they were.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "KmerTestUtil.h"
#include "kmer/MerHashMap.h"

namespace {

std::vector<uint32_t> Locations(const SourceMerIndex& index, uint64_t value, size_t n) {
    std::vector<uint32_t> out;
    index.ForValueLocations(value, n, [&](uint32_t loc) { out.push_back(loc); });
    return out;
}

// The locations of the k-mer at pos of query, through the toolkit's lookup.
std::vector<uint32_t> Stored(const SourceMerIndex& index, const Sequence& query, int pos) {
    MerSearchResultVec<SingleSourceMerLocation> hits;
    index.FindMerLocations(query, pos, hits);
    std::vector<uint32_t> out;
    for (const auto& h : hits) out.push_back(h.mLocation.Word());
    return out;
}

}  // namespace

TEST(MerHashMapValueLocations, StoredOrderAndPrefixesSurviveLaterLoads) {
    for (int k : {32, 12}) {
        SCOPED_TRACE(k);
        MerSizeScope scope(k);
        std::mt19937 rng(static_cast<uint32_t>(40 + k));
        std::string a;
        for (int i = 0; i < 700; ++i) a += "ACGT"[rng() % 4];
        const std::string unit = a.substr(0, 23);
        for (int i = 0; i < 12; ++i) a += unit;  // a tandem array: k-mers of many locations
        // Two records sharing a stretch at the same offsets: equal locations in one list.
        SourceMerIndex index;
        std::istringstream in(">r0\n" + a + "\n>r1\n" + a.substr(0, 300) + "\n");
        index.AddToHashMapSampled(in, 0, 1, 1);

        const Sequence query = Plain(a);
        std::vector<uint64_t> values;
        for (int pos = 0; pos + k < int(a.size()); ++pos) values.push_back(Mer(query, pos).Value());
        std::vector<std::vector<uint32_t>> before;
        size_t several = 0;
        for (size_t pos = 0; pos < values.size(); ++pos) {
            const uint64_t v = values[pos];
            const std::vector<uint32_t> stored = Stored(index, query, int(pos));
            ASSERT_EQ(index.CountValueLocations(v), stored.size());
            several += stored.size() > 2;
            for (size_t n = 0; n <= stored.size(); ++n)
                ASSERT_EQ(Locations(index, v, n), std::vector<uint32_t>(stored.begin(), stored.begin() + n));
            before.push_back(stored);
        }
        EXPECT_GT(several, 10u);

        // A second stream load, then single locations added outside a load.
        std::istringstream more(">r2\n" + a.substr(200) + "\n");
        index.AddToHashMapSampled(more, 0, 0, 1);
        index.AddLocation(Mer(query, 710), 0, 5);
        for (size_t i = 0; i < values.size(); ++i) {
            const std::vector<uint32_t> stored = Stored(index, query, int(i));
            ASSERT_EQ(index.CountValueLocations(values[i]), stored.size());
            // Counted and, when few, read in the same search, added locations last.
            for (size_t few : {size_t(0), size_t(2), stored.size()}) {
                std::vector<uint32_t> read;
                EXPECT_EQ(index.CountValueLocations(values[i], few, [&](uint32_t loc) { read.push_back(loc); }),
                          stored.size());
                EXPECT_EQ(read, stored.size() <= few ? stored : std::vector<uint32_t>()) << i << " " << few;
            }
            ASSERT_GE(stored.size(), before[i].size());
            EXPECT_EQ(Locations(index, values[i], before[i].size()), before[i]) << i;
        }
    }
}

TEST(MerHashMapValueLocations, AbsentValueHasNone) {
    MerSizeScope scope(32);
    SourceMerIndex index;
    EXPECT_EQ(index.CountValueLocations(12345), 0u);
    std::istringstream in(">r\n" + std::string(100, 'A') + "\n");
    index.AddToHashMapSampled(in, 0, 0, 1);
    EXPECT_EQ(index.CountValueLocations(12345), 0u);
    EXPECT_TRUE(Locations(index, 12345, 0).empty());
    EXPECT_EQ(index.CountValueLocations(0), 68u);  // poly-A: value 0 at positions 0..67
}
