// What the simulated human-like genome pair is made of. Shares are of each
// record's length; lengths marked "full scale" are for a 3.1 Gbp genome and
// scale with the total (AtScale). The copy divergences, the subfamilies'
// distances and weights and the simple repeat's consensus share are the free
// parameters, set so that the pair gives the hit counts of docs/performance.md
// ("A human-like genome pair").
#pragma once

#include <cstdint>

// A subfamily of an interspersed family: its consensus is the master with a
// fixed share of bases changed; each copy is the consensus with a rate drawn
// uniformly from [mCopyMinPpm, mCopyMaxPpm] of substitutions.
struct Subfamily {
    uint32_t mFromMasterPpm;
    uint32_t mWeightPermille;  // share of the family's copies
    uint32_t mCopyMinPpm, mCopyMaxPpm;
};

// Background: random sequence at 41% GC.
constexpr uint32_t kBackgroundGcPermille = 410;

// Alu-like: 300 bp, about 10% of the sequence, four subfamilies 2-15% from the master.
constexpr uint32_t kAluLength = 300, kAluSharePermille = 100, kAluGcPermille = 520;
constexpr int kAluSubfamilies = 4;
constexpr Subfamily kAlu[kAluSubfamilies] = {
    {20000, 150, 30000, 80000},
    {60000, 300, 50000, 110000},
    {100000, 400, 80000, 140000},
    {150000, 150, 100000, 150000},
};

// L1-like: 6 kb, about 17%, three subfamilies; copies keep the 3' end, 4% of them
// whole, the rest 500-1500 bases.
constexpr uint32_t kL1Length = 6000, kL1SharePermille = 170, kL1GcPermille = 420;
constexpr uint32_t kL1WholePermille = 40, kL1ShortMin = 500, kL1ShortMax = 1500;
constexpr int kL1Subfamilies = 3;
constexpr Subfamily kL1[kL1Subfamilies] = {
    {30000, 200, 30000, 80000},
    {70000, 350, 80000, 150000},
    {120000, 450, 120000, 200000},
};

// Alpha-satellite-like arrays, about 3%, at each record's centromere: tandem
// copies of a higher-order unit of 6-17 monomers of 171 bp (the monomers of a
// unit 15-30% apart), each copy 0.3-2% from its unit; arrays of 0.5-5 Mbp at
// full scale, each in its own orientation.
constexpr uint32_t kSatSharePermille = 30, kMonomerLength = 171, kMonomerGcPermille = 380;
constexpr uint32_t kHorMinMonomers = 6, kHorMaxMonomers = 17;
constexpr uint32_t kMonomerApartMinPpm = 150000, kMonomerApartMaxPpm = 300000;
constexpr uint32_t kSatCopyMinPpm = 3000, kSatCopyMaxPpm = 20000;
constexpr uint64_t kSatArrayMinFull = 500000, kSatArrayMaxFull = 5000000;
// Units shared between records as in the human karyotype: chr1, chr5 and chr19;
// chr13 and chr21; chr14 and chr22.
constexpr int kSatUnits = 20;
constexpr int kSatUnitOf[24] = {0, 1, 2, 3, 0, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0, 17, 11, 12, 18, 19};

// A simple repeat of 5-base units, about 0.8% of the sequence, as one array
// beside the centromere of the records that carry one in the human genome; each
// unit is the consensus (kSimpleConsensusPermille of them) or one of its six
// one-base variants.
constexpr uint32_t kSimpleSharePermille = 8, kSimpleConsensusPermille = 400;
constexpr const char* kSimpleConsensus = "GGAAT";
constexpr bool kSimpleCarrier[24] = {true, false, false, false, false, false, false, false, true, false, false, false,
                                     true, true,  true,  true,  false, false, false, false, true, true,  false, true};

// Segmental duplications, about 5%: copies of 5-150 kb stretches (full scale,
// at least 100 bases), 1-5% diverged, in either orientation; half of them from
// the same record, half from stretches kept from earlier records.
constexpr uint32_t kDupSharePermille = 50;
constexpr uint64_t kDupMinFull = 5000, kDupMaxFull = 150000, kDupFloor = 100;
constexpr uint32_t kDupMinPpm = 10000, kDupMaxPpm = 50000;
constexpr uint32_t kDupKeptPerRecord = 4, kDupKeptMax = 48;

// The query: the source with 1.2% substitutions and 0.1% small insertions and
// deletions (events per base, half each, 1-10 bases, each length half as likely
// as the one before), ten inversions of 2-20 Mbp and two reciprocal
// translocations of 10-50 Mbp between autosomes (full scale).
constexpr uint32_t kQuerySubstitutionPpm = 12000, kQueryIndelPpm = 1000, kIndelMaxLength = 10;
constexpr int kInversions = 10, kTranslocations = 2;
constexpr uint64_t kInversionMinFull = 2000000, kInversionMaxFull = 20000000;
constexpr uint64_t kTranslocationMinFull = 10000000, kTranslocationMaxFull = 50000000;
