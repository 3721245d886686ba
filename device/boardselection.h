// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which board answers: the simulated one (--simulate[=MODEL], or ORVANTA_SIMULATE=MODEL) or
// real boards (on Windows through the maker's libraries, else hidapi); and the optional
// protocol trace (ORVANTA_TRACE=FILE).

#include "device/transport/usbaccess.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

struct BoardSelection
{
    QString simulatedModel;     // empty: real boards
    QString flashPath;          // the simulated board's flash file
    QString tracePath;          // empty: no trace

    // Reads the environment; the caller applies command-line options on top.
    static BoardSelection fromEnvironment();
    // Makes the choice visible to child processes (the flasher finds the board this way).
    void exportToEnvironment() const;
};

// Owns the backend chosen and, when tracing, the trace around it; installs it as current.
// realBoards makes the backend for real boards, called only when no simulated board is chosen:
// the program picks it, so that the core links no USB library. On Windows the board maker's
// libraries come first and realBoards is called only when they do not load; an empty
// realBoards, or one that returns null, leaves no board to answer.
class BoardBackend
{
public:
    using RealBoards = std::function<std::unique_ptr<UsbAccess>()>;
    BoardBackend(const BoardSelection &selection, const RealBoards &realBoards);
    ~BoardBackend();
    UsbAccess *access() const { return m_top; }
    // The simulated board's flash file; empty for real boards.
    QString flashPath() const { return m_flashPath; }

private:
    std::unique_ptr<UsbAccess> m_board;
    std::unique_ptr<UsbAccess> m_trace;
    UsbAccess *m_top = nullptr;
    QString m_flashPath;
};

class VendorUsbAccess;

// Real boards: the maker's libraries when they loaded (on Windows the program tries them first;
// elsewhere it passes null), else what fallback makes; null when neither answers. The debug
// output says which backend answers, or why the libraries were not used.
std::unique_ptr<UsbAccess> chooseRealBoards(std::unique_ptr<VendorUsbAccess> vendorLibraries,
                                            const BoardBackend::RealBoards &fallback);
