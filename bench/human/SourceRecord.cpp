/*
 * Builds one source record into a string. The builder first draws a list of elements: Alu copies,
 * L1 copies, duplications and one centromere block of satellite arrays plus the simple repeat.
 * Each element gets a cut position in background-only coordinates, and the list is sorted. The
 * builder then writes random background between the elements while laying each one in place.
 * Afterwards it keeps stretches of the finished record as donors for duplications in later
 * records. The record string, counts, donors and rng are shared, so the order of draws fixes the
 * output.
 */
#include "bench/human/SourceRecord.h"

#include <algorithm>
#include <cstring>

#include "bench/human/Bases.h"
#include "bench/human/Karyotype.h"
#include "bench/human/Model.h"

void SourceCounts::Add(const SourceCounts& o) {
    mSatellite += o.mSatellite;
    mSatArrays += o.mSatArrays;
    mSimple += o.mSimple;
    mAlu += o.mAlu;
    mL1 += o.mL1;
    mDuplicated += o.mDuplicated;
    mDuplications += o.mDuplications;
}

namespace {

enum Kind : uint32_t { kAluCopy, kL1Copy, kDuplication, kCentromere };

// One thing laid into the background; mCut is where, in background bases.
struct Element {
    uint64_t mCut;
    uint32_t mOrder;  // breaks ties of mCut, so that the sort has one result everywhere
    Kind mKind;
    uint64_t mLength;
};

uint64_t Share(uint64_t length, uint32_t permille) { return length * permille / 1000; }

class RecordBuilder {
public:
    RecordBuilder(const RepeatLibrary& lib, const std::vector<uint64_t>& lengths, int index, Random& rng,
                  DuplicationDonors& donors, std::string& out, SourceCounts& counts)
        : mLib(lib), mIndex(index), mRng(rng), mDonors(donors), mOut(out), mCounts(counts) {
        // Totals over every record, not just this one, so that scaled sizes agree across records.
        uint64_t total = 0, carriers = 0;
        for (int r = 0; r < kChromosomes; ++r) {
            total += lengths[size_t(r)];
            if (kSimpleCarrier[r]) carriers += lengths[size_t(r)];
        }
        mLength = lengths[size_t(index)];
        mSatLength = Share(mLength, kSatSharePermille);
        // The simple repeat's share of the genome, spread over the records that carry it.
        if (kSimpleCarrier[index])
            mSimpleLength = uint64_t((unsigned __int128)mLength * kSimpleSharePermille * total / (1000u * carriers));
        mArrayMin = AtScale(kSatArrayMinFull, total);
        mArrayMax = AtScale(kSatArrayMaxFull, total);
        // Duplications are never shorter than kDupFloor, and mDupMax >= mDupMin keeps Between's
        // range valid.
        mDupMin = std::max(kDupFloor, AtScale(kDupMinFull, total));
        mDupMax = std::max(mDupMin, AtScale(kDupMaxFull, total));
    }

