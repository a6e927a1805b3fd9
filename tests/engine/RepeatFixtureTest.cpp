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

#include "BruteForceModel.h"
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

// The brute-force model (BruteForceModel.h) on the records read by hand.
Plot BruteForce(const Setting& s, const std::string& source) {
    const std::vector<std::string> src = ReadRecords(source);
    const std::vector<std::string> qry = ReadRecords(Fixture("repeats-qry.fa"));
    model::Settings ms;
    ms.mK = s.mK;
    ms.mStep = s.mStep;
    ms.mThinned = s.mThinned;
    model::Index index(ms);
    index.Load(src);
    const model::Plot m = model::Compare(index, qry, ms, s.mScale, false);
    Plot plot;
    for (long long removed : m.mRemoved) plot.mRemoved += removed;
    for (const auto& p : m.mFwdPixels) plot.mPixels[{p.first.second, p.first.first}].first = int(p.second);
    for (const auto& p : m.mRevPixels) plot.mPixels[{p.first.second, p.first.first}].second = int(p.second);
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
