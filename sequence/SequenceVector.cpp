/*
 * Stores Sequence objects in a vector and derives length statistics from their mBases sizes:
 * totals and maxima clamped to INT_MAX, a largest-first size list that feeds N50, and the mean
 * with sample variance. AddSequence and AddSubSequence append copies without the coordinate
 * caches. FindEndOf probes the members in order with Sequence::FindEndOf and stops at the first
 * hit, lower-casing each member it probes. Print writes a header line for each sequence ahead of
 * Sequence::Print.
 */
#include "sequence/SequenceVector.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <limits>
#include <ostream>

// Compares with >, so sorting with it puts larger values first; e.g. {3, 9, 5} becomes {9, 5, 3}.
bool lt_myint(int a, int b) { return a > b; }

void SequenceVector::GrowVec() {
    mSeqs.emplace_back();
    // AddSequence replaces this placeholder by swapping in the copied description.
    mSeqs.back().mDescription = "Empty";
}

void SequenceVector::AddSequence(const Sequence& s) {
    // s may live in mSeqs itself, so copy what is needed before growing it.
    std::vector<char> bases(s.mBases);
    std::string description(s.mDescription), name(s.mName);
    GrowVec();
    Sequence& e = mSeqs.back();
    // Swapping moves the copied buffers into the new element without a second copy; its caches
    // stay empty.
    e.mBases.swap(bases);
    e.mDescription.swap(description);
    e.mName.swap(name);
}

void SequenceVector::AddSubSequence(const Sequence& s, long from, long to) {
    Sequence part;
    s.GetSubSequence(part, from, to);
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, "[%ld,%ld]", from, to);
    // Replaces whatever description GetSubSequence set with s's description plus the range as
    // passed, so from -5 to 10 gives "[-5,10]" even though the residues were clamped.
    part.mDescription = s.mDescription + suffix;
    part.mName = s.mName;
    mSeqs.push_back(std::move(part));
}

int SequenceVector::TotalBases() const {
    long long total = 0;
    for (const Sequence& s : mSeqs) total += static_cast<long long>(s.mBases.size());
    // Summing in long long lets the total pass INT_MAX before it is clamped.
    return total > INT_MAX ? INT_MAX : static_cast<int>(total);
}

int SequenceVector::MaxSize() const {
    size_t best = 0;
    for (const Sequence& s : mSeqs) best = std::max(best, s.mBases.size());
    return best > INT_MAX ? INT_MAX : static_cast<int>(best);
}

void SequenceVector::GetSortedSizes(std::vector<int>& sizes) const {
    sizes.reserve(sizes.size() + mSeqs.size());
    for (const Sequence& s : mSeqs)
        sizes.push_back(s.mBases.size() > INT_MAX ? INT_MAX : static_cast<int>(s.mBases.size()));
    // The sort covers everything in sizes, including entries that were there before this call.
    std::sort(sizes.begin(), sizes.end(), lt_myint);
}

int SequenceVector::N50() const {
    std::vector<int> sizes;
    GetSortedSizes(sizes);
    // e.g. sizes 40, 30, 30: total 100, half 50; the sum is 40 after the first size and 70 after
    // the second, so N50 is 30.
    const long long half = static_cast<long long>(static_cast<float>(TotalBases()) * 0.5f);
    long long sum = 0;
    for (int size : sizes) {
        sum += size;
        if (sum >= half) return size;
    }
    return 0;  // empty collection
}

void SequenceVector::SizeStats(float& mean, float& spread) const {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const size_t n = mSeqs.size();
    double sum = 0;
    for (const Sequence& s : mSeqs) sum += static_cast<double>(s.mBases.size());
    // No sequences: 0 / 0. One sequence: the sample variance divides by zero.
    mean = static_cast<float>(n == 0 ? nan : sum / static_cast<double>(n));
    double squares = 0;
    for (const Sequence& s : mSeqs) {
        double d = static_cast<double>(s.mBases.size()) - static_cast<double>(mean);
        squares += d * d;
    }
    // These branches avoid dividing by n - 1: with no sequences the spread is 0, with one it is
    // NaN; lengths 2 and 4 give mean 3 and spread 2.
    if (n == 0)
        spread = 0.0f;
    else if (n == 1)
        spread = static_cast<float>(nan);
    else
        spread = static_cast<float>((1.0 / static_cast<double>(n - 1)) * squares);
}

void SequenceVector::FindEndOf(const Sequence& pattern, int& index, long& pos, bool& reverse) {
    pos = -1;
    index = static_cast<int>(mSeqs.size()) - 1;  // -1 when there is nothing to probe
    for (size_t i = 0; i < mSeqs.size(); ++i) {
        int r = mSeqs[i].FindEndOf(pattern, reverse);
        if (r >= 0) {
            index = static_cast<int>(i);
            pos = r;
            return;
        }
    }
}

void SequenceVector::Print(std::ostream& os) const {
    for (const Sequence& s : mSeqs) {
        // Sequence::Print writes its own name and description line, so each sequence's header
        // appears twice.
        os << s.mName << " " << s.mDescription << std::endl;
        s.Print(os);
    }
}
