/*
 * Packs characters three bits each, ten to a 32-bit word, and every way of adding bases ends in
 * AppendCodes, which fills the word at mWordIndex from slot mSlot before moving on. mBaseSize,
 * mSlot and mWordIndex must stay in step with mWords; ClearBases and Init reset them. Reverse,
 * ReverseComplement, Concatenate and GetSubSequence first copy the source's codes out as
 * characters shifted left by one, so that CharCode gives the same codes back. Only then do they
 * write dest, which is why dest may be the source read itself.
 */
#include "kmer/Sequence3Bit.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "kmer/BaseLetters.h"
#include "sequence/Sequence.h"

namespace {

// Bits 1..3 of the byte: 'G' (0x47) >> 1 is 0x23, & 7 gives 3; 'g' (0x67) also gives 3, since bit
// 5 falls outside the mask.
inline uint32_t CharCode(char c) { return (uint32_t(uint8_t(c)) >> 1) & 7u; }

// Letters come back as codes 0..4 and 7; codes 5 and 6 travel as '?' and return as 7.
inline uint32_t RoundTrip(uint32_t code) { return (code == 5 || code == 6) ? 7u : code; }

}  // namespace

void Sequence3Bit::Init() {
    mBaseSize = 0;
    mSlot = 0;
    mWordIndex = 0;
}

void Sequence3Bit::ClearBases() {
    mWords.clear();
    Init();
}

void Sequence3Bit::Set(int word, int slot, char c) {
    // A word or slot out of range is ignored; slot 10 would spill into the two spare bits.
    if (word < 0 || slot < 0 || slot > 9) return;
    if (size_t(word) >= mWords.size()) mWords.resize(size_t(word) + 1, 0u);
    const int shift = 3 * slot;
    mWords[word] = (mWords[word] & ~(7u << shift)) | (CharCode(c) << shift);
}

char Sequence3Bit::Bit2Base(unsigned code) {
    switch (code) {
        case 0: return 'A';
        case 1: return 'C';
        case 2: return 'T';
        case 3: return 'G';
        case 4: return 'X';
        case 7: return 'N';
        default: return '?';
    }
}

bool Sequence3Bit::OnlyBases(int start, int len) const {
    // Summed in 64 bits so start + len cannot overflow; the range is clipped to the bases held,
    // and a negative start begins at 0.
    long long last = (long long)start + len - 1;
    if (last > mBaseSize - 1) last = mBaseSize - 1;
    for (long long i = start < 0 ? 0 : start; i <= last; ++i)
        if (Code(int(i)) & 4u) return false;
    return true;
}

bool Sequence3Bit::ContainsNX(int start, int len) const { return !OnlyBases(start, len); }

void Sequence3Bit::ReserveBases(size_t n) {
    // Words needed once n more bases are in, counting the partly filled word.
    const size_t used = mBaseSize > 0 ? size_t(mWordIndex) + 1 : 0;
    // When mSlot is 10 the current word has no room left, and free is 0.
    const size_t free = mBaseSize > 0 ? size_t(10 - mSlot) : 0;
    if (n <= free) return;
    // Example: 13 bases held (mWordIndex 1, mSlot 3) gives used 2 and free 7; for n = 20 the last
    // 13 bases need 2 more words, so need is 4.
    const size_t need = used + (n - free + 9) / 10;
    // Growing by at least half the current capacity stops a run of small appends from reallocating
    // every time.
    if (need > mWords.capacity()) mWords.reserve(std::max(need, mWords.capacity() * 3 / 2));
}

namespace {

// Appends n characters of s to r, each packed as code(c).
template <class Code>
void AppendCodes(Sequence3Bit& r, const char* s, size_t n, Code code) {
    // A read holds at most INT_MAX bases (positions are ints); anything beyond is not stored.
    if (n > size_t(INT_MAX - r.mBaseSize)) n = size_t(INT_MAX - r.mBaseSize);
    if (n == 0) return;
    r.ReserveBases(n);
    while (n > 0) {
        // Slot 10 marks a full word, so the write moves to slot 0 of the next word before storing.
        if (r.mSlot > 9) {
            ++r.mWordIndex;
            r.mSlot = 0;
        }
        // After ClearBases there are no words, so the first append creates word 0 here; after a
        // bare Init the old words remain and are overwritten bit by bit.
        if (size_t(r.mWordIndex) >= r.mWords.size()) r.mWords.resize(size_t(r.mWordIndex) + 1, 0u);
        uint32_t w = r.mWords[r.mWordIndex];
        // Example: mSlot 7 with n = 5 takes 3 bases into slots 7..9; the next pass starts a new
        // word and takes 2.
        size_t take = size_t(10 - r.mSlot);
        if (take > n) take = n;
        for (size_t j = 0; j < take; ++j) {
            const int shift = 3 * (r.mSlot + int(j));
            w = (w & ~(7u << shift)) | (code(s[j]) << shift);
        }
        r.mWords[r.mWordIndex] = w;
        r.mSlot += int(take);
        r.mBaseSize += int(take);
        s += take;
        n -= take;
    }
}

}  // namespace

