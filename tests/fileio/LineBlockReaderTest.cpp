/*
 * Tests LineBlockReader, which hands out each line of a stream in pieces no longer than the block
 * size. Next gives a pointer, a length, and flags marking a piece as the first and last of its
 * line. The helper below rejoins the pieces and checks that the flags pair up and that each piece
 * is terminated. Remaining reports the input bytes left, or SIZE_MAX when the stream cannot seek.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <streambuf>
#include <utility>
#include <string>
#include <vector>

#include "fileio/LineBlockReader.h"

namespace {

// Reassembles the lines of text from the reader's pieces, checking the piece flags.
std::vector<std::string> Lines(const std::string& text, size_t block) {
    // open tracks whether a line is in progress. A piece must be flagged first exactly when the
    // previous piece ended its line, and the input must not end with a line still open.
    std::istringstream in(text);
    LineBlockReader reader(in, block);
    std::vector<std::string> lines;
    char* piece;
    size_t len;
    bool first, last;
    bool open = false;
    while (reader.Next(piece, len, first, last)) {
        EXPECT_EQ(first, !open) << "block " << block;
        // The byte at piece[len] is read, so the reader must keep room for a terminator after
        // every piece.
        EXPECT_EQ(piece[len], '\0');
        EXPECT_LE(len, block);
        if (first) lines.emplace_back();
        lines.back().append(piece, len);
        open = !last;
    }
    EXPECT_FALSE(open) << "the last line was never ended";
    return lines;
}

struct SplitCase {
    std::string text;
    std::vector<std::string> lines;
};

TEST(LineBlockReader, SplitsLinesWholeAtEveryBlockSize) {
    const std::vector<SplitCase> cases = {
        {"", {}},
        {"\n", {""}},
        {"ab", {"ab"}},
        {"ab\n", {"ab"}},
        {"ab\ncd", {"ab", "cd"}},
        {"ab\n\n\ncd\n", {"ab", "", "", "cd"}},
        {"a\r\nbc\r\n", {"a\r", "bc\r"}},
        {std::string("a\0b\nc", 5), {std::string("a\0b", 3), "c"}},
        {"0123456789abcdef\nxy\n0123456789", {"0123456789abcdef", "xy", "0123456789"}},
        {"12345678\n12345678", {"12345678", "12345678"}},
    };
    for (const SplitCase& c : cases) {
        // Sizes 1 to 17 cut lines at many positions, and 1 MiB holds every line whole, yet the
        // lines must come out the same. A '\r' stays in the line and an embedded NUL is an
        // ordinary character.
        for (size_t block : {1u, 2u, 3u, 4u, 7u, 8u, 9u, 16u, 17u, 1u << 20}) {
            EXPECT_EQ(Lines(c.text, block), c.lines) << "block " << block << " text '" << c.text << "'";
        }
    }
}

TEST(LineBlockReader, FailedStreamGivesNothing) {
    std::istringstream in("ab\ncd\n");
    in.setstate(std::ios::failbit);
    LineBlockReader reader(in, 4);
    char* piece;
    size_t len;
    bool first, last;
    EXPECT_FALSE(reader.Next(piece, len, first, last));
}

// A stream buffer over a string that cannot seek, like a pipe.
class PipeBuf : public std::streambuf {
public:
    explicit PipeBuf(std::string text) : mText(std::move(text)) {
        setg(mText.data(), mText.data(), mText.data() + mText.size());
    }

private:
    std::string mText;
};

TEST(LineBlockReader, RemainingInput) {
    std::istringstream in("abc\ndefgh\nij");
    LineBlockReader reader(in, 4);
    // Worked on the 12 bytes: 'abc' with its newline uses 4 (8 left), 'defg' fills the block (4
    // left), 'h' with its newline uses 2 (2 left), and 'ij' uses the rest (0 left).
    EXPECT_EQ(reader.Remaining(), 12u);
    char* piece;
    size_t len;
    bool first, last;
    std::vector<size_t> after;
    while (reader.Next(piece, len, first, last)) after.push_back(reader.Remaining());
    // "abc" | "defg" (a full block) | "h" | "ij"
    EXPECT_EQ(after, (std::vector<size_t>{8, 4, 2, 0}));

    PipeBuf pipe("abc\nde\n");
    std::istream piped(&pipe);
    LineBlockReader unknown(piped, 4);
    // The pipe cannot seek, so the size is unknown and reported as SIZE_MAX, yet the lines still
    // come out whole.
    EXPECT_EQ(unknown.Remaining(), SIZE_MAX);
    std::vector<std::string> lines;
    while (unknown.Next(piece, len, first, last)) lines.emplace_back(piece, len);
    EXPECT_EQ(lines, (std::vector<std::string>{"abc", "de"}));
}

}  // namespace
