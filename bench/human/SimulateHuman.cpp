/*
 * Runs the whole simulation. It scales the record lengths, plans the rearrangements, and writes
 * the source FASTA. It then builds the query by reading the source file back piece by piece,
 * mutating the bases and writing them, with an optional truth TSV of where each piece came from.
 * Random streams are separate per part: 1 for the plan, 100 + r for source record r and 200 + r
 * for query record r. The summaries turn the collected counts into percentages.
 */
#include "bench/human/SimulateHuman.h"

#include <cstdio>
#include <memory>

#include "bench/human/Bases.h"
#include "bench/human/FastaFiles.h"
#include "bench/human/Families.h"
#include "bench/human/Karyotype.h"
#include "bench/human/Model.h"

namespace {

// Bases read back per chunk: 4194304.
constexpr uint64_t kChunk = uint64_t(1) << 22;  // bases read back at a time

uint64_t Sum(const std::vector<uint64_t>& v) {
    uint64_t s = 0;
    for (uint64_t x : v) s += x;
    return s;
}

std::string Describe(const char* what, const SimulationOptions& o) {
    return std::string(" human-like ") + what + ", bench_simulate_human seed " + std::to_string(o.mSeed) + ", " +
           std::to_string(o.mTotal) + " bases";
}

// The source, record by record; seqOffsets receives where each record's bases start in the file.
bool WriteSource(const SimulationOptions& o, SimulationResult& result, std::vector<uint64_t>& seqOffsets) {
    // The repeat library depends only on the seed, so every record draws from the same consensus
    // sequences.
    const RepeatLibrary lib = MakeLibrary(o.mSeed);
    FastaWriter out;
    if (!out.Open(o.mSource, o.mWidth)) {
        result.mError = "cannot write " + o.mSource;
        return false;
    }
    // Donors carry stretches from each finished record into later ones, so records must be built
    // in order 0, 1, ...
    DuplicationDonors donors;
    std::string record;
    for (int r = 0; r < kChromosomes; ++r) {
        Random rng(o.mSeed, 100 + uint64_t(r));
        // The counts for all records accumulate in result.mSource.
        BuildRecord(lib, result.mSourceLengths, r, rng, donors, record, result.mSource);
        out.Header(kKaryotype[r].mName + Describe("source", o));
        // Taken after the header, so the offset is the record's first base; WriteQuery reads
        // pieces relative to it.
        seqOffsets.push_back(out.mOffset);
        out.Put(record.data(), record.size());
    }
    if (!out.Close()) {
        result.mError = "cannot write " + o.mSource;
        return false;
    }
    return true;
}

// The query, from the source file read back piece by piece.
bool WriteQuery(const SimulationOptions& o, SimulationResult& result, const std::vector<uint64_t>& seqOffsets) {
    FastaStretchReader in;
    FastaWriter out;
    if (!in.Open(o.mSource, o.mWidth)) {
        result.mError = "cannot read back " + o.mSource;
        return false;
    }
    if (!out.Open(o.mQuery, o.mWidth)) {
        result.mError = "cannot write " + o.mQuery;
        return false;
    }
    // The deleter closes the truth file on any early return.
    std::unique_ptr<FILE, int (*)(FILE*)> truth(nullptr, &std::fclose);
    if (!o.mTruth.empty()) {
        truth.reset(std::fopen(o.mTruth.c_str(), "w"));
        if (!truth) {
            result.mError = "cannot write " + o.mTruth;
            return false;
        }
        std::fprintf(truth.get(),
                     "# the query's records as pieces of the source: 0-based, end excluded; query coordinates "
                     "after the small insertions and deletions\n"
                     "query\tquery_start\tquery_end\tsource\tsource_start\tsource_end\tstrand\tevent\n");
    }
    std::string bases;
    for (int r = 0; r < kChromosomes; ++r) {
        Random rng(o.mSeed, 200 + uint64_t(r));
        // A fresh mutator per record means a deletion can span pieces within a record but never
        // across records.
        QueryMutator mutator(rng, kQuerySubstitutionPpm, kQueryIndelPpm);
        out.Header(kKaryotype[r].mName + Describe("query", o));
        for (const Piece& p : result.mPlan.mRecords[size_t(r)]) {
            // mRecordBases counts bases already written to this record, so truth coordinates
            // include the small indels; Feed flushes all its output before returning.
            const uint64_t qStart = out.mRecordBases;
            for (uint64_t done = 0; done < p.mEnd - p.mStart;) {
                const uint64_t n = std::min(kChunk, p.mEnd - p.mStart - done);
                // A reversed piece is read from its end backwards, a chunk at a time.
                const uint64_t from = p.mReverse ? p.mEnd - done - n : p.mStart + done;
                if (!in.Read(seqOffsets[size_t(p.mSource)], from, n, bases)) {
                    result.mError = "cannot read back " + o.mSource;
                    return false;
                }
                if (p.mReverse) ReverseComplement(&bases[0], n);
                mutator.Feed(bases.data(), n, out);
                done += n;
            }
            // Query coordinates come after mutation, while source coordinates are those of the
            // unmutated source.
            if (truth)
                std::fprintf(truth.get(), "%s\t%llu\t%llu\t%s\t%llu\t%llu\t%c\t%s\n", kKaryotype[r].mName,
                             (unsigned long long)qStart, (unsigned long long)out.mRecordBases,
                             kKaryotype[p.mSource].mName, (unsigned long long)p.mStart, (unsigned long long)p.mEnd,
                             p.mReverse ? '-' : '+',
                             p.mMoved ? (p.mInverted ? "translocation,inversion" : "translocation")
                                      : (p.mInverted ? "inversion" : "-"));
        }
        result.mQueryLengths.push_back(out.mRecordBases);
        result.mMutations.Add(mutator.mCounts);
    }
    if (!out.Close()) {
        result.mError = "cannot write " + o.mQuery;
        return false;
    }
    // release() hands the file over so that fclose runs once and its error can be reported.
    if (truth && std::fclose(truth.release()) != 0) {
        result.mError = "cannot write " + o.mTruth;
        return false;
    }
    return true;
}

// Returns 0 rather than dividing by zero when the whole is empty.
double Percent(uint64_t part, uint64_t whole) { return whole ? 100.0 * double(part) / double(whole) : 0.0; }

}  // namespace

