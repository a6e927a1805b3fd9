// One record of the simulated source genome: random background with the
// interspersed copies and segmental duplications at random places and the
// satellite arrays (and, on some records, the simple repeat) at its centromere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench/human/Families.h"
#include "bench/human/Random.h"

// Bases laid into the source by class, counted where they are laid (a
// duplication's copy counts only as a duplication).
struct SourceCounts {
    uint64_t mSatellite = 0, mSatArrays = 0, mSimple = 0, mAlu = 0, mL1 = 0, mDuplicated = 0, mDuplications = 0;
    void Add(const SourceCounts& o);
};

// Stretches kept from the records made so far, the donors of duplications
// between records (a few dozen of the largest duplication's length).
struct DuplicationDonors {
    std::vector<std::string> mStretches;
};

// Makes record `index` of a genome with record lengths `lengths` into out
// (resized to its length), then keeps a few of its stretches in donors.
void BuildRecord(const RepeatLibrary& lib, const std::vector<uint64_t>& lengths, int index, Random& rng,
                 DuplicationDonors& donors, std::string& out, SourceCounts& counts);
