/*
 * Tests a collection of Sequence records: adding whole and partial copies, size statistics (total,
 * maximum, N50, mean and spread), searching across the records for where a query ends, and
 * printing. Helpers build Sequences from plain strings and collections from lists of lengths, so
 * each table row reads as plain numbers. The last test fills a collection with its own small FASTA
 * reader and checks the statistics against fixed values for a multi-record file, skipping when
 * that file is absent.
 */
#include "sequence/SequenceVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Builds a Sequence from plain text; the name and description default to empty strings.
Sequence Seq(const std::string& bases, const std::string& name = "", const std::string& desc = "") {
    Sequence s;
    s.mBases.assign(bases.begin(), bases.end());
    s.mName = name;
    s.mDescription = desc;
    return s;
}

std::string Bases(const Sequence& s) { return std::string(s.mBases.begin(), s.mBases.end()); }

// Each length n becomes a record of n 'A' bases, so the statistics below see exactly those
// lengths; a length of 0 adds an empty record.
SequenceVector WithLengths(const std::vector<int>& lengths) {
    SequenceVector v;
    for (int n : lengths) v.AddSequence(Seq(std::string(static_cast<size_t>(n), 'A')));
    return v;
}

TEST(SequenceVectorTest, GrowAndAdd) {
    SequenceVector v;
    // GrowVec appends a blank record whose description is the word Empty, not an empty string.
    v.GrowVec();
    ASSERT_EQ(v.mSeqs.size(), 1u);
    EXPECT_TRUE(v.mSeqs[0].mBases.empty());
    EXPECT_EQ(v.mSeqs[0].mName, "");
    EXPECT_EQ(v.mSeqs[0].mDescription, "Empty");

    Sequence s = Seq("ACGT", "r", "d");
    s.ComputeDepadded2Padded();
    v.AddSequence(s);
    ASSERT_EQ(v.mSeqs.size(), 2u);
    EXPECT_EQ(Bases(v.mSeqs[1]), "ACGT");
    EXPECT_EQ(v.mSeqs[1].mName, "r");
    EXPECT_EQ(v.mSeqs[1].mDescription, "d");
    EXPECT_TRUE(v.mSeqs[1].mPadded2Depadded.empty());  // caches are not copied
    EXPECT_TRUE(v.mSeqs[1].mDepadded2Padded.empty());

    // The argument refers into mSeqs, whose storage may move as the vector grows; the appended
    // copy must still carry the original bases and name.
    v.AddSequence(v.mSeqs[1]);  // an element of the collection itself
    EXPECT_EQ(Bases(v.mSeqs[2]), "ACGT");
    EXPECT_EQ(v.mSeqs[2].mName, "r");

    // Copying the collection duplicates the base arrays, so changing the copy leaves the source
    // untouched.
    SequenceVector copy = v;
    copy.mSeqs[1].mBases[0] = 'T';
    EXPECT_EQ(Bases(v.mSeqs[1]), "ACGT");
}

// Positions are 0-based and inclusive and are clipped to the sequence, and an inverted range
// yields no bases. In every row the description gets the bounds as requested, e.g. [-5,100] rather
// than the clipped range. For ACGTACGT, 2..4 picks G, T, A.
TEST(SequenceVectorTest, AddSubSequence) {
    struct {
        long from, to;
        std::string bases, desc;
    } cases[] = {
        {2, 4, "GTA", "d[2,4]"},
        {-5, 100, "ACGTACGT", "d[-5,100]"},
        {5, 2, "", "d[5,2]"},
        {0, -1, "", "d[0,-1]"},
    };
    Sequence s = Seq("ACGTACGT", "r", "d");
    for (auto& c : cases) {
        SequenceVector v;
        v.AddSubSequence(s, c.from, c.to);
        ASSERT_EQ(v.mSeqs.size(), 1u);
        EXPECT_EQ(Bases(v.mSeqs[0]), c.bases);
        EXPECT_EQ(v.mSeqs[0].mName, "r");
        EXPECT_EQ(v.mSeqs[0].mDescription, c.desc);
    }
}

TEST(SequenceVectorTest, SizesAndN50) {
    // N50 is the length at which the lengths, taken largest first, reach half the total: for
    // 6,5,4,3,2,1 the total is 21 and 6+5 = 11 is at least 10.5, so 5; for 1,1,1,1,6 the 6 alone
    // covers half of 10. One empty record and an empty list both give 0 for every figure.
    struct {
        std::vector<int> lengths;
        int total, max, n50;
    } cases[] = {
        {{5, 3, 2}, 10, 5, 5},    {{4, 4, 2}, 10, 4, 4},          {{3, 3, 3}, 9, 3, 3}, {{1, 1, 1, 1, 6}, 10, 6, 6},
        {{2, 9, 1, 3}, 15, 9, 9}, {{6, 5, 4, 3, 2, 1}, 21, 6, 5}, {{0}, 0, 0, 0},       {{}, 0, 0, 0},
    };
    for (auto& c : cases) {
        SequenceVector v = WithLengths(c.lengths);
        EXPECT_EQ(v.TotalBases(), c.total);
        EXPECT_EQ(v.MaxSize(), c.max);
        EXPECT_EQ(v.N50(), c.n50) << c.total;
    }
    SequenceVector v = WithLengths({3, 9});
    std::vector<int> sizes = {7};
    // GetSortedSizes keeps what the vector already holds and sorts old and new sizes together from
    // largest to smallest.
    v.GetSortedSizes(sizes);
    EXPECT_EQ(sizes, (std::vector<int>{9, 7, 3}));
    // lt_myint puts larger values first: it is true when the first argument is greater.
    EXPECT_TRUE(lt_myint(2, 1));
    EXPECT_FALSE(lt_myint(1, 1));
}