    void Build() {
        std::vector<Element> elements = DrawElements();
        uint64_t inElements = 0;
        for (const Element& e : elements) inElements += e.mLength;
        // Never negative, because DrawElements drops elements until they fit.
        const uint64_t background = mLength - inElements;
        mOut.resize(mLength);
        uint64_t at = 0, cut = 0;
        for (const Element& e : elements) {
            // Cuts are ascending background offsets, so e.mCut - cut is the background gap before
            // this element and at tracks the output position.
            RandomBases(mRng, &mOut[at], e.mCut - cut, kBackgroundGcPermille);
            at += e.mCut - cut;
            cut = e.mCut;
            Place(e, at);
            at += e.mLength;
        }
        RandomBases(mRng, &mOut[at], background - cut, kBackgroundGcPermille);
        KeepDonors();
    }

private:
    std::vector<Element> DrawElements() {
        std::vector<Element> elements;
        auto add = [&](Kind kind, uint64_t length) {
            // mOrder is the insertion index, used only to break ties.
            elements.push_back({0, uint32_t(elements.size()), kind, length});
        };
        const uint64_t aluWant = Share(mLength, kAluSharePermille);
        // Copies are added until they reach the share, so the total can exceed aluWant by less
        // than one copy.
        for (uint64_t have = 0; have < aluWant; have += kAluLength) add(kAluCopy, kAluLength);
        const uint64_t l1Want = Share(mLength, kL1SharePermille);
        for (uint64_t have = 0; have < l1Want;) {
            const uint64_t len =
                mRng.Below(1000) < kL1WholePermille ? kL1Length : mRng.Between(kL1ShortMin, kL1ShortMax);
            add(kL1Copy, len);
            have += len;
        }
        const uint64_t dupWant = Share(mLength, kDupSharePermille);
        for (uint64_t have = 0; have < dupWant;) {
            // The last duplication is clipped to what is still wanted, but never below mDupMin, so
            // the total may overshoot.
            const uint64_t len = std::min(mRng.Between(mDupMin, mDupMax), std::max(mDupMin, dupWant - have));
            add(kDuplication, len);
            have += len;
        }
        // Added last, the centromere is the first element dropped when a record is too short.
        add(kCentromere, mSatLength + mSimpleLength);
        // Records too short for their share keep the elements that fit.
        uint64_t inElements = 0;
        for (const Element& e : elements) inElements += e.mLength;
        while (inElements > mLength) {
            inElements -= elements.back().mLength;
            elements.pop_back();
        }
        const uint64_t background = mLength - inElements;
        for (Element& e : elements)
            e.mCut = e.mKind == kCentromere ? background * kKaryotype[mIndex].mCentromerePermille / 1000
                                            : mRng.Below(background + 1);
        // std::sort is not stable, so ties are broken by mOrder to give the same order on every
        // platform.
        std::sort(elements.begin(), elements.end(), [](const Element& a, const Element& b) {
            return a.mCut != b.mCut ? a.mCut < b.mCut : a.mOrder < b.mOrder;
        });
        return elements;
    }

    // A subfamily drawn by weight.
    static int Pick(Random& rng, const Subfamily* subs, int n) {
        // Weights are in permille; with weights 600, 300, 100, x = 750 passes the first and lands
        // in the second (150 < 300). The last subfamily takes any remainder.
        uint64_t x = rng.Below(1000);
        for (int i = 0; i < n - 1; ++i) {
            if (x < subs[i].mWeightPermille) return i;
            x -= subs[i].mWeightPermille;
        }
        return n - 1;
    }

    void Copy(const std::string& consensus, const Subfamily& sub, uint64_t length, char* out) {
        // Assumes length does not exceed the consensus size.
        std::memcpy(out, consensus.data() + consensus.size() - length, length);  // the 3' end
        // Each copy gets its own substitution rate within the subfamily's range.
        Substitute(mRng, out, length, uint32_t(mRng.Between(sub.mCopyMinPpm, sub.mCopyMaxPpm)));
        if (mRng.Coin()) ReverseComplement(out, length);
    }

    void Place(const Element& e, uint64_t at) {
        char* out = &mOut[at];
        switch (e.mKind) {
            case kAluCopy: {
                const int s = Pick(mRng, kAlu, kAluSubfamilies);
                Copy(mLib.mAlu[size_t(s)], kAlu[s], e.mLength, out);
                mCounts.mAlu += e.mLength;
                break;
            }
            case kL1Copy: {
                const int s = Pick(mRng, kL1, kL1Subfamilies);
                Copy(mLib.mL1[size_t(s)], kL1[s], e.mLength, out);
                mCounts.mL1 += e.mLength;
                break;
            }
            case kDuplication: PlaceDuplication(e.mLength, at); break;
            case kCentromere: PlaceCentromere(out); break;
        }
    }

