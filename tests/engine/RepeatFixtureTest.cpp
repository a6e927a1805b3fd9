// Whole-plot pixels of a repeat-rich pair, sampled and thinned, against an
// independent brute force and against the pixels stored from an earlier build.
//
// repeats-src.fa and repeats-qry.fa (250 kb each) come from
//   bench_simulate_repeats --seed 12 --satellite 0.4 250k repeats-src.fa repeats-qry.fa
// (interspersed families, a 100 kb satellite array of about 49 copies of its
// unit, one segmental duplication; the query a 1.2% diverged copy with four
// inversions), so many lookups find dozens of locations. The two-record settings
// index the source followed by the query as a second record: most k-mers are then
// stored at the same position in both records, and the redundancy pass drops many hits.
// repeats-pixels.txt holds one digest per non-empty pixel row and plot setting;
// TOVRIN_WRITE_PIXELS=FILE writes it anew from this build instead of comparing.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include "EngineTestUtil.h"
#include "kmer/Mer.h"

namespace {

struct Setting {
    const char* mName;
    bool mThinned;
    int mK, mStep, mScale;
    bool mTwoRecords;  // source: the fixture's source and query as two records
};

// Scale 209 is the one the dot-plot command picks for 250 kb (about 1200 pixels a side).
const Setting kSettings[] = {
    {"sampled-k32", false, 32, 10, 209, false},    {"thinned-k32", true, 32, 10, 209, false},
    {"sampled-k24", false, 24, 3, 500, false},     {"thinned-k24", true, 24, 3, 500, false},
    {"two-sampled-k32", false, 32, 10, 209, true}, {"two-thinned-k32", true, 32, 10, 209, true},
};

using Pixels = std::map<std::pair<int, int>, std::pair<int, int>>;  // (y, x) -> (forward, reverse)

struct Plot {
    Pixels mPixels;
    long long mRemoved = 0;  // hits dropped as repeating the hit before them
};

// Sequence of every record, read by hand: header lines start records, other
// lines lose their line end and trailing blanks and tabs.
std::vector<std::string> ReadRecords(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> recs;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '>') {
            recs.emplace_back();
        } else if (!recs.empty()) {
            size_t end = line.size();
            while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
            recs.back().append(line, 0, end);
        }
    }
    return recs;
}

uint64_t Value(const std::string& s, size_t pos, int k) {
    uint64_t v = 0;
    for (int i = 0; i < k; ++i) v |= uint64_t((s[pos + size_t(i)] >> 1) & 3) << (2 * i);
    return v;
}

uint64_t ReverseComplement(uint64_t v, int k) {
    uint64_t r = 0;
    for (int j = 0; j < k; ++j) r |= (((v >> (2 * (k - 1 - j))) & 3) ^ 2) << (2 * j);
    return r;
}

