/*
 * Plans each query record as an ordered list of source pieces, from the record lengths and stream
 * 1 of the seed. It chooses translocation partners and breakpoints first, then places inversions
 * that avoid those breakpoints and each other. Each source record is then cut at every breakpoint
 * and inversion end. A query record takes its own pieces up to its breakpoint and then its
 * partner's pieces from the partner's breakpoint on. The plan depends on the order of the draws,
 * so reordering the steps changes every simulated query.
 */
#include "bench/human/Rearrangements.h"

#include <algorithm>

#include "bench/human/Karyotype.h"
#include "bench/human/Model.h"
#include "bench/human/Random.h"

namespace {

struct Inversion {
    uint64_t mStart, mEnd;
};

}  // namespace

QueryPlan PlanRearrangements(const std::vector<uint64_t>& lengths, uint64_t seed) {
    Random rng(seed, 1);
    uint64_t total = 0;
    for (uint64_t n : lengths) total += n;
    const int records = int(lengths.size());

    // Translocations: ends swapped between pairs of autosomes. A record's end
    // starts at its breakpoint; partner[r] is the record it swaps with.
    std::vector<uint64_t> breakpoint(lengths);
    std::vector<int> partner(lengths.size(), -1);
    const uint64_t endMin = AtScale(kTranslocationMinFull, total), endMax = AtScale(kTranslocationMaxFull, total);
    std::vector<int> eligible;
    for (int r = 0; r < records; ++r) {
        // The arm past the centromere plus 5%: a 100,000,000-base record with centromere permille
        // 400 has an arm of 100M - 45M = 55M.
        const uint64_t arm = lengths[size_t(r)] - lengths[size_t(r)] * (kKaryotype[r].mCentromerePermille + 50) / 1000;
        if (kKaryotype[r].mAutosome && arm >= endMax + endMax / 10) eligible.push_back(r);
    }
    QueryPlan plan;
    for (int t = 0; t < kTranslocations && eligible.size() >= 2; ++t) {
        int pair[2];
        for (int& p : pair) {
            // Drawing without replacement keeps each record in at most one translocation.
            const size_t i = size_t(rng.Below(eligible.size()));
            p = eligible[i];
            eligible.erase(eligible.begin() + long(i));
        }
        for (int j = 0; j < 2; ++j) {
            const uint64_t end = rng.Between(endMin, endMax);
            // Because the arm holds at least 1.1 endMax, the breakpoint always falls beyond the
            // centromere region.
            breakpoint[size_t(pair[j])] = lengths[size_t(pair[j])] - end;
            partner[size_t(pair[j])] = pair[1 - j];
            plan.mMovedBases += end;
        }
        ++plan.mTranslocations;
    }

    // Inversions, in records drawn by length.
    std::vector<std::vector<Inversion>> inversions(lengths.size());
    const uint64_t invMin = AtScale(kInversionMinFull, total), invMax = AtScale(kInversionMaxFull, total);
    for (int i = 0; i < kInversions; ++i) {
        // Up to 1000 tries per inversion; if none fits, that inversion is left out.
        for (int attempt = 0; attempt < 1000; ++attempt) {
            const uint64_t len = rng.Between(invMin, invMax);
            int r = 0;
            // Picks a record with probability proportional to its length by walking x down through
            // the lengths.
            for (uint64_t x = rng.Below(total); x >= lengths[size_t(r)]; ++r) x -= lengths[size_t(r)];
            const uint64_t n = lengths[size_t(r)];
            if (len >= n) continue;
            const uint64_t start = rng.Below(n - len + 1), end = start + len;
            // A breakpoint at an inversion's edge is allowed; only one strictly inside rejects it.
            bool clear = !(start < breakpoint[size_t(r)] && breakpoint[size_t(r)] < end);
            for (const Inversion& o : inversions[size_t(r)]) clear = clear && (end <= o.mStart || o.mEnd <= start);
            if (!clear) continue;
            inversions[size_t(r)].push_back({start, end});
            plan.mInvertedBases += len;
            ++plan.mInversions;
            break;
        }
    }

    // Each source record cut at its inversions' ends and its breakpoint.
    std::vector<std::vector<Piece>> pieces(lengths.size());
    for (int r = 0; r < records; ++r) {
        std::vector<Inversion>& inv = inversions[size_t(r)];
        std::sort(inv.begin(), inv.end(), [](const Inversion& a, const Inversion& b) { return a.mStart < b.mStart; });
        std::vector<uint64_t> cuts = {0, lengths[size_t(r)], breakpoint[size_t(r)]};
        for (const Inversion& o : inv) cuts.insert(cuts.end(), {o.mStart, o.mEnd});
        std::sort(cuts.begin(), cuts.end());
        // Duplicate cuts, such as a breakpoint equal to the length or an inversion starting at 0,
        // are removed so that no piece is empty.
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        for (size_t c = 0; c + 1 < cuts.size(); ++c) {
            bool inverted = false;
            // No cut lies inside an inversion, so each inversion becomes exactly one piece and
            // reversing that piece reverses the whole inversion.
            for (const Inversion& o : inv) inverted = inverted || (o.mStart <= cuts[c] && cuts[c + 1] <= o.mEnd);
            pieces[size_t(r)].push_back({r, cuts[c], cuts[c + 1], inverted, inverted, false});
        }
    }

    // A query record: its own record up to the breakpoint, then its partner's end.
    plan.mRecords.resize(size_t(records));
    for (int r = 0; r < records; ++r) {
        std::vector<Piece>& q = plan.mRecords[size_t(r)];
        for (const Piece& p : pieces[size_t(r)])
            if (p.mEnd <= breakpoint[size_t(r)]) q.push_back(p);
        const int o = partner[size_t(r)];
        if (o < 0) continue;
        for (Piece p : pieces[size_t(o)]) {
            if (p.mStart < breakpoint[size_t(o)]) continue;
            p.mMoved = true;
            q.push_back(p);
        }
    }
    return plan;
}
