// FASTA files written with Windows line ends ("\r\n") give the plots their
// "\n" originals give, as source and as queries: same names, sizes, hits and
// pixels of both pixel stores.
#include <sstream>

#include "EngineTestUtil.h"

namespace {

std::string Genome(const char* name) { return std::string(TOVRIN_DATA_DIR) + "/" + name; }

// A copy of path with every "\n" written as "\r\n", in the test's temporary folder.
class CrlfCopy {
public:
    // Reads the whole file in binary mode and writes a '\r' before every '\n', so "ACGT\n" becomes
    // "ACGT\r\n"; binary mode on both streams keeps the platform from changing line ends itself.
    CrlfCopy(const std::string& path, const std::string& name) : mPath(testing::TempDir() + name) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string crlf;
        for (char c : text.str()) {
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        std::ofstream(mPath, std::ios::binary) << crlf;
        // Ok reflects only the read: a stream stopped at end of file still counts as read whole.
        mOk = in.good() || in.eof();
    }
    // The copy is removed when it leaves scope, so each pair's copies are gone before the next
    // pair reuses the names.
    ~CrlfCopy() { std::remove(mPath.c_str()); }
    const std::string& Path() const { return mPath; }
    bool Ok() const { return mOk; }

private:
    std::string mPath;
    bool mOk = false;
};

// Everything compared between a plot of the originals and one of the copies; mPixels holds both
// whole-plot stores and every per-query table, flattened in read order.
struct Result {
    std::vector<std::string> mSourceNames, mQueryNames;
    std::vector<int> mSourceSizes, mQuerySizes, mStats;
    std::vector<std::vector<unsigned>> mFwd, mRev;
    std::vector<std::vector<int>> mFwdPos;
    std::vector<int> mPixels;
};

// Runs the engine's steps in the order the other tests use: read source and queries, compare,
// stats, then the whole-plot pixels read before InitPixels2 builds the per-query tables.
Result Plot(const std::string& source, const std::string& queries) {
    Result r;
    Tovrin e;
    Stdout([&] {
        e.ReadSource(source);
        e.ReadQueries(queries);
        e.Compare();
        e.ComputeStats();
        e.InitPixels();
        const int rows = e.GetTotalRows2(), cols = e.GetCols2();
        // Both bounds are inclusive, so the last row and column are read as well.
        for (int y = 0; y <= rows; ++y)
            for (int x = 0; x <= cols; ++x) {
                r.mPixels.push_back(e.GetIntensity2(0, x, y));
                r.mPixels.push_back(e.GetRevIntensity2(0, x, y));
            }
        e.InitPixels2();
        for (int q = 0; q < e.GetNumQueries(); ++q) {
            const int tr = e.GetRows(q), tc = e.GetCols(q);
            // Each table's size goes in before its cells, so two tables of different shapes cannot
            // flatten to the same values.
            r.mPixels.push_back(tr);
            r.mPixels.push_back(tc);
            for (int y = 0; y < tr; ++y)
                for (int x = 0; x < tc; ++x) r.mPixels.push_back(e.GetIntensity(q, x, y));
        }
    });
    r.mSourceNames = e.mSourceIndex.mReadNames;
    r.mSourceSizes = e.mSourceIndex.mReadSizes;
    for (const Sequence& q : e.Queries.mSeqs) {
        // Name and description joined with '|', so a '\r' left in either would make the names
        // differ.
        r.mQueryNames.push_back(q.mName + "|" + q.mDescription);
        r.mQuerySizes.push_back(static_cast<int>(q.mBases.size()));
    }
    r.mStats = {e.mTotalQuerySize, e.mTotalSourceSize, e.mMaxSourceIdx,
                e.mMaxQueryIdx,    e.mWindowWidth,     e.mWindowHeight};
    for (size_t q = 0; q < e.FwdHitsVec.size(); ++q) {
        const MerSearchResultVec<SingleSourceMerLocation> fwd = Fwd(e, q), rev = Rev(e, q);
        r.mFwd.push_back(Words(fwd));
        r.mFwdPos.push_back(QueryPositions(fwd));
        r.mRev.push_back(Words(rev));
    }
    return r;
}

void ExpectSame(const Result& a, const Result& b) {
    EXPECT_EQ(a.mSourceNames, b.mSourceNames);
    EXPECT_EQ(a.mSourceSizes, b.mSourceSizes);
    EXPECT_EQ(a.mQueryNames, b.mQueryNames);
    EXPECT_EQ(a.mQuerySizes, b.mQuerySizes);
    EXPECT_EQ(a.mStats, b.mStats);
    // EXPECT_TRUE on == keeps a failure from printing these large vectors.
    EXPECT_TRUE(a.mFwd == b.mFwd);
    EXPECT_TRUE(a.mFwdPos == b.mFwdPos);
    EXPECT_TRUE(a.mRev == b.mRev);
    EXPECT_TRUE(a.mPixels == b.mPixels);
}

TEST(CrlfInput, PlotsEqualThoseOfTheOriginals) {
    const struct {
        const char* mSource;
        const char* mQueries;
    } pairs[] = {
        {"B_anthracis_Mslice.fa", "B_anthracis_contigs.fa"},
        {"H_pyloriJ99_Bslice.fa", "H_pylori26695_Bslice.fa"},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.mSource);
        const std::string src = Genome(p.mSource), qry = Genome(p.mQueries);
        // The genomes come from a separate fetch; without them the test is skipped, not failed.
        if (!std::ifstream(src).good() || !std::ifstream(qry).good())
            GTEST_SKIP() << "genomes not fetched (scripts/fetch-data.sh)";
        CrlfCopy srcCrlf(src, "crlf-source.fa"), qryCrlf(qry, "crlf-queries.fa");
        ASSERT_TRUE(srcCrlf.Ok() && qryCrlf.Ok());
        const Result original = Plot(src, qry);
        // The original must give hits, or equal plots would prove nothing.
        ASSERT_FALSE(original.mFwd.empty());
        ASSERT_GT(original.mFwd[0].size() + original.mRev[0].size(), 0u);
        {
            // Each combination in its own scope, so a failure names which file had CR LF.
            SCOPED_TRACE("CR LF source");
            ExpectSame(original, Plot(srcCrlf.Path(), qry));
        }
        {
            SCOPED_TRACE("CR LF queries");
            ExpectSame(original, Plot(src, qryCrlf.Path()));
        }
        {
            SCOPED_TRACE("both CR LF");
            ExpectSame(original, Plot(srcCrlf.Path(), qryCrlf.Path()));
        }
    }
}

}  // namespace
