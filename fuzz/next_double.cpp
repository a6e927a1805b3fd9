// GetNextDouble over every number of the text (GetAllDoubles' loop), from
// every start in a window; the scan always moves forward and terminates.
#include <cmath>

#include <algorithm>

#include "fuzz/FuzzSupport.h"
#include "text/StringUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string s(reinterpret_cast<const char*>(data), size);
    const int n = static_cast<int>(s.size());
    // Starts run from -1 to min(n + 1, 16), so positions before the text, at its end and one past
    // it are all tried; a 3-byte text gives starts -1 through 4.
    for (int start = -1; start <= std::min(n + 1, 16); ++start) {
        int pos = start;
        size_t numbers = 0;
        while (true) {
            // Seeding with -7 makes a call that never sets next fail the checks below, since -7 is
            // neither -1 nor greater than any tried pos.
            int next = -7;
            const double v = GetNextDouble(s, pos, next);
            FUZZ_CHECK(!std::isnan(v));
            // A next of -1 is the no-number signal, and the value must then be 0.
            if (next == -1) {
                FUZZ_CHECK(v == 0.0);
                break;
            }
            FUZZ_CHECK(next > pos && next <= n);
            // Each number moves pos forward by at least one byte, so more numbers than bytes would
            // mean the scan stalled.
            FUZZ_CHECK(++numbers <= s.size());
            pos = next;
            if (pos >= n) break;
        }
        int b = 0, e = 0;
        // FindNextDouble's result is checked to be 0 with b..e inside the text, or else both set
        // to -1.
        if (FindNextDouble(s, start, b, e) == 0)
            FUZZ_CHECK(0 <= b && b <= e && e < n);
        else
            FUZZ_CHECK(b == -1 && e == -1);
    }
    std::vector<double> all;
    FUZZ_CHECK(GetAllDoubles(s, all) == static_cast<int>(all.size()));
    return 0;
}
