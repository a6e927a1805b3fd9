// The whole simulator on a small genome: the same seed gives the same bytes,
// another seed other bytes, and the files hold the planned records.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/human/Karyotype.h"
#include "bench/human/Model.h"
#include "bench/human/SimulateHuman.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

uint64_t Fnv1a(const std::string& s) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ull;
    return h;
}

struct Record {
    std::string mName;
    std::string mBases;
};

// Records of a FASTA file written with 60 bases a line; fails the test on any other layout.
std::vector<Record> Records(const std::string& text) {
    std::vector<Record> records;
    std::istringstream in(text);
    std::string line;
    bool shortLine = false;  // a line under 60 bases ends its record
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '>') {
            records.push_back({line.substr(1, line.find(' ') - 1), ""});
            shortLine = false;
            continue;
        }
        EXPECT_FALSE(records.empty());
        EXPECT_FALSE(shortLine) << "a short line inside " << records.back().mName;
        EXPECT_LE(line.size(), 60u);
        EXPECT_EQ(line.find_first_not_of("ACGT"), std::string::npos) << line;
        shortLine = line.size() < 60;
        records.back().mBases += line;
    }
    return records;
}

class SimulateHumanTest : public testing::Test {
protected:
    SimulationResult Run(uint64_t seed, uint64_t total, const std::string& tag) {
        SimulationOptions o;
        o.mSeed = seed;
        o.mTotal = total;
        const std::string base = testing::TempDir() + "human-" + std::to_string(getpid()) + "-" + tag;
        o.mSource = base + "-src.fa";
        o.mQuery = base + "-qry.fa";
        o.mTruth = base + "-truth.tsv";
        SimulationResult result;
        EXPECT_TRUE(SimulateHuman(o, result)) << result.mError;
        mFiles[tag] = {ReadAll(o.mSource), ReadAll(o.mQuery), ReadAll(o.mTruth)};
        for (const std::string* p : {&o.mSource, &o.mQuery, &o.mTruth}) std::remove(p->c_str());
        return result;
    }
    std::map<std::string, std::vector<std::string>> mFiles;  // tag -> source, query, truth
};

TEST_F(SimulateHumanTest, SameSeedSameBytesOtherSeedOtherBytes) {
    Run(4, 2000000, "a");
    Run(4, 2000000, "b");
    Run(5, 2000000, "c");
    for (size_t f = 0; f < 3; ++f) EXPECT_TRUE(mFiles["a"][f] == mFiles["b"][f]) << "file " << f;
    EXPECT_NE(mFiles["a"][0], mFiles["c"][0]);
    EXPECT_NE(mFiles["a"][1], mFiles["c"][1]);
}

// Only integer arithmetic decides the bases, so these digests hold on every
// machine; a deliberate change of the model changes them (then say so in
// docs/performance.md, whose calibration figures belong to the old bytes).
TEST_F(SimulateHumanTest, BytesOfSeedOneAreTheRecordedOnes) {
    Run(1, 1000000, "pinned");
    EXPECT_EQ(Fnv1a(mFiles["pinned"][0]), 0xc70670ec4f005b96ull) << std::hex << Fnv1a(mFiles["pinned"][0]);
    EXPECT_EQ(Fnv1a(mFiles["pinned"][1]), 0x4771257456ed4b42ull) << std::hex << Fnv1a(mFiles["pinned"][1]);
}

TEST_F(SimulateHumanTest, FilesHoldThePlannedRecordsAndShares) {
    const uint64_t total = 3000000;
    const SimulationResult r = Run(6, total, "layout");
    const std::vector<Record> source = Records(mFiles["layout"][0]), query = Records(mFiles["layout"][1]);
    const std::vector<uint64_t> lengths = ScaledLengths(total);
    ASSERT_EQ(source.size(), size_t(kChromosomes));
    ASSERT_EQ(query.size(), size_t(kChromosomes));
    uint64_t queryBases = 0;
    for (int i = 0; i < kChromosomes; ++i) {
        EXPECT_EQ(source[size_t(i)].mName, kKaryotype[i].mName);
        EXPECT_EQ(query[size_t(i)].mName, kKaryotype[i].mName);
        EXPECT_EQ(source[size_t(i)].mBases.size(), lengths[size_t(i)]);
        EXPECT_EQ(query[size_t(i)].mBases.size(), r.mQueryLengths[size_t(i)]);
        queryBases += r.mQueryLengths[size_t(i)];
    }
    EXPECT_EQ(queryBases, total + r.mMutations.mInserted - r.mMutations.mDeleted);

    // The truth file: each query record's pieces end to end, from 0 to its length.
    std::istringstream truth(mFiles["layout"][2]);
    std::string line;
    std::map<std::string, uint64_t> reached;
    size_t pieces = 0;
    while (std::getline(truth, line)) {
        if (line[0] == '#' || line.rfind("query\t", 0) == 0) continue;
        std::istringstream f(line);
        std::string name;
        uint64_t start = 0, end = 0;
        f >> name >> start >> end;
        EXPECT_EQ(start, reached[name]) << line;
        reached[name] = end;
        ++pieces;
    }
    size_t planned = 0;
    for (int i = 0; i < kChromosomes; ++i) {
        EXPECT_EQ(reached[kKaryotype[i].mName], r.mQueryLengths[size_t(i)]) << kKaryotype[i].mName;
        planned += r.mPlan.mRecords[size_t(i)].size();
    }
    EXPECT_EQ(pieces, planned);

    // Shares as planned: each family's last copy in a record may overshoot by one copy.
    const SourceCounts& c = r.mSource;
    uint64_t sat = 0;
    for (uint64_t n : lengths) sat += n * kSatSharePermille / 1000;
    EXPECT_EQ(c.mSatellite, sat);
    EXPECT_GE(c.mAlu * 1000, total * kAluSharePermille - 1000 * kChromosomes);
    EXPECT_LE(c.mAlu, total * kAluSharePermille / 1000 + kChromosomes * kAluLength);
    EXPECT_GE(c.mL1 * 1000, total * kL1SharePermille - 1000 * kChromosomes);
    EXPECT_LE(c.mL1, total * kL1SharePermille / 1000 + kChromosomes * kL1Length);
    EXPECT_NEAR(double(c.mSimple), double(total) * kSimpleSharePermille / 1000, 5.0 * kChromosomes);
    EXPECT_NEAR(double(c.mDuplicated), double(total) * kDupSharePermille / 1000, double(total) / 200);
    EXPECT_GE(c.mSatArrays, uint64_t(kChromosomes));
}

}  // namespace
