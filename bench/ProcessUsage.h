// What this process has used so far, for the benchmark drivers' reports.
#pragma once

#include <sys/resource.h>

// User + system CPU seconds of this process: steadier than wall time on a shared machine.
inline double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// Peak resident set size of this process, in kilobytes (Linux).
inline long PeakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}
