// A fixed-size array of 16-bit words in one malloc'd block. Unlike a
// std::vector it can give back its tail in place (realloc), so that a
// structure laid out in the front of a larger build buffer keeps that buffer
// without a copy: no moment holds both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "kmer/HugePages.h"

class WordArray {
public:
    WordArray() = default;
    // n words, not initialised (a large array is advised to use huge pages).
    explicit WordArray(size_t n) : mData(Allocate(n)), mSize(n) {}
    WordArray(const WordArray& o) : mData(Allocate(o.mSize)), mSize(o.mSize) {
        if (mSize) std::memcpy(mData, o.mData, mSize * sizeof(uint16_t));
    }
    WordArray(WordArray&& o) noexcept : mData(o.mData), mSize(o.mSize) {
        o.mData = nullptr;
        o.mSize = 0;
    }
    WordArray& operator=(WordArray o) noexcept {
        swap(o);
        return *this;
    }
    ~WordArray() { std::free(mData); }

    void swap(WordArray& o) noexcept {
        std::swap(mData, o.mData);
        std::swap(mSize, o.mSize);
    }
    // Keeps the first n words (n <= size()) and returns the rest to the allocator.
    void Shrink(size_t n) {
        if (n >= mSize) return;
        if (n == 0) {
            std::free(mData);
            mData = nullptr;
        } else if (void* p = std::realloc(mData, n * sizeof(uint16_t))) {
            mData = static_cast<uint16_t*>(p);
        }
        mSize = n;
    }

    uint16_t* data() { return mData; }
    const uint16_t* data() const { return mData; }
    size_t size() const { return mSize; }

private:
    static uint16_t* Allocate(size_t n) {
        if (n == 0) return nullptr;
        if (n > SIZE_MAX / sizeof(uint16_t)) throw std::bad_alloc();
        void* p = std::malloc(n * sizeof(uint16_t));
        if (!p) throw std::bad_alloc();
        AdviseHugePages(p, n * sizeof(uint16_t));
        return static_cast<uint16_t*>(p);
    }

    uint16_t* mData = nullptr;
    size_t mSize = 0;
};