// SizeStats gives the mean and, as spread, the sum of squared deviations divided by n - 1: for
// 2,4,6 that is (4+0+4)/2 = 4. One record divides 0 by 0, so the spread is NaN; no records leave
// the mean NaN and the spread 0.
TEST(SequenceVectorTest, SizeStats) {
    float mean = 0, spread = 0;
    WithLengths({2, 4, 6}).SizeStats(mean, spread);
    EXPECT_FLOAT_EQ(mean, 4.0f);
    EXPECT_FLOAT_EQ(spread, 4.0f);
    WithLengths({1, 2}).SizeStats(mean, spread);
    EXPECT_FLOAT_EQ(mean, 1.5f);
    EXPECT_FLOAT_EQ(spread, 0.5f);
    WithLengths({7}).SizeStats(mean, spread);
    EXPECT_FLOAT_EQ(mean, 7.0f);
    EXPECT_TRUE(std::isnan(spread));
    WithLengths({}).SizeStats(mean, spread);
    EXPECT_TRUE(std::isnan(mean));
    EXPECT_EQ(spread, 0.0f);
}

// pos is the index of the last matched base and index the record it lies in; ACG in TTTACG spans
// 3..5, so pos is 5.
TEST(SequenceVectorTest, FindEndOf) {
    SequenceVector v;
    for (const char* b : {"AAAA", "TTTACG", "CGT"}) v.AddSequence(Seq(b));
    int index = -9;
    long pos = -9;
    bool rev = true;
    v.FindEndOf(Seq("ACG"), index, pos, rev);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(pos, 5);
    EXPECT_FALSE(rev);
    // On a miss pos is -1, while index is left at the last record searched rather than -1.
    v.FindEndOf(Seq("GGG"), index, pos, rev);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(pos, -1);
    // After the searches the stored bases read back in lower case.
    EXPECT_EQ(Bases(v.mSeqs[0]), "aaaa");
    EXPECT_EQ(Bases(v.mSeqs[1]), "tttacg");
    EXPECT_EQ(Bases(v.mSeqs[2]), "cgt");
    v.FindEndOf(Seq("TTT"), index, pos, rev);  // AAAA holds TTT reverse-complemented
    // The hit in the first record ends at index 2, and rev reports that it was found on the
    // reverse strand.
    EXPECT_EQ(index, 0);
    EXPECT_EQ(pos, 2);
    EXPECT_TRUE(rev);

    // With no records, both outputs become -1.
    SequenceVector empty;
    index = 5;
    pos = 5;
    empty.FindEndOf(Seq("A"), index, pos, rev);
    EXPECT_EQ(pos, -1);
    EXPECT_EQ(index, -1);
}

TEST(SequenceVectorTest, PrintToStandardOutput) {
    SequenceVector v;
    v.AddSequence(Seq("AC", "r1", "x"));
    v.AddSequence(Seq("G", "r2", ""));
    testing::internal::CaptureStdout();
    v.Print(std::cout);
    // Each record prints its name, a space and its description twice, then its bases; an empty
    // description still leaves the space.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "r1 x\nr1 x\nAC\nr2 \nr2 \nG\n");
    testing::internal::CaptureStdout();
    SequenceVector().Print(std::cout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// A minimal FASTA reader, independent of the library's own, for statistics on a real genome.
bool ReadFasta(const std::string& path, SequenceVector& v) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '>') {
            v.GrowVec();
            // Without a space or tab, the whole header after > is the name and the description is
            // empty.
            size_t sp = line.find_first_of(" \t");
            v.mSeqs.back().mName = line.substr(1, sp == std::string::npos ? std::string::npos : sp - 1);
            v.mSeqs.back().mDescription = sp == std::string::npos ? "" : line.substr(sp + 1);
        } else if (!v.mSeqs.empty()) {
            // Body lines before the first header have no record to join and are dropped; later
            // ones are appended without their white space.
            v.mSeqs.back().ConcatenateNonWhiteSpace(line);
        }
    }
    return true;
}

TEST(SequenceVectorTest, StatisticsOfARealMultiRecordGenome) {
    SequenceVector v;
    if (!ReadFasta(std::string(TOVRIN_DATA_DIR) + "/B_anthracis_contigs.fa", v))
        GTEST_SKIP() << "B_anthracis_contigs.fa absent";
    ASSERT_EQ(v.mSeqs.size(), 33u);
    EXPECT_EQ(v.mSeqs[0].mName, "137795");
    EXPECT_EQ(v.TotalBases(), 308837);
    EXPECT_EQ(v.MaxSize(), 43159);
    EXPECT_EQ(v.N50(), 25608);
    std::vector<int> sizes;
    v.GetSortedSizes(sizes);
    ASSERT_EQ(sizes.size(), 33u);
    EXPECT_EQ((std::vector<int>(sizes.begin(), sizes.begin() + 5)),
              (std::vector<int>{43159, 35186, 32872, 31149, 25608}));
    EXPECT_EQ(sizes.back(), 693);
    float mean = 0, spread = 0;
    v.SizeStats(mean, spread);
    EXPECT_NEAR(mean, 9358.697f, 0.001f);
    // Spread is compared within 20 because a float holds only about seven significant digits at
    // this magnitude.
    EXPECT_NEAR(spread, 139475585.5f, 20.0f);
}

}  // namespace
