// A human-like genome pair, written record by record: the source (24 records in
// karyotype proportions, with satellite arrays, a simple repeat, interspersed
// families and segmental duplications) and the query (the source with small
// differences, inversions and reciprocal translocations). The same seed and
// size give the same bytes on every machine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench/human/QueryMutator.h"
#include "bench/human/Rearrangements.h"
#include "bench/human/SourceRecord.h"

struct SimulationOptions {
    uint64_t mSeed = 1;
    uint64_t mTotal = 0;   // source bases
    uint32_t mWidth = 60;  // bases a line
    std::string mSource, mQuery;
    std::string mTruth;  // where the query's pieces come from (TSV); empty: not written
};

struct SimulationResult {
    std::vector<uint64_t> mSourceLengths, mQueryLengths;
    SourceCounts mSource;
    MutationCounts mMutations;
    QueryPlan mPlan;
    std::string mError;  // why it failed
};

// Both files (and the truth file); false with mError set when one cannot be written or read back.
bool SimulateHuman(const SimulationOptions& options, SimulationResult& result);

// One line each about the files written, for standard error.
std::string SourceSummary(const SimulationResult& result);
std::string QuerySummary(const SimulationResult& result);
