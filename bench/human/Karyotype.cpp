/*
 * Holds the karyotype table and scales it. ScaledLengths divides a total among the 24 records in
 * proportion to their full lengths and sums exactly to the total. AtScale converts a full-scale
 * length to a given total. Both multiply in 128 bits, so a multi-gigabase product cannot overflow.
 */
#include "bench/human/Karyotype.h"

#include <algorithm>

// GRCh38 primary assembly lengths; centromere midpoints rounded to a per mille.
const Chromosome kKaryotype[kChromosomes] = {
    {"chr1", 248956422, 496, true},  {"chr2", 242193529, 388, true},  {"chr3", 198295559, 459, true},
    {"chr4", 190214555, 263, true},  {"chr5", 181538259, 269, true},  {"chr6", 170805979, 350, true},
    {"chr7", 159345973, 377, true},  {"chr8", 145138636, 312, true},  {"chr9", 138394717, 311, true},
    {"chr10", 133797422, 297, true}, {"chr11", 135086622, 395, true}, {"chr12", 133275309, 266, true},
    {"chr13", 114364328, 155, true}, {"chr14", 107043718, 161, true}, {"chr15", 101991189, 186, true},
    {"chr16", 90338345, 408, true},  {"chr17", 83257441, 301, true},  {"chr18", 80373285, 230, true},
    {"chr19", 58617616, 447, true},  {"chr20", 64444167, 436, true},  {"chr21", 46709983, 257, true},
    {"chr22", 50818468, 295, true},  {"chrX", 156040895, 388, false}, {"chrY", 57227415, 182, false},
};

std::vector<uint64_t> ScaledLengths(uint64_t total) {
    uint64_t full = 0;
    for (const Chromosome& c : kKaryotype) full += c.mFullLength;
    std::vector<uint64_t> lengths(kChromosomes);
    uint64_t sum = 0;
    for (int i = 0; i < kChromosomes; ++i) {
        // Each share is rounded down, so the sum can fall short of total by less than one base per
        // record.
        lengths[size_t(i)] = uint64_t((unsigned __int128)total * kKaryotype[i].mFullLength / full);
        sum += lengths[size_t(i)];
    }
    // The bases lost to rounding down, one each to the first records (fewer than 24).
    for (int i = 0; sum < total; ++i, ++sum) ++lengths[size_t(i)];
    return lengths;
}

uint64_t AtScale(uint64_t fullScaleBases, uint64_t total) {
    // The result is the floor of fullScaleBases × total / 3.1 × 10^9, raised to at least 1; a
    // 500000-base length becomes 5000 at a 31 Mbp total, and 0 at a 3100-base total, which is then
    // raised to 1.
    return std::max<uint64_t>(1, uint64_t((unsigned __int128)fullScaleBases * total / kFullScale));
}
