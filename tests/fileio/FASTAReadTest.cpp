/*
 * Checks the FASTA readers of FASTAFile against a table of small inputs and several stress cases.
 * Each table row is read twice, once from an istringstream and once from a temporary file, and
 * both reads must give the expected return value and the same name, description and residues per
 * record. The remaining tests cover collections growing past hundreds of records, a missing file,
 * and reading only the first record into one Sequence. They also cover appending to a filled
 * collection, lines of millions of characters, a stream buffer that cannot seek, and the capacity
 * each record keeps once it is read.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <utility>
#include <string>
#include <vector>

#include "fileio/FASTAFile.h"
#include "TestFiles.h"

namespace {

using namespace std::string_literals;

// One table row: a label for SCOPED_TRACE, the raw input text, the value Read must return, and the
// records it must produce as name, description and residues.
struct ReadCase {
    const char* what;
    std::string text;
    bool result;
    std::vector<Rec> records;
};

// The table is built once in a function-local static and walked in order. Each row pins one
// parsing rule. For example, the first row expects '>r1 first read' to split at its first blank
// into 'r1' and 'first read', 'AC GT ' to lose only its last blank, and the blank line after '>r2'
// to add nothing. Rows whose result is false expect no record at all: empty text, only newlines,
// or no header line.
const std::vector<ReadCase>& ReadCases() {
    static const std::vector<ReadCase> cases = {
        {"two records, inner blank kept, one trailing blank dropped, no final newline",
         ">r1 first read\nACGT\nAC GT \n>r2\n\nTTTT",
         true,
         {{"r1", "first read", "ACGTAC GT"}, {"r2", "", "TTTT"}}},
        {"blanks around the name: only the one ending it is removed",
         ">  r3  x y  \nAC\n",
         true,
         {{"r3", " x y  ", "AC"}}},
        {"header that is only '>'", ">\nAC\n", true, {{"", "", "AC"}}},
        {"name delimiter is the last character", ">r1 \nA\n", true, {{"r1", "", "A"}}},
        {"tab delimits the name", ">r1\tsome\tthing\nA\n", true, {{"r1", "some\tthing", "A"}}},
        {"CRLF line ends: the carriage return is part of the line end",
         ">r1 d\r\nAC\r\n\r\nGT \r\n>r2\r\nA\r",
         true,
         {{"r1", "d", "ACGT"}, {"r2", "", "A"}}},
        {"carriage returns not at a line end are kept", ">r1\rx d\r\r\nA\rC\r\r\n", true, {{"r1\rx", "d\r", "A\rC\r"}}},
        {"empty file", "", false, {}},
        {"only newlines", "\n\n\n", false, {}},
        {"file without a header line", "ACGT\nGG\n", false, {}},
        {"header only", ">only one\n", true, {{"only", "one", ""}}},
        {"header only, no newline", ">only", true, {{"only", "", ""}}},
        {"blank lines everywhere", "\n\n>a\n\nAC\n\n\nGT\n\n", true, {{"a", "", "ACGT"}}},
        {"lines before the first header are ignored", "GG\nTT\n>a\nAC", true, {{"a", "", "AC"}}},
        {"one trailing blank or tab per line is dropped",
         ">a\nAC\t\nGT  \n \n\t\t\nC \t\n",
         true,
         {{"a", "", "ACGT \tC "}}},
        {"every other character is kept as it is", ">a\nac-*12N.\nxX>\n", true, {{"a", "", "ac-*12N.xX>"}}},
        {"a NUL ends the text of its line", ">a b\0c\nAC\0GT\n\0TT\nGG\n"s, true, {{"a", "b", "ACGG"}}},
        {"empty records in between", ">a\n>b\n>c\nA\n", true, {{"a", "", ""}, {"b", "", ""}, {"c", "", "A"}}},
    };
    return cases;
}

// Within one row, the same FASTAFile object reads the stream and then the file, so nothing the
// first read leaves in it may change the second result.
TEST(FASTARead, StandardReaderOnStreamsAndFiles) {
    TempDir dir;
    for (const ReadCase& c : ReadCases()) {
        SCOPED_TRACE(c.what);
        FASTAFile f;
        SequenceVector fromStream;
        std::istringstream in(c.text);
        EXPECT_EQ(f.Read(in, fromStream), c.result);
        ExpectRecords(fromStream, c.records);

        const std::string path = dir.Path("case.fa");
        WriteText(path, c.text);
        SequenceVector fromFile;
        // GrowVec leaves one record in the collection (MissingFile shows it), so a file read that
        // appended instead of replacing would fail the record count.
        fromFile.GrowVec();  // earlier content is replaced
        // A successful file read must print nothing; stdout is captured around the call and
        // compared with the empty string.
        testing::internal::CaptureStdout();
        EXPECT_EQ(f.Read(path, fromFile), c.result);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        ExpectRecords(fromFile, c.records);
    }
}

// Builds 1000 records named s0 to s999 and reads prefixes of 299, 300, 301, 601 and 1000 of them,
// on both sides of 300 and past twice that. RandomBases is called again with the same arguments
// when checking, so the expected residues are regenerated rather than stored.
TEST(FASTARead, GrowsPastThreeHundredRecords) {
    std::string text;
    for (int i = 0; i < 1000; ++i) text += ">s" + std::to_string(i) + " d\n" + RandomBases(i % 7, i) + "\n";
    for (int count : {299, 300, 301, 601, 1000}) {
        std::string part;
        size_t pos = 0;
        // Starting each search at pos + 1 skips the '>' found last time; the first step skips the
        // one at offset 0. After count steps pos is the start of header number count, so substr(0,
        // pos) holds exactly records 0 to count-1. For count 1000 there is no further header, find
        // gives npos and substr takes the whole text.
        for (int i = 0; i < count; ++i) pos = text.find('>', pos + 1);
        part = text.substr(0, pos);
        std::istringstream in(part);
        FASTAFile f;
        SequenceVector v;
        EXPECT_TRUE(f.Read(in, v));
        // ASSERT rather than EXPECT, so the loop below never indexes past the records actually
        // read.
        ASSERT_EQ(v.mSeqs.size(), static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(v.mSeqs[i].mName, "s" + std::to_string(i));
            ASSERT_EQ(Bases(v.mSeqs[i]), RandomBases(i % 7, i));
        }
    }
}

// The collection overload prints a message naming the path and returns false. It leaves the one
// record from GrowVec in place, still with description 'Empty'. The single-Sequence overload
// returns false without printing and leaves the name as it was.
TEST(FASTARead, MissingFile) {
    FASTAFile f;
    const std::string path = "/nonexistent-dir/missing.fa";
    SequenceVector v;
    v.GrowVec();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(f.Read(path, v));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "/nonexistent-dir/missing.fa file open failed (Read Multiple FASTA)\n");
    ASSERT_EQ(v.mSeqs.size(), 1u);  // untouched
    EXPECT_EQ(v.mSeqs[0].mDescription, "Empty");

    Sequence s;
    s.mName = "keep";
    testing::internal::CaptureStdout();
    EXPECT_FALSE(f.Read(path, s));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(s.mName, "keep");
}

// Reading into one Sequence keeps the first record and ignores the rest. A second read overwrites
// the Sequence with the new file's first record, including a description that itself holds a blank
// ('y z').
TEST(FASTARead, FirstRecordIntoASequence) {
    TempDir dir;
    FASTAFile f;
    Sequence s;
    std::istringstream in(">a x\nAC\n>b\nGG\n");
    EXPECT_TRUE(f.Read(in, s));
    EXPECT_EQ(s.mName, "a");
    EXPECT_EQ(s.mDescription, "x");
    EXPECT_EQ(Bases(s), "AC");

    const std::string path = dir.Path("two.fa");
    WriteText(path, ">b y z\nGG\nTT\n>c\nA\n");
    EXPECT_TRUE(f.Read(path, s));
    EXPECT_EQ(s.mName, "b");
    EXPECT_EQ(s.mDescription, "y z");
    EXPECT_EQ(Bases(s), "GGTT");

    // No record: s is left as it was.
    std::istringstream none("ACGT\n");
    EXPECT_FALSE(f.Read(none, s));
    EXPECT_EQ(s.mName, "b");
    EXPECT_EQ(Bases(s), "GGTT");
}

// Append adds to the collection instead of replacing it. Lines that come before a stream's first
// header are joined onto the last existing record, which is how 'CC' and then 'TT' end up on
// record b. A final header with no lines after it ('>d') still makes an empty record.
TEST(FASTARead, Append) {
    FASTAFile f;
    SequenceVector v;
    std::istringstream a(">a\nAA\n");
    EXPECT_TRUE(f.Read(a, v));

    std::istringstream b(">b\nGG");
    EXPECT_TRUE(f.Append(b, v));
    ExpectRecords(v, {{"a", "", "AA"}, {"b", "", "GG"}});

    // Sequence lines before the stream's first header extend the last record.
    std::istringstream cc("CC\n");
    EXPECT_TRUE(f.Append(cc, v));
    ExpectRecords(v, {{"a", "", "AA"}, {"b", "", "GGCC"}});

    std::istringstream more("TT\n>c 1\nA\n>d\n");
    EXPECT_TRUE(f.Append(more, v));
    ExpectRecords(v, {{"a", "", "AA"}, {"b", "", "GGCCTT"}, {"c", "1", "A"}, {"d", "", ""}});

    // On an empty collection there is nothing to extend.
    SequenceVector empty;
    std::istringstream lone("CC\n");
    // With no record to extend and no header, Append returns false and adds nothing. When a header
    // follows, the leading 'CC' is dropped and true is returned.
    EXPECT_FALSE(f.Append(lone, empty));
    EXPECT_TRUE(empty.mSeqs.empty());
    std::istringstream lead("CC\n>x\nG\n");
    EXPECT_TRUE(f.Append(lead, empty));
    ExpectRecords(empty, {{"x", "", "G"}});

    // Many appended records grow the collection in steps.
    std::string many;
    for (int i = 0; i < 700; ++i) many += ">m" + std::to_string(i) + "\nA\n";
    std::istringstream big(many);
    EXPECT_TRUE(f.Append(big, v));
    // 4 earlier records plus 700 new ones give 704. Index 3 must still be 'd', so growth keeps the
    // earlier records in place and in order.
    ASSERT_EQ(v.mSeqs.size(), 704u);
    EXPECT_EQ(v.mSeqs[703].mName, "m699");
    EXPECT_EQ(v.mSeqs[3].mName, "d");
}

// Real files often hold a whole chromosome on one line.
TEST(FASTARead, LinesOfAnyLengthReadWhole) {
    // The file has three records. chr1 holds 6 million residues on one line. chrL has a header
    // over 2.5 million characters and one residue line ending in a blank. chr3's only line ends in
    // a blank with no newline after it.
    TempDir dir;
    const std::string big = RandomBases(6000000, 7);
    const std::string longHeader = "chrL " + std::string(2500000, 'h') + " end";
    const std::string path = dir.Path("long.fa");
    WriteText(path, ">chr1 six million bases\n" + big + "\n>" + longHeader + "\n" + big.substr(0, 4900) + " \n>chr3\n" +
                        big + " ");

    FASTAFile f;
    SequenceVector v;
    ASSERT_TRUE(f.Read(path, v));
    ASSERT_EQ(v.mSeqs.size(), 3u);
    EXPECT_EQ(v.mSeqs[0].mName, "chr1");
    EXPECT_EQ(v.mSeqs[0].mDescription, "six million bases");
    // Sizes are compared before contents so that a mismatch reports two lengths instead of
    // printing millions of characters. The capacity bound below works out to 6,000,000 + 750,000 +
    // 64 = 6,750,064.
    ASSERT_EQ(v.mSeqs[0].mBases.size(), big.size());
    EXPECT_TRUE(Bases(v.mSeqs[0]) == big);
    EXPECT_EQ(v.mSeqs[1].mName, "chrL");
    // The name stops at the first blank after 'chrL', so the description is the header from offset
    // 5 on: the whole run of 'h' and ' end'.
    EXPECT_EQ(v.mSeqs[1].mDescription, longHeader.substr(5));
    EXPECT_EQ(Bases(v.mSeqs[1]), big.substr(0, 4900));
    EXPECT_TRUE(Bases(v.mSeqs[2]) == big);  // the trailing blank of the last line dropped
    // Capacity is given back once a record is complete.
    EXPECT_LE(v.mSeqs[0].mBases.capacity(), big.size() + big.size() / 8 + 64);

    Sequence first;
    ASSERT_TRUE(f.Read(path, first));
    EXPECT_TRUE(Bases(first) == big);

    // A '>' inside a long line, where the reader's 1 MiB block cuts the line,
    // is a residue like any other.
    const std::string cutAtMark = std::string(1 << 20, 'A') + ">CC";
    // The line after '>a' is 1,048,576 'A's and then '>CC', so a 1 MiB block ends just before the
    // '>'. The next piece begins with '>' but must still be taken as residues.
    WriteText(path, ">a\n" + cutAtMark + "\n>b\nG\n");
    // v still holds three records from the read above; expecting 2 checks that Read replaced them.
    ASSERT_TRUE(f.Read(path, v));
    ASSERT_EQ(v.mSeqs.size(), 2u);
    EXPECT_TRUE(Bases(v.mSeqs[0]) == cutAtMark);
    EXPECT_EQ(v.mSeqs[1].mName, "b");
}

// A stream buffer over a string that cannot seek, like a pipe.
class PipeBuf : public std::streambuf {
public:
    // The whole string is the get area from the start, and neither seekoff nor seekpos is
    // overridden. std::streambuf's default versions make every seek fail, as on a pipe. mText is
    // set before setg, so the pointers refer to the member's own storage.
    explicit PipeBuf(std::string text) : mText(std::move(text)) {
        setg(mText.data(), mText.data(), mText.data() + mText.size());
    }

private:
    std::string mText;
};

// 3 million residues arriving through a stream that cannot seek must still come out whole. The
// record's capacity must stay at most 3,000,000 + 375,000 + 64 = 3,375,064.
TEST(FASTARead, StreamsThatCannotSeek) {
    const std::string big = RandomBases(3000000, 9);
    PipeBuf pipe(">a x\n" + big + "\n>b\nAC\n");
    std::istream in(&pipe);
    FASTAFile f;
    SequenceVector v;
    ASSERT_TRUE(f.Read(in, v));
    ASSERT_EQ(v.mSeqs.size(), 2u);
    EXPECT_TRUE(Bases(v.mSeqs[0]) == big);
    EXPECT_LE(v.mSeqs[0].mBases.capacity(), big.size() + big.size() / 8 + 64);
    EXPECT_EQ(Bases(v.mSeqs[1]), "AC");
}

// 2000 records of 150 residues each. Every record must end with capacity under 1000, so room
// reserved while a record fills is not kept once it is complete.
TEST(FASTARead, ShortReadsDoNotKeepTheReservedCapacity) {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += ">r" + std::to_string(i) + "\n" + RandomBases(150, i) + "\n";
    std::istringstream in(text);
    FASTAFile f;
    SequenceVector v;
    ASSERT_TRUE(f.Read(in, v));
    ASSERT_EQ(v.mSeqs.size(), 2000u);
    for (const Sequence& s : v.mSeqs) ASSERT_LT(s.mBases.capacity(), 1000u);
}

}  // namespace
