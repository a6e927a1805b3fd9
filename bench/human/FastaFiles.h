// The simulator's FASTA output, a fixed number of bases a line, and the read
// back of any stretch of a record it wrote (the query is made from the source
// file once that is complete, so that only one record is ever held whole).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class FastaWriter {
public:
    ~FastaWriter();
    bool Open(const std::string& path, uint32_t width);
    void Header(const std::string& line);  // ">" + line; the record's bases follow
    void Put(const char* bases, uint64_t n);
    bool Close();  // false when anything failed to be written

    uint64_t mOffset = 0;       // bytes written so far (buffered included)
    uint64_t mRecordBases = 0;  // bases of the current record

private:
    void EndLine();
    void Flush();
    FILE* mFile = nullptr;
    uint32_t mWidth = 60, mColumn = 0;
    std::string mBuf;
    bool mFailed = false;
};

// Reads stretches of records written by FastaWriter with the same width.
class FastaStretchReader {
public:
    ~FastaStretchReader();
    bool Open(const std::string& path, uint32_t width);
    // n bases from base `from` of the record whose first base is at byte seqOffset.
    bool Read(uint64_t seqOffset, uint64_t from, uint64_t n, std::string& out);

private:
    FILE* mFile = nullptr;
    uint32_t mWidth = 60;
    std::string mRaw;
};
