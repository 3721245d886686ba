// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/boardselection.h"

#include "device/protocol/logging.h"
#include "device/simulator/simulatedboard.h"
#include "device/transport/tracingusbaccess.h"
#include "device/transport/vendorusbaccess.h"

#include <QDir>

// vendorLibraries comes in by value, so this function owns it: it is either handed on as the
// answer or destroyed. A null pointer skips straight to fallback.
std::unique_ptr<UsbAccess> chooseRealBoards(std::unique_ptr<VendorUsbAccess> vendorLibraries,
                                            const BoardBackend::RealBoards &fallback)
{
    if (vendorLibraries) {
        if (vendorLibraries->loaded()) {
            qCDebug(lcUsb).noquote() << "USB backend: vendor libraries" << vendorLibraries->description();
            return vendorLibraries;
        }
        qCDebug(lcUsb).noquote() << "vendor libraries not used:" << vendorLibraries->error();
    }
    // An empty std::function throws when called, so it is tested first; an empty one and one that
    // returns null end the same way.
    std::unique_ptr<UsbAccess> board = fallback ? fallback() : nullptr;
    if (!board)
        qCDebug(lcUsb) << "USB backend: none, no board can be reached";
    return board;
}

namespace {

std::unique_ptr<UsbAccess> realBoardsBackend(const BoardBackend::RealBoards &fallback)
{
#ifdef Q_OS_WIN
    return chooseRealBoards(std::make_unique<VendorUsbAccess>(), fallback);
#else
    return chooseRealBoards(nullptr, fallback);
#endif
}

} // namespace

BoardSelection BoardSelection::fromEnvironment()
{
    BoardSelection s;
    s.simulatedModel = qEnvironmentVariable("ORVANTA_SIMULATE");
    s.flashPath = qEnvironmentVariable("ORVANTA_BOARD_STATE");
    s.tracePath = qEnvironmentVariable("ORVANTA_TRACE");
    return s;
}

void BoardSelection::exportToEnvironment() const
{
    // ORVANTA_BOARD_STATE may stay set here: the BoardBackend constructor looks at flashPath only
    // when a model is simulated.
    if (simulatedModel.isEmpty()) {
        qunsetenv("ORVANTA_SIMULATE");
        return;
    }
    qputenv("ORVANTA_SIMULATE", simulatedModel.toUtf8());
    // The default path is resolved before it is exported, so a child process opens the same flash
    // file as this one.
    const QString path = flashPath.isEmpty() ? SimulatedBoard::defaultFlashPath(simulatedModel) : flashPath;
    qputenv("ORVANTA_BOARD_STATE", path.toUtf8());
}

BoardBackend::BoardBackend(const BoardSelection &s, const RealBoards &realBoards)
{
    if (s.simulatedModel.isEmpty()) {
        m_board = realBoardsBackend(realBoards);
    } else {
        const QString path = s.flashPath.isEmpty() ? SimulatedBoard::defaultFlashPath(s.simulatedModel) : s.flashPath;
        qCDebug(lcUsb).noquote() << "USB backend: simulated" << s.simulatedModel << QDir::toNativeSeparators(path);
        m_board = std::make_unique<SimulatedBoard>(s.simulatedModel, path);
        m_flashPath = path;
    }
    // m_top owns nothing. It points at the outermost layer, first the board or UsbAccess::none(),
    // then the trace around it.
    m_top = m_board ? m_board.get() : UsbAccess::none();
    if (!s.tracePath.isEmpty()) {
        m_trace = TracingUsbAccess::toFile(m_top, s.tracePath);
        m_top = m_trace.get();
    }
    UsbAccess::setCurrent(m_top);
}

BoardBackend::~BoardBackend()
{
    // Withdraws only its own backend; one installed later by someone else stays current.
    if (UsbAccess::current() == m_top)
        UsbAccess::setCurrent(nullptr);
}
