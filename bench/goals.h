// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The benchmarks' goals: the start-up benchmark's, and what the command benchmark checks once
// every benchmark has run, and how it reports it.

#include <string>

// Start-up (bench/startup): the time from process start to the first complete frame, and the
// peak memory up to it, each at most this many times the bare window's.
namespace startupgoals {
inline constexpr double kTimeTX11A = 1.6;  // the 68-key models' main page (measured on the TX11A)
inline constexpr double kTimeNR22A = 1.8;
inline constexpr double kMemory = 1.45;    // both models
} // namespace startupgoals

struct CommandFigures
{
    std::string name;
    int runs = 0;
    double pausesMs = 0;            // mandated pauses of one run
    double beyondPct = 0;           // wall time beyond them, median, % of the pauses
    double workPct = 0;             // the part outside the sleeps
    double oversleepPct = 0;        // the part the sleeps took beyond what was asked
    double oversleepPerPauseMs = 0; // median over every pause of every run
    int pauses = 0;
    double cpuPct = 0;              // process CPU time, % of the wall time
    bool cpuGoal = false;           // whether the CPU goal applies to this command
    double openMs = 0, exchangesMs = 0, closeMs = 0, restMs = 0;  // where the work went
    double writtenAfterMs = 0;      // the flash file's writing left after the command returned
};

void recordCommand(const CommandFigures &figures);
// Prints the goals table and the load; false when a goal was missed.
bool reportGoals();