void Sequence3Bit::AppendChars(const char* s, size_t n) {
    AppendCodes(*this, s, n, [](char c) { return CharCode(c); });
}

void Sequence3Bit::AppendBases(const char* s, size_t n) {
    AppendCodes(*this, s, n, [](char c) { return uint32_t(BaseLetterCode(c)); });
}

void Sequence3Bit::ConcatenateCString(const char* s) { AppendChars(s, std::strlen(s)); }

void Sequence3Bit::ConcatenateCStringTrimLowQual(const char* s) {
    size_t n = 0;
    while (s[n] != 0 && !(uint8_t(s[n]) & 0x20)) ++n;
    AppendChars(s, n);
}

void Sequence3Bit::ConcatenateSequence(const Sequence& s) {
    if (!s.mBases.empty()) AppendChars(s.mBases.data(), s.mBases.size());
}

void Sequence3Bit::Concatenate(const Sequence3Bit& other) {
    // Copy first: other may be this read.
    const int n = other.mBaseSize;
    std::vector<char> codes(size_t(n > 0 ? n : 0));
    // Shifting left by one undoes CharCode: code 7 becomes byte 14, and (14 >> 1) & 7 gives 7
    // again.
    for (int i = 0; i < n; ++i) codes[i] = char(other.Code(i) << 1);  // (c >> 1) & 7 gives the code back
    AppendChars(codes.data(), codes.size());
}

void Sequence3Bit::Reverse(Sequence3Bit& dest) const {
    std::vector<char> codes(size_t(mBaseSize > 0 ? mBaseSize : 0));
    for (int i = 0; i < mBaseSize; ++i) codes[mBaseSize - 1 - i] = char(RoundTrip(Code(i)) << 1);
    dest.mWords.clear();
    dest.mName.clear();
    dest.mDescription.clear();
    dest.Init();
    dest.AppendChars(codes.data(), codes.size());
}

void Sequence3Bit::ReverseComplement(Sequence3Bit& dest) const {
    std::vector<char> codes(size_t(mBaseSize > 0 ? mBaseSize : 0));
    for (int i = 0; i < mBaseSize; ++i) {
        uint32_t c = RoundTrip(Code(i));
        // XOR with 2 swaps 0 (A) with 2 (T) and 1 (C) with 3 (G).
        if (c < 4) c ^= 2u;  // A<->T, C<->G; X and N stay
        codes[mBaseSize - 1 - i] = char(c << 1);
    }
    dest.AppendChars(codes.data(), codes.size());
}

void Sequence3Bit::GetSubSequence(Sequence3Bit& dest, int start, int end) const {
    // Read what we need before touching dest: dest may be this read.
    const std::string name = mName;
    const std::string description = mDescription;
    std::vector<char> letters;
    int s = start, e = end;
    bool empty = e < 0;
    if (!empty) {
        if (s < 0) s = 0;
        if (e >= mBaseSize) e = mBaseSize - 1;
        // Computed in 64 bits; for example start 5 and end 2 give a count of -2, which is empty.
        empty = (long long)e - s + 1 < 1;
    }
    if (!empty) {
        letters.reserve(size_t(e - s + 1));
        for (int i = s; i <= e; ++i) {
            const uint32_t c = Code(i);
            if (c == 5 || c == 6) continue;  // '?' is not a letter and is dropped
            letters.push_back(char(c << 1));
        }
    }
    // dest loses its bases even when the range is empty, and it is reset before the early return.
    dest.mWords.clear();
    dest.Init();
    if (empty) return;
    dest.AppendChars(letters.data(), letters.size());
    char range[64];
    // The suffix holds the clamped bounds: on a 40-base read, start -3 and end 100 give "[0,39]".
    std::snprintf(range, sizeof range, "[%ld,%ld]", long(s), long(e));
    dest.mDescription = description + range;
    dest.mName = name;
}

void Sequence3Bit::Print(std::ostream& os) const {
    if (mBaseSize == 0) {
        std::cout << "No sequence" << std::endl;
        return;
    }
    for (int i = 0; i < mBaseSize; ++i) {
        os << Bit2Base(Code(i));
        if (i != 0 && i % 50 == 0) os << std::endl;
    }
}

void Sequence3Bit::Bug(int n) const {
    std::cout << "You've found a bug n=" << n << " mBaseSize=" << mBaseSize << std::endl;
}
