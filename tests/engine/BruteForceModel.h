// An independent model of what the engine's comparison must give, for the
// tests: written from the rules alone, with plain loops over the records'
// letters and no engine or toolkit code.
//
// - A base letter is A, C, G, T or U in either case, U standing for T. A k-mer
//   holding any other character (N, n, an IUPAC code, a digit, a dash) is
//   neither indexed nor looked up.
// - Each load indexes the first two records of its file: record r at every
//   start 0 .. length - k - 1 (its last start never) whose k-mer holds base
//   letters only; thinned, only k-mers whose value is a multiple of 11, the
//   value holding base i's code (A 0, C 1, T 2, G 3) in bits 2i and 2i + 1.
//   A k-mer's locations come in load order, then record order, then
//   increasing position; a location is the start within its record.
// - A query is looked up at positions 0, step, 2 step, ... up to its length
//   - k (thinned: at every position whose k-mer value is a multiple of 11).
//   Each looked-up k-mer gives one forward hit per location of that k-mer and
//   one reverse hit per location of its reverse complement (bit 31 set in the
//   location word), each with the k-mer's number of locations.
// - In each query's forward and reverse lists, a hit whose location word
//   equals that of the hit before it is dropped.
// - A hit's pixel holds the base just past its k-mer on each axis:
//   ((position + k) / scale, (query position + k) / scale).
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace model {

struct Hit {
    uint32_t mWord;  // source position, bit 31 set on the reverse strand
    int mQueryPos;
    long long mCount;  // locations of the looked-up k-mer
    bool operator==(const Hit& o) const { return mWord == o.mWord && mQueryPos == o.mQueryPos && mCount == o.mCount; }
};
using Hits = std::vector<Hit>;

inline void PrintTo(const Hit& h, std::ostream* os) {
    *os << "{" << (h.mWord & 0x7FFFFFFFu) << (h.mWord >> 31 ? " rev" : "") << " at " << h.mQueryPos << " of "
        << h.mCount << "}";
}

// The code of a base letter, A 0, C 1, T 2, G 3 (U as T, either case), or -1.
inline int Code(char c) {
    switch (c) {
        case 'A':
        case 'a': return 0;
        case 'C':
        case 'c': return 1;
        case 'T':
        case 't':
        case 'U':
        case 'u': return 2;
        case 'G':
        case 'g': return 3;
        default: return -1;
    }
}

// The value of the k-mer at pos (base i's code in bits 2i and 2i + 1); false
// when it holds a character that is not a base letter, or does not fit.
inline bool KmerValue(const std::string& s, size_t pos, int k, uint64_t& v) {
    if (pos + size_t(k) > s.size()) return false;
    v = 0;
    for (int i = 0; i < k; ++i) {
        const int c = Code(s[pos + size_t(i)]);
        if (c < 0) return false;
        v |= uint64_t(c) << (2 * i);
    }
    return true;
}

// The value of the reverse complement: base i is the complement of base k - 1 - i
// (A and T, C and G: codes 0 and 2, 1 and 3).
inline uint64_t ReverseComplement(uint64_t v, int k) {
    uint64_t r = 0;
    for (int i = 0; i < k; ++i) r |= (((v >> (2 * (k - 1 - i))) & 3) ^ 2) << (2 * i);
    return r;
}

struct Settings {
    int mK = 32;
    int mStep = 10;
    bool mThinned = false;
};

class Index {
public:
    explicit Index(const Settings& s) : mSettings(s) {}

    // One load: the first two of records.
    void Load(const std::vector<std::string>& records) {
        const int k = mSettings.mK;
        for (size_t r = 0; r < records.size() && r < 2; ++r) {
            const std::string& b = records[r];
            for (size_t p = 0; p + size_t(k) < b.size(); ++p) {
                uint64_t v;
                if (!KmerValue(b, p, k, v) || (mSettings.mThinned && v % 11 != 0)) continue;
                mLocations.emplace_back(v, uint32_t(p));
            }
        }
        // By value; a stable sort keeps earlier loads, records and positions first.
        std::stable_sort(mLocations.begin(), mLocations.end(),
                         [](const Location& a, const Location& b) { return a.first < b.first; });
    }

    // Appends every hit of query's looked-up positions, before any is dropped.
    void Lookups(const std::string& query, Hits& fwd, Hits& rev) const {
        const int k = mSettings.mK;
        const size_t step = mSettings.mThinned ? 1 : size_t(mSettings.mStep);
        for (size_t pos = 0; pos + size_t(k) <= query.size(); pos += step) {
            uint64_t v;
            if (!KmerValue(query, pos, k, v) || (mSettings.mThinned && v % 11 != 0)) continue;
            Add(v, int(pos), 0, fwd);
            Add(ReverseComplement(v, k), int(pos), 0x80000000u, rev);
        }
    }

private:
    using Location = std::pair<uint64_t, uint32_t>;  // (k-mer value, position)

    void Add(uint64_t v, int pos, uint32_t revBit, Hits& out) const {
        const auto range = std::equal_range(mLocations.begin(), mLocations.end(), Location{v, 0},
                                            [](const Location& a, const Location& b) { return a.first < b.first; });
        const long long count = range.second - range.first;
        for (auto it = range.first; it != range.second; ++it) out.push_back(Hit{it->second | revBit, pos, count});
    }

    Settings mSettings;
    std::vector<Location> mLocations;  // every location, by k-mer value, then in stored order
};

// Drops every hit whose location word equals that of the hit before it; returns how many.
inline long long DropRepeats(Hits& hits) {
    Hits kept;
    for (const Hit& h : hits)
        if (kept.empty() || kept.back().mWord != h.mWord) kept.push_back(h);
    const long long removed = (long long)(hits.size() - kept.size());
    hits.swap(kept);
    return removed;
}

// Pixel -> hits, keyed (source pixel, query pixel): the whole-plot maps' (x, y)
// and the per-query tables' (row, column).
using Pixels = std::map<std::pair<int, int>, long long>;

inline void AddPixels(const Hits& hits, int k, int scale, Pixels& px) {
    for (const Hit& h : hits) ++px[{int(((h.mWord & 0x7FFFFFFFu) + k) / scale), (h.mQueryPos + k) / scale}];
}

// One comparison of fresh lists: per query, the kept hits and the dropped count.
struct Plot {
    std::vector<Hits> mFwd, mRev;
    std::vector<long long> mRemoved;
    Pixels mFwdPixels, mRevPixels;
    std::vector<Pixels> mTables;
};

// Per-query tables only when asked for: they cost a map update per hit.
inline Plot Compare(const Index& index, const std::vector<std::string>& queries, const Settings& s, int scale,
                    bool tables = true) {
    Plot p;
    for (const std::string& q : queries) {
        Hits fwd, rev;
        index.Lookups(q, fwd, rev);
        p.mRemoved.push_back(DropRepeats(fwd) + DropRepeats(rev));
        AddPixels(fwd, s.mK, scale, p.mFwdPixels);
        AddPixels(rev, s.mK, scale, p.mRevPixels);
        p.mTables.emplace_back();
        if (tables) AddPixels(fwd, s.mK, scale, p.mTables.back());
        p.mFwd.push_back(std::move(fwd));
        p.mRev.push_back(std::move(rev));
    }
    return p;
}

}  // namespace model
