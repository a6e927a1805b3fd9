/*
 * Maps 64-bit k-mer values to ordered lists of 32-bit locations, using a Robin Hood open-addressed
 * table. Add probes for the key. A new key is inserted inline, after the slot array doubles if it
 * would pass 0.9 load. A known key goes to Append, which moves the single inline location into a
 * two-word pool block and then into doubling blocks drawn from per-class free lists. Pointers that
 * Find returns can move on a later Add, since resizing mSlots or mPool reallocates.
 */
#include "kmer/MerLocationTable.h"

#include <algorithm>
#include <new>
#include <utility>

#include "kmer/MixMerValue.h"

namespace {

// Grow once the table is this full; a reservation aims at kTargetLoad.
constexpr double kMaxLoad = 0.9;
// Reserve(1000) on a 100-slot table rehashes to 1000 / 0.85 = 1176, plus 1, giving 1177 slots.
constexpr double kTargetLoad = 0.85;
// Indexes mFree by class; class 0 stays unused because lists start at two locations.
constexpr unsigned kClasses = 33;  // block sizes 2^1 .. 2^32

inline uint64_t KeyOf(uint32_t low, uint32_t high) { return (uint64_t(high) << 32) | low; }

// Size class of a list of count >= 2 locations: the block holds 2^class.
inline unsigned ClassOf(uint32_t count) { return count <= 2 ? 1u : unsigned(32 - __builtin_clz(count - 1)); }

}  // namespace

MerLocationTable::MerLocationTable(size_t bucketHint)
    : mSlots(std::max<size_t>(bucketHint, 1), Slot{0, 0, kEmpty}), mFree(kClasses, kNone) {}

// Example: with 100 slots, top mixed bits 0x80000000 give (2^31 * 100) >> 32 = 50.
size_t MerLocationTable::Home(uint64_t key) const {
    // Top 32 bits of the mixed key scaled to the bucket count (no modulo, any count up to 2^32).
    return size_t(((MixMerValue(key) >> 32) * uint64_t(mSlots.size())) >> 32);
}

// Counts how far the slot lies past its key's home, wrapping around: home 98, slot 1 and 100 slots
// give 1 + 100 - 98 = 3.
size_t MerLocationTable::Distance(size_t slot) const {
    const Slot& s = mSlots[slot];
    const size_t home = Home(KeyOf(s.mKeyLow, s.mKeyHigh));
    return slot >= home ? slot - home : slot + mSlots.size() - home;
}

// Stops early once a resident sits nearer its home than the probe distance, because Robin Hood
// insertion would have placed the key before it.
size_t MerLocationTable::Probe(uint64_t key) const {
    const size_t cap = mSlots.size();
    const uint32_t low = uint32_t(key), high = uint32_t(key >> 32);
    size_t i = Home(key);
    for (size_t d = 0;; ++d) {
        const Slot& s = mSlots[i];
        if (s.mValue == kEmpty) return kNotFound;
        if (s.mKeyLow == low && s.mKeyHigh == high) return i;
        if (Distance(i) < d) return kNotFound;
        if (++i == cap) i = 0;
    }
}

// Needs at least one empty slot, or the loop never ends; Add's load check and Rehash's minimum
// size keep one.
void MerLocationTable::Insert(uint64_t key, uint32_t value) {
    const size_t cap = mSlots.size();
    Slot cur{uint32_t(key), uint32_t(key >> 32), value};
    size_t i = Home(key);
    for (size_t d = 0;; ++d) {
        Slot& s = mSlots[i];
        if (s.mValue == kEmpty) {
            s = cur;
            return;
        }
        const size_t sd = Distance(i);
        if (sd < d) {
            // Robin Hood: the entry closer to its home moves on.
            std::swap(s, cur);
            // The displaced entry now travels on, so the probe distance continues from its own
            // distance.
            d = sd;
        }
        if (++i == cap) i = 0;
    }
}

