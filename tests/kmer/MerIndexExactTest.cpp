// The index keeps no k-mer per location: it keeps offsets into the loaded
// reads and short fingerprints, and reads a candidate's k-mer back from the
// packed reads. These tests force fingerprints and buckets to be shared, load
// records that all start at position 0, and mix loads with single adds, and
// compare every lookup with a brute force over the source text.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <new>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "KmerTestUtil.h"
#include "kmer/MerHashMap.h"
#include "kmer/PackedMer.h"

namespace {

using Hits = MerSearchResultVec<SingleSourceMerLocation>;
using Lists = std::map<uint64_t, std::vector<uint32_t>>;

std::string RandomRead(std::mt19937& rng, int n, const char* alphabet = "ACGTACGTACGTACGTN") {
    std::string s;
    const size_t m = std::string(alphabet).size();
    for (int i = 0; i < n; ++i) s += alphabet[rng() % m];
    return s;
}

// The locations a load of these records adds, in stored order: record by
// record, increasing position, starts 0 .. size - k - 1, k-mers with N skipped.
void AddRecords(Lists& lists, const std::vector<std::string>& records, int step, unsigned long long mod) {
    const int k = Mer::mMerSize;
    for (const std::string& rec : records) {
        for (int pos = 0; pos + k < int(rec.size()); ++pos) {
            if (rec.substr(size_t(pos), size_t(k)).find('N') != std::string::npos) continue;
            const uint64_t v = Mer(rec.substr(size_t(pos), size_t(k))).Value();
            if (mod ? v % mod == 0 : pos % step == 0) lists[v].push_back(uint32_t(pos));
        }
    }
}

std::string Fasta(const std::vector<std::string>& records) {
    std::string out;
    for (const std::string& r : records) out += ">r\n" + r + "\n";
    return out;
}

// Every k-mer of the source and as many absent ones give the model's
// locations, by every lookup.
void ExpectLookups(const SourceMerIndex& index, const Lists& lists, std::mt19937& rng) {
    std::vector<uint64_t> keys;
    for (const auto& kv : lists) keys.push_back(kv.first);
    for (size_t i = 0, n = keys.size(); i < n; ++i) keys.push_back((uint64_t(rng()) << 32 | rng()) & Mer::Mask());
    for (uint64_t v : keys) {
        auto it = lists.find(v);
        const std::vector<uint32_t> want = it == lists.end() ? std::vector<uint32_t>() : it->second;
        Hits hits;
        index.FindValueLocations(v, 4, 0x80000000u, hits);
        ASSERT_EQ(hits.size(), want.size()) << "k-mer " << v;
        for (size_t j = 0; j < hits.size(); ++j) {
            ASSERT_EQ(hits[j].mLocation.Word(), want[j] | 0x80000000u) << "k-mer " << v << " hit " << j;
            ASSERT_EQ(hits[j].mCount, int(want.size()));
        }
        ASSERT_EQ(index.CountValueLocations(v), want.size()) << "k-mer " << v;
        std::vector<uint32_t> got;
        const size_t n = want.size() > 2 ? want.size() - 1 : want.size();  // fewer than stored, too
        index.ForValueLocations(v, n, [&](uint32_t w) { got.push_back(w); });
        ASSERT_EQ(got, std::vector<uint32_t>(want.begin(), want.begin() + long(n))) << "k-mer " << v;
    }
}

struct Squeeze {
    int mFingerprintBits;
    int mMaxBits;
};

}  // namespace

TEST(MerIndexExact, PackedWordsGiveTheValueOfMer) {
    std::mt19937 rng(5);
    const std::string text = RandomRead(rng, 300, "ACGTACGTACGTACGTNXacgt?");
    const Sequence3Bit read = Packed(text);
    for (int k = 1; k <= 32; ++k) {
        MerSizeScope scope(k);
        for (int pos = 0; pos + k <= read.mBaseSize; ++pos) {
            bool bad;
            const Mer m(read, pos, bad);
            if (bad) continue;
            ASSERT_EQ(PackedMerValue(read.mWords.data(), uint32_t(pos), k), m.Value()) << "k " << k << " pos " << pos;
        }
    }
}

