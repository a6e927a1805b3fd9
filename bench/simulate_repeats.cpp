// Writes a simulated repeat-rich chromosome pair, deterministic for a seed:
//
//   bench_simulate_repeats [--seed N] [--width N] [--satellite F] LENGTH source.fa query.fa
//
// LENGTH in bases (suffix k or M for thousands or millions). Substitutions only,
// no insertions or deletions. The source is one record laid out as
// - interspersed repeats of three families, each copy diverged from its family's
//   random consensus by a rate drawn uniformly per copy (each base redrawn from
//   the four with that probability), in a random orientation:
//   300 bp at 2-18% (about 5% of the sequence), 6 kb at 3-25% (about 25%; a copy
//   keeps only the consensus's 3' end, 50 bp plus an exponential of mean 900 bp),
//   500 bp at 5-25% (about 6%);
// - satellite arrays of 100 kb to 1 Mbp (the last one cut to the remaining share,
//   so small sequences get one short array), tandem copies of one 2,040 bp unit,
//   each copy 1.5% diverged from it (about 3%);
// - random sequence at 40% GC between them, the elements in shuffled order at
//   uniformly drawn gaps;
// - then segmental duplications: 10-100 kb stretches (the last one cut to the
//   remaining share) copied over a later place, 1-5% diverged, in a random
//   orientation (about 5%; none below 200 kb).
// The query is a copy of the source with 1.2% substitutions and four inversions,
// one in each quarter, of 2-6% of the length each.
// FASTA lines are --width bases (default 60). --satellite F makes the satellite
// arrays F of the sequence instead of 0.03 (small test pairs with many copies).
// Progress and a summary go to standard error.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// xoshiro256**, seeded through splitmix64.
class Random {
public:
    explicit Random(uint64_t seed) {
        for (uint64_t& s : mS) {
            uint64_t z = (seed += 0x9E3779B97F4A7C15ull);
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            s = z ^ (z >> 31);
        }
    }
    uint64_t Next() {
        const uint64_t result = Rotl(mS[1] * 5, 7) * 9, t = mS[1] << 17;
        mS[2] ^= mS[0];
        mS[3] ^= mS[1];
        mS[1] ^= mS[2];
        mS[0] ^= mS[3];
        mS[2] ^= t;
        mS[3] = Rotl(mS[3], 45);
        return result;
    }
    double Uniform() { return double(Next() >> 11) * 0x1.0p-53; }  // [0, 1)
    double Uniform(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    size_t Below(size_t n) { return size_t(Uniform() * double(n)); }  // [0, n), n > 0
    double Exponential(double mean) { return -mean * std::log1p(-Uniform()); }

private:
    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t mS[4];
};

// Random bases at 40% GC, four bases per draw (16 bits each).
void RandomBases(Random& rng, char* out, size_t n) {
    const uint64_t kA = 19661, kT = 39322, kC = 52429;  // 0.3, 0.6, 0.8 of 65536
    for (size_t i = 0; i < n;) {
        uint64_t r = rng.Next();
        for (int j = 0; j < 4 && i < n; ++j, ++i, r >>= 16) {
            const uint64_t v = r & 0xFFFF;
            out[i] = v < kA ? 'A' : v < kT ? 'T' : v < kC ? 'C' : 'G';
        }
    }
}

int Code(char c) { return c == 'A' ? 0 : c == 'C' ? 1 : c == 'G' ? 2 : 3; }

// Redraws each base with probability rate, from the four bases (a repeat copy's
// divergence: three in four redrawn bases change) or, with substitute, from the
// three others (the query's substitutions). The gaps between redrawn bases are
// drawn geometrically, so the cost follows their number.
void Mutate(Random& rng, char* s, size_t n, double rate, bool substitute = false) {
    if (rate <= 0) return;
    const double logKeep = std::log1p(-rate);
    for (size_t i = 0;;) {
        const double gap = std::floor(std::log1p(-rng.Uniform()) / logKeep);
        if (gap >= double(n - i)) return;
        i += size_t(gap);
        s[i] = substitute ? "ACGT"[(Code(s[i]) + 1 + int(rng.Next() % 3)) & 3] : "ACGT"[rng.Next() >> 62];
        if (++i >= n) return;
    }
}

void ReverseComplement(char* s, size_t n) {
    std::reverse(s, s + n);
    for (size_t i = 0; i < n; ++i) s[i] = "TGCA"[Code(s[i])];
}

struct Family {
    const char* mName;
    size_t mLength;             // consensus length
    double mMinRate, mMaxRate;  // divergence of a copy, drawn uniformly
    double mShare;              // part of the sequence its copies make
    bool mTruncated;            // copies keep only the 3' end (50 bp + exponential of mean 900)
};

const Family kFamilies[] = {
    {"300bp", 300, 0.02, 0.18, 0.05, false},
    {"6kb", 6000, 0.03, 0.25, 0.25, true},
    {"500bp", 500, 0.05, 0.25, 0.06, false},
};
const size_t kSatUnit = 2040;
const double kSatRate = 0.015;
const size_t kSatMin = 100000, kSatMax = 1000000;
const double kDupShare = 0.05, kDupMinRate = 0.01, kDupMaxRate = 0.05;
const size_t kDupMin = 10000, kDupMax = 100000;
const double kQueryRate = 0.012;

// One element laid into the source: a copy of a family or a satellite array.
struct Element {
    int mFamily;  // index into kFamilies, or -1 for a satellite array
    size_t mLength;
    double mRate;
    bool mReverse;
};

// Interspersed copies and satellite arrays, in shuffled order.
std::vector<Element> DrawElements(Random& rng, size_t length, double satShare) {
    std::vector<Element> elements;
    for (int f = 0; f < 3; ++f) {
        const Family& fam = kFamilies[f];
        const double want = fam.mShare * double(length);
        for (double have = 0; have < want;) {
            size_t len = fam.mLength;
            if (fam.mTruncated) len = std::min(fam.mLength, size_t(50 + std::llround(rng.Exponential(900))));
            elements.push_back({f, len, rng.Uniform(fam.mMinRate, fam.mMaxRate), (rng.Next() & 1) != 0});
            have += double(len);
        }
    }
    const size_t satWant = size_t(satShare * double(length));
    for (size_t have = 0; have < satWant;) {
        const size_t len = std::min(satWant - have, kSatMin + rng.Below(kSatMax - kSatMin + 1));
        elements.push_back({-1, len, kSatRate, (rng.Next() & 1) != 0});
        have += len;
    }
    for (size_t i = elements.size(); i > 1; --i) std::swap(elements[i - 1], elements[rng.Below(i)]);
    return elements;
}

std::string MakeSource(Random& rng, size_t length, double satShare) {
    std::vector<std::string> consensus;
    for (const Family& fam : kFamilies) {
        consensus.emplace_back(fam.mLength, 'A');
        RandomBases(rng, &consensus.back()[0], fam.mLength);
    }
    std::string unit(kSatUnit, 'A');
    RandomBases(rng, &unit[0], kSatUnit);

    std::vector<Element> elements = DrawElements(rng, length, satShare);
    size_t inElements = 0;
    for (const Element& e : elements) inElements += e.mLength;
    if (inElements > length) {
        std::fprintf(stderr, "bench_simulate_repeats: length %zu too short for its repeats\n", length);
        std::exit(2);
    }
    // Gaps of random sequence: the elements sit at sorted uniform cuts of the background.
    const size_t background = length - inElements;
    std::vector<size_t> cuts(elements.size());
    for (size_t& c : cuts) c = rng.Below(background + 1);
    std::sort(cuts.begin(), cuts.end());

    std::string s(length, 'A');
    size_t at = 0, prevCut = 0;
    std::vector<size_t> share(4, 0);
    for (size_t i = 0; i < elements.size(); ++i) {
        RandomBases(rng, &s[at], cuts[i] - prevCut);
        at += cuts[i] - prevCut;
        prevCut = cuts[i];
        const Element& e = elements[i];
        char* out = &s[at];
        if (e.mFamily >= 0) {
            const std::string& c = consensus[size_t(e.mFamily)];
            std::memcpy(out, c.data() + c.size() - e.mLength, e.mLength);  // the 3' end
            Mutate(rng, out, e.mLength, e.mRate);
        } else {
            for (size_t j = 0; j < e.mLength; j += kSatUnit) {
                const size_t n = std::min(kSatUnit, e.mLength - j);
                std::memcpy(out + j, unit.data(), n);
                Mutate(rng, out + j, n, e.mRate);
            }
        }
        if (e.mReverse) ReverseComplement(out, e.mLength);
        at += e.mLength;
        share[size_t(e.mFamily + 1)] += e.mLength;
    }
    RandomBases(rng, &s[at], length - at);

    // Segmental duplications: an earlier stretch copied over a later place.
    size_t dups = 0, dupBases = 0;
    if (length >= 2 * kDupMax) {
        const size_t want = size_t(kDupShare * double(length));
        while (dupBases < want) {
            const size_t len = std::min(kDupMin + rng.Below(kDupMax - kDupMin + 1), std::max(kDupMin, want - dupBases));
            const size_t from = rng.Below(length - 2 * len + 1);
            const size_t to = from + len + rng.Below(length - from - 2 * len + 1);
            std::memcpy(&s[to], &s[from], len);
            Mutate(rng, &s[to], len, rng.Uniform(kDupMinRate, kDupMaxRate));
            if (rng.Next() & 1) ReverseComplement(&s[to], len);
            ++dups;
            dupBases += len;
        }
    }
    std::fprintf(stderr, "source: %zu bases; satellite %.2f%%", length, 100.0 * double(share[0]) / double(length));
    for (int f = 0; f < 3; ++f)
        std::fprintf(stderr, ", %s family %.2f%%", kFamilies[f].mName,
                     100.0 * double(share[size_t(f + 1)]) / double(length));
    std::fprintf(stderr, " (before duplications); %zu segmental duplications, %.2f%%\n", dups,
                 100.0 * double(dupBases) / double(length));
    return s;
}

std::string MakeQuery(Random& rng, const std::string& source) {
    std::string q = source;
    const size_t n = q.size();
    Mutate(rng, &q[0], n, kQueryRate, true);
    for (size_t i = 0; i < 4; ++i) {
        const size_t lo = i * n / 4, hi = (i + 1) * n / 4;
        const size_t len = std::min(hi - lo, size_t(rng.Uniform(0.02, 0.06) * double(n)));
        const size_t start = lo + rng.Below(hi - lo - len + 1);
        ReverseComplement(&q[start], len);
        std::fprintf(stderr, "query inversion %zu: %zu..%zu\n", i + 1, start, start + len);
    }
    return q;
}

bool WriteFasta(const std::string& path, const std::string& header, const std::string& s, size_t width) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::string buf;
    buf.reserve((1 << 20) + width + 1);
    bool ok = std::fprintf(f, ">%s\n", header.c_str()) > 0;
    for (size_t i = 0; ok && i < s.size(); i += width) {
        buf.append(s, i, width);
        buf.push_back('\n');
        if (buf.size() >= (1 << 20)) {
            ok = std::fwrite(buf.data(), 1, buf.size(), f) == buf.size();
            buf.clear();
        }
    }
    if (ok && !buf.empty()) ok = std::fwrite(buf.data(), 1, buf.size(), f) == buf.size();
    return std::fclose(f) == 0 && ok;
}