    // A copy of an earlier stretch of this record or of a kept one of an earlier record.
    void PlaceDuplication(uint64_t length, uint64_t at) {
        char* out = &mOut[at];
        // Earlier bases of this record are already written, so they can serve as a source once at
        // least length of them exist.
        const bool here = at >= length, kept = !mDonors.mStretches.empty();
        if (kept && (!here || mRng.Coin())) {
            const std::string& s = mDonors.mStretches[size_t(mRng.Below(mDonors.mStretches.size()))];
            std::memcpy(out, s.data() + mRng.Below(s.size() - length + 1), length);
        } else if (here) {
            // The source window ends at or before at, so it never overlaps the destination.
            std::memcpy(out, &mOut[mRng.Below(at - length + 1)], length);
        } else {  // nothing to copy yet (the start of the first record): background instead
            // Background laid here is not counted as a duplication.
            RandomBases(mRng, out, length, kBackgroundGcPermille);
            return;
        }
        Substitute(mRng, out, length, uint32_t(mRng.Between(kDupMinPpm, kDupMaxPpm)));
        if (mRng.Coin()) ReverseComplement(out, length);
        mCounts.mDuplicated += length;
        ++mCounts.mDuplications;
    }

    // Satellite arrays, then the simple repeat.
    void PlaceCentromere(char* out) {
        const std::string& unit = mLib.mSatUnits[size_t(kSatUnitOf[mIndex])];
        for (uint64_t left = mSatLength; left > 0;) {
            // Arrays have random lengths, and the last one is cut to what remains of mSatLength.
            const uint64_t len = std::min(left, mRng.Between(mArrayMin, mArrayMax));
            // The unit is tiled across the array, with each copy mutated at its own rate; the
            // final copy may be partial.
            for (uint64_t j = 0; j < len; j += unit.size()) {
                const uint64_t n = std::min<uint64_t>(unit.size(), len - j);
                std::memcpy(out + j, unit.data(), n);
                Substitute(mRng, out + j, n, uint32_t(mRng.Between(kSatCopyMinPpm, kSatCopyMaxPpm)));
            }
            if (mRng.Coin()) ReverseComplement(out, len);
            out += len;
            left -= len;
            ++mCounts.mSatArrays;
        }
        mCounts.mSatellite += mSatLength;
        for (uint64_t j = 0; j < mSimpleLength; j += 5) {
            // Each 5-base unit is the consensus with probability kSimpleConsensusPermille / 1000,
            // otherwise one of the six variants mSimple[1..6].
            const std::string& u = mLib.mSimple[mRng.Below(1000) < kSimpleConsensusPermille ? 0 : 1 + mRng.Below(6)];
            std::memcpy(out + j, u.data(), std::min<uint64_t>(5, mSimpleLength - j));
        }
        if (mRng.Coin()) ReverseComplement(out, mSimpleLength);
        mCounts.mSimple += mSimpleLength;
    }

    void KeepDonors() {
        // A record shorter than mDupMax donates nothing.
        if (mLength < mDupMax) return;
        for (uint32_t i = 0; i < kDupKeptPerRecord; ++i) {
            std::string s = mOut.substr(mRng.Below(mLength - mDupMax + 1), mDupMax);
            // Once kDupKeptMax stretches are kept, each new one replaces a random earlier one.
            if (mDonors.mStretches.size() < kDupKeptMax)
                mDonors.mStretches.push_back(std::move(s));
            else
                mDonors.mStretches[size_t(mRng.Below(kDupKeptMax))] = std::move(s);
        }
    }

    const RepeatLibrary& mLib;
    const int mIndex;
    Random& mRng;
    DuplicationDonors& mDonors;
    std::string& mOut;
    SourceCounts& mCounts;
    uint64_t mLength = 0, mSatLength = 0, mSimpleLength = 0;
    uint64_t mArrayMin = 0, mArrayMax = 0, mDupMin = 0, mDupMax = 0;
};

}  // namespace

void BuildRecord(const RepeatLibrary& lib, const std::vector<uint64_t>& lengths, int index, Random& rng,
                 DuplicationDonors& donors, std::string& out, SourceCounts& counts) {
    RecordBuilder(lib, lengths, index, rng, donors, out, counts).Build();
}