// Every k-mer pair of source and query, both strands: the source's first two
// records indexed at each start below length - k without a base of 3-bit code 4
// or more (thinned: value a multiple of 11); query positions 0, step, ... below
// length - 31 (thinned: every one whose value passes the same test); locations in
// source order; a hit repeating the location of the hit before it in its list
// is dropped; a hit's pixel is ((source position + k) / scale, (query position + k) / scale).
Plot BruteForce(const Setting& s, const std::string& source) {
    const std::vector<std::string> src = ReadRecords(source);
    const std::vector<std::string> qry = ReadRecords(Fixture("repeats-qry.fa"));
    const int k = s.mK;
    std::vector<std::pair<uint64_t, int>> index;  // (value, position), sorted: source order within a value
    for (size_t r = 0; r < std::min<size_t>(2, src.size()); ++r) {
        const std::string& b = src[r];
        for (size_t p = 0; p + size_t(k) < b.size(); ++p) {
            bool bad = false;
            for (int i = 0; i < k && !bad; ++i) bad = ((b[p + size_t(i)] >> 1) & 7) >= 4;
            const uint64_t v = bad ? 0 : Value(b, p, k);
            if (!bad && (!s.mThinned || v % 11 == 0)) index.emplace_back(v, int(p));
        }
    }
    std::stable_sort(index.begin(), index.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    Plot plot;
    Pixels& px = plot.mPixels;
    for (const std::string& q : qry) {
        int lastFwd = -1, lastRev = -1;
        auto add = [&](uint64_t v, size_t pos, int& last, bool rev) {
            auto it = std::lower_bound(index.begin(), index.end(), std::make_pair(v, INT32_MIN));
            for (; it != index.end() && it->first == v; ++it) {
                if (it->second == last) {
                    ++plot.mRemoved;
                    continue;
                }
                last = it->second;
                auto& cell = px[{int((pos + size_t(k)) / size_t(s.mScale)), (it->second + k) / s.mScale}];
                ++(rev ? cell.second : cell.first);
            }
        };
        for (size_t pos = 0; pos + 31 < q.size(); pos += s.mThinned ? 1 : size_t(s.mStep)) {
            const uint64_t v = Value(q, pos, k);
            if (s.mThinned && v % 11 != 0) continue;
            add(v, pos, lastFwd, false);
            add(ReverseComplement(v, k), pos, lastRev, true);
        }
    }
    return plot;
}

// The engine driven as the dot-plot command drives it; every pixel of the window read back.
Plot EnginePixels(const Setting& s, const std::string& source) {
    Plot plot;
    Pixels& px = plot.mPixels;
    Tovrin e;
    Tovrin::SetMerSize(s.mK);
    e.mSampleIncrement = s.mStep;
    e.SetScale(s.mScale);
    int rows = 0, cols = 0;
    const std::string out = Stdout([&] {
        if (s.mThinned) {
            e.ReadSourceThinned(source);
            e.ReadQueries(Fixture("repeats-qry.fa"));
            e.CompareThinned();
        } else {
            e.ReadSource(source);
            e.ReadQueries(Fixture("repeats-qry.fa"));
            e.Compare();
        }
        e.ComputeStats();
        e.InitPixels();
        rows = e.GetTotalRows2();
        cols = e.GetCols2();
    });
    Mer::mMerSize = 32;
    for (int y = 0; y <= rows; ++y)
        for (int x = 0; x <= cols; ++x) {
            const int f = e.GetIntensity2(0, x, y), r = e.GetRevIntensity2(0, x, y);
            if (f != 0 || r != 0) px[{y, x}] = {f, r};
        }
    const std::string tag = "Removing redundant entries...";
    for (size_t at = out.find(tag); at != std::string::npos; at = out.find(tag, at + 1))
        plot.mRemoved += std::atoll(out.c_str() + at + tag.size());
    return plot;
}

// One line per non-empty pixel row: setting, row, pixels, forward and reverse
// sums, and an FNV-1a hash of the row's (x, forward, reverse) values.
std::string RowDigests(const char* name, const Pixels& px) {
    std::ostringstream out;
    for (auto it = px.begin(); it != px.end();) {
        const int y = it->first.first;
        long long n = 0, fwd = 0, rev = 0;
        uint64_t h = 14695981039346656037ull;
        for (; it != px.end() && it->first.first == y; ++it, ++n) {
            fwd += it->second.first;
            rev += it->second.second;
            for (int v : {it->first.second, it->second.first, it->second.second})
                for (int byte = 0; byte < 4; ++byte) h = (h ^ ((uint32_t(v) >> (8 * byte)) & 0xFF)) * 1099511628211ull;
        }
        out << name << ' ' << y << ' ' << n << ' ' << fwd << ' ' << rev << ' ' << std::hex << h << std::dec << '\n';
    }
    return out.str();
}

long long Hits(const Pixels& px, bool rev) {
    long long n = 0;
    for (const auto& p : px) n += rev ? p.second.second : p.second.first;
    return n;
}

// The stored digests of one setting.
std::string StoredDigests(const char* name) {
    std::ifstream in(Fixture("repeats-pixels.txt"));
    std::string line, out;
    const std::string prefix = std::string(name) + ' ';
    while (std::getline(in, line))
        if (line.compare(0, prefix.size(), prefix) == 0) out += line + '\n';
    return out;
}

TEST(RepeatFixture, WholePlotPixelsMatchBruteForceAndStoredPixels) {
    const char* write = std::getenv("TOVRIN_WRITE_PIXELS");
    std::string written;
    const std::vector<std::string> src = ReadRecords(Fixture("repeats-src.fa"));
    const std::vector<std::string> qry = ReadRecords(Fixture("repeats-qry.fa"));
    ASSERT_EQ(src.size(), 1u);
    ASSERT_EQ(qry.size(), 1u);
    const TempFasta twoRecords("repeats-two-records.fa", {{"source", src[0]}, {"query", qry[0]}});
    for (const Setting& s : kSettings) {
        SCOPED_TRACE(s.mName);
        const std::string source = s.mTwoRecords ? twoRecords.Path() : Fixture("repeats-src.fa");
        const Plot enginePlot = EnginePixels(s, source), brutePlot = BruteForce(s, source);
        const Pixels &engine = enginePlot.mPixels, &brute = brutePlot.mPixels;
        // The fixture is what it should be: many hits per pixel, many pixels off the diagonal.
        EXPECT_GT(Hits(brute, false) + Hits(brute, true), 3 * (long long)brute.size());
        EXPECT_GT(brute.size(), 10000u);
        EXPECT_EQ(enginePlot.mRemoved, brutePlot.mRemoved);
        if (s.mTwoRecords) {
            EXPECT_GT(brutePlot.mRemoved, 5000);
        }
        EXPECT_EQ(Hits(engine, false), Hits(brute, false));
        EXPECT_EQ(Hits(engine, true), Hits(brute, true));
        EXPECT_EQ(engine.size(), brute.size());
        if (engine != brute) {
            int shown = 0;
            for (const auto& p : brute) {
                auto it = engine.find(p.first);
                const std::pair<int, int> got = it == engine.end() ? std::make_pair(0, 0) : it->second;
                if (got != p.second && ++shown <= 5)
                    ADD_FAILURE() << "pixel x " << p.first.second << " y " << p.first.first << ": engine " << got.first
                                  << "/" << got.second << ", brute force " << p.second.first << "/" << p.second.second;
            }
        }
        const std::string digests = RowDigests(s.mName, engine);
        if (write) {
            written += digests;
        } else {
            EXPECT_EQ(digests, StoredDigests(s.mName));
        }
    }
    if (write) {
        std::ofstream(write) << written;
        GTEST_SKIP() << "wrote " << write;
    }
}

}  // namespace