bool ParseCount(const char* text, size_t& out) {
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    double mult = 1;
    if (*end == 'k' || *end == 'K')
        mult = 1e3, ++end;
    else if (*end == 'M' || *end == 'm')
        mult = 1e6, ++end;
    if (end == text || *end != '\0' || !(v > 0) || v * mult > 2e9) return false;
    out = size_t(std::llround(v * mult));
    return out > 0;
}

void Usage() {
    std::fprintf(stderr,
                 "usage: bench_simulate_repeats [--seed N] [--width N] [--satellite F] LENGTH source.fa query.fa\n");
}

}  // namespace

int main(int argc, char** argv) {
    uint64_t seed = 1;
    size_t width = 60;
    double satShare = 0.03;
    std::vector<const char*> args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--seed" || a == "--width") && i + 1 < argc) {
            size_t v = 0;
            if (!ParseCount(argv[++i], v) && !(a == "--seed" && std::strcmp(argv[i], "0") == 0)) {
                Usage();
                return 2;
            }
            (a == "--seed" ? seed : width) = v;
        } else if (a == "--satellite" && i + 1 < argc) {
            char* end = nullptr;
            satShare = std::strtod(argv[++i], &end);
            if (*end != '\0' || !(satShare >= 0 && satShare < 0.6)) {
                Usage();
                return 2;
            }
        } else {
            args.push_back(argv[i]);
        }
    }
    size_t length = 0;
    if (args.size() != 3 || !ParseCount(args[0], length) || length < 10000) {
        Usage();
        return 2;
    }
    const auto t0 = std::chrono::steady_clock::now();
    Random rng(seed);
    const std::string source = MakeSource(rng, length, satShare);
    const std::string query = MakeQuery(rng, source);
    const std::string tag =
        " simulated repeat-rich chromosome, seed " + std::to_string(seed) + ", " + std::to_string(length) + " bases";
    if (!WriteFasta(args[1], "sim_source" + tag, source, width) ||
        !WriteFasta(args[2], "sim_query" + tag + ", diverged copy with four inversions", query, width)) {
        std::fprintf(stderr, "bench_simulate_repeats: cannot write %s or %s\n", args[1], args[2]);
        return 1;
    }
    std::fprintf(stderr, "wrote %s and %s in %.1f s\n", args[1], args[2],
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    return 0;
}