// One bucket or two, and no fingerprint or one bit of it: every k-mer shares
// its bucket's fingerprint with others and only reading back tells them apart.
TEST(MerIndexExact, SharedFingerprintsAndBucketsStillGiveExactHits) {
    const Squeeze squeezes[] = {{0, 1}, {1, 1}, {0, 3}, {15, 1}, {2, 29}};
    struct Case {
        int k;
        int step;
        unsigned long long mod;  // thinned when not 0
    } cases[] = {{5, 1, 0}, {8, 2, 0}, {13, 1, 0}, {32, 1, 0}, {6, 0, 3}, {31, 0, 2}};
    for (const Squeeze& sq : squeezes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "fingerprint bits " << sq.mFingerprintBits << " bucket bits "
                                            << sq.mMaxBits << " k " << c.k << " step " << c.step << " mod " << c.mod);
            MerSizeScope k(c.k);
            std::mt19937 rng(unsigned(c.k * 31 + sq.mMaxBits));
            // Two records, a repeat copied into both, a run of N.
            std::vector<std::string> recs = {RandomRead(rng, 700), RandomRead(rng, 500)};
            const std::string repeat = RandomRead(rng, 90, "ACGT");
            recs[0] += repeat + std::string(40, 'N') + repeat;
            recs[1] = repeat + recs[1];
            SourceMerIndex index;
            index.mMap.mFingerprintBits = sq.mFingerprintBits;
            index.mMap.mMaxBits = sq.mMaxBits;
            std::istringstream in(Fasta(recs));
            if (c.mod)
                index.AddToHashMapThinned(in, 0, 1, c.mod, 0);
            else
                index.AddToHashMapSampled(in, 0, 1, c.step);
            Lists lists;
            AddRecords(lists, recs, c.step, c.mod);
            ExpectLookups(index, lists, rng);
            if (HasFatalFailure()) return;
        }
    }
}

// K-mers of 31, 32, 33 and many more locations (a repeat copied again and
// again, the copies' own k-mers and those across copy joins), some of them
// capped: a group of 32 or more carries its length in a header, which lookups
// jump by and a later load reads back, also where fingerprints and buckets
// are shared.
TEST(MerIndexExact, LongGroupsGiveEveryLocationAcrossLoads) {
    const Squeeze squeezes[] = {{0, 1}, {1, 2}, {3, 5}, {15, 29}};
    for (const Squeeze& sq : squeezes) {
        for (const int cap : {INT_MAX, 32, 33}) {
            SCOPED_TRACE(testing::Message() << "fingerprint bits " << sq.mFingerprintBits << " bucket bits "
                                            << sq.mMaxBits << " cap " << cap);
            MerSizeScope k(12);
            std::mt19937 rng(unsigned(cap % 97 + sq.mMaxBits));
            const std::string unit = RandomRead(rng, 40, "ACGT");
            std::string first = RandomRead(rng, 50), second = RandomRead(rng, 30), third;
            for (int i = 0; i < 31; ++i) first += unit;
            for (int i = 0; i < 2; ++i) second += unit;
            for (int i = 0; i < 45; ++i) third += unit + RandomRead(rng, 3, "ACGT");
            SourceMerIndex index;
            index.mMaxLocations = cap;
            index.mMap.mFingerprintBits = sq.mFingerprintBits;
            index.mMap.mMaxBits = sq.mMaxBits;
            std::istringstream in1(Fasta({first, second})), in2(Fasta({third}));
            index.AddToHashMapSampled(in1, 0, 1, 1);
            Lists lists;
            AddRecords(lists, {first, second}, 1, 0);
            index.AddToHashMapSampled(in2, 0, 1, 1);
            AddRecords(lists, {third}, 1, 0);
            size_t total = 0, longest = 0;
            for (auto& kv : lists) {
                if (kv.second.size() > size_t(cap)) kv.second.resize(size_t(cap));
                total += kv.second.size();
                longest = std::max(longest, kv.second.size());
            }
            EXPECT_GE(longest, size_t(std::min(cap, 70)));
            ExpectLookups(index, lists, rng);
            if (HasFatalFailure()) return;
            EXPECT_EQ(index.mMap.NumLocations(), total);
            EXPECT_EQ(index.mMap.Size(), lists.size());
        }
    }
}

// Records all start at position 0, so the same position word comes from
// several reads; a candidate must be read back from its own record.
TEST(MerIndexExact, SamePositionInDifferentRecordsIsCheckedInItsOwnRecord) {
    MerSizeScope k(6);
    //                         AAACCC at 0 in the first, CCCGGG at 0 in the second
    const std::vector<std::string> first = {"AAACCCGTTT", "CCCGGGATAT"};
    const std::vector<std::string> second = {"CCCGGGTTTT", "AAACCCATAT"};
    for (const Squeeze& sq : {Squeeze{0, 1}, Squeeze{15, 29}}) {
        SourceMerIndex index;
        index.mMap.mFingerprintBits = sq.mFingerprintBits;
        index.mMap.mMaxBits = sq.mMaxBits;
        std::istringstream in1(Fasta(first)), in2(Fasta(second));
        index.AddToHashMapSampled(in1, 0, 1, 1);
        index.AddToHashMapSampled(in2, 0, 1, 1);
        Lists lists;
        AddRecords(lists, first, 1, 0);
        AddRecords(lists, second, 1, 0);
        EXPECT_EQ(lists[Mer(std::string("AAACCC")).Value()], (std::vector<uint32_t>{0, 0}));
        EXPECT_EQ(lists[Mer(std::string("CCCGGG")).Value()], (std::vector<uint32_t>{0, 0}));
        std::mt19937 rng(3);
        ExpectLookups(index, lists, rng);
        EXPECT_EQ(index.mMap.Size(), lists.size());
    }
}

