// The parts of the human-like genome simulator: karyotype scaling, base-level
// mutation, the repeat library, the query's small differences and the read
// back of stretches from the FASTA it writes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "bench/human/Bases.h"
#include "bench/human/FastaFiles.h"
#include "bench/human/Families.h"
#include "bench/human/Karyotype.h"
#include "bench/human/Model.h"
#include "bench/human/QueryMutator.h"

namespace {

// The process id in the name keeps concurrent test runs from sharing the same temporary file.
std::string TempPath(const std::string& name) {
    return testing::TempDir() + "human-parts-" + std::to_string(getpid()) + "-" + name;
}

TEST(HumanKaryotype, LengthsSumToTheTotalInAssemblyProportions) {
    uint64_t full = 0;
    for (const Chromosome& c : kKaryotype) full += c.mFullLength;
    EXPECT_EQ(full, 3088269832ull);
    // Totals such as 1000003 that do not divide evenly check that the leftover bases are shared
    // out so the sum stays exact, while no chromosome is more than one base from its proportional
    // share.
    for (uint64_t total : {1000000ull, 1000003ull, 100000000ull, 3088269832ull, 3100000000ull}) {
        const std::vector<uint64_t> lengths = ScaledLengths(total);
        ASSERT_EQ(lengths.size(), size_t(kChromosomes));
        uint64_t sum = 0;
        for (int i = 0; i < kChromosomes; ++i) {
            sum += lengths[size_t(i)];
            const double exact = double(total) * double(kKaryotype[i].mFullLength) / double(full);
            EXPECT_LE(std::fabs(double(lengths[size_t(i)]) - exact), 1.0) << kKaryotype[i].mName << " at " << total;
        }
        EXPECT_EQ(sum, total);
        // At the assembly's own total, scaling leaves the first chromosome at its full length.
        if (total == full) {
            EXPECT_EQ(lengths[0], kKaryotype[0].mFullLength);
        }
    }
    EXPECT_STREQ(kKaryotype[0].mName, "chr1");
    EXPECT_STREQ(kKaryotype[21].mName, "chr22");
    EXPECT_STREQ(kKaryotype[22].mName, "chrX");
    EXPECT_STREQ(kKaryotype[23].mName, "chrY");
}

TEST(HumanKaryotype, FullScaleLengthsScaleWithTheTotal) {
    EXPECT_EQ(AtScale(5000000, kFullScale), 5000000u);
    EXPECT_EQ(AtScale(5000000, 100000000), 161290u);  // 5 Mbp * 100 / 3100, rounded down
    // 50000000 * 4000000000 / 3100000000 = 64516129.03, truncated, so scaling also works upwards.
    EXPECT_EQ(AtScale(50000000, 4000000000ull), 64516129u);
    EXPECT_EQ(AtScale(1000, 1000000), 1u);  // never 0
}

TEST(HumanBases, SubstitutionsChangeBasesAtTheirRate) {
    Random rng(7, 0);
    const uint64_t n = 2000000;
    std::string s(n, 'A');
    RandomBases(rng, &s[0], n, kBackgroundGcPermille);
    uint64_t gc = 0;
    for (char c : s) gc += c == 'G' || c == 'C';
    // For 2000000 bases at a 0.41 fraction, one standard deviation is about 0.00035, so 0.002
    // allows nearly 6 of them.
    EXPECT_NEAR(double(gc) / double(n), 0.41, 0.002);
    const std::string before = s;
    // At 12000 per million over 2000000 bases, about 24000 changes are expected; the bound allows
    // 5 Poisson standard deviations, about 775.
    const uint64_t changed = Substitute(rng, &s[0], n, 12000);
    EXPECT_EQ(Differences(before.data(), s.data(), n), changed);  // every draw is a real change
    EXPECT_NEAR(double(changed), 0.012 * double(n), 5 * std::sqrt(0.012 * double(n)));
    std::string t = before;
    SubstituteExactly(rng, &t[0], 300, 45);
    EXPECT_EQ(Differences(before.data(), t.data(), 300), 45u);
    EXPECT_EQ(t.compare(300, std::string::npos, before, 300, std::string::npos), 0);
    std::string rc = "AACGTTTG";
    // The complement of AACGTTTG is TTGCAAAC, which read backwards is CAAACGTT.
    ReverseComplement(&rc[0], rc.size());
    EXPECT_EQ(rc, "CAAACGTT");
}

TEST(HumanLibrary, UnitsAndVariantsAreBuiltAsTheModelSays) {
    const RepeatLibrary lib = MakeLibrary(3);
    ASSERT_EQ(lib.mAlu.size(), size_t(kAluSubfamilies));
    ASSERT_EQ(lib.mL1.size(), size_t(kL1Subfamilies));
    for (const std::string& a : lib.mAlu) EXPECT_EQ(a.size(), kAluLength);
    // Subfamilies at their set distances from one master: pairwise no further than the sum.
    const uint64_t d01 = Differences(lib.mAlu[0].data(), lib.mAlu[1].data(), kAluLength);
    EXPECT_LE(d01, uint64_t(kAluLength) * (kAlu[0].mFromMasterPpm + kAlu[1].mFromMasterPpm) / 1000000);
    // A nonzero distance shows that the first two subfamilies are not identical copies.
    EXPECT_GT(d01, 0u);
    ASSERT_EQ(lib.mSatUnits.size(), size_t(kSatUnits));
    for (const std::string& u : lib.mSatUnits) {
        // Each satellite unit is a whole number of monomers.
        ASSERT_EQ(u.size() % kMonomerLength, 0u);
        const size_t monomers = u.size() / kMonomerLength;
        EXPECT_GE(monomers, kHorMinMonomers);
        EXPECT_LE(monomers, kHorMaxMonomers);
        for (size_t i = 0; i < monomers; ++i) {
            for (size_t j = 0; j < i; ++j) {
                const uint64_t d = Differences(&u[i * kMonomerLength], &u[j * kMonomerLength], kMonomerLength);
                // Multiplying by 1000000 keeps the comparison with the per-million bounds in
                // integers for every pair of monomers in a unit.
                EXPECT_GE(d * 1000000, uint64_t(kMonomerLength) * kMonomerApartMinPpm);
                EXPECT_LE(d * 1000000, uint64_t(kMonomerLength) * kMonomerApartMaxPpm);
            }
        }
    }
    ASSERT_EQ(lib.mSimple.size(), 7u);
    EXPECT_EQ(lib.mSimple[0], kSimpleConsensus);
    for (size_t i = 1; i < 7; ++i) {
        // Each of the six variants differs from the consensus at exactly one of the first 5
        // positions, and no two variants are equal.
        EXPECT_EQ(Differences(lib.mSimple[0].data(), lib.mSimple[i].data(), 5), 1u) << lib.mSimple[i];
        for (size_t j = 1; j < i; ++j) EXPECT_NE(lib.mSimple[i], lib.mSimple[j]);
    }
}

TEST(HumanQueryMutator, SmallDifferencesAtTheirRatesAcrossFeeds) {
    const std::string path = TempPath("mutated.fa");
    Random source(11, 0), rng(11, 1);
    const uint64_t n = 3000000, chunk = 65537;  // deletions run on across the feeds
    std::string in(n, 'A');
    RandomBases(source, &in[0], n, kBackgroundGcPermille);
    FastaWriter out;
    ASSERT_TRUE(out.Open(path, 60));
    out.Header("q");
    QueryMutator mutator(rng, kQuerySubstitutionPpm, kQueryIndelPpm);
    // 3000000 bases make 45 full feeds of 65537 plus a last feed of 50835.
    for (uint64_t at = 0; at < n; at += chunk) mutator.Feed(&in[at], std::min(chunk, n - at), out);
    const MutationCounts& m = mutator.mCounts;
    // The written length must equal the input plus the inserted bases minus the deleted ones; it
    // is checked before Close.
    EXPECT_EQ(out.mRecordBases, n + m.mInserted - m.mDeleted);
    ASSERT_TRUE(out.Close());
    std::remove(path.c_str());
    // Indels are expected about 1500 times each, and 5 * sqrt(1500) allows about 194 either way.
    const double sub = 0.012 * double(n), indel = 0.0005 * double(n);
    EXPECT_NEAR(double(m.mSubstitutions), sub, 5 * std::sqrt(sub));
    EXPECT_NEAR(double(m.mInsertions), indel, 5 * std::sqrt(indel));
    EXPECT_NEAR(double(m.mDeletions), indel, 5 * std::sqrt(indel));
    // Lengths 1 to 10, each half as likely as the one before: a mean just under 2.
    EXPECT_NEAR(double(m.mInserted) / double(m.mInsertions), 2.0, 0.1);
    EXPECT_NEAR(double(m.mDeleted) / double(m.mDeletions), 2.0, 0.1);
}

TEST(HumanFastaFiles, StretchesReadBackAsWritten) {
    const std::string path = TempPath("stretches.fa");
    Random rng(5, 0);
    std::string a(1000, 'A'), b(77, 'A');
    RandomBases(rng, &a[0], a.size(), 500);
    RandomBases(rng, &b[0], b.size(), 500);
    FastaWriter out;
    // A line width of 7 makes stretches cross line breaks; 1000 is not a multiple of 7, so the
    // last line of a is short.
    ASSERT_TRUE(out.Open(path, 7));
    out.Header("a first record");
    // The offset after the header marks where this record's bases start, and Read takes it as the
    // record's base.
    const uint64_t aAt = out.mOffset;
    out.Put(a.data(), 500);
    // 500 is not a multiple of 7, so the second Put continues in the middle of a line.
    out.Put(a.data() + 500, 500);
    out.Header("b");
    const uint64_t bAt = out.mOffset;
    out.Put(b.data(), b.size());
    ASSERT_TRUE(out.Close());

    FastaStretchReader in;
    ASSERT_TRUE(in.Open(path, 7));
    std::string got;
    const struct {
        uint64_t mFrom, mLength;
    } cases[] = {{0, 1000}, {0, 7}, {6, 2}, {7, 7}, {13, 1}, {993, 7}, {999, 1}, {345, 0}, {100, 333}};
    for (const auto& c : cases) {
        ASSERT_TRUE(in.Read(aAt, c.mFrom, c.mLength, got)) << c.mFrom;
        EXPECT_EQ(got, a.substr(c.mFrom, c.mLength)) << c.mFrom << "+" << c.mLength;
    }
    ASSERT_TRUE(in.Read(bAt, 0, 77, got));
    EXPECT_EQ(got, b);
    // 70 + 8 = 78 is past b's 77 bases, and b is the last record in the file.
    EXPECT_FALSE(in.Read(bAt, 70, 8, got));  // past the end of the file
    std::remove(path.c_str());
}

}  // namespace