// Values, including list indices, are reinserted as they are, so mLists and mPool need no change.
void MerLocationTable::Rehash(size_t buckets) {
    std::vector<Slot> old(std::max(buckets, mSize + 1), Slot{0, 0, kEmpty});
    old.swap(mSlots);
    for (const Slot& s : old)
        if (s.mValue != kEmpty) Insert(KeyOf(s.mKeyLow, s.mKeyHigh), s.mValue);
}

void MerLocationTable::Reserve(size_t distinct) {
    if (double(distinct) <= kMaxLoad * double(mSlots.size())) return;
    Rehash(size_t(double(distinct) / kTargetLoad) + 1);
}

// Free blocks are chained through their first word. The size check keeps every offset below kNone,
// which marks an empty list.
uint32_t MerLocationTable::AllocBlock(unsigned sizeClass) {
    uint32_t off = mFree[sizeClass];
    if (off != kNone) {
        mFree[sizeClass] = mPool[off];
        return off;
    }
    const uint64_t size = uint64_t(1) << sizeClass;
    if (mPool.size() + size >= kNone) throw std::bad_alloc();
    off = uint32_t(mPool.size());
    mPool.resize(mPool.size() + size_t(size));
    return off;
}

void MerLocationTable::FreeBlock(uint32_t offset, unsigned sizeClass) {
    mPool[offset] = mFree[sizeClass];
    mFree[sizeClass] = offset;
}

// Example: count 4 gives ClassOf 2, so the full 4-word block is copied into an 8-word block; count
// 5 gives class 3 and appends in place.
void MerLocationTable::Append(uint32_t& value, uint32_t loc) {
    if (!(value & kListBit)) {
        // Second location: the k-mer moves from inline to a list of two.
        if (mLists.size() >= kListBit) throw std::bad_alloc();
        const uint32_t off = AllocBlock(1);
        mPool[off] = value;
        mPool[off + 1] = loc;
        mLists.push_back(ListHead{off, 2});
        value = kListBit | uint32_t(mLists.size() - 1);
        return;
    }
    const uint32_t idx = value & ~kListBit;
    ListHead head = mLists[idx];
    const unsigned c = ClassOf(head.mCount);
    if (head.mCount == (uint64_t(1) << c)) {
        const uint32_t off = AllocBlock(c + 1);
        // The iterators are taken only after AllocBlock, since its resize can move the pool.
        std::copy(mPool.begin() + head.mOffset, mPool.begin() + head.mOffset + head.mCount, mPool.begin() + off);
        FreeBlock(head.mOffset, c);
        head.mOffset = off;
    }
    mPool[head.mOffset + head.mCount] = loc;
    ++head.mCount;
    mLists[idx] = head;
}

void MerLocationTable::Add(uint64_t key, uint32_t loc, int maxLocations) {
    // Clearing bit 31 keeps an inline location from reading as a list index.
    loc &= ~kListBit;
    const size_t at = Probe(key);
    if (at != kNotFound) {
        uint32_t& value = mSlots[at].mValue;
        const long long count = (value & kListBit) ? mLists[value & ~kListBit].mCount : 1;
        // When maxLocations is 0 or less, every append is refused, but a new key still stores its
        // first location.
        if (count >= maxLocations) return;
        Append(value, loc);
        ++mLocations;
        return;
    }
    if (double(mSize + 1) > kMaxLoad * double(mSlots.size())) Rehash(mSlots.size() * 2);
    Insert(key, loc);
    ++mSize;
    ++mLocations;
}

// The count is 1 for an inline value, which is returned by its slot address.
const uint32_t* MerLocationTable::Find(uint64_t key, uint32_t& count) const {
    const size_t at = Probe(key);
    if (at == kNotFound) {
        count = 0;
        return nullptr;
    }
    const uint32_t& value = mSlots[at].mValue;
    if (!(value & kListBit)) {
        count = 1;
        return &value;
    }
    const ListHead& head = mLists[value & ~kListBit];
    count = head.mCount;
    return mPool.data() + head.mOffset;
}

size_t MerLocationTable::MemoryBytes() const {
    return mSlots.capacity() * sizeof(Slot) + mLists.capacity() * sizeof(ListHead) +
           mPool.capacity() * sizeof(uint32_t) + mFree.capacity() * sizeof(uint32_t);
}