// Single adds come after the loaded locations of their k-mer and before those
// of the next load, which merges them; a k-mer added only singly is found too.
TEST(MerIndexExact, SingleAddsKeepTheirPlaceAcrossLoads) {
    MerSizeScope k(4);
    for (const Squeeze& sq : {Squeeze{0, 1}, Squeeze{15, 29}}) {
        SourceMerIndex index;
        index.mMap.mFingerprintBits = sq.mFingerprintBits;
        index.mMap.mMaxBits = sq.mMaxBits;
        std::istringstream in1(">a\nACGTTACGTTT\n");  // ACGT at 0 and 5
        index.AddToHashMapSampled(in1, 0, 0, 1);
        index.AddLocation(Mer(std::string("ACGT")), 0, 900);
        index.AddLocation(Mer(std::string("GGGG")), 0, 901);  // in no read
        index.AddToHashMapSampled(Packed("TTACGTCC"), 0, 1);  // ACGT at 2, a read not kept
        std::istringstream in2(">b\nCCACGTGGGGA\n");          // ACGT at 2, GGGG at 6
        index.AddToHashMapSampled(in2, 0, 0, 1);
        index.AddLocation(Mer(std::string("ACGT")), 0, 77);
        Lists lists;
        lists[Mer(std::string("ACGT")).Value()] = {0, 5, 900, 2, 2, 77};
        lists[Mer(std::string("GGGG")).Value()] = {901, 6};
        std::mt19937 rng(9);
        for (const char* m : {"ACGT", "GGGG"}) {
            std::vector<uint32_t> got, each;
            for (const SingleSourceMerLocation& l : index.GetLocations(Mer(m))) got.push_back(l.Word());
            EXPECT_EQ(got, lists[Mer(m).Value()]) << m;
            index.ForValueLocations(Mer(m).Value(), got.size(), [&](uint32_t w) { each.push_back(w); });
            EXPECT_EQ(each, got) << m;
        }
        // A third load merges the last add; the order stays.
        std::istringstream in3(">c\nACGTA\n");
        index.AddToHashMapSampled(in3, 0, 0, 1);
        lists[Mer(std::string("ACGT")).Value()].push_back(0);
        std::vector<uint32_t> got;
        for (const SingleSourceMerLocation& l : index.GetLocations(Mer(std::string("ACGT")))) got.push_back(l.Word());
        EXPECT_EQ(got, lists[Mer(std::string("ACGT")).Value()]);
        EXPECT_EQ(index.CountValueLocations(Mer(std::string("GGGG")).Value()), 2u);
    }
}

// K-mers held only among the single adds share their bucket and fingerprint
// with the one loaded k-mer: their locations must not be taken for its.
TEST(MerIndexExact, AddedOnlyKmerIsNotTakenForItsBucketsOnlyLoadedKmer) {
    MerSizeScope k(4);
    SourceMerIndex index;
    index.mMap.mFingerprintBits = 0;
    index.mMap.mMaxBits = 1;
    std::istringstream in(">a\nACGTA\n");  // ACGT at 0 only
    index.AddToHashMapSampled(in, 0, 0, 1);
    const uint64_t acgt = Mer(std::string("ACGT")).Value();
    for (uint64_t v = 0; v < 256; ++v)
        if (v != acgt) index.AddLocation(Mer::FromValue(v), 0, int(1000 + v));
    index.AddLocation(Mer::FromValue(acgt), 0, 7);
    for (uint64_t v = 0; v < 256; ++v) {
        const std::vector<uint32_t> want =
            v == acgt ? std::vector<uint32_t>{0, 7} : std::vector<uint32_t>{uint32_t(1000 + v)};
        std::vector<uint32_t> got;
        ASSERT_EQ(index.CountValueLocations(v), want.size()) << v;
        index.ForValueLocations(v, want.size(), [&](uint32_t w) { got.push_back(w); });
        EXPECT_EQ(got, want) << v;
    }
}

// Offsets are 32-bit: a load that would pass 2^32 - 1 of them is refused
// whole, its reads not kept, and the index answers as before.
TEST(MerIndexExact, LoadBeyondTheOffsetSpaceIsRefused) {
    MerSizeScope k(4);
    SourceMerIndex index;
    std::istringstream in1(">a\nACGTTACGTTT\n");
    index.AddToHashMapSampled(in1, 0, 0, 1);
    index.AddLocation(Mer(std::string("CCCC")), 0, 3);
    index.mMap.mNextOffset = UINT32_MAX - 5;  // as if 4 Gbp had been loaded
    std::istringstream in2(">b\nACGTACGTACGT\n");
    EXPECT_THROW(index.AddToHashMapSampled(in2, 0, 0, 1), std::bad_alloc);
    EXPECT_EQ(index.mReads.mSeqs.size(), 1u);
    EXPECT_EQ(index.mReadNames, std::vector<std::string>{"a"});
    EXPECT_EQ(index.mReadSizes, std::vector<int>{11});
    EXPECT_EQ(index.GetLocations(Mer(std::string("ACGT"))).size(), 2u);
    EXPECT_EQ(index.GetLocations(Mer(std::string("CCCC"))).size(), 1u);
    EXPECT_EQ(index.mMap.NumLocations(), 8u);
}
