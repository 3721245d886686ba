// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmark program's entry: Google Benchmark's own main, inside a Qt application object
// so that resources, settings and timers behave as in the application. Exits 1 when a goal of
// the commands is missed.
#include "bench/goals.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

int main(int argc, char **argv)
{
    // The commands' fixed debug lines would drown the report.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtDebugMsg)
            fprintf(stderr, "%s\n", qPrintable(message));
    });
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return reportGoals() ? 0 : 1;
}
