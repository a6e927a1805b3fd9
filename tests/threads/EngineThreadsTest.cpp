// Engines on several threads at once, one engine per thread, must give exactly
// the plots they give one at a time. Built a second time under
// ThreadSanitizer (scripts/test.sh), which must report no race.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Tovrin.h"

namespace {

std::string Genome(const char* name) { return std::string(TOVRIN_DATA_DIR) + "/" + name; }

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

struct Job {
    std::string mSource, mQueries;
    bool mThinned;
};

// One whole plot as Java drives it on e, and every value Java can read back:
// the sizes, both whole-plot maps pixel by pixel and every cell of every
// per-query table.
std::vector<int> PlotOn(Tovrin& e, const Job& job) {
    e.SetScale(400);
    if (job.mThinned)
        e.ReadSourceThinned(job.mSource);
    else
        e.ReadSource(job.mSource);
    e.ReadQueries(job.mQueries);
    if (job.mThinned)
        e.CompareThinned();
    else
        e.Compare();
    e.ComputeStats();
    e.InitPixels();
    e.InitPixels2();
    std::vector<int> out{e.mTotalQuerySize, e.mTotalSourceSize, e.mMaxSourceIdx, e.mMaxQueryIdx, e.GetNumQueries()};
    const int rows = e.GetTotalRows2(), cols = e.GetCols2();
    out.push_back(rows);
    out.push_back(cols);
    for (int y = 0; y <= rows; ++y)
        for (int x = 0; x <= cols; ++x) {
            out.push_back(e.GetIntensity2(0, x, y));
            out.push_back(e.GetRevIntensity2(0, x, y));
        }
    for (int q = 0; q < e.GetNumQueries(); ++q) {
        const int r = e.GetRows(q), c = e.GetCols(q);
        out.push_back(r);
        out.push_back(c);
        for (int y = 0; y < r; ++y)
            for (int x = 0; x < c; ++x) out.push_back(e.GetIntensity(q, x, y));
    }
    return out;
}

std::vector<int> Plot(const Job& job) {
    Tovrin e;
    return PlotOn(e, job);
}

// The engines' console lines go to a file while f runs (swapping std::cout's
// buffer would itself be a race between the threads).
template <class F>
void ConsoleToFile(F f) {
    const std::string path = testing::TempDir() + "engine-threads-console.txt";
    std::fflush(stdout);
    const int saved = dup(1);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(saved, 0);
    ASSERT_GE(fd, 0);
    dup2(fd, 1);
    close(fd);
    f();
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    std::remove(path.c_str());
}

TEST(EngineThreads, ConcurrentPlotsEqualSingleThreadedOnes) {
    const std::vector<Job> jobs = {
        {Genome("B_anthracis_Mslice.fa"), Genome("B_anthracis_contigs.fa"), false},
        {Genome("B_anthracis_Mslice.fa"), Genome("B_anthracis_contigs.fa"), true},
        {Genome("H_pyloriJ99_Bslice.fa"), Genome("H_pylori26695_Bslice.fa"), false},
        {Genome("H_pylori26695_Eslice.fa"), Genome("H_pyloriJ99_Eslice.fa"), true},
    };
    for (const Job& j : jobs)
        if (!Exists(j.mSource) || !Exists(j.mQueries)) GTEST_SKIP() << "genomes not fetched (scripts/fetch-data.sh)";

    const int kThreads = 4, kCyclesPerThread = 6;
    std::vector<std::vector<int>> expected;
    std::vector<std::vector<int>> mismatches(kThreads);
    ConsoleToFile([&] {
        for (const Job& j : jobs) expected.push_back(Plot(j));
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                // Each thread walks the jobs from its own starting point, so that
                // different plots run side by side as well as the same ones.
                for (int c = 0; c < kCyclesPerThread; ++c) {
                    const size_t j = size_t(t + c) % jobs.size();
                    if (Plot(jobs[j]) != expected[j]) mismatches[t].push_back(int(j));
                }
            });
        for (std::thread& th : threads) th.join();
    });
    for (const std::vector<int>& e : expected) EXPECT_GT(e.size(), 1000u);
    EXPECT_NE(expected[0], expected[1]);  // the thinned plot differs: the jobs are distinct
    for (int t = 0; t < kThreads; ++t) EXPECT_TRUE(mismatches[t].empty()) << "thread " << t;
}

// Another k-mer length holds for engines that all exist before it is set:
// none is created, and the length is not set again, while they work.
TEST(EngineThreads, ConcurrentPlotsAtAnotherKmerLength) {
    const Job job{Genome("H_pyloriJ99_Bslice.fa"), Genome("H_pylori26695_Bslice.fa"), false};
    if (!Exists(job.mSource) || !Exists(job.mQueries)) GTEST_SKIP() << "genomes not fetched (scripts/fetch-data.sh)";
    const int kThreads = 4;
    std::vector<int> at32, at16;
    std::vector<std::vector<int>> got(kThreads);
    ConsoleToFile([&] {
        at32 = Plot(job);
        std::vector<Tovrin> engines(kThreads + 1);
        Tovrin::SetMerSize(16);
        at16 = PlotOn(engines[kThreads], job);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) threads.emplace_back([&, t] { got[t] = PlotOn(engines[t], job); });
        for (std::thread& th : threads) th.join();
        Tovrin::SetMerSize(32);
    });
    EXPECT_NE(at16, at32);  // the length took effect
    for (int t = 0; t < kThreads; ++t) EXPECT_TRUE(got[t] == at16) << "thread " << t;
}

}  // namespace
