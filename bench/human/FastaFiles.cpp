/*
 * FastaWriter builds headers and wrapped lines of bases in mBuf and writes them out in 4 MiB
 * blocks. mOffset counts every byte, buffered or written, so a caller can note where a record's
 * bases begin. FastaStretchReader takes that offset and the same width and seeks directly to any
 * stretch. Close must be called to write the last partial line and the buffer; the destructor only
 * closes the file.
 */
#include "bench/human/FastaFiles.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr size_t kBlock = size_t(1) << 22;
}

FastaWriter::~FastaWriter() {
    if (mFile) std::fclose(mFile);
}

bool FastaWriter::Open(const std::string& path, uint32_t width) {
    mFile = std::fopen(path.c_str(), "wb");
    mWidth = width;
    // Put flushes once the buffer reaches kBlock, and one step adds at most a line's bases plus a
    // newline, so this reserve covers the largest size the buffer can reach.
    mBuf.reserve(kBlock + width + 1);
    return mFile != nullptr;
}

void FastaWriter::Header(const std::string& line) {
    // Any partial line of the previous record is ended first; the + 2 counts '>' and the newline,
    // so afterwards mOffset is the byte of the record's first base.
    EndLine();
    mBuf += '>';
    mBuf += line;
    mBuf += '\n';
    mOffset += line.size() + 2;
    mRecordBases = 0;
}

void FastaWriter::Put(const char* bases, uint64_t n) {
    mRecordBases += n;
    while (n > 0) {
        // Each step takes only as many bases as still fit on the current line.
        const uint64_t take = std::min<uint64_t>(n, mWidth - mColumn);
        mBuf.append(bases, take);
        bases += take;
        n -= take;
        mOffset += take;
        mColumn += uint32_t(take);
        if (mColumn == mWidth) {
            mBuf += '\n';
            ++mOffset;
            mColumn = 0;
        }
        if (mBuf.size() >= kBlock) Flush();
    }
}

void FastaWriter::EndLine() {
    if (mColumn == 0) return;
    mBuf += '\n';
    ++mOffset;
    mColumn = 0;
}

void FastaWriter::Flush() {
    // A short write only sets mFailed; the buffer is dropped either way, and Close reports the
    // failure.
    if (!mBuf.empty() && std::fwrite(mBuf.data(), 1, mBuf.size(), mFile) != mBuf.size()) mFailed = true;
    mBuf.clear();
}

bool FastaWriter::Close() {
    if (!mFile) return false;
    EndLine();
    Flush();
    const bool closed = std::fclose(mFile) == 0;
    mFile = nullptr;
    return closed && !mFailed;
}

FastaStretchReader::~FastaStretchReader() {
    if (mFile) std::fclose(mFile);
}

bool FastaStretchReader::Open(const std::string& path, uint32_t width) {
    mFile = std::fopen(path.c_str(), "rb");
    mWidth = width;
    return mFile != nullptr;
}

bool FastaStretchReader::Read(uint64_t seqOffset, uint64_t from, uint64_t n, std::string& out) {
    out.clear();
    if (n == 0) return true;
    // Base p of the record sits at byte seqOffset + p + p / width (a line end after every width bases).
    const uint64_t first = seqOffset + from + from / mWidth, last = from + n - 1;
    const uint64_t bytes = seqOffset + last + last / mWidth + 1 - first;
    mRaw.resize(bytes);
    if (fseeko(mFile, off_t(first), SEEK_SET) != 0 || std::fread(&mRaw[0], 1, bytes, mFile) != bytes) return false;
    out.reserve(n);
    for (const char *p = mRaw.data(), *end = p + bytes; p < end;) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* stop = nl ? nl : end;
        out.append(p, size_t(stop - p));
        p = nl ? nl + 1 : end;
    }
    // Returns true only when the bytes read, with newlines removed, come to exactly n characters.
    return out.size() == n;
}
