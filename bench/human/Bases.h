// Base-level steps of the simulator: random sequence, substitutions, reverse
// complement. Sequences are upper-case A, C, G, T only.
#pragma once

#include <cstdint>

#include "bench/human/Random.h"

// n random bases, gcPermille of them G or C (as many G as C, as many A as T),
// four bases from each 64-bit draw.
void RandomBases(Random& rng, char* out, uint64_t n, uint32_t gcPermille);

// One of the three bases other than c, drawn evenly.
char OtherBase(Random& rng, char c);

// Each base changed, with probability ppm / 10^6, to one of the three others;
// returns how many changed.
uint64_t Substitute(Random& rng, char* s, uint64_t n, uint32_t ppm);

// Exactly count distinct bases (count <= n) changed to one of the three others.
void SubstituteExactly(Random& rng, char* s, uint64_t n, uint64_t count);

void ReverseComplement(char* s, uint64_t n);

// The number of places where a and b (n bases each) differ.
uint64_t Differences(const char* a, const char* b, uint64_t n);
