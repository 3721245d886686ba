// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up benchmark: time from process start to the first complete frame, and peak memory,
// of orvanta's main page on the simulated TX11A and NR22A, each beside the bare Qt Quick window,
// all offscreen, the bare window started just before each start of orvanta in the same run.
//   orvanta_startup_bench [--runs N] [--app PATH] [--bare PATH]
// Goals (bench/goals.h): at most 1.6 times the bare window's time on the TX11A, 1.8 times on the
// NR22A, and 1.45 times its peak memory up to the first frame on both. orvanta runs on until its hidden pages are built, and the peak of the
// whole start, those pages included, is printed beside. Prints the medians and the time line
// of orvanta's start, and exits 1 when a goal is missed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/goals.h"

extern char **environ;

namespace {

// The marks the programs print, "<what> after N ms" from their main(), in the order of a start.
const char *const kMarks[] = {"set-up done", "visible page built", "first frame", "hidden pages built"};
constexpr int kMarkCount = int(sizeof kMarks / sizeof *kMarks);
constexpr int kFirstFrame = 2;

struct Sample
{
    double wallMs = 0;               // spawn to the "first frame" line
    double marksMs[kMarkCount] = {}; // what the program measured from its main(); -1 when absent
    double maxRssMiB = 0;
    double firstFrameRssMiB = 0;     // peak memory up to the first frame, where the program says
};

struct Program
{
    std::string name;
    std::string path;
    std::vector<std::string> args;
    std::string flashFile;
    std::vector<Sample> samples;
};

bool runOnce(Program &p, Sample &out)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);

    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(p.path.c_str()));
    for (std::string &a : p.args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    if (!p.flashFile.empty())
        setenv("ORVANTA_BOARD_STATE", p.flashFile.c_str(), 1);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, p.path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        std::fprintf(stderr, "cannot start %s: %s\n", p.path.c_str(), std::strerror(rc));
        return false;
    }

    const std::string firstFrame = std::string(kMarks[kFirstFrame]) + " after ";
    std::string output;
    bool seen = false;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        output.append(buffer, size_t(n));
        const size_t at = output.find(firstFrame);
        if (!seen && at != std::string::npos && output.find('\n', at) != std::string::npos) {
            seen = true;
            out.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
    }
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    out.maxRssMiB = double(usage.ru_maxrss) / 1024.0;  // KiB on Linux
    if (!seen || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not reach its first frame (status %d):\n%s\n", p.name.c_str(), status,
                     output.c_str());
        return false;
    }
    const std::string peak = "peak memory at the first frame ";
    const size_t peakAt = output.find(peak);
    out.firstFrameRssMiB = peakAt == std::string::npos ? out.maxRssMiB
                                                       : std::atof(output.c_str() + peakAt + peak.size()) / 1024.0;
    for (int m = 0; m < kMarkCount; ++m) {
        const std::string mark = std::string(kMarks[m]) + " after ";
        const size_t at = output.find(mark);
        out.marksMs[m] = at == std::string::npos ? -1 : std::atof(output.c_str() + at + mark.size());
    }
    return true;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

template<typename Field>
double medianOf(const Program &p, Field field)
{
    std::vector<double> v;
    for (const Sample &s : p.samples) {
        const double value = field(s);
        if (value >= 0)
            v.push_back(value);
    }
    return median(v);
}

double wallOf(const Program &p) { return medianOf(p, [](const Sample &s) { return s.wallMs; }); }
double rssOf(const Program &p) { return medianOf(p, [](const Sample &s) { return s.maxRssMiB; }); }
double firstFrameRssOf(const Program &p) { return medianOf(p, [](const Sample &s) { return s.firstFrameRssMiB; }); }
double markOf(const Program &p, int m) { return medianOf(p, [m](const Sample &s) { return s.marksMs[m]; }); }

std::string setUpEnvironment()
{
    char dirTemplate[] = "/tmp/orvanta-startup-XXXXXX";
    const std::string workDir = mkdtemp(dirTemplate);
    const std::string runtime = workDir + "/runtime";
    mkdir(runtime.c_str(), 0700);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_QUICK_BACKEND", "software", 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("ORVANTA_EXIT_AFTER_FIRST_FRAME", "pages", 1);
    unsetenv("ORVANTA_SIMULATE");
    unsetenv("ORVANTA_TRACE");
    unsetenv("ORVANTA_ROOT_URL");
    // The host record and the profile store of the run's own, never the user's: a record found
    // there would change what a start sends and shows.
    setenv("XDG_STATE_HOME", (workDir + "/state").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (workDir + "/config").c_str(), 1);
    // An old profile store is looked for in the current directory.
    if (chdir(workDir.c_str()) != 0)
        std::perror("chdir");
    return workDir;
}

} // namespace

