// The whole-plot binning of one strand's hit lists, for InitPixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/HitList.h"
#include "engine/IntensityMap.h"

// Adds every kept hit of lists to map at ((position + k) / scale, (query
// position + k) / scale); cols is one more than the largest column a hit can
// have. Lookups of at least heavyFrom locations are binned per k-mer and row:
// the number of its lookups in each row (less those whose first hit is
// dropped, at that hit's column) times the columns of its locations.
void BinWholePlot(const SourceMerIndex& index, const std::vector<HitList>& lists, uint32_t scale, uint32_t k,
                  size_t cols, uint32_t heavyFrom, IntensityMap& map);
