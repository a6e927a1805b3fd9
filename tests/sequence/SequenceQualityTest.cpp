/*
 * Tests per-base quality records, which are an int vector with a name and description, and the
 * collection that holds them. A value counts as good when it is at least 20. The tests cover
 * searching forward and backward for good values, counting them, zeroing both ends, reversing,
 * appending (including onto itself), the print layout, and the collection's total, mean and sample
 * variance of per-record counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <sstream>
#include <vector>

#include "sequence/SequenceQuality.h"
#include "sequence/SequenceQualityVector.h"

namespace {

// Builds a record by assigning its fields directly, with the name "r1" and description "d" by
// default.
SequenceQuality Make(std::vector<int> values, const char* name = "r1", const char* desc = "d") {
    SequenceQuality q;
    q.mQuals = std::move(values);
    q.mName = name;
    q.mDescription = desc;
    return q;
}

struct FindCase {
    std::vector<int> values;
    long start;
    int forward;   // FindPhred20(start)
    int backward;  // RFindPhred20(start)
};

TEST(SequenceQuality, FindAndCountPhred20) {
    // FindPhred20 scans forward from start and returns the last index when nothing is found, so an
    // empty record gives -1. RFindPhred20 scans backward and returns 0 when nothing is found. For
    // {10,20,19,35} from start 2: forward skips 19 and finds 35 at index 3, backward finds 20 at
    // index 1.
    const std::vector<FindCase> cases = {
        {{10, 20, 19, 35}, 0, 1, 0},
        {{10, 20, 19, 35}, 2, 3, 1},
        {{10, 20, 19, 35}, 3, 3, 3},
        {{10, 20, 19, 35}, -1, 3, 0},  // negative start: last index / 0
        {{10, 20, 19, 35}, 4, 3, 3},   // past the end: last index / search from the last
        {{10, 20, 19, 35}, 1000, 3, 3},
        {{5, 6, 7}, 0, 2, 0},  // no good value: last index / 0
        {{}, 0, -1, 0},
        {{}, 5, -1, 0},
        {{-20, 19, 20}, 0, 2, 0},  // negative values are not good
    };
    for (const FindCase& c : cases) {
        SequenceQuality q = Make(c.values);
        SCOPED_TRACE(::testing::PrintToString(c.values) + " start " + std::to_string(c.start));
        EXPECT_EQ(q.FindPhred20(c.start), c.forward);
        EXPECT_EQ(q.RFindPhred20(c.start), c.backward);
    }
    EXPECT_EQ(Make({10, 20, 19, 35}).CountPhred20(), 2);
    // Without an argument the backward search starts at the last index.
    EXPECT_EQ(Make({10, 20, 19, 35}).RFindPhred20(), 3);
    EXPECT_EQ(Make({20, 5, 6}).RFindPhred20(), 0);
    EXPECT_EQ(Make({5, 6, 7}).RFindPhred20(), 0);
    EXPECT_EQ(Make({}).CountPhred20(), 0);
    EXPECT_EQ(Make({}).RFindPhred20(), 0);
    // 19 and -5 fall short; 20, 21 and 100 count, giving 3.
    EXPECT_EQ(Make({19, 20, 21, -5, 100}).CountPhred20(), 3);
}

struct TrimCase {
    long left, right;
    std::vector<int> expected;
};

TEST(SequenceQuality, TrimZeroesBothEndsAndKeepsLength) {
    // Indexes at or below left and at or above right become 0, and the length is kept. A right of
    // -1 trims nothing on the right. For example, (1, 4) zeroes indexes 0, 1, 4 and 5.
    const std::vector<TrimCase> cases = {
        {1, 4, {0, 0, 30, 30, 0, 0}},      {-1, 6, {30, 30, 30, 30, 30, 30}}, {-1, -1, {30, 30, 30, 30, 30, 30}},
        {0, 5, {0, 30, 30, 30, 30, 0}},    {-5, 0, {0, 0, 0, 0, 0, 0}},       {5, 100, {0, 0, 0, 0, 0, 0}},
        {6, -1, {0, 0, 0, 0, 0, 0}},  // left past the end is clamped
        {1000000, -1, {0, 0, 0, 0, 0, 0}},
    };
    for (const TrimCase& c : cases) {
        SequenceQuality q = Make({30, 30, 30, 30, 30, 30});
        q.Trim(c.left, c.right);
        EXPECT_EQ(q.mQuals, c.expected) << "Trim(" << c.left << ", " << c.right << ")";
        EXPECT_EQ(q.mName, "r1");
    }
    SequenceQuality empty;
    // Trimming an empty record must not write anything.
    empty.Trim(3, 0);
    EXPECT_TRUE(empty.mQuals.empty());
}

TEST(SequenceQuality, ReverseAndConcatenate) {
    SequenceQuality q = Make({1, 2, 3});
    q.Reverse();
    EXPECT_EQ(q.mQuals, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(q.mName, "r1");
    EXPECT_EQ(q.mDescription, "d");

    SequenceQuality other = Make({7, 8}, "o", "x");
    // Appending copies the other record's values only. Both names, both descriptions and the
    // source values stay.
    q.Concatenate(other);
    EXPECT_EQ(q.mQuals, (std::vector<int>{3, 2, 1, 7, 8}));
    EXPECT_EQ(q.mName, "r1");
    EXPECT_EQ(q.mDescription, "d");
    EXPECT_EQ(other.mQuals, (std::vector<int>{7, 8}));

    // With itself: doubles the values, even when the growth reallocates.
    SequenceQuality self = Make({});
    for (int i = 0; i < 1000; ++i) self.mQuals.push_back(i);
    // With capacity equal to size, doubling forces a reallocation while the source is the same
    // storage.
    self.mQuals.shrink_to_fit();
    self.Concatenate(self);
    ASSERT_EQ(self.mQuals.size(), 2000u);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(self.mQuals[i], i % 1000);
}

struct PrintCase {
    int count;
    std::string description;
    std::string expected;  // text after the header line
};

std::string Values(int from, int to)  // "v v v ..." each followed by a blank, value = 40
{
    std::string s;
    for (int i = from; i < to; ++i) s += "40 ";
    return s;
}

TEST(SequenceQuality, PrintDisplayLayout) {
    const std::vector<PrintCase> cases = {
        {0, "d", "\n"},  // header and an empty line
        {1, "d", "40 \n"},
        {50, "d", Values(0, 50) + "\n"},
        {51, "d", Values(0, 51) + "\n"},  // first line holds 51
        {52, "d", Values(0, 51) + "\n" + "40 \n"},
        {101, "d", Values(0, 51) + "\n" + Values(51, 101) + "\n"},  // later lines hold 50
        {102, "d", Values(0, 51) + "\n" + Values(51, 101) + "\n" + "40 \n"},
    };
    for (const PrintCase& c : cases) {
        SequenceQuality q = Make(std::vector<int>(c.count, 40), "r1", c.description.c_str());
        std::ostringstream out;
        q.Print(out);
        EXPECT_EQ(out.str(), ">r1 " + c.description + "\n" + c.expected) << c.count << " values";
    }
    SequenceQuality mixed = Make({-3, 0, 7}, "n", "");
    std::ostringstream out;
    mixed.Print(out);
    EXPECT_EQ(out.str(), ">n \n-3 0 7 \n");

    testing::internal::CaptureStdout();
    // The argument-free Print writes the same text to standard output.
    mixed.Print();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), ">n \n-3 0 7 \n");
}

TEST(SequenceQualityVector, GrowAddAndTotals) {
    SequenceQualityVector v;
    v.GrowVec();
    ASSERT_EQ(v.mRecords.size(), 1u);
    EXPECT_TRUE(v.mRecords[0].mQuals.empty());
    EXPECT_EQ(v.mRecords[0].mName, "");
    EXPECT_EQ(v.mRecords[0].mDescription, "");

    SequenceQuality q = Make({25, 10, 30}, "read7", "lane 2");
    // AddQuality appends a copy of the values, name and description.
    v.AddQuality(q);
    ASSERT_EQ(v.mRecords.size(), 2u);
    EXPECT_EQ(v.mRecords[1].mQuals, q.mQuals);
    EXPECT_EQ(v.mRecords[1].mName, "read7");
    EXPECT_EQ(v.mRecords[1].mDescription, "lane 2");
    EXPECT_EQ(q.mQuals, (std::vector<int>{25, 10, 30}));  // source unchanged
    EXPECT_EQ(q.mName, "read7");
    // 25 and 30 are good and 10 is not, so the total is 2.
    EXPECT_EQ(v.Phred20Total(), 2);

    // A record of the same collection, with the growth forced to reallocate.
    v.mRecords.shrink_to_fit();
    // The argument is an element of the vector being grown, with no spare capacity, so the copy
    // must survive the reallocation.
    v.AddQuality(v.mRecords[1]);
    ASSERT_EQ(v.mRecords.size(), 3u);
    EXPECT_EQ(v.mRecords[2].mQuals, (std::vector<int>{25, 10, 30}));
    EXPECT_EQ(v.mRecords[2].mName, "read7");
    EXPECT_EQ(v.mRecords[2].mDescription, "lane 2");
    EXPECT_EQ(v.Phred20Total(), 4);

    std::ostringstream out;
    v.Print(out);
    // The records are printed in order. The default record prints "> " and an empty line.
    EXPECT_EQ(out.str(), "> \n\n>read7 lane 2\n25 10 30 \n>read7 lane 2\n25 10 30 \n");
}

TEST(SequenceQualityVector, Phred20Stats) {
    auto withCounts = [](std::vector<int> counts) {
        SequenceQualityVector v;
        for (int c : counts) {
            SequenceQuality q;
            q.mQuals.assign(c, 20);
            q.mQuals.push_back(3);  // never counted
            v.mRecords.push_back(q);
        }
        return v;
    };
    float mean = 1, variance = 1;
    // The variance divides by n - 1: counts 2, 4, 6 give mean 4 and (4 + 0 + 4) / 2 = 4.
    withCounts({2, 4, 6}).Phred20Stats(mean, variance);
    EXPECT_FLOAT_EQ(mean, 4.0f);
    EXPECT_FLOAT_EQ(variance, 4.0f);

    withCounts({1, 2}).Phred20Stats(mean, variance);
    EXPECT_FLOAT_EQ(mean, 1.5f);
    // Counts 1 and 2 give mean 1.5 and variance (0.25 + 0.25) / 1 = 0.5.
    EXPECT_FLOAT_EQ(variance, 0.5f);

    withCounts({5}).Phred20Stats(mean, variance);
    EXPECT_FLOAT_EQ(mean, 5.0f);
    // With one record the divisor n - 1 is 0, and the variance comes out as NaN.
    EXPECT_TRUE(std::isnan(variance));

    withCounts({}).Phred20Stats(mean, variance);
    EXPECT_TRUE(std::isnan(mean));
    EXPECT_EQ(variance, 0.0f);
    EXPECT_TRUE(std::signbit(variance));  // -0.0
}

}  // namespace