int main(int argc, char **argv)
{
    constexpr double kMemoryGoal = startupgoals::kMemory;
    int runs = 15;
    std::string appPath = ORVANTA_APP_PATH;
    std::string barePath = ORVANTA_BARE_PATH;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--app") && i + 1 < argc)
            appPath = argv[++i];
        else if (!std::strcmp(argv[i], "--bare") && i + 1 < argc)
            barePath = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--runs N] [--app PATH] [--bare PATH]\n", argv[0]);
            return 2;
        }
    }
    const std::string workDir = setUpEnvironment();

    // Each model with the bare window it is compared with: started just before it, every time.
    struct Pair
    {
        Program bare;
        Program app;
        std::string model;
    };
    std::vector<Pair> pairs;
    for (const char *model : {"TX11A", "NR22A"}) {
        pairs.push_back({{"bare Qt Quick window", barePath, {}, {}, {}},
                         {std::string("orvanta, ") + model + " main page", appPath,
                          {std::string("--simulate=") + model}, workDir + "/" + model + ".json", {}},
                         model});
    }

    double loadAtStart[1] = {-1};
    getloadavg(loadAtStart, 1);
    // One unmeasured start each fills the file and font caches all will find.
    for (Pair &pair : pairs) {
        Sample warm;
        if (!runOnce(pair.bare, warm) || !runOnce(pair.app, warm))
            return 2;
    }
    for (int i = 0; i < runs; ++i) {
        for (Pair &pair : pairs) {
            for (Program *p : {&pair.bare, &pair.app}) {
                Sample s;
                if (!runOnce(*p, s))
                    return 2;
                p->samples.push_back(s);
            }
        }
    }

    bool allMet = true;
    std::printf("Median of %d starts each; time from spawn to the first complete frame.\n", runs);
    for (const Pair &pair : pairs) {
        const double kTimeGoal = pair.model == "NR22A" ? startupgoals::kTimeNR22A : startupgoals::kTimeTX11A;
        const double timeRatio = wallOf(pair.app) / wallOf(pair.bare);
        const double memoryRatio = firstFrameRssOf(pair.app) / firstFrameRssOf(pair.bare);
        const bool timeOk = timeRatio <= kTimeGoal;
        const bool memoryOk = memoryRatio <= kMemoryGoal;
        allMet = allMet && timeOk && memoryOk;
        // The memory goal is on the peak up to the first frame; the whole start's, hidden pages
        // built, is shown beside it.
        std::printf("\n%-28s %10s %22s %22s\n", "", "1st frame", "peak RSS to 1st frame", "peak RSS, whole start");
        for (const Program *p : {&pair.bare, &pair.app})
            std::printf("%-28s %7.1f ms %18.1f MiB %18.1f MiB\n", p->name.c_str(), wallOf(*p),
                        firstFrameRssOf(*p), rssOf(*p));
        std::printf("time   %.2f x the bare window (goal at most %.2f): %s\n", timeRatio, kTimeGoal,
                    timeOk ? "met" : "MISSED");
        std::printf("memory %.2f x the bare window up to the first frame (goal at most %.2f): %s; "
                    "%.2f x with every page built\n",
                    memoryRatio, kMemoryGoal, memoryOk ? "met" : "MISSED", rssOf(pair.app) / rssOf(pair.bare));
        std::printf("time line from main():");
        for (int m = 0; m < kMarkCount; ++m) {
            const double at = markOf(pair.app, m);
            if (at >= 0)
                std::printf("%s %s %.0f ms", m ? "," : "", kMarks[m], at);
        }
        std::printf("\n");
    }
    // The ratios move with the machine's load: say what it was.
    double loadAtEnd[1] = {-1};
    getloadavg(loadAtEnd, 1);
    std::printf("\nload average: %.2f at the start, %.2f at the end\n", loadAtStart[0], loadAtEnd[0]);
    return allMet ? 0 : 1;
}