bool SimulateHuman(const SimulationOptions& options, SimulationResult& result) {
    // Clears any data left from an earlier run, since the writers only append.
    result = SimulationResult();
    result.mSourceLengths = ScaledLengths(options.mTotal);
    result.mPlan = PlanRearrangements(result.mSourceLengths, options.mSeed);
    std::vector<uint64_t> seqOffsets;
    // The query is attempted only when the source was written, because it needs the offsets
    // WriteSource fills in.
    return WriteSource(options, result, seqOffsets) && WriteQuery(options, result, seqOffsets);
}

std::string SourceSummary(const SimulationResult& r) {
    const uint64_t n = Sum(r.mSourceLengths);
    const SourceCounts& c = r.mSource;
    char line[512];
    // snprintf truncates anything past 511 characters.
    std::snprintf(line, sizeof line,
                  "source: %llu bases, %zu records; alpha satellite %.2f%% (%llu arrays), simple repeat %.2f%%, "
                  "Alu-like %.2f%%, L1-like %.2f%%, segmental duplications %.2f%% (%llu)",
                  (unsigned long long)n, r.mSourceLengths.size(), Percent(c.mSatellite, n),
                  (unsigned long long)c.mSatArrays, Percent(c.mSimple, n), Percent(c.mAlu, n), Percent(c.mL1, n),
                  Percent(c.mDuplicated, n), (unsigned long long)c.mDuplications);
    return line;
}

std::string QuerySummary(const SimulationResult& r) {
    // Rates are per source base, so insertions and deletions are divided by src rather than by the
    // query length n.
    const uint64_t n = Sum(r.mQueryLengths), src = Sum(r.mSourceLengths);
    const MutationCounts& m = r.mMutations;
    char line[512];
    std::snprintf(line, sizeof line,
                  "query: %llu bases, %zu records; substitutions %.2f%%, insertions %.3f%% and deletions %.3f%% "
                  "(events per source base; %llu and %llu bases), %d inversions (%.2f%% of the bases), "
                  "%d reciprocal translocations (%.2f%% moved)",
                  (unsigned long long)n, r.mQueryLengths.size(), Percent(m.mSubstitutions, src),
                  Percent(m.mInsertions, src), Percent(m.mDeletions, src), (unsigned long long)m.mInserted,
                  (unsigned long long)m.mDeleted, r.mPlan.mInversions, Percent(r.mPlan.mInvertedBases, src),
                  r.mPlan.mTranslocations, Percent(r.mPlan.mMovedBases, src));
    return line;
}
