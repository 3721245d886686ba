// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/goals.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Beyond the mandated pauses, per command (medians of the runs).
constexpr double kBeyondGoalPct = 1.0;
// In one run the beyond percentage is work plus oversleep: 1000 ms of pauses, 1004 ms slept and
// 1008 ms in all give 0.4 + 0.4 = 0.8. The medians are taken separately, so they need not add up.
constexpr double kWorkGoalPct = 0.5;
constexpr double kOversleepGoalMs = 0.2;  // per pause
constexpr double kCpuGoalPct = 2.0;       // of the longest command's duration
// The goals are set for a machine this busy or less.
constexpr double kGoalLoad = 4.0;

std::vector<CommandFigures> &recorded()
{
    // Built on the first call, so a record can be added whatever the order in which globals are
    // initialised.
    static std::vector<CommandFigures> list;
    return list;
}

// The one-minute average, or -1 when the system gives none; the report then prints -1.00.
double load()
{
    double avg[1] = {-1};
    return getloadavg(avg, 1) == 1 ? avg[0] : -1;
}

const char *verdict(bool met) { return met ? "met" : "MISSED"; }

// Taken while globals are initialised, so the benchmarks' own load is not yet in it.
const double loadAtStart = load();

} // namespace

void recordCommand(const CommandFigures &figures)
{
    recorded().push_back(figures);
}

bool reportGoals()
{
    const double loadAtEnd = load();
    // A run that recorded no command prints no table and counts as having missed nothing.
    if (recorded().empty())
        return true;
    std::printf("\nCommands (medians of the runs; goals: beyond the pauses under %.1f %%, own work under %.1f %%, "
                "oversleep under %.1f ms a pause, CPU under %.0f %% for the longest command):\n",
                kBeyondGoalPct, kWorkGoalPct, kOversleepGoalMs, kCpuGoalPct);
    std::printf("%-42s %5s %9s %9s %8s %10s %12s %6s   %-44s %s\n", "command", "runs", "pauses", "beyond", "work",
                "oversleep", "per pause", "CPU", "work: open / exchanges / close / rest (ms)", "flash after");
    bool all = true;
    for (const CommandFigures &f : recorded()) {
        // The comparisons are strict: a figure equal to its goal misses it.
        const bool beyond = f.beyondPct < kBeyondGoalPct;
        const bool work = f.workPct < kWorkGoalPct;
        const bool sleep = f.oversleepPerPauseMs < kOversleepGoalMs;
        // Without cpuGoal any CPU share passes, though it is still printed.
        const bool cpu = !f.cpuGoal || f.cpuPct < kCpuGoalPct;
        // Gathers the verdict without leaving the loop, so later commands get their rows after a
        // miss.
        all = all && beyond && work && sleep && cpu;
        char where[64];
        std::snprintf(where, sizeof where, "%.3f / %.3f / %.3f / %.3f", f.openMs, f.exchangesMs, f.closeMs, f.restMs);
        std::printf("%-42s %5d %6.0f ms %7.2f %% %6.2f %% %8.2f %% %9.3f ms %5.2f %%   %-44s %.3f ms%s%s%s%s\n",
                    f.name.c_str(), f.runs, f.pausesMs, f.beyondPct, f.workPct, f.oversleepPct,
                    f.oversleepPerPauseMs, f.cpuPct, where, f.writtenAfterMs,
                    beyond ? "" : "  beyond MISSED", work ? "" : "  work MISSED",
                    sleep ? "" : "  oversleep MISSED", cpu ? "" : "  CPU MISSED");
    }
    // The load is there to judge the figures by; it does not change the result.
    std::printf("load average: %.2f at the start, %.2f at the end (the goals are set for %.0f or less)\n",
                loadAtStart, loadAtEnd, kGoalLoad);
    std::printf("goals: %s\n", verdict(all));
    return all;
}
