// The consensus sequences of the simulated repeats, drawn from the seed alone
// (the same at every size).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RepeatLibrary {
    std::vector<std::string> mAlu;       // one consensus per subfamily
    std::vector<std::string> mL1;        // one consensus per subfamily, 3' end last
    std::vector<std::string> mSatUnits;  // higher-order units, kSatUnits of them
    std::vector<std::string> mSimple;    // the 5-base consensus, then its six one-base variants
};

RepeatLibrary MakeLibrary(uint64_t seed);
