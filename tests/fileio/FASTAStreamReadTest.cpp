/*
 * Tests GetNextRead, which reads one record per call from a stream through a char buffer supplied
 * by the caller. Between calls the buffer carries the next record's header line: after the first
 * record it holds '>b', and a buffer already holding a header is read as the pending header.
 * Callers here put '1' in the first byte before the first call, so the buffer does not start out
 * as a header. Cases cover lines longer than the buffer, CRLF line ends, headers cut with a
 * message, an embedded NUL, and unusable buffers or streams.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "fileio/FASTAFile.h"
#include "TestFiles.h"

namespace {

using namespace std::string_literals;

// Calls GetNextRead until the stream reaches end of file, as its callers do.
std::vector<Rec> ReadAll(const std::string& text, int size, std::vector<bool>* results = nullptr) {
    std::istringstream in(text);
    // The buffer is one byte longer than the size passed, and that byte holds 'z'. Checking it
    // after each successful call catches any write past the given size.
    std::vector<char> buf(static_cast<size_t>(size) + 1, 'z');
    buf[0] = '1';
    FASTAFile f;
    std::vector<Rec> out;
    // The guard of 10000 calls keeps the loop from hanging if the stream never reaches end of
    // file.
    for (int guard = 0; guard < 10000 && !in.eof(); ++guard) {
        Sequence s;
        const bool ok = f.GetNextRead(in, buf.data(), size, s);
        if (results != nullptr) results->push_back(ok);
        // The record is stored even when the call failed, so a test can see what was read before
        // the failure; the loop then stops.
        out.push_back({s.mName, s.mDescription, Bases(s)});
        if (!ok) break;
        EXPECT_EQ(buf[static_cast<size_t>(size)], 'z') << "wrote past the buffer";
    }
    return out;
}

void ExpectRecs(const std::vector<Rec>& got, const std::vector<Rec>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i));
        EXPECT_EQ(got[i].name, expected[i].name);
        EXPECT_EQ(got[i].description, expected[i].description);
        EXPECT_EQ(got[i].bases, expected[i].bases);
    }
}

TEST(FASTAStreamRead, OneRecordPerCall) {
    // After the first call the buffer holds '>b' as a terminated string. The call stopped on the
    // next header and left it in buf, and the second call builds record b from it, after which the
    // stream is at end of file.
    std::istringstream in(">a x\nAC\nGT\n>b\nTT\n");
    char buf[100];
    buf[0] = '1';
    FASTAFile f;
    Sequence s;
    EXPECT_TRUE(f.GetNextRead(in, buf, sizeof buf, s));
    EXPECT_EQ(s.mName, "a");
    EXPECT_EQ(s.mDescription, "x");
    EXPECT_EQ(Bases(s), "ACGT");
    EXPECT_STREQ(buf, ">b");
    EXPECT_TRUE(f.GetNextRead(in, buf, sizeof buf, s));
    EXPECT_EQ(s.mName, "b");
    EXPECT_EQ(s.mDescription, "");
    EXPECT_EQ(Bases(s), "TT");
    EXPECT_TRUE(in.eof());
}

struct StreamCase {
    const char* what;
    std::string text;
    int size;
    std::vector<Rec> records;
};

// Unlike the standard reader, this one drops every trailing blank and tab of a line, not just one.
// With size 8 a piece holds at most 7 characters plus the terminator. So '1234567' exactly fills
// the buffer, and in '1234567>89' the piece '>89' starts with '>' yet continues the residue line.
// Size 2, the smallest, holds one character per piece.
TEST(FASTAStreamRead, Records) {
    const std::vector<StreamCase> cases = {
        {"every trailing blank and tab is dropped, inner ones kept",
         ">a\nAC \t \nG T\t\n \n",
         100,
         {{"a", "", "ACG T"}}},
        {"no final newline", ">a d e\nAC\n>b\nGG", 100, {{"a", "d e", "AC"}, {"b", "", "GG"}}},
        {"CRLF: the carriage return is part of the line end",
         ">a d\r\nAC \r\n\r\nG\rT\r\n>b\r\nC\r",
         100,
         {{"a", "d", "ACG\rT"}, {"b", "", "C"}}},
        {"CRLF, lines longer than the buffer",
         ">a\r\n0123456\r\n01234567\r\n>b\r\nC\r\n",
         8,
         {{"a", "", "012345601234567"}, {"b", "", "C"}}},
        {"empty record", ">a\n>b\nA\n", 100, {{"a", "", ""}, {"b", "", "A"}}},
        {"blank lines", ">a\n\nAC\n\n", 100, {{"a", "", "AC"}}},
        {"sequence lines longer than the buffer are read whole",
         ">a\n0123456789ABCDEFGHIJ\nKLMNOP  \n>b\n" + std::string(50, 'C') + "\n",
         8,
         {{"a", "", "0123456789ABCDEFGHIJKLMNOP"}, {"b", "", std::string(50, 'C')}}},
        {"a line exactly filling the buffer", ">a\n1234567\n89\n", 8, {{"a", "", "123456789"}}},
        {"a piece of a long line that starts with '>' is not a header",
         ">a\n1234567>89\n>b\nC\n",
         8,
         {{"a", "", "1234567>89"}, {"b", "", "C"}}},
        {"smallest buffer", ">\nAC\nG\n", 2, {{"", "", "ACG"}}},
    };
    // Every case must print nothing; only cut headers print, as the next test shows.
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStdout();
        ExpectRecs(ReadAll(c.text, c.size), c.records);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    }
}

// With size 8 a header keeps 7 characters, and each cut header prints one line. '>abc defghijk'
// becomes '>abc de', giving name 'abc' and description 'de'. '>second header' becomes '>second',
// giving no description.
TEST(FASTAStreamRead, LongHeaderIsCutAndSaidSo) {
    testing::internal::CaptureStdout();
    ExpectRecs(ReadAll(">abc defghijk\nAC\n>second header\nGG\n", 8), {{"abc", "de", "AC"}, {"second", "", "GG"}});
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "FASTA header line longer than 7 characters, the rest of it was skipped\n"
              "FASTA header line longer than 7 characters, the rest of it was skipped\n");
}

// The NUL in 'G\0T' makes the first call return false after 'AC' was taken. ReadAll stops at the
// first false, so exactly one result is recorded.
TEST(FASTAStreamRead, EmbeddedNulReturnsFalse) {
    std::vector<bool> results;
    const std::vector<Rec> got = ReadAll(">a\nAC\nG\0T\nTT\n"s, 100, &results);
    ASSERT_EQ(results, (std::vector<bool>{false}));
    EXPECT_EQ(got[0].bases, "AC");  // what was read before the line
}

// A 1-byte buffer has room only for the terminator, so the call fails and mBases ends up empty. A
// null buffer of size 0 also fails. A stream with failbit already set makes the call return false.
TEST(FASTAStreamRead, UnusableBufferOrStreamReturnsFalse) {
    FASTAFile f;
    Sequence s;
    s.mBases = {'A'};
    char one[1] = {'1'};
    std::istringstream in(">a\nAC\n");
    EXPECT_FALSE(f.GetNextRead(in, one, 1, s));
    EXPECT_TRUE(s.mBases.empty());
    EXPECT_FALSE(f.GetNextRead(in, nullptr, 0, s));

    std::istringstream failed(">a\nAC\n");
    failed.setstate(std::ios::failbit);
    char buf[16] = "1";
    EXPECT_FALSE(f.GetNextRead(failed, buf, sizeof buf, s));  // returns instead of spinning
}

TEST(FASTAStreamRead, PendingHeaderIsReadWithinTheBuffer) {
    // A pending header that fills the buffer without a terminator.
    std::vector<char> raw = {'>', 'a', 'b', ' ', 'c', 'd', 'e', 'f'};
    std::istringstream in("AC\n");
    FASTAFile f;
    Sequence s;
    // raw holds 8 bytes and no terminator, and size 8 is passed, so the header must be taken from
    // exactly those bytes. '>ab cdef' splits into 'ab' and 'cdef', and the stream then supplies
    // only the residues.
    EXPECT_TRUE(f.GetNextRead(in, raw.data(), static_cast<int>(raw.size()), s));
    EXPECT_EQ(s.mName, "ab");
    EXPECT_EQ(s.mDescription, "cdef");
    EXPECT_EQ(Bases(s), "AC");
}

// The streaming reader agrees with the standard reader on a real genome.
TEST(FASTAStreamRead, AgreesWithTheStandardReader) {
    const std::string path = Genome("B_anthracis_contigs.fa");
    // Genome gives an empty path when the file was not fetched, and the test is then skipped
    // rather than failed.
    if (path.empty()) GTEST_SKIP() << "genome not fetched";
    const std::string text = ReadText(path);
    FASTAFile f;
    SequenceVector v;
    ASSERT_TRUE(f.Read(path, v));
    // At size 30, longer lines come in several pieces and headers over 29 characters would be cut.
    // Only names and bases are compared, because a cut header could change the description.
    for (int size : {4096, 30}) {
        SCOPED_TRACE(size);
        const std::vector<Rec> got = ReadAll(text, size);
        ASSERT_EQ(got.size(), v.mSeqs.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].name, v.mSeqs[i].mName);
            EXPECT_TRUE(got[i].bases == Bases(v.mSeqs[i])) << i;
        }
    }
}

}  // namespace
