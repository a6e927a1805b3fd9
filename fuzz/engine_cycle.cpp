// The engine's whole road on fuzzed files: the input is split at its first
// "\n==\n" into a source and a query FASTA text (both written to scratch
// files), k, scale and step come from the first bytes. Every getter is then
// read over its whole range and one cell past each end, and every hit must
// lie on a k-mer of base letters that the source holds there.
#include <unistd.h>

#include <cstring>
#include <vector>

#include "engine/Tovrin.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SilenceStdout();
    std::cerr.rdbuf(std::cout.rdbuf());  // the count-mismatch warning goes to standard error
    return 0;
}

// Whether the k bases of a packed read from pos spell the query's k letters
// from qpos (or, rev, their reverse complement): codes A 0, C 1, T 2, G 3.
bool Spells(const Sequence3Bit& read, int pos, const std::vector<char>& query, int qpos, int k, bool rev) {
    if (pos < 0 || pos + k > read.mBaseSize) return false;
    for (int i = 0; i < k; ++i) {
        const char c = query[size_t(qpos + (rev ? k - 1 - i : i))];
        const char* at = std::strchr("AaCcTtUuGg", c);
        if (c == 0 || at == nullptr) return false;
        const unsigned code = unsigned(at - "AaCcTtUuGg") / 2;
        const unsigned want = (code == 3 ? 2 : code == 4 ? 3 : code) ^ (rev ? 2u : 0u);
        if (read.Code(pos + i) != want) return false;
    }
    return true;
}

// Every kept hit lies on a k-mer of base letters only (A, C, G, T, U in either
// case), inside its query, that one of the indexed source reads holds at the
// hit's position, on the hit's strand.
void CheckHitsAreSound(const Tovrin& t, int k) {
    for (size_t q = 0; q < t.FwdHitsVec.size() && q < t.Queries.mSeqs.size(); ++q) {
        const std::vector<char>& query = t.Queries.mSeqs[q].mBases;
        for (const HitList* list : {&t.FwdHitsVec[q], &t.RevHitsVec[q]}) {
            for (const auto& h : ExpandHits(t.mSourceIndex, *list)) {
                FUZZ_CHECK(h.mQueryPos >= 0 && size_t(h.mQueryPos) + size_t(k) <= query.size());
                bool found = false;
                for (const Sequence3Bit& read : t.mSourceIndex.mReads.mSeqs)
                    found = found || Spells(read, int(h.mLocation.mPos), query, h.mQueryPos, k, h.mLocation.mRev);
                FUZZ_CHECK(found);
            }
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input{data, size};
    const int k = 1 + input.Byte() % 32;
    const int scale = 8 + input.Byte();  // at least 8 bases per pixel keeps the dense tables small
    const int step = 1 + input.Byte() % 16;
    const uint8_t mode = input.Byte();
    const std::string text = input.Rest();
    size_t cut = text.find("\n==\n");
    const std::string source = text.substr(0, cut);
    const std::string queries = cut == std::string::npos ? source : text.substr(cut + 4);

    const std::string& scratch = ScratchPath();
    const std::string srcPath = scratch + ".src", qryPath = scratch + ".qry";
    WriteScratch(reinterpret_cast<const uint8_t*>(source.data()), source.size());
    rename(scratch.c_str(), srcPath.c_str());
    WriteScratch(reinterpret_cast<const uint8_t*>(queries.data()), queries.size());
    rename(scratch.c_str(), qryPath.c_str());

    Tovrin t;
    Tovrin::SetMerSize(k);
    t.SetScale(scale);
    t.mSampleIncrement = step;
    if (mode & 1)
        t.ReadSourceThinned(srcPath);
    else
        t.ReadSource(srcPath);
    t.ReadQueries(qryPath);
    if (mode & 2)
        t.CompareThinned();
    else
        t.Compare();
    if (mode & 4) t.ReadQueries(srcPath);  // stale hit lists against other queries
    t.ComputeStats();
    t.InitPixels();
    t.InitPixels2();

    const int cols2 = t.GetCols2(), rows2 = t.GetTotalRows2();
    for (int x = -1; x <= cols2 + 1; ++x)
        for (int y = -1; y <= rows2 + 1; ++y) {
            FUZZ_CHECK(t.GetIntensity2(0, x, y) >= 0);
            FUZZ_CHECK(t.GetRevIntensity2(0, x, y) >= 0);
        }
    const int n = t.GetNumQueries();
    t.GetTotalRows();
    long long sum = 0;
    for (int q = -1; q <= n; ++q) {
        const int rows = t.GetRows(q), cols = t.GetCols(q);
        for (int y = -1; y <= rows; ++y)
            for (int x = -1; x <= cols; ++x) sum += t.GetIntensity(q, x, y);
    }
    // Every forward hit of a current query has its cell in that query's table.
    long long hits = 0;
    for (size_t q = 0; q < t.FwdHitsVec.size() && q < static_cast<size_t>(n); ++q) {
        const size_t expanded = ExpandHits(t.mSourceIndex, t.FwdHitsVec[q]).size();
        FUZZ_CHECK(expanded == t.FwdHitsVec[q].size());
        hits += static_cast<long long>(expanded);
    }
    FUZZ_CHECK(sum == hits);
    if (!(mode & 4)) CheckHitsAreSound(t, k);
    unlink(srcPath.c_str());
    unlink(qryPath.c_str());
    Tovrin::SetMerSize(32);
    return 0;
}
