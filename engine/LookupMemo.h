#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// What a pass over the hits keeps of a lookup of many locations, for the
// lookups of the same k-mer and count that follow: a repeat's k-mer is looked
// up at each of its copies in the query, and each time its hits are the same
// first mCount locations of that k-mer. A satellite's k-mers come back
// hundreds of thousands of times with thousands of hits each, so a pass that
// summarises them once goes over a handful of values instead of the hits.
// Direct-mapped on (k-mer, count): a lookup whose slot is taken replaces what
// it held. The slots are allocated at the first Store.
template <class Summary>
class LookupMemo {
public:
    explicit LookupMemo(int slotBits) : mShift(64 - slotBits), mSlotCount(size_t(1) << slotBits) {}

    // The summary stored for (key, count), or nullptr.
    const Summary* Find(uint64_t key, uint32_t count) const {
        if (mSlots.empty()) return nullptr;
        const Slot& s = mSlots[Index(key, count)];
        return s.mCount == count && s.mKey == key ? &s.mSummary : nullptr;
    }
    // Keeps summary for (key, count), count > 0, in place of what its slot held.
    void Store(uint64_t key, uint32_t count, const Summary& summary) {
        if (mSlots.empty()) mSlots.resize(mSlotCount);
        mSlots[Index(key, count)] = Slot{key, count, summary};
    }
    // Forgets every summary.
    void Clear() {
        for (Slot& s : mSlots) s.mCount = 0;
    }

private:
    struct Slot {
        uint64_t mKey = 0;
        uint32_t mCount = 0;  // 0: empty (a lookup has at least one location)
        Summary mSummary{};
    };
    size_t Index(uint64_t key, uint32_t count) const {
        return size_t(((key ^ (uint64_t(count) << 40)) * 0x9E3779B97F4A7C15ull) >> mShift);
    }

    int mShift;
    size_t mSlotCount;
    std::vector<Slot> mSlots;
};

// Slot bits for a pass over n lookups: a table no larger than the list needs
// (a short query's list is settled with a few slots to clear, not 2^16), at
// most 2^16 slots.
inline int MemoSlotBitsFor(size_t n) {
    int bits = 6;
    while (bits < 16 && (size_t(1) << bits) < n) ++bits;
    return bits;
}

// Lookups of at least this many locations are summarised: below, expanding
// them costs about what a summary saves.
const uint32_t kMemoMinLocations = 32;
