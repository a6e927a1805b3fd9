#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "BruteForceModel.h"
#include "engine/Tovrin.h"

// Standard output written while f runs.
template <class F>
std::string Stdout(F f) {
    testing::internal::CaptureStdout();
    f();
    return testing::internal::GetCapturedStdout();
}

inline std::string Fixture(const char* name) { return std::string(TOVRIN_FIXTURE_DIR) + "/" + name; }

// A FASTA file in the test's temporary folder, removed when the object goes.
// The name carries the process id: test programs running at the same time
// (ctest -j, other build trees) must not write each other's files.
class TempFasta {
public:
    TempFasta(const std::string& name, const std::vector<std::pair<std::string, std::string>>& records)
        : mPath(testing::TempDir() + std::to_string(getpid()) + "-" + name) {
        std::ofstream out(mPath);
        for (const auto& r : records) {
            out << '>' << r.first << '\n';
            for (size_t i = 0; i < r.second.size(); i += 60) out << r.second.substr(i, 60) << '\n';
        }
    }
    ~TempFasta() { std::remove(mPath.c_str()); }
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

// The kept hits of query q, expanded from the engine's per-lookup lists.
inline MerSearchResultVec<SingleSourceMerLocation> Fwd(const Tovrin& e, size_t q) {
    return ExpandHits(e.mSourceIndex, e.FwdHitsVec[q]);
}
inline MerSearchResultVec<SingleSourceMerLocation> Rev(const Tovrin& e, size_t q) {
    return ExpandHits(e.mSourceIndex, e.RevHitsVec[q]);
}

// Engine hits in the brute-force model's terms.
inline model::Hits ModelHits(const MerSearchResultVec<SingleSourceMerLocation>& hits) {
    model::Hits m;
    for (const auto& h : hits) m.push_back(model::Hit{h.mLocation.Word(), h.mQueryPos, h.mCount});
    return m;
}

// Drops every hit whose location word equals that of the hit before it, as the
// engine's redundancy rule does; returns how many were dropped.
inline int DropRepeats(MerSearchResultVec<SingleSourceMerLocation>& hits) {
    MerSearchResultVec<SingleSourceMerLocation> kept;
    for (const auto& h : hits)
        if (kept.empty() || kept.back().mLocation.Word() != h.mLocation.Word()) kept.push_back(h);
    const int removed = static_cast<int>(hits.size() - kept.size());
    hits.swap(kept);
    return removed;
}

// The location counts (mCount) of a hit list, in list order.
inline std::vector<int> Counts(const MerSearchResultVec<SingleSourceMerLocation>& hits) {
    std::vector<int> c;
    for (const auto& h : hits) c.push_back(h.mCount);
    return c;
}

// Source positions of a hit list, in list order (bit 31 included for reverse hits).
inline std::vector<unsigned> Words(const MerSearchResultVec<SingleSourceMerLocation>& hits) {
    std::vector<unsigned> w;
    for (const auto& h : hits) w.push_back(h.mLocation.Word());
    return w;
}

inline std::vector<int> QueryPositions(const MerSearchResultVec<SingleSourceMerLocation>& hits) {
    std::vector<int> p;
    for (const auto& h : hits) p.push_back(h.mQueryPos);
    return p;
}

// Deterministic pseudo-random bases.
inline std::string RandomBases(size_t n, unsigned seed) {
    std::string s(n, 'A');
    unsigned x = seed * 2654435761u + 1;
    for (size_t i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        s[i] = "ACGT"[x & 3];
    }
    return s;
}
