// The 24 records of a human-like genome (chr1..chr22, chrX, chrY) with their
// lengths in a human assembly, scaled to any total. "Full scale" is a genome
// of 3.1 Gbp: lengths given at full scale shrink and grow with the total.
#pragma once

#include <cstdint>
#include <vector>

struct Chromosome {
    const char* mName;
    uint64_t mFullLength;          // bases in the human assembly (GRCh38)
    uint32_t mCentromerePermille;  // where its centromere lies, per mille of its length
    bool mAutosome;
};

constexpr int kChromosomes = 24;
extern const Chromosome kKaryotype[kChromosomes];
constexpr uint64_t kFullScale = 3100000000ull;

// Record lengths in karyotype order, in the assembly's proportions, summing to total.
std::vector<uint64_t> ScaledLengths(uint64_t total);

// A length given at full scale, for a genome of total bases (at least 1).
uint64_t AtScale(uint64_t fullScaleBases, uint64_t total);
