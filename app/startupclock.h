// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>

class QQmlApplicationEngine;

// Start-up marks for tests and the benchmark, switched on by ORVANTA_EXIT_AFTER_FIRST_FRAME:
//   1      print the marks up to the first complete frame, then close the window;
//   pages  stay until the function area has built its hidden pages, print that too, then close.
// Each mark is a line "<what> after N ms" on stderr, counted from the start of main().
class StartupClock
{
public:
    enum class Exit { Never, AtFirstFrame, WhenPagesBuilt };

    StartupClock();

    static Exit exitFromEnvironment();

    // Called just before the root document is loaded.
    void markSetUp();
    // Called once the root document is loaded: watches its window for the first complete frame.
    void watch(QQmlApplicationEngine &engine, Exit exit);

private:
    QElapsedTimer m_sinceStart;
};
