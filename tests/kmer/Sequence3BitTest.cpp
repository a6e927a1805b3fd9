/*
 * Checks the three-bit packed sequence: the code each character gets, the layout of ten codes in
 * the low 30 bits of each 32-bit word, and the base, word and slot counters that appends keep. The
 * later tests rely on those counters and on reading mWords directly to check trimmed appends,
 * single-slot writes, N/X range queries, reversal, sub-sequences, printing and copies. A change to
 * the packing layout means updating the literal words and code strings here.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "KmerTestUtil.h"
#include "kmer/Sequence3Bit.h"
#include "sequence/Sequence.h"

namespace {

// Every digit pair shares a code equal to the digit divided by two, so '7' gets 3 and '9' gets 4.
// White space is not filtered: a blank gets 0, a tab 4 and '\r' 6.
TEST(Sequence3Bit, EncodesEveryCharacterByItsBits) {
    struct Case {
        char c;
        unsigned code;
    } cases[] = {{'A', 0}, {'a', 0}, {'C', 1},  {'c', 1}, {'T', 2}, {'t', 2}, {'G', 3},  {'g', 3}, {'X', 4}, {'x', 4},
                 {'N', 7}, {'n', 7}, {'U', 2},  {'R', 1}, {'S', 1}, {'W', 3}, {'Y', 4},  {'H', 4}, {'K', 5}, {'*', 5},
                 {'M', 6}, {'-', 6}, {'\r', 6}, {'?', 7}, {'.', 7}, {' ', 0}, {'\t', 4}, {'0', 0}, {'1', 0}, {'2', 1},
                 {'3', 1}, {'4', 2}, {'5', 2},  {'6', 3}, {'7', 3}, {'8', 4}, {'9', 4}};
    for (const Case& k : cases) {
        const char s[2] = {k.c, 0};
        Sequence3Bit r = Packed(s);
        ASSERT_EQ(r.mBaseSize, 1);
        // The character is streamed as an int so that a failure on '\r' or '\t' stays readable.
        EXPECT_EQ(r.Code(0), k.code) << "character code " << int(k.c);
    }
}

TEST(Sequence3Bit, DecodesUpperCase) {
    const char expected[] = {'A', 'C', 'T', 'G', 'X', '?', '?', 'N', '?'};
    // Codes 5, 6 and 8 all decode to '?'. Code 8 lies outside three bits.
    for (unsigned code = 0; code < 9; ++code) EXPECT_EQ(Sequence3Bit::Bit2Base(code), expected[code]);
}

TEST(Sequence3Bit, PacksTenBasesPerWordLowBitsFirst) {
    Sequence3Bit r = Packed("acgtn");
    EXPECT_EQ(Codes(r), "01327");
    EXPECT_EQ(Letters(r), "ACGTN");
    // Slot k sits at bit 3k, so codes 0, 1, 3, 2, 7 give 8 + 192 + 1024 + 28672 = 29896.
    EXPECT_EQ(r.mWords[0], 0u | 1u << 3 | 3u << 6 | 2u << 9 | 7u << 12);

    Sequence3Bit ten = Packed("NNNNNNNNNN");
    // A full word reports slot 10 and keeps word index 0. The second word opens only when the
    // eleventh base arrives.
    EXPECT_EQ(ten.mSlot, 10);
    EXPECT_EQ(ten.mWordIndex, 0);
    ASSERT_EQ(ten.mWords.size(), 1u);
    EXPECT_EQ(ten.mWords[0], 0x3FFFFFFFu);  // bits 30 and 31 stay clear

    ten.ConcatenateCString("G");  // the eleventh base opens the second word
    EXPECT_EQ(ten.mWordIndex, 1);
    EXPECT_EQ(ten.mSlot, 1);
    EXPECT_EQ(ten.mWords[1], 3u);
    EXPECT_EQ(ten.NumBases(), 11);
}

TEST(Sequence3Bit, CounterInvariantsHoldAcrossAppends) {
    Sequence3Bit r;
    EXPECT_EQ(r.mBaseSize, 0);
    EXPECT_EQ(r.mSlot, 0);
    EXPECT_EQ(r.mWordIndex, 0);
    std::string all;
    // The running totals are 1, 10, 11, 21, 34, 34, 61. They cross word boundaries at 10/11 and
    // 20/21, and the zero-length piece must leave every counter alone.
    for (int len : {1, 9, 1, 10, 13, 0, 27}) {
        const std::string piece(len, "ACGTN"[len % 5]);
        r.ConcatenateCString(piece.c_str());
        all += piece;
        const int n = int(all.size());
        EXPECT_EQ(r.mBaseSize, n);
        // For n >= 1 the word index is (n - 1) / 10 and the slot runs 1..10. For example, 21 bases
        // give word 2, slot 1.
        EXPECT_EQ(r.mWordIndex, (n - 1) / 10);
        EXPECT_EQ(r.mSlot, n - 10 * r.mWordIndex);
    }
    EXPECT_EQ(Letters(r), all);
}

TEST(Sequence3Bit, BlankIsABaseButStopsTheLowQualityAppend) {
    // The plain append stores the blank as code 0, which Letters shows as A.
    EXPECT_EQ(Letters(Packed("AC GT")), "ACAGT");
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"AC GT", "AC"}, {"ACGTacgt", "ACGT"}, {"acgt", ""}, {"AC\tGT\r\n", "ACXGT??"}, {"", ""}};
    for (const Case& c : cases) {
        Sequence3Bit r;
        r.ConcatenateCStringTrimLowQual(c.in);
        std::string letters = Letters(r);
        EXPECT_EQ(letters, c.out) << c.in;
    }
}

TEST(Sequence3Bit, InitRewritesStaleWords) {
    // Twelve G's (code 3) dirty both words. If Init only reset the counters, appending A (code 0)
    // over old bits would read back as G.
    Sequence3Bit r = Packed("GGGGGGGGGGGG");
    r.mName = "keep";
    r.Init();
    EXPECT_EQ(r.NumBases(), 0);
    EXPECT_EQ(r.mName, "keep");
    r.ConcatenateCString("ACA");
    EXPECT_EQ(Letters(r), "ACA");
}

TEST(Sequence3Bit, SetReplacesOneSlotAndAddsAWordAtTheEnd) {
    Sequence3Bit r = Packed("AAAA");
    // Set takes a word index and a slot. Word 0, slot 2 becomes code 3.
    r.Set(0, 2, 'G');
    EXPECT_EQ(Codes(r), "0030");
    // Four bases use only word 0, so writing to word 1 appends that word, with code 7 shifted to
    // bit 27.
    r.Set(1, 9, 'N');
    ASSERT_EQ(r.mWords.size(), 2u);
    EXPECT_EQ(r.mWords[1], 7u << 27);
    EXPECT_EQ(r.mBaseSize, 4);  // counters untouched
}

TEST(Sequence3Bit, OnlyBasesAndContainsNXAreExactNegations) {
    Sequence3Bit r = Packed("ACNGT");
    struct Case {
        int start, len;
        bool only;
    } cases[] = {{0, 0, true},    {0, 2, true}, {0, 3, false}, {3, 100, true},
                 {2, 100, false}, {5, 3, true}, {-4, 6, true}, {-4, 7, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(r.OnlyBases(c.start, c.len), c.only) << c.start << "," << c.len;
        EXPECT_EQ(r.ContainsNX(c.start, c.len), !c.only) << c.start << "," << c.len;
    }
    EXPECT_FALSE(Packed("AKA").OnlyBases(0, 3));  // code 5
    EXPECT_FALSE(Packed("AMA").OnlyBases(0, 3));  // code 6
}

TEST(Sequence3Bit, ReverseAndReverseComplement) {
    Sequence3Bit r = Packed("ACGTN");
    r.mName = "src";
    Sequence3Bit rev;
    rev.mName = "old";
    rev.mDescription = "old";
    // The empty destination has its name and description cleared.
    r.Reverse(rev);
    EXPECT_EQ(Letters(rev), "NTGCA");
    EXPECT_EQ(rev.mName, "");
    EXPECT_EQ(rev.mDescription, "");

    Sequence3Bit rc;
    r.ReverseComplement(rc);
    EXPECT_EQ(Letters(rc), "NACGT");

    Sequence3Bit into = Packed("AA");
    into.mName = "kept";
    // A destination that already holds bases keeps them, receives the result after them, and keeps
    // its name.
    r.ReverseComplement(into);
    EXPECT_EQ(Letters(into), "AANACGT");
    EXPECT_EQ(into.mName, "kept");

    // Codes 5 and 6 travel as '?' and come back as N; X stays X.
    Sequence3Bit k = Packed("AKMXG");
    // Source and destination are one object. "AKMXG" reverses to "GXMKA", and M and K come back as
    // N.
    k.Reverse(k);  // in place
    EXPECT_EQ(Letters(k), "GXNNA");
    Sequence3Bit krc;
    Packed("AKMXG").ReverseComplement(krc);
    EXPECT_EQ(Letters(krc), "CXNNT");
}

TEST(Sequence3Bit, ReverseComplementSpansWords) {
    // Thirty bases fill three whole words, so the last word index is (30 - 1) / 10 = 2.
    const std::string s = "ACGTTGCAAGGCTTANNACGTACCGTAGGT";
    Sequence3Bit rc;
    Packed(s).ReverseComplement(rc);
    Sequence text = Plain(s);
    text.ReverseComplement();
    EXPECT_EQ(Letters(rc), std::string(text.mBases.begin(), text.mBases.end()));
    EXPECT_EQ(rc.mWordIndex, 2);
}

TEST(Sequence3Bit, ConcatenateCopiesCodesAndSequenceResidues) {
    Sequence3Bit a = Packed("ACK");
    Sequence3Bit b = Packed("GT");
    b.Concatenate(a);
    // Concatenate copies raw codes, so K keeps code 5 here, whereas Reverse turns it into N.
    EXPECT_EQ(Codes(b), "32015");
    b.Concatenate(b);
    EXPECT_EQ(Codes(b), "3201532015");
    Sequence s = Plain("acgtN");
    Sequence3Bit c;
    c.ConcatenateSequence(s);
    EXPECT_EQ(Letters(c), "ACGTN");
}

TEST(Sequence3Bit, GetSubSequenceClampsAndLabels) {
    Sequence3Bit r = Packed(std::string(100, 'C'));
    r.mName = "r1";
    r.mDescription = "d";
    Sequence3Bit dest;
    // The range -5..1000 is clamped to 0..99, and the clamped bounds are appended to the
    // description as "[0,99]".
    r.GetSubSequence(dest, -5, 1000);
    EXPECT_EQ(dest.NumBases(), 100);
    EXPECT_EQ(dest.mName, "r1");
    EXPECT_EQ(dest.mDescription, "d[0,99]");

    Sequence3Bit part = Packed("TTT");
    part.mName = "before";
    part.mDescription = "desc";
    // An empty range (10 > 5) clears the bases but leaves the name and description.
    r.GetSubSequence(part, 10, 5);
    EXPECT_EQ(part.NumBases(), 0);
    EXPECT_EQ(part.mName, "before");
    EXPECT_EQ(part.mDescription, "desc");
    r.GetSubSequence(part, 0, -1);
    EXPECT_EQ(part.mName, "before");

    Sequence3Bit mixed = Packed("AKGMTN");
    mixed.mName = "m";
    // Indexes 1..5 hold "KGMTN". K and M are dropped, and the empty description gains "[1,5]".
    mixed.GetSubSequence(mixed, 1, 5);  // into itself; codes 5 and 6 are dropped
    EXPECT_EQ(Letters(mixed), "GTN");
    EXPECT_EQ(mixed.mDescription, "[1,5]");
    EXPECT_EQ(mixed.mName, "m");
}

TEST(Sequence3Bit, PrintBreaksAfterEveryFiftiethIndex) {
    std::string s;
    for (int i = 0; i < 102; ++i) s += "ACGT"[i % 4];
    std::ostringstream os;
    Packed(s).Print(os);
    // With 102 bases the lines hold 51, 50 and 1 characters, breaking after indexes 50 and 100,
    // with no final newline.
    EXPECT_EQ(os.str(), s.substr(0, 51) + "\n" + s.substr(51, 50) + "\n" + s.substr(101));

    std::ostringstream none;
    CoutCapture cap;
    // The message for an empty sequence goes to standard output; the given stream stays empty.
    Sequence3Bit().Print(none);
    EXPECT_EQ(cap.Text(), "No sequence\n");
    EXPECT_EQ(none.str(), "");
}

TEST(Sequence3Bit, BugLine) {
    CoutCapture cap;
    Packed("ACG").Bug(7);
    EXPECT_EQ(cap.Text(), "You've found a bug n=7 mBaseSize=3\n");
}

TEST(Sequence3Bit, CopiesAreDeep) {
    Sequence3Bit a = Packed("ACGT");
    a.mName = "a";
    // The copy owns its words: appending to b leaves a unchanged.
    Sequence3Bit b = a;
    b.ConcatenateCString("GG");
    EXPECT_EQ(Letters(a), "ACGT");
    EXPECT_EQ(Letters(b), "ACGTGG");
    EXPECT_EQ(b.mName, "a");
    Sequence3BitVector v;
    v.mSeqs.resize(2);
    v.mSeqs[1] = a;
    EXPECT_EQ(v.mSeqs[0].NumBases(), 0);
    EXPECT_EQ(Letters(v.mSeqs[1]), "ACGT");
}

}  // namespace
