// Writes a human-like genome pair, deterministic for a seed and size:
//
//   bench_simulate_human [--seed N] [--width N] [--truth FILE] SIZE source.fa query.fa
//
// SIZE in bases, with suffix k, M or G (100M, 250M, 1G, 3.1G), from 1M to 4G.
// The source has 24 records (chr1..chr22, chrX, chrY) in human karyotype
// proportions, made of random background, Alu-like and L1-like families,
// alpha-satellite-like arrays, a simple repeat and segmental duplications; the
// query has the same record names and is the source with 1.2% substitutions,
// 0.1% small insertions and deletions, ten inversions and two reciprocal
// translocations (bench/human/Model.h has every figure; bench/README.md says
// more). --truth FILE writes where each piece of each query record comes from.
// FASTA lines are --width bases (default 60). Both outputs must be files: the
// query is made from the source file read back, so that at most one record
// (the largest, some 250 MB at 3.1G) is held whole. One summary line per file,
// the time and the peak RSS go to standard error.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/ProcessUsage.h"
#include "bench/human/SimulateHuman.h"

namespace {

// "3.1G" -> 3100000000: digits, an optional decimal part and a suffix, in integers.
bool ParseSize(const char* text, uint64_t& out) {
    uint64_t whole = 0, frac = 0, fracDigits = 0;
    const char* p = text;
    for (; *p >= '0' && *p <= '9'; ++p) whole = whole * 10 + uint64_t(*p - '0');
    if (p == text || whole > 100000000000ull) return false;
    if (*p == '.') {
        for (++p; *p >= '0' && *p <= '9' && fracDigits < 9; ++p, ++fracDigits) frac = frac * 10 + uint64_t(*p - '0');
    }
    uint64_t scale = 1;
    if (*p == 'k' || *p == 'K')
        scale = 1000, ++p;
    else if (*p == 'M' || *p == 'm')
        scale = 1000000, ++p;
    else if (*p == 'G' || *p == 'g')
        scale = 1000000000, ++p;
    if (*p != '\0') return false;
    uint64_t pow10 = 1;
    for (uint64_t i = 0; i < fracDigits; ++i) pow10 *= 10;
    if (frac * scale % pow10 != 0) return false;  // no fractions of a base
    out = whole * scale + frac * scale / pow10;
    return true;
}

void Usage() {
    std::fprintf(stderr,
                 "usage: bench_simulate_human [--seed N] [--width N] [--truth FILE] SIZE source.fa query.fa\n"
                 "  SIZE: bases, with suffix k, M or G (100M, 3.1G), from 1M to 4G\n");
}

}  // namespace

int main(int argc, char** argv) {
    SimulationOptions o;
    const char* files[3] = {nullptr, nullptr, nullptr};
    int nFiles = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        uint64_t v = 0;
        if ((a == "--seed" || a == "--width" || a == "--truth") && i + 1 < argc) {
            const char* value = argv[++i];
            if (a == "--truth") {
                o.mTruth = value;
            } else if (!ParseSize(value, v) || (a == "--width" && (v == 0 || v > 1000000))) {
                Usage();
                return 2;
            } else if (a == "--seed") {
                o.mSeed = v;
            } else {
                o.mWidth = uint32_t(v);
            }
        } else if (nFiles < 3 && !(a.size() > 1 && a[0] == '-')) {
            files[nFiles++] = argv[i];
        } else {
            Usage();
            return 2;
        }
    }
    if (nFiles != 3 || !ParseSize(files[0], o.mTotal) || o.mTotal < 1000000 || o.mTotal > 4000000000ull) {
        Usage();
        return 2;
    }
    o.mSource = files[1];
    o.mQuery = files[2];
    if (o.mSource == o.mQuery || o.mTruth == o.mSource || o.mTruth == o.mQuery) {
        std::fprintf(stderr, "bench_simulate_human: the source, query and truth files must differ\n");
        return 2;
    }
    const auto t0 = std::chrono::steady_clock::now();
    SimulationResult result;
    if (!SimulateHuman(o, result)) {
        std::fprintf(stderr, "bench_simulate_human: %s\n", result.mError.c_str());
        return 1;
    }
    std::fprintf(stderr, "%s\n%s\n", SourceSummary(result).c_str(), QuerySummary(result).c_str());
    std::fprintf(stderr, "wrote %s and %s in %.1f s (CPU %.1f s), peak RSS %.0f MB\n", o.mSource.c_str(),
                 o.mQuery.c_str(), std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(),
                 CpuSeconds(), double(PeakRssKb()) / 1024.0);
    return 0;
}
