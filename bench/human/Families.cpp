/*
 * Builds the repeat library from one Random stream drawn in a fixed order: the Alu master and its
 * subfamilies, then L1 the same way, then the satellite monomer and its higher-order units, then
 * the simple-repeat variants. The same seed therefore gives the same library at every genome size.
 * Subfamily consensi change an exact, rounded number of bases from their master. Higher-order
 * units are built by redrawing monomers until they fit the distance limits.
 */
#include "bench/human/Families.h"

#include "bench/human/Bases.h"
#include "bench/human/Model.h"
#include "bench/human/Random.h"

namespace {

std::string RandomSequence(Random& rng, uint32_t length, uint32_t gcPermille) {
    std::string s(length, 'A');
    RandomBases(rng, &s[0], length, gcPermille);
    return s;
}

std::vector<std::string> Subfamilies(Random& rng, const std::string& master, const Subfamily* subs, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(master);
        // The number of changed bases is the master length times the share in ppm, rounded to
        // nearest; for the first Alu subfamily, (300 × 20000 + 500000) / 10^6 gives 6 bases.
        SubstituteExactly(rng, &out.back()[0], master.size(),
                          (uint64_t(master.size()) * subs[i].mFromMasterPpm + 500000) / 1000000);
    }
    return out;
}

// A unit of 6-17 monomers, each the master monomer with 8-16% of its bases
// changed, redrawn until it lies 15-30% from every monomer before it in the unit.
std::string HigherOrderUnit(Random& rng, const std::string& monomer) {
    const uint64_t n = monomer.size();
    // The lower bound rounds up and the upper bound rounds down, so for a 171-base monomer the
    // accepted distance is 26 to 51 differences.
    const uint64_t apartMin = (n * kMonomerApartMinPpm + 999999) / 1000000,
                   apartMax = n * kMonomerApartMaxPpm / 1000000;
    std::vector<std::string> monomers;
    const uint64_t count = rng.Between(kHorMinMonomers, kHorMaxMonomers);
    // A rejected candidate is thrown away and redrawn, so the number of draws this loop uses
    // depends on the stream.
    while (monomers.size() < count) {
        std::string m = monomer;
        // For a 171-base monomer, the change count is drawn between 13 and 27 bases.
        SubstituteExactly(rng, &m[0], n, rng.Between(n * 8 / 100, n * 16 / 100));
        bool apart = true;
        for (const std::string& o : monomers) {
            const uint64_t d = Differences(m.data(), o.data(), n);
            apart = apart && d >= apartMin && d <= apartMax;
        }
        if (apart) monomers.push_back(m);
    }
    std::string unit;
    for (const std::string& m : monomers) unit += m;
    return unit;
}

}  // namespace

RepeatLibrary MakeLibrary(uint64_t seed) {
    Random rng(seed, 0);
    RepeatLibrary lib;
    lib.mAlu = Subfamilies(rng, RandomSequence(rng, kAluLength, kAluGcPermille), kAlu, kAluSubfamilies);
    lib.mL1 = Subfamilies(rng, RandomSequence(rng, kL1Length, kL1GcPermille), kL1, kL1Subfamilies);
    const std::string monomer = RandomSequence(rng, kMonomerLength, kMonomerGcPermille);
    for (int u = 0; u < kSatUnits; ++u) lib.mSatUnits.push_back(HigherOrderUnit(rng, monomer));
    // Six of the fifteen one-base variants of the simple repeat's unit.
    const std::string consensus = kSimpleConsensus;
    lib.mSimple.push_back(consensus);
    int variants[15];
    for (int i = 0; i < 15; ++i) variants[i] = i;
    for (int i = 0; i < 6; ++i) {
        // This is a partial Fisher-Yates shuffle over the 15 variants, so the six chosen variants
        // are distinct.
        std::swap(variants[i], variants[i + int(rng.Below(uint64_t(15 - i)))]);
        std::string v = consensus;
        // Variant v changes position v / 3 by shifting it 1 to 3 places in ACGT; for example, v =
        // 7 shifts position 2, the 'A' of GGAAT, by 2 to give 'G'.
        const int at = variants[i] / 3, shift = 1 + variants[i] % 3;
        const std::string bases = "ACGT";
        v[size_t(at)] = bases[(bases.find(v[size_t(at)]) + size_t(shift)) & 3];
        lib.mSimple.push_back(v);
    }
    return lib;
}
