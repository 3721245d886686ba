// Start-up benchmark: time from process start to the first frame, and peak memory, of orvanta
// on the simulated TX11A (main page) beside the bare Qt Quick window, both offscreen, measured
// alternately in the same run.
//   orvanta_startup_bench [--runs N] [--app PATH] [--bare PATH]
// Goals: at most 1.5 times the bare window's time and 2 times its memory. Prints the medians
// and exits 1 when a goal is missed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

struct Sample
{
    double wallMs = 0;      // spawn to the "first frame" line
    double ownMs = 0;       // what the program measured from its main()
    double maxRssMiB = 0;
};

struct Program
{
    const char *name;
    std::string path;
    std::vector<std::string> args;
    std::vector<Sample> samples;
};

std::string g_workDir;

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

    std::string output;
    bool seen = false;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        output.append(buffer, size_t(n));
        const size_t at = output.find("first frame after ");
        if (!seen && at != std::string::npos && output.find('\n', at) != std::string::npos) {
            seen = true;
            out.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            out.ownMs = std::atof(output.c_str() + at + std::strlen("first frame after "));
        }
    }
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    out.maxRssMiB = double(usage.ru_maxrss) / 1024.0;  // KiB on Linux
    if (!seen || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not reach its first frame (status %d):\n%s\n", p.name, status, output.c_str());
        return false;
    }
    return true;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double medianOf(const Program &p, double Sample::*field)
{
    std::vector<double> v;
    for (const Sample &s : p.samples)
        v.push_back(s.*field);
    return median(v);
}

void setUpEnvironment()
{
    char dirTemplate[] = "/tmp/orvanta-startup-XXXXXX";
    g_workDir = mkdtemp(dirTemplate);
    const std::string runtime = g_workDir + "/runtime";
    mkdir(runtime.c_str(), 0700);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_QUICK_BACKEND", "software", 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("ORVANTA_EXIT_AFTER_FIRST_FRAME", "1", 1);
    setenv("ORVANTA_BOARD_STATE", (g_workDir + "/flash.json").c_str(), 1);
    unsetenv("ORVANTA_SIMULATE");
    unsetenv("ORVANTA_TRACE");
    unsetenv("ORVANTA_ROOT_URL");
    // The profile store lands in the current directory.
    if (chdir(g_workDir.c_str()) != 0)
        std::perror("chdir");
}

} // namespace

int main(int argc, char **argv)
{
    int runs = 15;
    Program app{"orvanta (TX11A main page)", ORVANTA_APP_PATH, {"--simulate=TX11A"}, {}};
    Program bare{"bare Qt Quick window", ORVANTA_BARE_PATH, {}, {}};
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--app") && i + 1 < argc)
            app.path = argv[++i];
        else if (!std::strcmp(argv[i], "--bare") && i + 1 < argc)
            bare.path = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--runs N] [--app PATH] [--bare PATH]\n", argv[0]);
            return 2;
        }
    }
    setUpEnvironment();

    // One unmeasured start each fills the file and font caches both will find.
    Sample warm;
    if (!runOnce(bare, warm) || !runOnce(app, warm))
        return 2;
    for (int i = 0; i < runs; ++i) {
        for (Program *p : {&bare, &app}) {
            Sample s;
            if (!runOnce(*p, s))
                return 2;
            p->samples.push_back(s);
        }
    }

    std::printf("%-28s %14s %14s %12s   (median of %d starts)\n", "", "to 1st frame", "from main()", "peak RSS", runs);
    for (const Program *p : {&bare, &app})
        std::printf("%-28s %11.1f ms %11.1f ms %8.1f MiB\n", p->name, medianOf(*p, &Sample::wallMs),
                    medianOf(*p, &Sample::ownMs), medianOf(*p, &Sample::maxRssMiB));
    const double timeRatio = medianOf(app, &Sample::wallMs) / medianOf(bare, &Sample::wallMs);
    const double memoryRatio = medianOf(app, &Sample::maxRssMiB) / medianOf(bare, &Sample::maxRssMiB);
    const bool timeOk = timeRatio <= 1.5;
    const bool memoryOk = memoryRatio <= 2.0;
    std::printf("time   %.2f x the bare window (goal at most 1.50): %s\n", timeRatio, timeOk ? "met" : "MISSED");
    std::printf("memory %.2f x the bare window (goal at most 2.00): %s\n", memoryRatio, memoryOk ? "met" : "MISSED");
    return timeOk && memoryOk ? 0 : 1;
}
