/*
 * Tests FASTAFile's readers and writers for quality files, where each record has a FASTA-style
 * header followed by lines of integers separated by blanks or tabs. ReadQual on a stream prints a
 * message for each blank value line, while ReadQual on a named file stays silent. ReadQualX and
 * ReadQual0 read through GetLine and stop at lines over 299999 characters. WriteQual is checked
 * for its layout at several widths, for round trips through the readers, and for open and write
 * failures.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "fileio/FASTAFile.h"
#include "TestFiles.h"

namespace {

using namespace std::string_literals;

struct QRec {
    std::string name;
    std::string description;
    std::vector<int> values;
};

// Compares record counts first and stops on a mismatch, so the loop never indexes past either
// list.
void ExpectQuals(const SequenceQualityVector& v, const std::vector<QRec>& expected) {
    ASSERT_EQ(v.mRecords.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i));
        EXPECT_EQ(v.mRecords[i].mName, expected[i].name);
        EXPECT_EQ(v.mRecords[i].mDescription, expected[i].description);
        EXPECT_EQ(v.mRecords[i].mQuals, expected[i].values);
    }
}

// The exact line the stream overload of ReadQual prints, once for each value line that is empty or
// holds only blanks and tabs.
const char* const kWhiteSpace = "Hey why is there white space here?\n";

struct QualCase {
    const char* what;
    std::string text;
    bool result;
    std::vector<QRec> records;
    int whiteSpaceLines;  // value lines the stream reader complains about
};

// Words that are not numbers give 0, and a word starting with digits keeps them: '3.7' gives 3,
// '+5' gives 5 and 'x9' gives 0. Values before the first header are dropped, and a NUL ends its
// line, so the ' 3' after it is lost. A CRLF line holding only '\r' counts as empty and prints the
// message.
TEST(QualityRead, StandardReaderOnStreamsAndFiles) {
    const std::vector<QualCase> cases = {
        {"two records",
         ">r1 first read\n20 30 40\n10\n>r2\n35\n",
         true,
         {{"r1", "first read", {20, 30, 40, 10}}, {"r2", "", {35}}},
         0},
        {"empty line between records",
         ">r1 first read\n20 30 40\n10\n\n>r2\n35\n",
         true,
         {{"r1", "first read", {20, 30, 40, 10}}, {"r2", "", {35}}},
         1},
        {"blank and tab lines", ">r1\n \n\t\t\n7\n", true, {{"r1", "", {7}}}, 2},
        {"separators of every kind, no final newline", ">r1\n  1\t2  3 \t\n-4", true, {{"r1", "", {1, 2, 3, -4}}}, 0},
        {"words that are not numbers", ">r1\n12 abc 7 3.7 +5 x9\n", true, {{"r1", "", {12, 0, 7, 3, 5, 0}}}, 0},
        {"CRLF: an empty line is still empty", ">r1 d\r\n20 30 \r\n\r\n40\r", true, {{"r1", "d", {20, 30, 40}}}, 1},
        {"header rules of the FASTA reader",
         ">  r3  x y  \n1\n>\n2\n",
         true,
         {{"r3", " x y  ", {1}}, {"", "", {2}}},
         0},
        {"values before the first header are ignored", "5 6\n>r1\n7\n", true, {{"r1", "", {7}}}, 0},
        {"empty input", "", false, {}, 0},
        {"no header", "1 2 3\n", false, {}, 0},
        {"header only", ">h d\n", true, {{"h", "d", {}}}, 0},
        {"a NUL ends the line", ">r1\n1 2\0 3\n4\n"s, true, {{"r1", "", {1, 2, 4}}}, 0},
    };
    TempDir dir;
    for (const QualCase& c : cases) {
        SCOPED_TRACE(c.what);
        FASTAFile f;
        SequenceQualityVector v;
        // GrowVec adds a record first, and the expected lists do not include it, so the stream
        // reader must replace what the collection held.
        v.GrowVec();
        std::istringstream in(c.text);
        testing::internal::CaptureStdout();
        EXPECT_EQ(f.ReadQual(in, v), c.result);
        std::string expectedOut;
        // The expected output is kWhiteSpace repeated once per blank value line of the case; the
        // file overload below must print nothing for the same text.
        for (int i = 0; i < c.whiteSpaceLines; ++i) expectedOut += kWhiteSpace;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), expectedOut);
        ExpectQuals(v, c.records);

        // The named-file reader gives the same records without the message.
        const std::string path = dir.Path("case.qual");
        WriteText(path, c.text);
        SequenceQualityVector fromFile;
        testing::internal::CaptureStdout();
        EXPECT_EQ(f.ReadQual(path, fromFile), c.result);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        ExpectQuals(fromFile, c.records);
    }
}

// 301 short records, then 'long' with 1,100,000 values of i % 41 (0 to 40) on one line, then
// 'last'. That makes 303 records, with q300 at index 300, long at 301 and last at 302.
TEST(QualityRead, ManyRecordsAndLongLines) {
    std::string text;
    for (int i = 0; i < 301; ++i) text += ">q" + std::to_string(i) + "\n" + std::to_string(i) + "\n";
    // One record whose values are all on one 3.3-million-character line.
    std::string longLine;
    std::vector<int> longValues;
    for (int i = 0; i < 1100000; ++i) {
        longValues.push_back(i % 41);
        longLine += std::to_string(i % 41) + " ";
    }
    text += ">long\n" + longLine + "\n>last\n1\n";

    FASTAFile f;
    SequenceQualityVector v;
    std::istringstream in(text);
    ASSERT_TRUE(f.ReadQual(in, v));
    ASSERT_EQ(v.mRecords.size(), 303u);
    EXPECT_EQ(v.mRecords[300].mName, "q300");
    EXPECT_EQ(v.mRecords[300].mQuals, (std::vector<int>{300}));
    EXPECT_EQ(v.mRecords[301].mName, "long");
    EXPECT_TRUE(v.mRecords[301].mQuals == longValues);
    EXPECT_EQ(v.mRecords[302].mQuals, (std::vector<int>{1}));
    // Short records do not keep the capacity reserved while reading them.
    for (const SequenceQuality& q : v.mRecords) ASSERT_LT(q.mQuals.capacity(), q.mQuals.size() + 100);
}

TEST(QualityRead, FirstRecordOfAFile) {
    TempDir dir;
    const std::string path = dir.Path("first.qual");
    WriteText(path, ">a x\n1 2\n>b\n3\n");
    FASTAFile f;
    SequenceQuality q;
    // Only the first of the two records is kept; '>b' and its value are ignored.
    EXPECT_TRUE(f.ReadQual(path, q));
    EXPECT_EQ(q.mName, "a");
    EXPECT_EQ(q.mDescription, "x");
    EXPECT_EQ(q.mQuals, (std::vector<int>{1, 2}));

    WriteText(path, "1 2\n");  // opens, holds no record: q unchanged
    EXPECT_FALSE(f.ReadQual(path, q));
    EXPECT_EQ(q.mName, "a");

    testing::internal::CaptureStdout();
    EXPECT_FALSE(f.ReadQual("/nonexistent-dir/q.qual", q));  // unopenable: q emptied
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "/nonexistent-dir/q.qual file open failed (Read Multiple FASTA)\n");
    EXPECT_EQ(q.mName, "");
    EXPECT_EQ(q.mDescription, "");
    EXPECT_TRUE(q.mQuals.empty());
}

// On an open failure both collection readers empty the collection, dropping the record GrowVec
// added. Read on a SequenceVector, by contrast, leaves its collection untouched. The ReadQual0
// message lacks the '(Read Multiple FASTA)' suffix.
TEST(QualityRead, MissingFiles) {
    FASTAFile f;
    SequenceQualityVector v;
    v.GrowVec();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(f.ReadQual("/nonexistent-dir/a.qual", v));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "/nonexistent-dir/a.qual file open failed (Read Multiple FASTA)\n");
    EXPECT_TRUE(v.mRecords.empty());  // no phantom records

    v.GrowVec();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(f.ReadQual0("/nonexistent-dir/b.qual", v));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "/nonexistent-dir/b.qual file open failed\n");
    EXPECT_TRUE(v.mRecords.empty());
}

struct LineCase {
    const char* what;
    std::string text;
    std::vector<QRec> lineReader;   // ReadQualX
    std::vector<QRec> plainReader;  // ReadQual0
};

// ReadQualX splits the header into name and description as the FASTA reader does. ReadQual0 leaves
// mName empty and puts everything after '>' into mDescription, so '>r1 d' gives '' and 'r1 d'.
// Neither prints for blank lines, and both return true even on empty input.
TEST(QualityRead, LineAndPlainReaders) {
    const std::vector<LineCase> cases = {
        {"one record", ">r1 d\n7 8\n", {{"r1", "d", {7, 8}}}, {{"", "r1 d", {7, 8}}}},
        {"first read", ">r1 first read\n20 30\n", {{"r1", "first read", {20, 30}}}, {{"", "r1 first read", {20, 30}}}},
        {"empty input", "", {}, {}},
        {"blank lines are silent, no final newline",
         ">a\n\n \n1\t2\n\n>b\n3",
         {{"a", "", {1, 2}}, {"b", "", {3}}},
         {{"", "a", {1, 2}}, {"", "b", {3}}}},
        {"values before the first header are ignored", "9\n>a\n1\n", {{"a", "", {1}}}, {{"", "a", {1}}}},
        {"CRLF", ">a x\r\n5 6 \r\n\r\n7\r", {{"a", "x", {5, 6, 7}}}, {{"", "a x", {5, 6, 7}}}},
    };
    TempDir dir;
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        FASTAFile f;
        SequenceQualityVector v;
        v.GrowVec();
        std::istringstream in(c.text);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(f.ReadQualX(in, v));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        ExpectQuals(v, c.lineReader);

        const std::string path = dir.Path("plain.qual");
        WriteText(path, c.text);
        SequenceQualityVector p;
        p.GrowVec();
        testing::internal::CaptureStdout();
        EXPECT_TRUE(f.ReadQual0(path, p));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        ExpectQuals(p, c.plainReader);
    }
}

// The line and plain readers read through GetLine, which holds 299999 characters of a line.
TEST(QualityRead, OverLongLinesStopTheLineReaders) {
    // 100000 words "12 " (300000 characters): the line is one character too long
    // for GetLine, and its last whole word ends exactly where GetLine stops.
    std::string words;
    // 100000 × 3 = 300000 characters. The 299999 that GetLine keeps are 99999 whole words (299997
    // characters) plus '12', so all 100000 values survive.
    for (int i = 0; i < 100000; ++i) words += "12 ";
    // A blank, then "1234 " 60001 times: GetLine stops after "123" of the 60000th word.
    std::string cut = " ";
    // 1 + 60001 × 5 = 300006 characters. The 299999 kept are the leading blank, 59999 whole words
    // (299995 characters) and '123', so 59999 values survive.
    for (int i = 0; i < 60001; ++i) cut += "1234 ";

    struct Case {
        std::string line;
        size_t kept;  // values taken from the truncated line
    };
    const std::vector<Case> cases = {
        {words, 100000},  // "12 12 ... 12" + the rest " ": every word is whole
        {cut, 59999},     // the cut word is left out
    };
    TempDir dir;
    for (const Case& c : cases) {
        // The long line is record b between two normal records. Reading stops on it, so c is never
        // read and b holds only the values from the kept part.
        const std::string text = ">a\n1\n>b\n" + c.line + "\n>c\n2\n";
        FASTAFile f;
        SequenceQualityVector v;
        std::istringstream in(text);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(f.ReadQualX(in, v));
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Quality file: line longer than 299999 characters, reading stopped there\n");
        ASSERT_EQ(v.mRecords.size(), 2u);
        EXPECT_EQ(v.mRecords[0].mQuals, (std::vector<int>{1}));
        EXPECT_EQ(v.mRecords[1].mQuals.size(), c.kept);
        // In the first case line[0] is '1' and line[2] is a blank, so every value is 12. The
        // second case starts with a blank, so every value is 1234.
        for (int value : v.mRecords[1].mQuals) ASSERT_EQ(value, c.line[0] == '1' && c.line[2] == ' ' ? 12 : 1234);

        const std::string path = dir.Path("long.qual");
        WriteText(path, text);
        SequenceQualityVector p;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(f.ReadQual0(path, p));
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  path + ": line longer than 299999 characters, reading stopped there\n");
        ASSERT_EQ(p.mRecords.size(), 2u);
        EXPECT_EQ(p.mRecords[1].mQuals.size(), c.kept);

        // The standard reader reads the line whole.
        SequenceQualityVector s;
        ASSERT_TRUE(f.ReadQual(path, s));
        ASSERT_EQ(s.mRecords.size(), 3u);
        // ReadQual takes the whole line: 300000 / 3 = 100000 values, or 300006 / 5 = 60001, where
        // integer division drops the leading blank's extra character.
        EXPECT_EQ(s.mRecords[1].mQuals.size(), c.line.size() / (c.line[2] == ' ' ? 3 : 5));
    }

    // A stream that has already failed: the line reader stops instead of spinning.
    std::istringstream failed(">a\n1\n");
    failed.setstate(std::ios::failbit);
    FASTAFile f;
    SequenceQualityVector v;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(f.ReadQualX(failed, v));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Quality file: read failed, reading stopped there\n");
}

// values is taken by value and moved into mQuals.
SequenceQuality MakeQ(const std::string& name, const std::string& description, std::vector<int> values) {
    SequenceQuality q;
    q.mName = name;
    q.mDescription = description;
    q.mQuals = std::move(values);
    return q;
}

// Puts sep between copies and not before the first or after the last; n of 0 gives an empty
// string.
std::string Repeat(const std::string& word, int n, const std::string& sep) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? sep : "") + word;
    return s;
}

struct QWriteCase {
    const char* what;
    int width;
    int count;
    std::string description;
    std::string expected;
};

// Each value is written followed by a blank, except that a full line of width values ends without
// one. So 30 values at width 25 give a full line of 25 with no trailing blank, then a line of 5
// ending in ' '. Width 2 with 5 values gives '40 40', '40 40', '40 '. A width of 0 or below writes
// every value on one line ending in a blank, and with no values only the header is written.
TEST(QualityWrite, Layout) {
    const std::vector<QWriteCase> cases = {
        {"30 values: 25 and 5", 25, 30, "d", ">r1 d\n" + Repeat("40", 25, " ") + "\n" + Repeat("40", 5, " ") + " \n"},
        {"exactly 25 values", 25, 25, "d", ">r1 d\n" + Repeat("40", 25, " ") + "\n"},
        {"no values", 25, 0, "d", ">r1 d\n"},
        {"empty description", 25, 1, "", ">r1 \n40 \n"},
        {"width 2", 2, 5, "d", ">r1 d\n40 40\n40 40\n40 \n"},
        {"width 0: one line", 0, 30, "d", ">r1 d\n" + Repeat("40", 30, " ") + " \n"},
        {"negative width, no values", -1, 0, "d", ">r1 d\n"},
    };
    for (const QWriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        FASTAFile f;
        f.mQualLineWidth = c.width;
        SequenceQuality q = MakeQ("r1", c.description, std::vector<int>(static_cast<size_t>(c.count), 40));
        std::ostringstream out;
        f.WriteQual(out, q);
        EXPECT_EQ(out.str(), c.expected);
    }
    FASTAFile f;
    std::ostringstream out;
    // At the default width, three values fit on one line with its trailing blank, and negative and
    // large values are written as plain integers.
    f.WriteQual(out, MakeQ("n", "x y", {-1, 0, 123456}));
    EXPECT_EQ(out.str(), ">n x y\n-1 0 123456 \n");
}

// 350 records holding (i * 7) % 90 values each, from 0 to 89. The description is empty when i is a
// multiple of 4.
TEST(QualityWrite, FilesRoundTripAndFailures) {
    TempDir dir;
    FASTAFile f;
    SequenceQualityVector v;
    for (int i = 0; i < 350; ++i) {
        std::vector<int> values;
        for (int k = 0; k < (i * 7) % 90; ++k) values.push_back((k * 13 + i) % 45);
        v.mRecords.push_back(MakeQ("read" + std::to_string(i), i % 4 ? "lane " + std::to_string(i % 4) : "", values));
    }
    const std::string path = dir.Path("out.qual");
    WriteText(path, std::string(100000, 'x'));  // truncated
    testing::internal::CaptureStdout();
    f.WriteQual(path, v);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    std::ostringstream expected;
    f.WriteQual(expected, v);
    EXPECT_EQ(ReadText(path), expected.str());

    // At widths 25, 1 and 0 the file must read back exactly through ReadQual. ReadQualX must also
    // read all 350 records without printing anything.
    for (int width : {25, 1, 0}) {
        f.mQualLineWidth = width;
        f.WriteQual(path, v);
        SequenceQualityVector back;
        ASSERT_TRUE(f.ReadQual(path, back));
        ASSERT_EQ(back.mRecords.size(), v.mRecords.size());
        for (size_t i = 0; i < v.mRecords.size(); ++i) {
            EXPECT_EQ(back.mRecords[i].mName, v.mRecords[i].mName);
            EXPECT_EQ(back.mRecords[i].mDescription, v.mRecords[i].mDescription);
            EXPECT_EQ(back.mRecords[i].mQuals, v.mRecords[i].mQuals);
        }
        SequenceQualityVector lines;
        std::istringstream in(ReadText(path));
        testing::internal::CaptureStdout();
        EXPECT_TRUE(f.ReadQualX(in, lines));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        ASSERT_EQ(lines.mRecords.size(), v.mRecords.size());
        EXPECT_EQ(lines.mRecords[349].mQuals, v.mRecords[349].mQuals);
    }
    f.mQualLineWidth = 25;

    // Writing one record replaces the whole file: its header line, followed by the same value
    // lines the stream overload gives after its own first newline.
    f.WriteQual(path, v.mRecords[5]);
    EXPECT_EQ(
        ReadText(path), ">read5 lane 1\n" + [&] {
            std::ostringstream one;
            f.WriteQual(one, v.mRecords[5]);
            return one.str().substr(one.str().find('\n') + 1);
        }());

    testing::internal::CaptureStdout();
    f.WriteQual("/nonexistent-dir/a.qual", v);
    f.WriteQual("/nonexistent-dir/b.qual", v.mRecords[0]);
    // /dev/full accepts the open but refuses the data, so it prints a write failure rather than an
    // open failure, after the two open failures above.
    f.WriteQual("/dev/full", v);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "/nonexistent-dir/a.qual file open failed\n/nonexistent-dir/b.qual file open failed\n"
              "/dev/full write failed\n");
}

}  // namespace
