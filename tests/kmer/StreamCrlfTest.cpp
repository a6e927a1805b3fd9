// The packed streaming readers read a text with "\r\n" line ends (and a "\r"
// ending the input) exactly as the same text with "\n" line ends, including
// lines longer than the buffer, whose carriage return may arrive alone in the
// last piece, and low-quality trimming, whose skip may stop at a line end.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "KmerTestUtil.h"
#include "kmer/Sequence3Bit.h"
#include "kmer/StreamRead.h"

namespace {

// Every read of text, as "name|description|codes" lines.
std::string ReadAll(const std::string& text, int bufSize, bool trim) {
    std::istringstream in(text);
    std::vector<char> buf(size_t(bufSize), 0);
    buf[0] = '1';
    Sequence3Bit r;
    std::string out;
    for (int calls = 0; !StreamDone(in) && calls < 1000; ++calls) {
        const bool ok =
            trim ? r.GetNextReadTrimLowQual(in, buf.data(), bufSize) : r.GetNextRead(in, buf.data(), bufSize);
        if (!ok) break;
        out += r.mName + "|" + r.mDescription + "|" + Codes(r) + "\n";
    }
    return out;
}

// Lines of headers and sequence with blanks, tabs, lower case and carriage
// returns inside lines (never at a line end).
std::string RandomText(std::mt19937& rng) {
    static const char kChars[] = "ACGTNacgt \t\r";
    std::string text;
    const int lines = 1 + int(rng() % 8);
    for (int l = 0; l < lines; ++l) {
        if (l > 0) text += '\n';
        if (rng() % 3 == 0) text += rng() % 2 ? ">r" : "> r d";
        const int n = int(rng() % 14);
        for (int i = 0; i < n; ++i) text += kChars[rng() % (sizeof kChars - 1)];
        if (!text.empty() && text.back() == '\r') text.back() = 'A';
    }
    if (rng() % 2) text += '\n';
    return text;
}

std::string WithCrlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    if (!text.empty() && text.back() != '\n') out += '\r';  // a "\r" ending the input
    return out;
}

TEST(StreamCrlf, CrlfReadsLikeLf) {
    const std::vector<std::string> fixed = {
        ">a d\nAC\nGT \t\n\n>b\nTT",
        ">r\nacgt\nACGT\n",      // the skip of low-quality bases stops at the line end
        ">r\nacgt",              // ... or at the end of the input
        ">r\nACGTAC  \t\nGT\n",  // trailing white space before the line end
        ">r\nA\rC\n",            // a carriage return inside a line stays a base
    };
    CoutCapture quiet;  // the readers' white-space reports
    std::mt19937 rng(10);
    std::vector<std::string> texts = fixed;
    for (int i = 0; i < 400; ++i) texts.push_back(RandomText(rng));
    for (const std::string& text : texts)
        for (int bufSize : {3, 4, 5, 7, 100})
            for (bool trim : {false, true}) {
                SCOPED_TRACE(testing::Message() << "buffer " << bufSize << (trim ? " trimmed" : "") << " text "
                                                << testing::PrintToString(text));
                ASSERT_EQ(ReadAll(WithCrlf(text), bufSize, trim), ReadAll(text, bufSize, trim));
            }
}

}  // namespace
